#pragma once
// Observed drawdowns from a display file of 26-byte curve records, read once at start
// in the text phase with its y/n question on Q and R.

#include <cstdint>
#include <string>

#include "datafiles/CurvePoint.h"
#include "platform/Console.h"
#include "platform/Files.h"
#include "platform/Keyboard.h"
#include "model/Parameters.h"

namespace kelmo::datafiles {

enum class ReadOutcome { Done, KeysExhausted };

// Fills count, points and show, and may set params slots 0, 3 and 4. Messages and the
// question go to the console; the answer is one key from keys.
ReadOutcome ReadDisplayFile(const std::string& fileName, std::int16_t& count,
                            ObservedSet& points, bool& show, model::ParamSet& params,
                            platform::Console& console, platform::Keyboard& keys,
                            platform::FileSystem& files);

}  // namespace kelmo::datafiles
