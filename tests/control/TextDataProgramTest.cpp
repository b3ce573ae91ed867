// Observed data from text files through the whole program (kelmo-headless), each case in
// a folder of its own: the screen it shows, read back from its PNG files, and what it
// writes to the console.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "display/Layout.h"
#include "observations/DisplayFileBytes.h"
#include "support/HeadlessRun.h"

namespace {

using kelmo::imagefiles::PngFile;
using kelmo::test::CountColour;
using kelmo::test::Differing;
using kelmo::test::HeadlessRun;
using kelmo::test::InBand;
using kelmo::test::TextAt;
using namespace kelmo::display;

// The default model's parameter file, with Q = 100, r = 5 and the data file on line 16.
std::string ParameterFile(const std::string& dataFile) {
  return kelmo::test::ParameterFile({{6, "100"}, {7, "5"}, {16, dataFile}});
}

// 20 observations, some left of and above the frame of the default model, in a display
// file and in a CSV file with the same numbers, the same Q and the same r.
TEST(TextDataProgram, TextAndDisplayFileOfTheSameDataShowTheSameScreen) {
  std::vector<kelmo::test::Rec> records;
  std::string csv = "# Q = 788 m3/d\r\n# r = 30 m\r\ntime (d),drawdown (m)\r\n";
  for (int i = 1; i <= 20; ++i) {
    const double t = 0.0005 * i * i, s = 0.15 * i;
    records.push_back({t, s, 788});
    char row[80];
    std::snprintf(row, sizeof row, "%.17g,%.17g\r\n", t, s);
    csv += row;
  }
  for (const char* answer : {"y", "n"}) {
    SCOPED_TRACE(answer);
    HeadlessRun display, text;
    display.Write("obs.ctd", kelmo::test::DisplayFile(30, records));
    display.Write("KelmoIn.txt", ParameterFile("obs.ctd"));
    text.Write("obs.csv", csv);
    text.Write("KelmoIn.txt", ParameterFile("obs.csv"));
    const std::string keys = std::string(answer) + " shot:graph.png Up shot:up.png Esc";
    ASSERT_EQ(display.Keys(keys), 0) << display.Stdout;
    ASSERT_EQ(text.Keys(keys), 0) << text.Stdout;
    EXPECT_NE(text.Stdout.find("   About to read display file obs.csv.  Should Q and R\n"),
              std::string::npos)
        << text.Stdout;
    for (const char* shot : {"graph.png", "up.png"}) {
      SCOPED_TRACE(shot);
      const PngFile a = display.Shot(shot), b = text.Shot(shot);
      ASSERT_TRUE(a.Ok && b.Ok);
      EXPECT_GT(CountColour(a, colour::LightBlue), 20 * 9);
      EXPECT_EQ(Differing(a, b), 0);
    }
    const PngFile graph = text.Shot("graph.png");
    EXPECT_TRUE(TextAt(graph, 321, 332, *answer == 'y' ? "DischRate=   788" : "DischRate=   100",
                       colour::Cyan));
  }
}

// The reader's lines are written in the text phase and shown in the band until the
// first key.
TEST(TextDataProgram, ReaderMessagesInTheTextPhaseAndInTheBand) {
  std::string csv = "time,drawdown\n";
  for (int i = 1; i <= 300; ++i) {
    csv += i == 4 ? std::string("x,0.1\n")
                  : std::to_string(i) + "e-3," + std::to_string(0.001 * i) + "\n";
  }
  HeadlessRun run;
  run.Write("obs.txt", csv);
  run.Write("KelmoIn.txt", ParameterFile("obs.txt"));
  ASSERT_EQ(run.Keys("shot:first.png 1 shot:after.png Esc"), 0) << run.Stdout;
  EXPECT_NE(run.Stdout.find("                         Kelmo\n\n"
                            "   line 5: 'x' is not a number\n"
                            "   read 299 observations, showing 200\n"),
            std::string::npos)
      << run.Stdout;
  EXPECT_EQ(run.Stdout.find("(y/n)?"), std::string::npos) << "no Q or r: no question";
  const PngFile first = run.Shot("first.png"), after = run.Shot("after.png");
  ASSERT_TRUE(first.Ok && after.Ok);
  EXPECT_TRUE(InBand(first, "line 5: 'x' is not a number"));
  EXPECT_TRUE(InBand(first, "read 299 observations, showing 200"));
  EXPECT_FALSE(InBand(after, "line 5: 'x' is not a number"));
  EXPECT_FALSE(InBand(after, "read 299 observations, showing 200"));
}

// A file of bare numbers, minutes and negative changes of head as field records list
// them: its points are shown, with the lines on how it was read; the settings that give
// its units and values show the screen of the same rows under a header.
TEST(TextDataProgram, AFileWithoutAHeaderIsShownAndSaysHowItWasRead) {
  const double minutes[] = {1, 2, 4, 7, 10, 20, 40, 70, 100, 200, 400, 830};
  std::string bare, headed = "time (min),head change (m)\n";
  for (int i = 0; i < 12; ++i) {
    char row[64];
    std::snprintf(row, sizeof row, "%g -%.2f\n", minutes[i], 0.1 + 0.05 * i);
    bare += row;
    std::snprintf(row, sizeof row, "%g,-%.2f\n", minutes[i], 0.1 + 0.05 * i);
    headed += row;
  }
  const std::string settings =
      "[file obs30.dat]\r\ntime unit = min\r\ndrawdown unit = m\r\nvalues = head change\r\n";
  HeadlessRun plain, set, named;
  plain.Write("obs30.dat", bare);
  plain.Write("KelmoIn.txt", ParameterFile("obs30.dat"));
  set.Write("obs30.dat", bare);
  set.Write("KelmoIn.txt", ParameterFile("obs30.dat") + settings);
  named.Write("obs30.dat", headed);
  named.Write("KelmoIn.txt", ParameterFile("obs30.dat"));
  for (HeadlessRun* run : {&plain, &set, &named})
    ASSERT_EQ(run->Keys("shot:graph.png Esc"), 0) << run->Stdout;

  const std::vector<std::string> lines = {
      "no header; times read as days (1 to 830), drawdowns as metres;",
      "name the columns or set the unit in KelmoIn.txt",
      "no value above 0: read as change of head (drawdown = -value)"};
  EXPECT_NE(plain.Stdout.find("   " + lines[0] + "\n   " + lines[1] + "\n   " + lines[2] + "\n"),
            std::string::npos)
      << plain.Stdout;
  const PngFile graph = plain.Shot("graph.png");
  ASSERT_TRUE(graph.Ok);
  for (const std::string& line : lines) EXPECT_TRUE(InBand(graph, line));
  EXPECT_GT(CountColour(graph, colour::LightBlue, BandTop), 12 * 9) << "the points are shown";

  EXPECT_EQ(set.Stdout.find("no header"), std::string::npos) << set.Stdout;
  const PngFile fromSettings = set.Shot("graph.png"), fromHeader = named.Shot("graph.png");
  ASSERT_TRUE(fromSettings.Ok && fromHeader.Ok);
  EXPECT_GT(CountColour(fromSettings, colour::LightBlue, BandTop), 12 * 9);
  EXPECT_EQ(Differing(fromSettings, fromHeader, BandTop), 0);
}

TEST(TextDataProgram, TooFewRowsGiveTheDisplayFileMessageAndTheReason) {
  HeadlessRun run;
  run.Write("obs.txt", "# Q = 788 m3/d\ntime,drawdown\n0.01,0.1\n0.02,0.2\n0.03,0.3\n");
  run.Write("KelmoIn.txt", ParameterFile("obs.txt"));
  ASSERT_EQ(run.Keys("shot:graph.png Esc"), 0) << run.Stdout;
  EXPECT_NE(run.Stdout.find("    File obs.txt not found or can't be read or\n"
                            " contains too few data.\n"
                            "   only 3 usable rows (8 needed)\n"),
            std::string::npos)
      << run.Stdout;
  const PngFile graph = run.Shot("graph.png");
  ASSERT_TRUE(graph.Ok);
  EXPECT_EQ(CountColour(graph, colour::LightBlue), 0);
  EXPECT_TRUE(TextAt(graph, 321, 332, "DischRate=   100", colour::Cyan));
}

// The table that key 7 writes is observed data: read back, it gives the screen that its
// curve file gives (with the parameter file's Q and R kept).
TEST(TextDataProgram, TheCurveTableReadsBackAsTheCurveFileDoes) {
  HeadlessRun save;
  ASSERT_EQ(save.Keys("7 Esc"), 0);
  HeadlessRun curveFile;
  curveFile.Write("saved.ctd", save.File("KelmoOut.CTD"));
  curveFile.Write("KelmoIn.txt", ParameterFile("saved.ctd"));
  ASSERT_EQ(curveFile.Keys("n shot:graph.png Esc"), 0);
  const PngFile expected = curveFile.Shot("graph.png");
  ASSERT_TRUE(expected.Ok);
  for (const char* table : {"KelmoOut.csv", "KelmoOut.txt"}) {
    SCOPED_TRACE(table);
    HeadlessRun read;
    read.Write(table, save.File(table));
    read.Write("KelmoIn.txt", ParameterFile(table));
    ASSERT_EQ(read.Keys("shot:graph.png Esc"), 0) << read.Stdout;
    EXPECT_EQ(read.Stdout.find("(y/n)?"), std::string::npos);
    const PngFile graph = read.Shot("graph.png");
    ASSERT_TRUE(graph.Ok);
    EXPECT_GT(CountColour(graph, colour::LightBlue), 0);
    EXPECT_EQ(Differing(graph, expected), 0);
  }
}

}  // namespace
