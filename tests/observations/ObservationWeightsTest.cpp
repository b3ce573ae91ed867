// A well's weight in a joint fit as its file and its settings give it: a "# weight = ..."
// comment line, the "weight" setting of its [file NAME] section, which wins with a line
// when the two differ, and either refused, with the line named, when it is not a
// positive finite number.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "observations/FileSettings.h"
#include "observations/ObservationFile.h"

namespace kelmo::observations {
namespace {

// Ten rows of a text file after the given comment lines.
std::string TextFile(const std::string& comments) {
  std::string text = comments + "time,drawdown\n";
  for (int i = 1; i <= 10; ++i)
    text += std::to_string(0.01 * i) + "," + std::to_string(0.1 * i) + "\n";
  return text;
}

bool HasMessage(const ObservationFile& file, const std::string& text) {
  for (const std::string& m : file.Messages)
    if (m == text) return true;
  return false;
}

TEST(ObservationWeights, TheFilesWeightLineAndTheSettingThatWins) {
  FileSettings tenth;
  std::string why;
  ASSERT_EQ(SetFileSetting(tenth, "Weight", " 0.1 ", why), SettingResult::Set);
  struct Case {
    const char* Name;
    std::string Comments;
    FileSettings Settings;
    std::optional<double> Weight;
    std::string Message;  // empty: none about the weight
  };
  const Case Cases[] = {
      {"no weight", "# r = 20\n", {}, std::nullopt, ""},
      {"the file's line", "# weight = 0,25\n", {}, 0.25, ""},
      {"the last of two lines", "# weight = 2\n# Weight = 4\n", {}, 4.0, ""},
      {"the setting alone", "", tenth, 0.1, ""},
      {"the setting over the file's", "# weight = 0.5\n", tenth, 0.1,
       "weight = 0.1 from KelmoIn.txt, the file says 0.5"},
      {"the setting equal to the file's", "# weight = 0.1\n", tenth, 0.1, ""},
      {"a bad line named, the earlier one kept",
       "# weight = 3\n# weight = -1\n",
       {},
       3.0,
       "line 2: weight '-1' is not a number > 0, left out"},
      {"zero",
       "# weight = 0\n",
       {},
       std::nullopt,
       "line 1: weight '0' is not a number > 0, left out"},
      {"not finite",
       "# weight = inf\n",
       {},
       std::nullopt,
       "line 1: weight 'inf' is not a number > 0, left out"},
  };
  for (const auto& c : Cases) {
    SCOPED_TRACE(c.Name);
    const ObservationFile file = ReadObservationFile(TextFile(c.Comments), c.Settings);
    ASSERT_FALSE(file.Failure) << *file.Failure;
    ASSERT_EQ(file.Series.size(), 1u);
    EXPECT_EQ(file.Series[0].Weight, c.Weight);
    for (const std::string& m : file.Messages)
      if (m.find("weight") != std::string::npos) EXPECT_EQ(m, c.Message);
    if (!c.Message.empty()) EXPECT_TRUE(HasMessage(file, c.Message));
  }
}

// Many bad weight lines say so once; a file of many lines cannot flood the screen.
TEST(ObservationWeights, ManyBadWeightLinesGiveOneLine) {
  std::string comments;
  for (int i = 0; i < 1000; ++i) comments += "# weight = x\n";
  const ObservationFile file = ReadObservationFile(TextFile(comments));
  int said = 0;
  for (const std::string& m : file.Messages) said += m.find("weight") != std::string::npos;
  EXPECT_EQ(said, 1);
}

TEST(ObservationWeights, ASettingThatIsNotAPositiveFiniteNumberIsRefused) {
  for (const char* value : {"0", "-2", "nan", "inf", "1e999", "heavy", ""}) {
    SCOPED_TRACE(value);
    FileSettings settings;
    std::string why;
    EXPECT_EQ(SetFileSetting(settings, "weight", value, why), SettingResult::Bad);
    EXPECT_FALSE(settings.Weight);
    EXPECT_EQ(why, "weight '" + std::string(value) + "': not a number > 0");
  }
  // A display file has no weight of its own; its setting still applies, to its one well.
  FileSettings over, under;
  std::string why;
  ASSERT_EQ(SetFileSetting(under, "weight", "3", why), SettingResult::Set);
  EXPECT_EQ(Overlay(over, under).Weight, 3.0);
  ASSERT_EQ(SetFileSetting(over, "weight", "5", why), SettingResult::Set);
  EXPECT_EQ(Overlay(over, under).Weight, 5.0);
  EXPECT_TRUE(over.Any());
}

}  // namespace
}  // namespace kelmo::observations
