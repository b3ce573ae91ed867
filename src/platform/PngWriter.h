#pragma once
// The frame buffer as a paletted PNG file: 640 x 480, one byte a pixel holding the
// palette index, so a reader gets each pixel's colour index back exactly.

#include <optional>
#include <string>

#include "platform/Files.h"
#include "platform/FrameBuffer.h"

namespace kelmo::platform {

// The bytes of the PNG file; nullopt when libpng fails.
std::optional<std::string> EncodePng(const FrameBuffer& frame);

// Writes the PNG through files.ReplaceFile, as every output file is written: under a
// temporary name beside path, renamed into place only when complete. False on any
// failure (path is then as it was).
bool WritePng(FileSystem& files, const std::string& path, const FrameBuffer& frame);

// The same on the real file system.
bool WritePng(const std::string& path, const FrameBuffer& frame);

}  // namespace kelmo::platform
