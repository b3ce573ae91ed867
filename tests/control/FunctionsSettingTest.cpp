// The "functions" setting of KelmoIn.txt: its values, the default, its messages, and that
// a file section cannot hold it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/Settings.h"

namespace kelmo::control {
namespace {

using model::WellFunctions;

TEST(FunctionsSetting, ValuesDefaultAndMessages) {
  struct Case {
    const char* Text;
    WellFunctions Functions;
    std::string Message;  // for the line at number 17, or none
  };
  const Case Cases[] = {
      {"", WellFunctions::Specified, ""},
      {"functions = exact\n", WellFunctions::Exact, ""},
      {"  FUNCTIONS=Exact   # for the report\r\n", WellFunctions::Exact, ""},
      {"functions = specified\n", WellFunctions::Specified, ""},
      {"functions = exact\nfunctions = specified\n", WellFunctions::Specified, ""},
      {"functions = precise\n", WellFunctions::Specified,
       "KelmoIn.txt line 17: functions 'precise' is not specified or exact, not used"},
      {"functions =\n", WellFunctions::Specified,
       "KelmoIn.txt line 17: functions '' is not specified or exact, not used"},
      {"[file a.txt]\nfunctions = exact\n", WellFunctions::Specified,
       "KelmoIn.txt line 18: functions goes before any [file], not used"},
  };
  for (const Case& c : Cases) {
    SCOPED_TRACE(c.Text);
    const Settings settings = ParseSettings(c.Text, 17);
    EXPECT_EQ(settings.Functions, c.Functions);
    EXPECT_EQ(settings.Messages,
              c.Message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.Message});
  }
  // The file settings around it are read as before.
  const Settings settings = ParseSettings("time unit = h\nfunctions = exact\nr = 5 m\n", 17);
  EXPECT_EQ(settings.EveryFile.TimeUnit, 1.0 / 24);
  EXPECT_EQ(settings.EveryFile.Distance, 5);
}

}  // namespace
}  // namespace kelmo::control
