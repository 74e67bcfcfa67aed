// The twelve format records through the settings store and the formatters as the plug-in calls
// them: defaults, round trips, stored values no record can hold, markers, the host's own texts.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "contract/short_string.hpp"
#include "macro/labels/current_format.h"
#include "macro/labels/unit_format_store.h"
#include "macro/labels/unit_tables.h"
#include "tests/formatting/formatting_host.h"

namespace arvena::labels {
namespace {

using K = QuantityKind;
using T = FormatTarget;

// Drawing units per metre, at 32 units to the inch of 0.0254 metres.
constexpr double kMetre = 32.0 / 0.0254;

class FormatStore : public arvena::testing::FormattingHost {
 protected:
  // Returns the live record in locals_, so a test can change a format after loading and the next
  // formatting call uses it.
  UnitFormat& Rec(K k, T t) { return locals_.NumFormats[unitFormatIndex(k, t)]; }
  static std::string Name(K k, T t, const char* field) { return UnitFormatPrefix(k, t) + field; }
};

TEST_F(FormatStore, PrefixesNameEveryRecord) {
  EXPECT_EQ(Name(K::Area, T::Reports, "DecPl"), "QvzrArRDecPl");
  EXPECT_EQ(UnitFormatPrefix(K::Dimension, T::Clipboard), "QvzrDmC");
  // Alternate areas put the target letter before "Ar", where the other kinds put it last. These
  // prefixes are the keys of stored settings, so changing one would leave values already saved
  // under it unread.
  EXPECT_EQ(UnitFormatPrefix(K::AlternateArea, T::Labels), "QvzrLAr");
  EXPECT_EQ(UnitFormatPrefix(K::AlternateArea, T::Clipboard), "QvzrCAr");
  EXPECT_EQ(UnitFormatPrefix(K::Volume, T::Reports), "QvzrVoR");
}

struct DefaultCase {
  int scaleType;
  K kind;
  // Indexed by target: Labels, Reports, Clipboard.
  std::array<int, 3> types;
  const char* labelsUnitText;
  // 1152 is 3 × 384, three feet in drawing units, and 1327104 is its square. Volume expects the
  // plain 1152, as dimensions do.
  double customSize;
};

class FormatDefaults : public FormatStore, public ::testing::WithParamInterface<DefaultCase> {};

TEST_P(FormatDefaults, ApplyWhenNothingIsStored) {
  const DefaultCase& c = GetParam();
  // Has to be set before loading, because the default unit type is chosen from the scale type
  // while the records are read.
  SavedVariables().scaletype = c.scaleType;
  LoadUnitFormats();
  for (int t = 0; t < 3; ++t) {
    const UnitFormat& r = Rec(c.kind, static_cast<T>(t));
    EXPECT_EQ(r.Type, c.types[static_cast<std::size_t>(t)]) << "target " << t;
    EXPECT_EQ(r.Round, 1);
    EXPECT_EQ(r.DecPl, 3);
    EXPECT_TRUE(r.Rem0);
    EXPECT_EQ(r.Fract, 0);
    EXPECT_EQ(r.CusSz, c.customSize);
    EXPECT_EQ(dcal::view(r.CusDp), "Custom");
    // Marker records carry the fields of the record they follow.
    EXPECT_EQ(dcal::view(r.UntDp), c.labelsUnitText);
  }
}

// Scale types 0 and 5 give areas in square feet, 3, 6 and 10 in square metres. Types for Reports
// and Clipboard are markers whose numbers depend on the kind: 7 and 8 for dimensions, 6 and 7 for
// both area kinds, 5 and 6 for volumes.
INSTANTIATE_TEST_SUITE_P(
    Table, FormatDefaults,
    ::testing::Values(DefaultCase{0, K::Dimension, {0, 7, 8}, "", 1152},
                      DefaultCase{3, K::Dimension, {0, 7, 8}, "", 1152},
                      DefaultCase{0, K::Area, {0, 6, 7}, "S.F.", 1327104},
                      DefaultCase{5, K::Area, {0, 6, 7}, "S.F.", 1327104},
                      DefaultCase{3, K::Area, {3, 6, 7}, "m2", 1327104},
                      DefaultCase{6, K::AlternateArea, {3, 6, 7}, "m2", 1327104},
                      DefaultCase{10, K::AlternateArea, {3, 6, 7}, "m2", 1327104},
                      DefaultCase{2, K::Volume, {0, 5, 6}, "", 1152},
                      DefaultCase{7, K::Volume, {2, 5, 6}, "", 1152}));

TEST_F(FormatStore, SavedRecordsLoadBack) {
  LoadUnitFormats();
  int n = 0;
  for (int k = 0; k < 4; ++k)
    for (int t = 0; t < 3; ++t) {
      UnitFormat& r = Rec(static_cast<K>(k), static_cast<T>(t));
      // Every record its own unit choice, so that nothing is copied between them.
      r.Type = static_cast<std::uint8_t>(1 + (n % 3));
      r.Round = static_cast<std::uint8_t>(n % 3);
      r.DecPl = static_cast<std::uint8_t>(n % 10);
      r.Rem0 = n % 2 == 0;
      // Steps of 0.125 are exact in binary, so the sizes can be compared for equality after the
      // round trip.
      r.CusSz = 100.0 + n * 0.125;
      dcal::assign(r.CusDp, "c" + std::to_string(n));
      dcal::assign(r.UntDp, "unit" + std::to_string(n));
      r.Fract = static_cast<std::uint8_t>(n % 8);
      ++n;
    }
  const MacroLocals saved = locals_;
  SaveUnitFormats();
  EXPECT_EQ(model::GetSvdInt("QvzrArRDecPl", -1), Rec(K::Area, T::Reports).DecPl);
  // Volume for the clipboard is the last of the twelve records, where n is 11.
  EXPECT_EQ(model::GetSvdStr("QvzrVoCUntDp", ""), "unit11");

  // Overwrites the records with a pattern that differs from what was saved, so a field that
  // loading skips shows up in the comparison.
  std::memset(static_cast<void*>(locals_.NumFormats), 0xAB, sizeof locals_.NumFormats);
  // The pattern byte is no valid bool, and reading it as one would be undefined behaviour. With
  // false in its place, the records saved with Rem0 true still show whether the flag is loaded.
  for (UnitFormat& r : locals_.NumFormats) r.Rem0 = false;
  LoadUnitFormats();
  for (std::size_t i = 0; i < kUnitFormatCount; ++i) {
    const UnitFormat& a = saved.NumFormats[i];
    const UnitFormat& b = locals_.NumFormats[i];
    EXPECT_EQ(a.Type, b.Type) << i;
    EXPECT_EQ(a.Round, b.Round) << i;
    EXPECT_EQ(a.DecPl, b.DecPl) << i;
    EXPECT_EQ(a.Rem0, b.Rem0) << i;
    EXPECT_EQ(a.CusSz, b.CusSz) << i;
    EXPECT_EQ(dcal::view(a.CusDp), dcal::view(b.CusDp)) << i;
    EXPECT_EQ(dcal::view(a.UntDp), dcal::view(b.UntDp)) << i;
    EXPECT_EQ(a.Fract, b.Fract) << i;
  }
}

TEST_F(FormatStore, MarkersFollowTheLabelsRecordInFormatting) {
  // Labels: metres, 2 places kept; Reports follows Labels; Clipboard follows Reports.
  model::SaveInt("QvzrDmLType", dimension_type::Meters);
  model::SaveInt("QvzrDmLDecPl", 2);
  model::SaveBln("QvzrDmLRem0", false);
  model::SaveStr("QvzrDmLUntDp", "m");
  model::SaveInt("QvzrDmRType", dimension_type::UseLabels);
  // Must have no effect: a marker record takes its fields from the record it follows, so 2 places
  // are expected below.
  model::SaveInt("QvzrDmRDecPl", 7);
  // Makes a chain of two steps, Clipboard to Reports to Labels, which has to end at the metre
  // format.
  model::SaveInt("QvzrDmCType", dimension_type::UseReports);
  LoadUnitFormats();
  // Loading copies the other fields but keeps the marker itself, so the record goes on following
  // Labels.
  EXPECT_EQ(Rec(K::Dimension, T::Reports).Type, dimension_type::UseLabels);
  EXPECT_EQ(Rec(K::Dimension, T::Reports).DecPl, 2);
  for (T t : {T::Labels, T::Reports, T::Clipboard}) {
    const FormattedNumber n = FormatDimension(t, 1234.5 * kMetre);
    EXPECT_EQ(n.number, "1,234.50");
    EXPECT_EQ(n.unit, "m");
  }
}

struct BadValueCase {
  const char* setting;
  int value;
  K kind;
  T target;
  int expectedType, expectedDecPl, expectedRound, expectedFract;
};

class StoredValuesNoRecordCanHold : public FormatStore,
                                    public ::testing::WithParamInterface<BadValueCase> {};

// Stores one bad setting per case; the remaining fields have nothing stored and must show their
// defaults.
TEST_P(StoredValuesNoRecordCanHold, ReadAsDefaultsOrLimits) {
  const BadValueCase& c = GetParam();
  model::SaveInt(c.setting, c.value);
  LoadUnitFormats();
  const UnitFormat& r = Rec(c.kind, c.target);
  EXPECT_EQ(r.Type, c.expectedType);
  EXPECT_EQ(r.DecPl, c.expectedDecPl);
  EXPECT_EQ(r.Round, c.expectedRound);
  EXPECT_EQ(r.Fract, c.expectedFract);
}

// Bad types and rounding modes fall back to the default of their own target, while 12 decimal
// places are limited to 9 and fraction 9 to 7. A marker is valid only where it can point to
// another record: 7 is refused for Labels and 8 for Reports. 300 and -7 do not fit in a byte, so
// they have to be checked before being narrowed. Type 8 is refused for main areas but kept for
// alternate ones.
INSTANTIATE_TEST_SUITE_P(
    Table, StoredValuesNoRecordCanHold,
    ::testing::Values(BadValueCase{"QvzrDmLType", 99, K::Dimension, T::Labels, 0, 3, 1, 0},
                      BadValueCase{"QvzrDmLType", -7, K::Dimension, T::Labels, 0, 3, 1, 0},
                      BadValueCase{"QvzrDmLType", 7, K::Dimension, T::Labels, 0, 3, 1, 0},
                      BadValueCase{"QvzrDmRType", 8, K::Dimension, T::Reports, 7, 3, 1, 0},
                      BadValueCase{"QvzrArCType", 8, K::Area, T::Clipboard, 7, 3, 1, 0},
                      BadValueCase{"QvzrCArType", 8, K::AlternateArea, T::Clipboard, 8, 3, 1, 0},
                      BadValueCase{"QvzrVoLType", 300, K::Volume, T::Labels, 0, 3, 1, 0},
                      BadValueCase{"QvzrDmLDecPl", 12, K::Dimension, T::Labels, 0, 9, 1, 0},
                      BadValueCase{"QvzrDmLDecPl", -3, K::Dimension, T::Labels, 0, 3, 1, 0},
                      BadValueCase{"QvzrArLRound", 5, K::Area, T::Labels, 0, 3, 1, 0},
                      BadValueCase{"QvzrArLFract", 9, K::Area, T::Labels, 0, 3, 1, 7},
                      BadValueCase{"QvzrArLFract", -1, K::Area, T::Labels, 0, 3, 1, 0}));

TEST_F(FormatStore, CustomSizesThatAreNoSizeTakeTheDefault) {
  // NaN compares false with everything, so a check for sizes of zero or less would let it through.
  for (double bad : {0.0, -5.0, std::nan("")}) {
    model::SaveRl("QvzrVoLCusSz", bad);
    LoadUnitFormats();
    EXPECT_EQ(Rec(K::Volume, T::Labels).CusSz, 1152.0) << bad;
  }
  model::SaveStr("QvzrVoLCusDp", "a very long unit text");
  LoadUnitFormats();
  // The unit text holds nine characters; longer stored text is cut, not refused.
  EXPECT_EQ(dcal::view(Rec(K::Volume, T::Labels).CusDp), "a very lo");
}

TEST_F(FormatStore, ThousandsSeparatorIsReadAtEveryCall) {
  LoadUnitFormats();
  Rec(K::Area, T::Labels).DecPl = 0;
  const double sqft = 384.0 * 384.0;
  EXPECT_EQ(FormatArea(AreaKind::Room, T::Labels, 12345 * sqft).number, "12,345");
  // Deliberately no reload after this: the next call has to pick up the setting by itself.
  model::SaveBln("zrQVCommas", false);
  EXPECT_EQ(FormatArea(AreaKind::Room, T::Labels, 12345 * sqft).number, "12345");
}

TEST_F(FormatStore, AlternateSwitchesComeFromMacroLocals) {
  LoadUnitFormats();
  Rec(K::AlternateArea, T::Labels).Type = area_type::SquareMeters;
  // A text no default uses, so the unit alone tells which record was chosen. The area value passed
  // below does not matter.
  dcal::assign(Rec(K::AlternateArea, T::Labels).UntDp, "alt");
  EXPECT_EQ(FormatArea(AreaKind::UserField, T::Labels, 1.0).unit, "S.F.");
  locals_.AltUserFieldArea = true;
  EXPECT_EQ(FormatArea(AreaKind::UserField, T::Labels, 1.0).unit, "alt");
  // Only the switch for user fields is on at this point; wall areas must not follow it.
  EXPECT_EQ(FormatArea(AreaKind::Wall, T::Labels, 1.0).unit, "S.F.");
  locals_.AltWallArea = true;
  EXPECT_EQ(FormatArea(AreaKind::Wall, T::Labels, 1.0).unit, "alt");
  // "Same as main areas" sends a switched area kind back to the main format.
  Rec(K::AlternateArea, T::Labels).Type = area_type::UseMainArea;
  EXPECT_EQ(FormatArea(AreaKind::UserField, T::Labels, 1.0).unit, "S.F.");
  // The unit label asked for on its own, with the alternate format requested, has to take the same
  // way back to the main record.
  EXPECT_EQ(AreaUnitLabel(T::Labels, true), "S.F.");
}

TEST_F(FormatStore, HostWrittenLabelDimensionsMarkTheirInchFraction) {
  LoadUnitFormats();  // dimensions: Labels host format, Reports and Clipboard follow
  savevar& sv = SavedVariables();
  sv.scaletype = 0;
  sv.fraction = 1;
  str255 host{};
  // 4816 units are 150.5 inches, or 12 feet 6 1/2 inches, so the host's text must contain a
  // fraction. The expected texts are taken from the host and not written out here.
  arvena::host().cvdisst(4816, &host);
  const std::string plain = dcal::str(host);
  ASSERT_NE(plain.find('/'), std::string::npos) << plain;

  const std::string text = FormatDimension(T::Labels, 4816).number;
  const std::size_t mark = text.find(kFractionMark);
  ASSERT_NE(mark, std::string::npos) << text;
  std::string without = text;
  without.erase(mark, 1);
  EXPECT_EQ(without, plain);
  // The mark stands just before the blank that precedes the fraction.
  EXPECT_EQ(text[mark + 1], ' ');
  const std::string fraction = text.substr(mark + 2);
  // The slash has to come before the next blank, which proves that the mark precedes the fraction
  // and not an earlier blank. When no blank follows, find returns npos, the largest value, and the
  // check still holds.
  EXPECT_LT(fraction.find('/'), fraction.find(' ')) << text;
  // Reports and the clipboard follow the Labels format here, but show the host's text whole.
  EXPECT_EQ(FormatDimension(T::Reports, 4816).number, plain);
  EXPECT_EQ(FormatDimension(T::Clipboard, 4816).number, plain);
  // A clipboard record of its own is not a label dimension.
  Rec(K::Dimension, T::Clipboard).Type = dimension_type::CurrentScale;
  EXPECT_EQ(FormatDimension(T::Clipboard, 4816).number, plain);
  // Without the fraction flag, or in another scale type, nothing is marked.
  sv.fraction = 0;
  // Written again because the host's text depends on the settings just changed; the earlier text
  // would be the wrong comparison.
  arvena::host().cvdisst(4816, &host);
  EXPECT_EQ(FormatDimension(T::Labels, 4816).number, dcal::str(host));
  sv.fraction = 1;
  sv.scaletype = 4;
  arvena::host().cvdisst(4816, &host);
  EXPECT_EQ(FormatDimension(T::Labels, 4816).number, dcal::str(host));
  // One inch in drawing units, under the scale type set above.
  EXPECT_EQ(DimensionUnitSize(T::Labels), 32.0);
}

TEST_F(FormatStore, AnglesInDecimalDegreesOrAsTheHostWritesThem) {
  savevar& sv = SavedVariables();
  sv.angstyl = 3;
  EXPECT_EQ(FormatAngle(std::atan(1.0)), "45");
  // 0.5 radians are 28.6478898 degrees, rounded to five places; the 45 above shows that zeros at
  // the end are dropped.
  EXPECT_EQ(FormatAngle(0.5), "28.64789");
  sv.angstyl = 0;
  str255 host{};
  // In this style the formatter must pass on the host's text unchanged, so the host itself
  // supplies the expected value.
  arvena::host().cvangst(0.5, &host);
  EXPECT_EQ(FormatAngle(0.5), dcal::str(host));
}

}  // namespace
}  // namespace arvena::labels
