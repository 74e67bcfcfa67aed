// The space record carried by a polyline in the drawing: writing, reading, recognition, and the
// companion's tie.
#include <gtest/gtest.h>

#include <cstring>

#include "contract/short_string.hpp"
#include "macro/record/space_record.h"
#include "tests/space_model/space_model_fixture.h"

namespace arvena::model {
namespace {

using SpaceAttributeTest = SpaceModelTest;

// Builds a record with every listed measure filled in, so that a round trip has something to lose.
StandardAtr MeasuredRecord() {
  StandardAtr rec;
  InitStandardAtr(rec, "zr~121530007", "Conference", 12, 2, 108.0, CeilingMode::Flat, "Meeting",
                  "2.14", SpaceRecordOptions{6.0, true, 2, false});
  double v = 10.0;
  for (double* f :
       {&rec.area, &rec.OutlinePerim, &rec.VoidPerim, &rec.OutlinePerimArea, &rec.VoidPerimArea,
        &rec.volume, &rec.vdim, &rec.hdim, &rec.this_area, &rec.centroid_x, &rec.centroid_y,
        &rec.this_DCPerim, &rec.GrossArea, &rec.GrossVolume}) {
    *f = (v *= 1.5);
  }
  return rec;
}

// Follows the entity's chain of attributes and counts those of the given name. A single lookup
// couldn't show that a name occurs twice.
int AttributesNamed(entity& e, std::string_view name) {
  int n = 0;
  for (lgl_addr p = host().atr_entfirst(&e); !dcal::isNil(p);) {
    attrib a{};
    // The attribute has to be loaded before atr_next can find its successor from it. If loading
    // fails, the walk stops with the count reached so far.
    if (!host().atr_get(&a, p)) break;
    if (dcal::view(a.name) == name) ++n;
    p = host().atr_next(&a);
  }
  return n;
}

TEST_F(SpaceAttributeTest, RecordRoundTripsByteForByte) {
  entity e = AddEntity();
  const StandardAtr rec = MeasuredRecord();
  ASSERT_TRUE(WriteSpaceAtr(e, rec));

  entity again{};
  // The entity is fetched again by its address, so the record is read through a fresh copy and not
  // the one it was written with.
  ASSERT_TRUE(host().ent_get(&again, e.addr));
  StandardAtr back;
  // The filler makes any byte that ReadSpaceAtr leaves untouched differ from the record in the
  // comparison below.
  std::memset(&back, 0x5A, sizeof back);
  ASSERT_TRUE(ReadSpaceAtr(again, back));
  EXPECT_EQ(std::memcmp(&back, &rec, sizeof rec), 0);
  EXPECT_TRUE(IsSpace(again));

  attrib a{};
  const str12 name = dcal::make<str12>("zrArvenaPln");
  ASSERT_TRUE(host().atr_entfind(&again, &name, &a));
  EXPECT_EQ(a.atrtype, atr_str255);
  // The record travels as a 255-character string: its first byte is the string's length and the
  // remaining 255 bytes are the contents, 256 in all. That length must be 255 for the whole record
  // to count as stored.
  EXPECT_EQ(a.v.long_val[0], 255);
  EXPECT_EQ(std::memcmp(a.v.long_val, &rec, 256), 0);
}

TEST_F(SpaceAttributeTest, RewritingUpdatesTheOneAttribute) {
  entity e = AddEntity();
  StandardAtr rec = MeasuredRecord();
  ASSERT_TRUE(WriteSpaceAtr(e, rec));
  dcal::assign(rec.Name, "Boardroom");
  rec.len = 0;  // a caller's slip: the stored first byte stays 255
  ASSERT_TRUE(WriteSpaceAtr(e, rec));
  // The second write replaces the first attribute. With two of the same name, a reader could pick
  // up the old "Conference" record.
  EXPECT_EQ(AttributesNamed(e, "zrArvenaPln"), 1);
  StandardAtr back;
  ASSERT_TRUE(ReadSpaceAtr(e, back));
  EXPECT_EQ(dcal::str(back.Name), "Boardroom");
  EXPECT_EQ(back.len, 255);
}

// Reading depends on the attribute alone, while being a space also requires a polyline. The line
// in the last case has a readable record and still isn't a space.
TEST_F(SpaceAttributeTest, OnlyPolylinesWithAKind8RecordAreSpaces) {
  struct Case {
    const char* what;
    std::int32_t entityType;
    std::int32_t kind;  // -1: no attribute
    bool readable;
    bool space;
  };
  const Case cases[] = {
      {"polyline with the record", entpln, atr_str255, true, true},
      {"polyline with a short-string attribute of that name", entpln, atr_str, false, false},
      {"polyline with an integer attribute of that name", entpln, atr_int, false, false},
      {"polyline without the attribute", entpln, -1, false, false},
      {"line with the record", entlin, atr_str255, true, false},
  };
  for (const Case& c : cases) {
    entity e = AddEntity(c.entityType);
    if (c.kind >= 0) {
      attrib a{};
      host().atr_init(&a, c.kind);
      a.name = dcal::make<str12>("zrArvenaPln");
      if (c.kind == atr_str255) {
        // The record is laid straight over the attribute's value, which gives the same bytes that
        // WriteSpaceAtr is shown to store.
        const StandardAtr rec = MeasuredRecord();
        std::memcpy(&a.v, &rec, sizeof rec);
      } else if (c.kind == atr_str) {
        dcal::assign(a.v.str_val, "Office");
      }
      ASSERT_TRUE(host().atr_add2ent(&e, &a)) << c.what;
    }
    StandardAtr rec;
    EXPECT_EQ(ReadSpaceAtr(e, rec), c.readable) << c.what;
    EXPECT_EQ(IsSpace(e), c.space) << c.what;
  }
}

TEST_F(SpaceAttributeTest, WritingOverAnAttributeOfAnotherKindMakesASpace) {
  entity e = AddEntity();
  attrib a{};
  host().atr_init(&a, atr_str);
  a.name = dcal::make<str12>("zrArvenaPln");
  ASSERT_TRUE(host().atr_add2ent(&e, &a));
  ASSERT_FALSE(IsSpace(e));
  // Writing must deal with an attribute that has the right name but the wrong kind. Adding a
  // second one beside it would leave two, which the count below rules out.
  ASSERT_TRUE(WriteSpaceAtr(e, MeasuredRecord()));
  EXPECT_TRUE(IsSpace(e));
  EXPECT_EQ(AttributesNamed(e, "zrArvenaPln"), 1);
}

TEST_F(SpaceAttributeTest, DamagedStoredLengthsAreReadWithinTheirFields) {
  entity e = AddEntity();
  StandardAtr rec = MeasuredRecord();
  // These lengths are larger than the fields they describe. Reading limits them to the field size,
  // as code that trusted them would run on into the neighbouring fields.
  rec.Name.len = 250;
  rec.Num.len = 99;
  ASSERT_TRUE(WriteSpaceAtr(e, rec));
  StandardAtr back;
  ASSERT_TRUE(ReadSpaceAtr(e, back));
  EXPECT_LE(back.Name.len, sizeof back.Name.s);
  EXPECT_LE(back.Num.len, sizeof back.Num.s);
  // Only the length was damaged, so the characters of the name are still in place at its start.
  EXPECT_EQ(dcal::str(back.Name).substr(0, 10), "Conference");
}

TEST_F(SpaceAttributeTest, NewRecordsTakeTheOptionsInForce) {
  locals_.WalWidth = 5.5;
  locals_.CrtSurf = true;
  locals_.Knockout.type = 4;
  locals_.LabelFromSymbol = true;
  StandardAtr rec;
  // With no options passed, the record takes them from the settings in memory, unlike
  // MeasuredRecord, which passes its own.
  InitStandardAtr(rec, "zr~A", "Store", 0, 0, 0.0, CeilingMode::FromModel, "", "9");
  EXPECT_EQ(rec.WallThick, 5.5);
  // The two switches and the knockout type share the low four bits. Type 4 with both switches on
  // sets all of them, and type 1 with both off sets none.
  EXPECT_EQ(rec.Flags, 0xF);
  EXPECT_EQ(rec.Height1, 0.0);

  locals_.CrtSurf = false;
  locals_.Knockout.type = 1;
  locals_.LabelFromSymbol = false;
  InitStandardAtr(rec, "zr~A", "Store", 0, 0, 80.0, CeilingMode::Flat, "", "9");
  EXPECT_EQ(rec.Flags, 0x0);
  EXPECT_EQ(rec.Height1, 80.0);
}

// The tag is the attribute's name, and its integer value of 0 carries nothing. The twelve
// characters fill the str12 name exactly, so a longer tag wouldn't fit.
TEST_F(SpaceAttributeTest, CompanionCarriesTheTagOnce) {
  entity companion = AddEntity();
  ASSERT_TRUE(AttachCompanionTag(companion, "zr~121530007"));
  // Attaching the tag again succeeds without adding a second attribute, so a caller needn't check
  // first.
  ASSERT_TRUE(AttachCompanionTag(companion, "zr~121530007"));
  EXPECT_EQ(AttributesNamed(companion, "zr~121530007"), 1);
  attrib a{};
  const str12 name = dcal::make<str12>("zr~121530007");
  ASSERT_TRUE(host().atr_entfind(&companion, &name, &a));
  EXPECT_EQ(a.atrtype, atr_int);
  EXPECT_EQ(a.v.int_val, 0);
  // The companion is a polyline too, but it has the tag and no space record, so it isn't taken for
  // a space itself.
  EXPECT_FALSE(IsSpace(companion));
}

}  // namespace
}  // namespace arvena::model
