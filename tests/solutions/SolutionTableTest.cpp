#include "solutions/SolutionTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "solutions/SemiboundedDrawdown.h"

namespace kelmo::solutions {
namespace {

using namespace model;

// What the parameter file and the screen expect of the seven rows, written out here apart
// from the table: keyword, menu item, the slots used (1 to 9, in slot order).
TEST(SolutionTable, TheSevenRowsAreTheImageWellSolutions) {
  struct Case {
    SolutionType Solution;
    const char* Keyword;
    const char* MenuItem;
    const char* ReportName;
    std::string Slots;
  };
  const Case Cases[] = {
      {Theis, "Theis", "3-Theis solution", "Theis", "12345"},
      {DischargeBoundary, "DisBound", "3-Disch. boundary", "Discharge boundary", "123457"},
      {RechargeBoundary, "RechBound", "3-Recharge bound.", "Recharge boundary", "123457"},
      {Semibounded, "SemiBound", "3-Semibounded", "Semibounded", "1234579"},
      {LeakyArtesian, "Leaky", "3-Leaky", "Leaky artesian", "123456"},
      {StripAquifer, "Strip", "3-Strip", "Strip", "123458"},
      {SemiboundedStrip, "SemiStrip", "3-Semistrip", "Semistrip", "1234589"},
  };
  ASSERT_GE(SolutionTable().size(), static_cast<std::size_t>(SolutionCount));
  for (const Case& c : Cases) {
    SCOPED_TRACE(c.Keyword);
    const SolutionEntry* entry = FindSolution(c.Solution);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->Info->MenuItem, c.MenuItem);
    EXPECT_EQ(entry->Info->ReportName, c.ReportName);
    EXPECT_EQ(SolutionMenuItem[c.Solution], c.MenuItem);
    EXPECT_EQ(SolutionReportName[c.Solution], c.ReportName);
    EXPECT_EQ(SolutionByKeyword(c.Keyword), c.Solution);
    EXPECT_EQ(entry->Info->Kinds, PiezometerDrawdown);
    std::string used;
    for (int s = 1; s <= 9; ++s) {
      const bool relevant = RelevantParam(c.Solution, s);
      EXPECT_EQ(relevant, SolutionParam(c.Solution, s) != nullptr) << s;
      if (relevant) used += static_cast<char>('0' + s);
    }
    EXPECT_EQ(used, c.Slots);
    // The seven show every parameter in its own slot's field under the slot's label.
    for (const ParamInfo& p : entry->Info->Params) {
      EXPECT_EQ(p.Field, p.Slot);
      EXPECT_EQ(p.Label, ParamLabel[p.Slot]);
    }
  }
  EXPECT_EQ(SolutionByKeyword("leaky"), std::nullopt);  // keywords are case-sensitive
  EXPECT_EQ(SolutionByKeyword(""), std::nullopt);
  EXPECT_EQ(FindSolution(-1), nullptr);
  EXPECT_EQ(FindSolution(static_cast<int>(SolutionTable().size())), nullptr);
  EXPECT_EQ(&SolutionDescription(-1), FindSolution(Theis)->Info);
}

// Labels, units, defaults and fit ranges of the slots, as the README's parameter file table
// and the fit's documentation give them.
TEST(SolutionTable, SlotParameters) {
  struct Case {
    int Slot;
    const char* Label;
    const char* Unit;
    double Default;
    SolutionType User;  // a solution that uses the slot
    FitRange Range;     // its fit range there
  };
  const Case Cases[] = {
      {1, "Trans", "m2/day", 60, Theis, {1e-6, 1e7}},
      {2, "Storage", "-", 0.05, Theis, {1e-9, 1}},
      {3, "DischRate", "m3/day", 200, Theis, {0, 0}},
      {4, "PiezDist", "m", 20, Theis, {0, 0}},
      {5, "Time", "days", 50, Theis, {0, 0}},
      {6, "LeakCoef", "m", 10, LeakyArtesian, {1e-3, 1e7}},
      {7, "BoundDist", "m", 100, Semibounded, {1e-3, 1e7}},
      {8, "Width", "m", 100, StripAquifer, {1e-3, 1e7}},
      {9, "TransB", "m2/day", 10, SemiboundedStrip, {1e-6, 1e7}},
  };
  for (const Case& c : Cases) {
    SCOPED_TRACE(c.Label);
    const ParamInfo& p = SlotParams[c.Slot];
    EXPECT_EQ(p.Slot, c.Slot);
    EXPECT_EQ(ParamLabel[c.Slot], c.Label);
    EXPECT_EQ(p.Unit, c.Unit);
    EXPECT_EQ(DefaultParams[c.Slot], c.Default);
    EXPECT_EQ(FitRangeOf(c.User, c.Slot).Lower, c.Range.Lower);
    EXPECT_EQ(FitRangeOf(c.User, c.Slot).Upper, c.Range.Upper);
    EXPECT_EQ(FittableSlot(c.User, c.Slot), c.Range.Upper > 0);
    // A solution that does not use the slot cannot fit it, and names it by the slot.
    if (c.Slot > 5) {
      EXPECT_FALSE(FittableSlot(Theis, c.Slot));
      EXPECT_EQ(SlotParamFor(Theis, c.Slot).Label, c.Label);
    }
  }
  EXPECT_EQ(DefaultParams[0], 0);
  EXPECT_EQ(SlotParamFor(Theis, 99).Slot, 0);
}

// The image across a boundary of transmissivity contrast k = T2/T pumps q(1 - k)/(1 + k):
// the barrier (k = 0) pumps q, equal transmissivities none, a much better aquifer beyond
// nearly -q (the recharge boundary).
TEST(SolutionTable, ImageDischargeLimits) {
  struct Case {
    double T, T2, Image;
  };
  const Case Cases[] = {{60, 0, 200}, {60, 60, 0}, {10, 30, -100}, {30, 10, 100}};
  for (const Case& c : Cases) {
    SCOPED_TRACE(c.T2);
    EXPECT_DOUBLE_EQ(ImageDischarge(200, c.T, c.T2), c.Image);
    EXPECT_TRUE(HasImageCoefficient(c.T, c.T2));
  }
  EXPECT_NEAR(ImageDischarge(1, 1, 1e12), -1, 1e-11);
  EXPECT_FALSE(HasImageCoefficient(60, -60));
}

}  // namespace
}  // namespace kelmo::solutions
