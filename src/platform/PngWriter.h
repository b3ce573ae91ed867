#pragma once
// The frame buffer as a paletted PNG file: 640 x 480, one byte a pixel holding the
// palette index, so a reader gets each pixel's colour index back exactly.

#include <string>

#include "platform/FrameBuffer.h"

namespace kelmo::platform {

// Writes the PNG under a temporary name beside path and renames it into place only
// when complete. False on any failure (path is then as it was).
bool WritePng(const std::string& path, const FrameBuffer& frame);

}  // namespace kelmo::platform
