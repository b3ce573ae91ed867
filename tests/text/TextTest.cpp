#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "text/NumberText.h"
#include "text/Utf8.h"

namespace kelmo::text {
namespace {

TEST(ShortestText, ReadsBackToTheSameDoubleInTheFewestCharacters) {
  struct Case {
    double Value;
    const char* Text;
  };
  const Case cases[] = {{20, "20"},       {0.1, "0.1"},           {-0.0, "0"},
                        {1e-5, "1e-05"},  {1256.637, "1256.637"}, {0.05, "0.05"},
                        {1e300, "1e+300"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text);
    EXPECT_EQ(ShortestText(c.Value), c.Text);
  }
  for (const double v : {1.0 / 3.0, std::nextafter(1.0, 2.0), 5e-324,
                         std::numeric_limits<double>::max(), -2.2250738585072014e-308}) {
    const std::string s = ShortestText(v);
    EXPECT_EQ(std::strtod(s.c_str(), nullptr), v) << s;
  }
  EXPECT_EQ(ShortestText(std::nan("")), "nan");
  EXPECT_EQ(ShortestText(-INFINITY), "-inf");
}

TEST(SignificantText, WritesAsPrintfsGeneralFormDoes) {
  for (const double v : {1256.637, 0.25, 123456789.0, 2.5e-7, 1.0, -40.04, 0.0}) {
    for (const int digits : {2, 3, 4, 6}) {
      char expected[64];
      std::snprintf(expected, sizeof expected, "%.*g", digits, v);
      EXPECT_EQ(SignificantText(v, digits), expected) << v << " to " << digits;
    }
  }
}

TEST(Utf8, DecodesValidSequencesAndRefusesMalformedOnes) {
  struct Case {
    const char* Name;
    std::string Bytes;
    std::optional<char32_t> Value;
  };
  const Case cases[] = {
      {"ASCII", "A", U'A'},
      {"two bytes", "\xC2\xB3", U'\u00B3'},
      {"three bytes", "\xE2\x82\xAC", U'\u20AC'},
      {"four bytes", "\xF0\x9F\x98\x80", U'\U0001F600'},
      {"highest code point", "\xF4\x8F\xBF\xBF", U'\U0010FFFF'},
      {"stray continuation", "\x80", std::nullopt},
      {"overlong two bytes", "\xC0\xAF", std::nullopt},
      {"overlong three bytes", "\xE0\x80\xAF", std::nullopt},
      {"surrogate", "\xED\xA0\x80", std::nullopt},
      {"above U+10FFFF", "\xF4\x90\x80\x80", std::nullopt},
      {"cut sequence", "\xE2\x82", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const auto point = DecodeUtf8(c.Bytes, 0);
    ASSERT_EQ(point.has_value(), c.Value.has_value());
    if (point) {
      EXPECT_EQ(point->Value, *c.Value);
      EXPECT_EQ(point->Length, c.Bytes.size());
    }
  }
  EXPECT_FALSE(DecodeUtf8("A", 1));
}

TEST(Utf8, CountsCodePointsAndCleansMalformedBytesAndControls) {
  EXPECT_EQ(CountCodePoints("m\xC2\xB3/d"), 4u);
  EXPECT_EQ(CountCodePoints("\xFF"
                            "a"),
            2u);
  EXPECT_EQ(CleanUtf8("T \xE2\x82\xAC\x01\xC0\xAF\x7F\xC2\x85ok"), "T \xE2\x82\xAC?????ok");
}

TEST(Utf8, EscapesEveryControlButTheLineFeedForTheTerminal) {
  struct Case {
    std::string Text, Escaped;
  };
  const Case cases[] = {
      {"\x1b[31m6", "\\x1b[31m6"},                 // a colour sequence
      {"\x1b]0;title\x07", "\\x1b]0;title\\x07"},  // a window title (OSC)
      {"obs\tfile\r", "obs\\x09file\\x0d"},
      {"\xC2\x9B"
       "2J",
       "\\u009b2J"},  // the C1 form of CSI
      {"\xFF\x7F", "\\xff\\x7f"},
      {"m\xC2\xB3/day\n", "m\xC2\xB3/day\n"},  // text and a line end pass
  };
  for (const Case& c : cases) EXPECT_EQ(EscapeControls(c.Text), c.Escaped) << c.Escaped;
}

}  // namespace
}  // namespace kelmo::text
