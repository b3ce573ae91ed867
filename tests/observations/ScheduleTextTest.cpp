#include "observations/ScheduleText.h"

#include <gtest/gtest.h>

namespace kelmo::observations {
namespace {

TEST(ScheduleText, StepsWithAndWithoutUnits) {
  struct Case {
    const char* Text;
    model::Schedule Steps;
  };
  const Case Cases[] = {
      {"0 788; 0.5 0", {{0, 788}, {0.5, 0}}},
      {"  0 788 ; 0.5 0 ;", {{0, 788}, {0.5, 0}}},
      {"0 min 5 l/s; 90 min 0", {{0, 432}, {90.0 / 1440, 0}}},
      {"0 h 20 m3/h; 12 h 40 m3/h; 1 d 0", {{0, 480}, {0.5, 960}, {1, 0}}},
      {"0,25 100", {{0.25, 100}}},
  };
  for (const Case& c : Cases) {
    SCOPED_TRACE(c.Text);
    const auto parsed = ParseSchedule(c.Text);
    ASSERT_TRUE(std::holds_alternative<model::Schedule>(parsed)) << std::get<std::string>(parsed);
    const auto& steps = std::get<model::Schedule>(parsed);
    ASSERT_EQ(steps.size(), c.Steps.size());
    for (std::size_t i = 0; i < steps.size(); ++i) {
      EXPECT_DOUBLE_EQ(steps[i].Start, c.Steps[i].Start) << i;
      EXPECT_DOUBLE_EQ(steps[i].Rate, c.Steps[i].Rate) << i;
    }
  }
}

TEST(ScheduleText, ABadStepRefusesTheScheduleAndIsNamed) {
  std::string many;
  for (int i = 0; i < 101; ++i) many += std::to_string(i) + " 10;";
  struct Case {
    std::string Text, Message;
  };
  const Case Cases[] = {
      {"0 788; 0.5 0; 0.3 100", "step 3: the time 0.3 d is not after 0.5 d of step 2"},
      {"0 788; 0 100", "step 2: the time 0 d is not after 0 d of step 1"},
      {"0 abc", "step 1: the rate \"abc\" is not a number"},
      {"0 nan", "step 1: the rate \"nan\" is not a number"},
      {"0 100; x 0", "step 2: the time \"x\" is not a number"},
      {"0 -5", "step 1: the rate \"-5\" is not a value of 0 or more"},
      {"-1 5", "step 1: the time \"-1\" is not a value of 0 or more"},
      {"0 5 furlongs", "step 1: the unit \"furlongs\" is not known"},
      {"0 5 l/s 7", "step 1: \"7\" after the rate"},
      {"0", "step 1: no rate"},
      {"0 5;; 1 0", "step 2: no time"},
      {"", "the schedule has no step"},
      {"0 1e308 m3/s", "step 1: the rate \"1e308\" is not a value of 0 or more"},
      {"0 \x1b[31m", "step 1: the rate \"\\x1b[31m\" is not a number"},
      {many, "101 steps: a schedule holds at most 100"},
  };
  for (const Case& c : Cases) {
    SCOPED_TRACE(c.Text);
    const auto parsed = ParseSchedule(c.Text);
    ASSERT_TRUE(std::holds_alternative<std::string>(parsed));
    EXPECT_EQ(std::get<std::string>(parsed), c.Message);
  }
}

}  // namespace
}  // namespace kelmo::observations
