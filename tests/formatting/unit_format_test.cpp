// The formatters over a table of twelve records: unit sizes, marker resolution, area kinds and
// their alternate switches, the host's own dimension text and its fraction mark, angles.
#include "macro/labels/unit_format.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>
#include <string>

#include "contract/short_string.hpp"
#include "macro/labels/unit_tables.h"

namespace arvena::labels {
namespace {

using Formats = std::array<UnitFormat, kUnitFormatCount>;

// Returns a reference into f, so tests can change a record in place and compare its address.
UnitFormat& At(Formats& f, QuantityKind k, FormatTarget t) {
  return f[unitFormatIndex(k, t)];
}

// Every record decimal with its own number of places, so that the text shows which record was
// used: Labels 1, Reports 2, Clipboard 3 places, plus 3 for alternate areas.
Formats DistinctFormats() {
  Formats f{};
  for (int k = 0; k < 4; ++k)
    for (int t = 0; t < 3; ++t) {
      // Four kinds by three targets, with the targets of one kind side by side. This must agree
      // with unitFormatIndex, or At would return records with other unit texts than the tests
      // expect.
      UnitFormat& r = f[static_cast<std::size_t>(k * 3 + t)];
      r = DefaultUnitFormat(static_cast<QuantityKind>(k), 0);
      // None of these types is a marker, so each record stands for itself until a test changes its
      // type.
      r.Type = k == 0 ? dimension_type::DecimalFeet : 0;
      // Trailing zeros are kept so that the number of places can be read from the text: 12.5 feet
      // is "12.5" with the Labels record and "12.50" with the Reports one.
      r.Rem0 = false;
      r.DecPl = static_cast<std::uint8_t>(1 + t + (k == 2 ? 3 : 0));
      // The unit text spells kind and target, so "u12" is the main area format for the clipboard
      // and "u22" the alternate one.
      dcal::assign(r.UntDp, std::string("u") + std::to_string(k) + std::to_string(t));
    }
  return f;
}

// The table in the context refers to f and does not copy it, as UnitChoices relies on when it
// changes records afterwards. The Formats object must therefore outlive the context.
FormatContext Context(const Formats& f) {
  FormatContext ctx{FormatTable(f)};
  ctx.commas = true;
  return ctx;
}

// ---- Unit sizes, derived from 1 inch = 0.0254 m and 32 drawing units to the inch ----

constexpr double kInch = 32.0;
// 384 drawing units.
constexpr double kFoot = 12 * kInch;
// About 1259.84 drawing units; the metric sizes below are built from it.
constexpr double kMetre = kInch / 0.0254;

// One unit type of one kind and the number of drawing units, square units or cubic units that one
// such unit should contain.
struct SizeCase {
  QuantityKind kind;
  std::uint8_t type;
  double expected;
  const char* unitText;  // default unit text (areas)
};

class UnitSizes : public ::testing::TestWithParam<SizeCase> {};

TEST_P(UnitSizes, MatchTheDefinitionOfTheUnit) {
  const SizeCase& c = GetParam();
  Formats f = DistinctFormats();
  // Only the Labels record is replaced, with the defaults of the type under test, so custom types
  // are checked with their default size.
  At(f, c.kind, FormatTarget::Labels) = DefaultUnitFormat(c.kind, c.type);
  const FormatContext ctx = Context(f);
  double size = 0;
  switch (c.kind) {
    case QuantityKind::Dimension:
      size = DimensionUnitSize(ctx, FormatTarget::Labels);
      break;
    case QuantityKind::Area:
      size = AreaUnitSize(ctx, FormatTarget::Labels, false);
      break;
    case QuantityKind::AlternateArea:
      size = AreaUnitSize(ctx, FormatTarget::Labels, true);
      break;
    case QuantityKind::Volume:
      size = VolumeUnitSize(ctx, FormatTarget::Labels);
      break;
  }
  // The ratio is compared, not the difference, because the sizes run from about 1.26 for a
  // millimetre to over 6e9 for an acre, and one absolute tolerance could not serve both.
  EXPECT_NEAR(size / c.expected, 1.0, 1e-14) << "type " << int(c.type);
  // Unit texts are checked for main areas only; the empty texts in the other rows are not
  // compared.
  if (c.kind == QuantityKind::Area) {
    EXPECT_EQ(AreaUnitLabel(ctx, FormatTarget::Labels, false), c.unitText);
  }
}

// The highest type in each of the dimension, area and volume groups is the custom one. Its default
// is 1152 units for a dimension, which is 3 feet, 9 square feet for an area, and 1152 cubic units
// for a volume. Dimension types 1 and 2 share the foot as their size.
INSTANTIATE_TEST_SUITE_P(
    Table, UnitSizes,
    ::testing::Values(SizeCase{QuantityKind::Dimension, 1, kFoot, ""},
                      SizeCase{QuantityKind::Dimension, 2, kFoot, ""},
                      SizeCase{QuantityKind::Dimension, 3, kMetre, ""},
                      SizeCase{QuantityKind::Dimension, 4, kMetre / 100, ""},
                      SizeCase{QuantityKind::Dimension, 5, kMetre / 1000, ""},
                      SizeCase{QuantityKind::Dimension, 6, 1152, ""},
                      SizeCase{QuantityKind::Area, 0, kFoot* kFoot, "S.F."},
                      SizeCase{QuantityKind::Area, 1, 100 * kFoot* kFoot, "Sqr"},
                      SizeCase{QuantityKind::Area, 2, 43560 * kFoot* kFoot, "Acre"},
                      SizeCase{QuantityKind::Area, 3, kMetre* kMetre, "m2"},
                      SizeCase{QuantityKind::Area, 4, 10000 * kMetre* kMetre, "ha"},
                      SizeCase{QuantityKind::Area, 5, 9 * kFoot* kFoot, "Custom"},
                      SizeCase{QuantityKind::AlternateArea, 3, kMetre* kMetre, ""},
                      SizeCase{QuantityKind::Volume, 0, kFoot* kFoot* kFoot, ""},
                      SizeCase{QuantityKind::Volume, 1, 27 * kFoot* kFoot* kFoot, ""},
                      SizeCase{QuantityKind::Volume, 2, kMetre* kMetre* kMetre / 1000, ""},
                      SizeCase{QuantityKind::Volume, 3, kMetre* kMetre* kMetre, ""},
                      SizeCase{QuantityKind::Volume, 4, 1152, ""}));

TEST(UnitSizes, HostFormattedDimensionsFollowTheScaleType) {
  Formats f = DistinctFormats();
  // With this type the record gives no size of its own, and the unit comes from ctx.scaleType.
  At(f, QuantityKind::Dimension, FormatTarget::Labels).Type = dimension_type::CurrentScale;
  FormatContext ctx = Context(f);
  // Indexed by scale type. The last entry, 11, lies past the known scale types and falls back to
  // one drawing unit.
  const std::array<double, 12> expected{kFoot,        kFoot,         kFoot,  kMetre, kInch,  kInch,
                                        kMetre / 100, kMetre / 1000, kMetre, kMetre, kMetre, 1.0};
  for (int scale = 0; scale < 12; ++scale) {
    ctx.scaleType = scale;
    EXPECT_NEAR(DimensionUnitSize(ctx, FormatTarget::Labels) / expected[scale], 1.0, 1e-14)
        << "scale type " << scale;
  }
}

// Scale types 3 and 6 to 10 are metric, the same ones that have a metre-based size in the test
// above.
TEST(UnitSizes, MetricScaleTypes) {
  for (int scale = 0; scale <= 10; ++scale)
    EXPECT_EQ(IsMetricScaleType(scale), scale == 3 || scale >= 6) << scale;
}

// ---- Marker resolution ----

struct ResolveCase {
  // Printed when a check fails, to tell the rows apart.
  const char* name;
  QuantityKind kind;
  FormatTarget target;
  // Types stored in the Labels, Reports and Clipboard records of `kind` (and of the main area
  // kind for alternate areas).
  std::array<std::uint8_t, 3> types;
  // Used only when kind is AlternateArea, since only that kind can lead over to the main area
  // records.
  std::array<std::uint8_t, 3> mainAreaTypes;
  // Where following the markers should end. When unresolved is true, this is the record at which
  // the search stopped.
  QuantityKind expectedKind;
  FormatTarget expectedTarget;
  bool unresolved;
};

class Resolution : public ::testing::TestWithParam<ResolveCase> {};

TEST_P(Resolution, EndsAtTheExpectedRecord) {
  const ResolveCase& c = GetParam();
  Formats f = DistinctFormats();
  // Sets the types of all three targets, because a marker on one record leads to another, whose
  // type matters in turn.
  for (int t = 0; t < 3; ++t) {
    At(f, c.kind, static_cast<FormatTarget>(t)).Type = c.types[static_cast<std::size_t>(t)];
    if (c.kind == QuantityKind::AlternateArea)
      At(f, QuantityKind::Area, static_cast<FormatTarget>(t)).Type =
          c.mainAreaTypes[static_cast<std::size_t>(t)];
  }
  const ResolvedFormat r = ResolveFormat(FormatTable(f), c.kind, c.target);
  EXPECT_EQ(r.kind, c.expectedKind) << c.name;
  EXPECT_EQ(r.target, c.expectedTarget) << c.name;
  EXPECT_EQ(r.unresolved, c.unresolved) << c.name;
  // The record must be the very entry of the table, not a copy with equal contents.
  EXPECT_EQ(r.record, &At(f, r.kind, r.target)) << c.name;
}

using K = QuantityKind;
using T = FormatTarget;
// For dimensions, type 7 follows Labels and 8 follows Reports; for areas these are 6 and 7, for
// volumes 5 and 6, and 8 sends an alternate area to the main one. So the clipboard row {0, 1, 8}
// over {3, 6, 7} goes from the alternate to the main clipboard record, then to Reports and ends at
// Labels with type 3. In the volume cycle Labels leads to Reports, which points back, so the
// search stops at Reports as unresolved.
INSTANTIATE_TEST_SUITE_P(
    Table, Resolution,
    ::testing::Values(
        ResolveCase{"dimension reports follow labels",
                    K::Dimension,
                    T::Reports,
                    {3, 7, 8},
                    {},
                    K::Dimension,
                    T::Labels,
                    false},
        ResolveCase{"clipboard to reports to labels",
                    K::Dimension,
                    T::Clipboard,
                    {3, 7, 8},
                    {},
                    K::Dimension,
                    T::Labels,
                    false},
        ResolveCase{"clipboard to reports",
                    K::Dimension,
                    T::Clipboard,
                    {3, 4, 8},
                    {},
                    K::Dimension,
                    T::Reports,
                    false},
        ResolveCase{"clipboard to labels",
                    K::Dimension,
                    T::Clipboard,
                    {3, 4, 7},
                    {},
                    K::Dimension,
                    T::Labels,
                    false},
        ResolveCase{"labels never follow",
                    K::Dimension,
                    T::Labels,
                    {7, 4, 8},
                    {},
                    K::Dimension,
                    T::Labels,
                    true},
        ResolveCase{"reports naming itself",
                    K::Dimension,
                    T::Reports,
                    {3, 8, 8},
                    {},
                    K::Dimension,
                    T::Reports,
                    true},
        ResolveCase{"unknown type",
                    K::Dimension,
                    T::Clipboard,
                    {3, 4, 200},
                    {},
                    K::Dimension,
                    T::Clipboard,
                    true},
        ResolveCase{"area clipboard to reports to labels",
                    K::Area,
                    T::Clipboard,
                    {0, 6, 7},
                    {},
                    K::Area,
                    T::Labels,
                    false},
        ResolveCase{
            "area reports", K::Area, T::Clipboard, {0, 1, 7}, {}, K::Area, T::Reports, false},
        ResolveCase{"alternate follows main",
                    K::AlternateArea,
                    T::Clipboard,
                    {0, 1, 8},
                    {3, 6, 7},
                    K::Area,
                    T::Labels,
                    false},
        ResolveCase{"alternate of its own",
                    K::AlternateArea,
                    T::Clipboard,
                    {0, 1, 2},
                    {3, 6, 7},
                    K::AlternateArea,
                    T::Clipboard,
                    false},
        ResolveCase{"alternate to reports, which follows main",
                    K::AlternateArea,
                    T::Clipboard,
                    {0, 8, 7},
                    {3, 4, 7},
                    K::Area,
                    T::Reports,
                    false},
        ResolveCase{"volume clipboard to reports to labels",
                    K::Volume,
                    T::Clipboard,
                    {2, 5, 6},
                    {},
                    K::Volume,
                    T::Labels,
                    false},
        ResolveCase{"volume cycle stops",
                    K::Volume,
                    T::Labels,
                    {6, 5, 6},
                    {},
                    K::Volume,
                    T::Reports,
                    true}));

// ---- Formatting ----

TEST(FormatDimension, MarkedRecordsUseTheRecordTheyFollow) {
  Formats f = DistinctFormats();
  At(f, K::Dimension, T::Reports).Type = dimension_type::UseLabels;
  // The clipboard takes two hops, to Reports and from there to Labels.
  At(f, K::Dimension, T::Clipboard).Type = dimension_type::UseReports;
  const FormatContext ctx = Context(f);
  // 12.5 feet in decimal feet with the Labels record's single place and unit text.
  for (T t : {T::Labels, T::Reports, T::Clipboard}) {
    // 4800 / 384 is 12.5. Had the Reports record been used for the format, the text would be
    // "12.50" with unit "u01".
    const FormattedNumber n = FormatDimension(ctx, t, 4800);
    EXPECT_EQ(n.number, "12.5");
    EXPECT_EQ(n.unit, "u00");
  }
}

TEST(FormatDimension, UnitChoices) {
  Formats f = DistinctFormats();
  // Changes through this reference reach ctx, whose table refers to f, so one context serves all
  // the steps.
  UnitFormat& rec = At(f, K::Dimension, T::Labels);
  const FormatContext ctx = Context(f);
  rec.DecPl = 3;
  // Trailing zeros now go: 2.5 metres in millimetres is "2,500" and not "2,500.000".
  rec.Rem0 = true;
  rec.Type = dimension_type::Meters;
  EXPECT_EQ(FormatDimension(ctx, T::Labels, kMetre * 1234.5678).number, "1,234.568");
  rec.Type = dimension_type::Millimeters;
  EXPECT_EQ(FormatDimension(ctx, T::Labels, kMetre * 2.5).number, "2,500");
  rec.Type = dimension_type::Custom;
  dcal::assign(rec.CusDp, "yd");
  // Three feet, so 4.5 feet are 1.5 units. Custom types take their unit text from CusDp, not from
  // UntDp.
  rec.CusSz = 3 * kFoot;
  const FormattedNumber yards = FormatDimension(ctx, T::Labels, 4.5 * kFoot);
  EXPECT_EQ(yards.number, "1.5");
  EXPECT_EQ(yards.unit, "yd");
  rec.Type = dimension_type::FeetInches;
  const FormattedNumber fi = FormatDimension(ctx, T::Labels, 4800);
  EXPECT_EQ(fi.number, "12'-6\"");
  // Feet and inches carry their marks inside the number, so the unit stays empty.
  EXPECT_EQ(fi.unit, "");
  rec.Type = dimension_type::DecimalFeet;
  // A nonzero Fract replaces the decimals, here by steps of a quarter.
  rec.Fract = 2;
  EXPECT_EQ(FormatDimension(ctx, T::Labels, 3.75 * kFoot).number, "3 3/4");
}

// 99 is not a known type. The size falls back to 1, so the length is written as it is, still with
// the one decimal place and the grouping of the context.
TEST(FormatDimension, UnresolvedRecordsStayInDrawingUnits) {
  Formats f = DistinctFormats();
  At(f, K::Dimension, T::Labels).Type = 99;
  const FormatContext ctx = Context(f);
  EXPECT_EQ(FormatDimension(ctx, T::Labels, 1234.0).number, "1,234.0");
  EXPECT_EQ(DimensionUnitSize(ctx, T::Labels), 1.0);
}

// The host callbacks are plain function pointers and cannot capture, so the text for FakeDistance
// is passed through this global. It must be set before the call to FormatDimension.
std::string gHostText;
void DCAL_CALL FakeDistance(double, str255* out) {
  dcal::assign(*out, gHostText);
}
// Writes the angle in thousandths, so the test can tell that 1.5 reached the host unconverted, in
// radians.
void DCAL_CALL FakeAngle(double a, str255* out) {
  dcal::assign(*out, "host " + std::to_string(static_cast<int>(std::lround(a * 1000))));
}

// One row for the fraction mark: the text the host returns, the conditions that decide about the
// mark, and the text that should come out.
struct MarkCase {
  const char* hostText;
  bool flag;
  int scaleType;
  T target;
  // Type 7 makes Reports follow Labels, and 0 makes it use the host's text itself.
  std::uint8_t reportsType;
  const char* expected;  // "^" stands for the fraction mark
};

class FractionMark : public ::testing::TestWithParam<MarkCase> {};

TEST_P(FractionMark, GoesBeforeTheSpaceThatPrecedesTheFraction) {
  const MarkCase& c = GetParam();
  Formats f = DistinctFormats();
  At(f, K::Dimension, T::Labels).Type = dimension_type::CurrentScale;
  At(f, K::Dimension, T::Reports).Type = c.reportsType;
  // Clipboard rows pass through Reports, and with reportsType 7 go on to Labels, so they test that
  // the requested target decides about the mark and not the record that is reached.
  At(f, K::Dimension, T::Clipboard).Type = dimension_type::UseReports;
  FormatContext ctx = Context(f);
  ctx.hostDistance = &FakeDistance;
  ctx.fractionFlag = c.flag;
  ctx.scaleType = c.scaleType;
  gHostText = c.hostText;
  std::string expected = c.expected;
  // The table is written with a visible character, so the rows do not depend on the value of
  // kFractionMark.
  for (char& ch : expected)
    if (ch == '^') ch = kFractionMark;
  // The length has no effect on the text, since FakeDistance ignores it.
  const FormattedNumber n = FormatDimension(ctx, c.target, 4800);
  EXPECT_EQ(n.number, expected);
  EXPECT_EQ(n.unit, "");
}

// A mark needs the flag, scale type 0, the Labels target and a fraction in the text. It goes
// before the last space, so "12' 6 1/2" is marked after the 6 and not after the feet; a text that
// is only a fraction gets it at the front.
INSTANTIATE_TEST_SUITE_P(
    Table, FractionMark,
    ::testing::Values(MarkCase{"12'-6 1/2\"", true, 0, T::Labels, 7, "12'-6^ 1/2\""},
                      MarkCase{"12' 6 1/2\"", true, 0, T::Labels, 7, "12' 6^ 1/2\""},
                      MarkCase{"1/2\"", true, 0, T::Labels, 7, "^1/2\""},
                      MarkCase{"12'-6\"", true, 0, T::Labels, 7, "12'-6\""},
                      MarkCase{"12'-6 1/2\"", false, 0, T::Labels, 7, "12'-6 1/2\""},
                      MarkCase{"12'-6 1/2\"", true, 1, T::Labels, 7, "12'-6 1/2\""},
                      // Only labels stack fractions: reports and the clipboard get the host's
                      // text whole, also where their format follows the Labels one.
                      MarkCase{"12'-6 1/2\"", true, 0, T::Reports, 7, "12'-6 1/2\""},
                      MarkCase{"12'-6 1/2\"", true, 0, T::Reports, 0, "12'-6 1/2\""},
                      MarkCase{"12'-6 1/2\"", true, 0, T::Clipboard, 7, "12'-6 1/2\""},
                      MarkCase{"1/2\"", true, 0, T::Clipboard, 0, "1/2\""}));

// The cutoff lies about a thousandth of the unit and applies to the magnitude: -0.0009 gives a
// bare "0", while 0.0011 passes and is formatted with the record's one place as "0.0".
TEST(FormatArea, TinyAreasAreZero) {
  Formats f = DistinctFormats();
  At(f, K::Area, T::Labels).Type = area_type::SquareMeters;
  const FormatContext ctx = Context(f);
  const double m2 = kMetre * kMetre;
  EXPECT_EQ(FormatArea(ctx, AreaKind::Room, T::Labels, 0.0004 * m2).number, "0");
  EXPECT_EQ(FormatArea(ctx, AreaKind::Room, T::Labels, -0.0009 * m2).number, "0");
  EXPECT_EQ(FormatArea(ctx, AreaKind::Room, T::Labels, 0.0011 * m2).number, "0.0");
  EXPECT_EQ(FormatArea(ctx, AreaKind::Room, T::Labels, 12.25 * m2).unit, "u10");
}

// One row for the choice between the two area formats; expectedUnit names the record by the unit
// text that DistinctFormats gave it.
struct AreaKindCase {
  AreaKind kind;
  // By the rows below, the switches apply to walls, user fields and ceilings, in that order.
  AlternateAreaSwitches switches;
  bool alternateTypeFollowsMain;
  const char* expectedUnit;
};

class AreaKinds : public ::testing::TestWithParam<AreaKindCase> {};

TEST_P(AreaKinds, PickTheMainOrAlternateFormat) {
  const AreaKindCase& c = GetParam();
  Formats f = DistinctFormats();
  // Type 8 sends the alternate record back to the main area one, so a switch that is on still ends
  // at the main format.
  if (c.alternateTypeFollowsMain) At(f, K::AlternateArea, T::Clipboard).Type = 8;
  FormatContext ctx = Context(f);
  ctx.alternate = c.switches;
  EXPECT_EQ(FormatArea(ctx, c.kind, T::Clipboard, kFoot * kFoot * 10).unit, c.expectedUnit);
}

// Rooms keep the main format with all three switches on. The other kinds look only at their own
// switch: a wall stays with "u12" when just the other two are on.
INSTANTIATE_TEST_SUITE_P(
    Table, AreaKinds,
    ::testing::Values(AreaKindCase{AreaKind::Room, {true, true, true}, false, "u12"},
                      AreaKindCase{AreaKind::Wall, {true, false, false}, false, "u22"},
                      AreaKindCase{AreaKind::Wall, {false, true, true}, false, "u12"},
                      AreaKindCase{AreaKind::UserField, {false, true, false}, false, "u22"},
                      AreaKindCase{AreaKind::UserField, {false, true, false}, true, "u12"},
                      AreaKindCase{AreaKind::Ceiling, {false, false, true}, false, "u22"},
                      AreaKindCase{AreaKind::Ceiling, {true, true, false}, false, "u12"}));

TEST(FormatVolume, FollowsMarkersAndUsesCustomText) {
  Formats f = DistinctFormats();
  At(f, K::Volume, T::Labels).Type = volume_type::Custom;
  At(f, K::Volume, T::Labels).CusSz = 1000.0;
  dcal::assign(At(f, K::Volume, T::Labels).CusDp, "kcu");
  // The clipboard record has its own unit text "u32", which must not show once it follows Labels.
  At(f, K::Volume, T::Clipboard).Type = volume_type::UseLabels;
  const FormatContext ctx = Context(f);
  // 2500 cubic units at 1000 to the custom unit make 2.5, with the text from CusDp.
  const FormattedNumber v = FormatVolume(ctx, T::Clipboard, 2500.0);
  EXPECT_EQ(v.number, "2.5");
  EXPECT_EQ(v.unit, "kcu");
  // The label and the size functions follow the same marker as FormatVolume, so a heading and its
  // numbers agree.
  EXPECT_EQ(VolumeUnitLabel(ctx, T::Clipboard), "kcu");
  EXPECT_EQ(VolumeUnitSize(ctx, T::Clipboard), 1000.0);
}

TEST(FormatAngle, DecimalDegreesOrTheHostsText) {
  Formats f = DistinctFormats();
  FormatContext ctx = Context(f);
  ctx.hostAngle = &FakeAngle;
  // Style 3 writes decimal degrees without calling the host; style 1 below passes the angle on to
  // it.
  ctx.angleStyle = 3;
  EXPECT_EQ(FormatAngle(ctx, std::numbers::pi / 2), "90");
  // One radian is 57.2957795 degrees, rounded by significant digits.
  EXPECT_EQ(FormatAngle(ctx, 1.0), "57.29578");
  EXPECT_EQ(FormatAngle(ctx, -std::numbers::pi / 4), "-45");
  // Significant digits are kept for tiny angles too, where a fixed number of places would leave
  // only zeros.
  EXPECT_EQ(FormatAngle(ctx, 1e-9), "0.00000005729578");
  ctx.angleStyle = 1;
  EXPECT_EQ(FormatAngle(ctx, 1.5), "host 1500");
}

}  // namespace
}  // namespace arvena::labels
