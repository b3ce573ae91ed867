#include "observations/Units.h"

#include <gtest/gtest.h>

#include <cmath>

#include "observations/TextNumbers.h"

namespace kelmo::observations {
namespace {

TEST(Units, ConvertToDaysMetresAndCubicMetresPerDay) {
  struct Case {
    std::optional<double> (*Convert)(std::string_view);
    const char* Unit;
    std::optional<double> Factor;
  };
  const Case Cases[] = {
      {TimeUnitDays, "s", 1.0 / 86400},
      {TimeUnitDays, "Seconds", 1.0 / 86400},
      {TimeUnitDays, " min ", 1.0 / 1440},
      {TimeUnitDays, "minutes", 1.0 / 1440},
      {TimeUnitDays, "h", 1.0 / 24},
      {TimeUnitDays, "HOURS", 1.0 / 24},
      {TimeUnitDays, "d", 1.0},
      {TimeUnitDays, "days", 1.0},
      {TimeUnitDays, "weeks", std::nullopt},
      {TimeUnitDays, "m", std::nullopt},
      {LengthUnitMetres, "m", 1.0},
      {LengthUnitMetres, "cm", 0.01},
      {LengthUnitMetres, "mm", 0.001},
      {LengthUnitMetres, "ft", 0.3048},
      {LengthUnitMetres, "m asl", 1.0},
      {LengthUnitMetres, "m.a.s.l.", 1.0},
      {LengthUnitMetres, "mbgl", 1.0},
      {LengthUnitMetres, "ft btoc", 0.3048},
      {LengthUnitMetres, "min", std::nullopt},
      {LengthUnitMetres, "km", std::nullopt},
      {DischargeUnitM3PerDay, "m3/d", 1.0},
      {DischargeUnitM3PerDay, "m3/h", 24.0},
      {DischargeUnitM3PerDay, "l/s", 86.4},
      {DischargeUnitM3PerDay, "L/min", 1.44},
      {DischargeUnitM3PerDay, "m\xC2\xB3/d", 1.0},
      {DischargeUnitM3PerDay, "m^3/s", 86400.0},
      {DischargeUnitM3PerDay, "gal/h", std::nullopt},
  };
  for (const auto& c : Cases) {
    SCOPED_TRACE(c.Unit);
    const auto factor = c.Convert(c.Unit);
    ASSERT_EQ(factor.has_value(), c.Factor.has_value());
    if (c.Factor) {
      EXPECT_DOUBLE_EQ(*factor, *c.Factor);
    }
  }
}

// Feet and gallons against the published conversions: 1 ft3/s = 2446.58 m3/d, 1 US
// gallon per minute = 5.4510 m3/d, 1 Imperial gallon per minute = 6.5464 m3/d.
TEST(Units, CubicFeetAndGallons) {
  const struct {
    const char* Unit;
    double M3PerDay;
  } Cases[] = {{"ft3/s", 2446.58},        {"cfs", 2446.58},    {"ft^3/s", 2446.58},
               {"ft\xC2\xB3/s", 2446.58}, {"ft3/min", 40.776}, {"ft3/d", 0.028317},
               {"gpm", 5.4510},           {"US gpm", 5.4510},  {"gal/min", 5.4510},
               {"igpm", 6.5464},          {"Imp gpm", 6.5464}};
  for (const auto& c : Cases) {
    SCOPED_TRACE(c.Unit);
    const auto factor = DischargeUnitM3PerDay(c.Unit);
    ASSERT_TRUE(factor);
    EXPECT_NEAR(*factor, c.M3PerDay, 5e-5 * c.M3PerDay);
  }
}

TEST(TextNumbers, PointAndCommaDecimalsAndWhatIsNotANumber) {
  struct Case {
    const char* Text;
    std::optional<double> Value;
  };
  const Case Cases[] = {
      {"0.125", 0.125},
      {"0,125", 0.125},
      {" -0,040 ", -0.040},
      {"+12.5", 12.5},
      {"1e-3", 1e-3},
      {"2,5E2", 250.0},
      {"7", 7.0},
      {".5", 0.5},
      {"", std::nullopt},
      {"abc", std::nullopt},
      {"1,234.5", std::nullopt},
      {"1,2,3", std::nullopt},
      {",5", std::nullopt},
      {"5,", std::nullopt},
      {"+-1", std::nullopt},
      {"++1", std::nullopt},
      {"1 2", std::nullopt},
      {"0x10", std::nullopt},
      {"12.5m", std::nullopt},
  };
  for (const auto& c : Cases) {
    SCOPED_TRACE(c.Text);
    const auto value = ParseNumber(c.Text);
    ASSERT_EQ(value.has_value(), c.Value.has_value());
    if (c.Value) {
      EXPECT_EQ(*value, *c.Value);
    }
  }
  EXPECT_TRUE(std::isnan(ParseNumber("nan").value_or(0)));
  EXPECT_TRUE(std::isinf(ParseNumber("-inf").value_or(0)));
}

}  // namespace
}  // namespace kelmo::observations
