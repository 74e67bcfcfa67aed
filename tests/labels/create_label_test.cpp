// Making a label: the line layout, alignment, automatic placement, stacked fractions, the
// knockout box and the ties between a label and its space.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

#include "macro/geometry/outline_rings.h"
#include "macro/geometry/voids.h"
#include "macro/labels/label_geometry.h"
#include "macro/labels/label_style.h"
#include "macro/labels/label_symbol.h"
#include "macro/labels/unit_format.h"
#include "tests/labels/label_fixture.h"
#include "workbench/files/drawing_file.h"
#include "workbench/files/json_dump.h"

namespace arvena::testing {
namespace {

// Spaces are drawn straight into a drawing, labelled through the fixture, and the entities that
// result are read back from the host and measured. Settings in locals_ have to be made before
// space(), which copies the knockout type and the symbol choice into the space's record, and
// label() then works from that record. Text lines are found by the tag's positive numbers and
// fraction pieces by -1. A test that loops calls fresh() for an empty drawing, and this resets
// alignment, placement and knockout, so each round sets what it needs again. A few tests skip the
// drawing and check stored styles, the layout record or a symbol's name directly.
constexpr double kEps = 1e-6;
constexpr double kPitch = 1.25 * kTextSize;  // a text height and the default spacing below it

using labels::Extent;

// The count returned takes in the lines drawn, not the patterns: five patterns with two texts give
// 2, and the trailing blanks add nothing.
TEST_F(LabelTest, AnEmptyLineLeavesItsGap) {
  patterns({"ONE", "", "THREE", "", ""});
  entity s = space(0, 0, 8000, 6000);
  EXPECT_EQ(label(s), 2);
  const auto ls = lines();
  ASSERT_EQ(ls.size(), 2u);
  EXPECT_EQ(text(ls[0]), "ONE");
  EXPECT_EQ(text(ls[1]), "THREE");
  // The blank second line still uses up its pitch. With a text height of 100 the pitch is 125, so
  // the first and third lines stand 250 apart.
  EXPECT_NEAR(ls[0].u.txt.pnt.y - ls[1].u.txt.pnt.y, 2 * kPitch, kEps);
  EXPECT_NEAR(ls[0].u.txt.pnt.x, ls[1].u.txt.pnt.x, kEps);
}

TEST_F(LabelTest, ACentredLabelIsCentredOnItsSpace) {
  locals_.LabelAlign = label_align::Centre;
  patterns({"A MUCH WIDER FIRST LINE", "B", "", "", ""});
  entity s = space(0, 0, 10000, 8000);
  EXPECT_EQ(label(s), 2);
  Extent all;
  for (entity& e : lines()) {
    // Every line is centred by itself, so the short "B" has its middle at 5000 just like the wide
    // line above it. Checking only the box round both lines would miss a "B" that starts at the
    // left.
    EXPECT_NEAR(boxMid(e).x, 5000, kEps) << text(e);
    all.add(labels::EntityExtent(e));
    labels::LineLayout layout;
    ASSERT_TRUE(labels::ReadLineLayout(e, layout));
    EXPECT_EQ(layout.align, 'C');
    const Extent own = labels::EntityExtent(e);
    // The recorded width has to equal the drawn width of this one line, not that of the widest
    // line in the label.
    EXPECT_NEAR(layout.width, own.hi.x - own.lo.x, kEps);
    EXPECT_TRUE(layout.sizeValid);
    EXPECT_EQ(layout.size, kTextSize);
  }
  EXPECT_NEAR(all.mid().x, 5000, kEps);
  EXPECT_NEAR(all.mid().y, 4000, kEps);
}

// The room is 700 wide and 6000 high, so a turned line runs along the long side. In both rounds
// the middle of the text must stay at (350, 3000): turning must not shift the label.
TEST_F(LabelTest, ANarrowRoomTurnsItsLabelOnlyWithAutomaticPlacement) {
  for (const bool autoPlace : {true, false}) {
    SCOPED_TRACE(autoPlace);
    fresh();
    patterns({"CONFERENCE ROOM", "", "", "", ""});
    // This has to follow fresh(), because SetUp switches automatic placement off.
    locals_.AutoPlace = autoPlace;
    entity s = space(0, 0, 700, 6000);
    ASSERT_EQ(label(s), 1);
    entity line = lines().at(0);
    EXPECT_NEAR(line.u.txt.ang, autoPlace ? std::numbers::pi / 2 : 0.0, kEps);
    EXPECT_NEAR(boxMid(line).x, 350, kEps);
    EXPECT_NEAR(boxMid(line).y, 3000, kEps);
  }
}

// Automatic placement: a label stays at the centroid when its box fits there inside the room and
// clear of its voids; otherwise it goes to the point farthest from the sides and voids. Rooms
// whose centroid lies outside them (a U), on their column, or in an arm too narrow for the label
// (an L) get their label inside, clear of everything.
struct PlacementCase {
  const char* name;
  // Corners in order round the room. The first is not repeated at the end, since polyline() closes
  // the outline.
  std::vector<Point> outline;
  std::vector<Point> column;  // a void, when not empty
  // Whether the middle of the label must coincide with the outline's centroid to within kEps.
  bool atCentroid;
};

TEST_F(LabelTest, AutomaticPlacementFindsRoomForTheLabel) {
  // The area centroids explain the flags. The U's is (4500, 4150), inside the notch that begins at
  // y = 2000. The column covers 3800 to 4200 by 2800 to 3200, right over the rectangle's middle at
  // (4000, 3000). The L's is about (4568, 3136), just above the top of its lower arm at 3000.
  const std::vector<PlacementCase> cases = {
      {"rectangle", {{0, 0, 0}, {8000, 0, 0}, {8000, 6000, 0}, {0, 6000, 0}}, {}, true},
      {"U",
       {{0, 0, 0},
        {9000, 0, 0},
        {9000, 9000, 0},
        {6000, 9000, 0},
        {6000, 2000, 0},
        {3000, 2000, 0},
        {3000, 9000, 0},
        {0, 9000, 0}},
       {},
       false},
      {"column",
       {{0, 0, 0}, {8000, 0, 0}, {8000, 6000, 0}, {0, 6000, 0}},
       {{3800, 2800, 0}, {4200, 2800, 0}, {4200, 3200, 0}, {3800, 3200, 0}},
       false},
      {"L",
       {{0, 0, 0},
        {12000, 0, 0},
        {12000, 3000, 0},
        {1500, 3000, 0},
        {1500, 12000, 0},
        {0, 12000, 0}},
       {},
       false},
  };
  for (const PlacementCase& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    locals_.AutoPlace = true;
    patterns({"CONFERENCE ROOM", "{area} {aunit}", "", "", ""});
    entity outline = polyline(c.outline);
    if (!c.column.empty()) {
      entity column = polyline(c.column);
      ASSERT_TRUE(geometry::AddVoid(outline, column, 3));
      // The outline is read again by its address after AddVoid, so that space() measures and
      // writes to the entity as the drawing now holds it.
      ASSERT_TRUE(host().ent_get(&outline, outline.addr));
    }
    entity s = space(outline);
    const Point centroid = labels::OutlineCentroid(s);
    ASSERT_EQ(label(s), 2);
    Extent box;
    for (entity& e : lines()) box.add(labels::EntityExtent(e));
    // The placement states drag and turn the label about its midpoint.
    EXPECT_NEAR(locals_.LabelPnt.x, box.mid().x, kEps);
    EXPECT_NEAR(locals_.LabelPnt.y, box.mid().y, kEps);
    // Comparing two truth values makes the check work both ways: a label that moves without need
    // fails, and so does one that stays at a centroid where it has no room.
    EXPECT_EQ(std::hypot(box.mid().x - centroid.x, box.mid().y - centroid.y) < kEps, c.atCentroid)
        << box.mid().x << " " << box.mid().y;
    const std::vector<geometry::Ring> rings = geometry::OutlineRings(s);
    // The corners go round the box in order, from lower left to lower right, upper right and upper
    // left, so that they form a proper quadrilateral.
    const Point corners[4] = {box.lo, {box.hi.x, box.lo.y, 0}, box.hi, {box.lo.x, box.hi.y, 0}};
    EXPECT_TRUE(geometry::QuadClearInRings(rings, corners));
  }
}

TEST_F(LabelTest, AStackedFractionIsDrawnAsFourPieces) {
  locals_.NumFormats[unitFormatIndex(QuantityKind::Dimension, FormatTarget::Labels)].Type =
      dimension_type::CurrentScale;
  patterns({"{hdim}", "", "", "", ""});
  // The drawing has 32 units to the inch, so 12 feet 6 1/2 inches is 150.5 inches, or 4816 units.
  const double width = (12 * 12 + 6.5) * 32;  // 12'-6 1/2"
  entity s = space(0, 0, width, width);
  ASSERT_EQ(label(s), 1);
  entity main = lines().at(0);
  EXPECT_EQ(text(main), "12'-6");
  // The pieces carry the tag with -1. They are therefore left out of the count of 1 that label()
  // returned, and lines(), which asks for 1 to 99, passes over them.
  auto pieces = tagged(-1, -1);
  ASSERT_EQ(pieces.size(), 4u);
  EXPECT_EQ(text(pieces[0]), "1");
  EXPECT_EQ(text(pieces[1]), "/");
  EXPECT_EQ(text(pieces[2]), "2");
  EXPECT_EQ(text(pieces[3]), "\"");
  const double base = main.u.txt.pnt.y;
  EXPECT_GT(pieces[0].u.txt.pnt.y, base);  // numerator raised
  EXPECT_NEAR(pieces[0].u.txt.size, 0.6 * kTextSize, kEps);
  EXPECT_NEAR(pieces[1].u.txt.pnt.y, base, kEps);
  EXPECT_LT(pieces[2].u.txt.pnt.y, base);  // denominator lowered
  EXPECT_NEAR(pieces[3].u.txt.pnt.y, base, kEps);
  // Left to right: main text, numerator, slash, denominator, inch mark.
  Point mainBox[4];
  // Corner 1 lies on the right side of the text box, so the numerator must begin exactly where the
  // main text ends.
  host().txtbox(&main, mainBox);
  EXPECT_NEAR(pieces[0].u.txt.pnt.x, mainBox[1].x, kEps);
  EXPECT_LT(pieces[1].u.txt.pnt.x, pieces[2].u.txt.pnt.x);
  EXPECT_LT(pieces[2].u.txt.pnt.x, pieces[3].u.txt.pnt.x);
  // The line's recorded width spans the main text and its pieces.
  labels::LineLayout layout;
  ASSERT_TRUE(labels::ReadLineLayout(main, layout));
  Extent line = labels::EntityExtent(main);
  for (entity& p : pieces) line.add(labels::EntityExtent(p));
  EXPECT_NEAR(layout.width, line.hi.x - line.lo.x, kEps);
  // The record keeps the pattern with its tag unexpanded, not the text "12'-6" that was drawn from
  // it.
  EXPECT_EQ(layout.pattern, "{hdim}");
}

// Rooms whose "{hdim} x {vdim}" line holds two, one or no inch fractions: every fraction is
// stacked, in order, and the line reads as the host writes both sizes.
struct TwoSizeCase {
  // Width and height of the room in inches. The test multiplies them by 32, so 125.5 inches become
  // 4016 units.
  double hInches, vInches;
  // The text up to the first fraction, or the whole line when neither size has one.
  const char* main;                 // the line's own text
  // The pieces come in groups of four: numerator, slash, denominator, and the rest of the text up
  // to the next fraction or the line's end. That is why a rest such as "\" x 7'-10" holds the
  // start of the second size.
  std::vector<std::string> pieces;  // the fraction pieces, left to right
};

TEST_F(LabelTest, EveryFractionOfALineIsStackedInOrder) {
  const std::vector<TwoSizeCase> cases = {
      {10 * 12 + 5.5, 7 * 12 + 10.25, "10'-5", {"1", "/", "2", "\" x 7'-10", "1", "/", "4", "\""}},
      {10 * 12 + 5, 7 * 12 + 10.25, "10'-5\" x 7'-10", {"1", "/", "4", "\""}},
      {10 * 12 + 5.5, 7 * 12 + 10, "10'-5", {"1", "/", "2", "\" x 7'-10\""}},
      {10 * 12 + 5, 7 * 12 + 10, "10'-5\" x 7'-10\"", {}},
  };
  for (const TwoSizeCase& c : cases) {
    SCOPED_TRACE(c.main);
    fresh();
    // Set after fresh(), whose SetUp runs LoadUnitFormats again.
    locals_.NumFormats[unitFormatIndex(QuantityKind::Dimension, FormatTarget::Labels)].Type =
        dimension_type::CurrentScale;
    patterns({"{hdim} x {vdim}", "", "", "", ""});
    entity s = space(0, 0, c.hInches * 32, c.vInches * 32);
    ASSERT_EQ(label(s), 1);
    entity main = lines().at(0);
    EXPECT_EQ(text(main), c.main);
    auto pieces = tagged(-1, -1);
    ASSERT_EQ(pieces.size(), c.pieces.size());
    // The second fraction's pieces carry -1 like the first's, so no other negative number may turn
    // up for this single line.
    EXPECT_TRUE(tagged(-99, -2).empty());
    const double base = main.u.txt.pnt.y;
    // Only right edges are compared from here on. A piece may overlap the one before it, but it
    // may not end further left.
    double right = labels::EntityExtent(main).hi.x;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      EXPECT_EQ(text(pieces[i]), c.pieces[i]) << i;
      EXPECT_EQ(pieces[i].u.txt.ang, 0.0);
      const Extent box = labels::EntityExtent(pieces[i]);
      // Numerators, slashes, denominators and rests follow each other rightwards.
      EXPECT_GT(box.hi.x, right - kEps) << i;
      right = box.hi.x;
      // The place within its group of four tells what a piece is. Piece 4, for example, is the
      // second numerator and must be raised like piece 0.
      switch (i % 4) {
        case 0: {  // numerator: raised along the right side of the text before it
          EXPECT_GT(pieces[i].u.txt.pnt.y, base);
          EXPECT_NEAR(pieces[i].u.txt.size, 0.6 * kTextSize, kEps);
          // The first numerator follows the main text, a later one the rest before it: piece 4 is
          // measured from the right side of piece 3.
          entity& before = i == 0 ? main : pieces[i - 1];
          Point beforeBox[4];
          host().txtbox(&before, beforeBox);
          EXPECT_NEAR(pieces[i].u.txt.pnt.x, beforeBox[1].x, kEps);
          break;
        }
        case 2:
          EXPECT_LT(pieces[i].u.txt.pnt.y, base);
          break;
        default:
          EXPECT_NEAR(pieces[i].u.txt.pnt.y, base, kEps);
      }
    }
    // The two-fraction line is the one-fraction line with the second fraction after it: its
    // first four pieces stand where a line of the first size alone puts them.
    if (pieces.size() == 8) {
      std::vector<Point> twoFractions;
      // The numerator, slash and denominator are compared. The fourth piece differs in text, as it
      // goes on with the second size here and is a lone inch mark in the shorter line.
      for (int i = 0; i < 3; ++i) twoFractions.push_back(pieces[i].u.txt.pnt);
      fresh();
      locals_.NumFormats[unitFormatIndex(QuantityKind::Dimension, FormatTarget::Labels)].Type =
          dimension_type::CurrentScale;
      patterns({"{hdim}", "", "", "", ""});
      entity alone = space(0, 0, c.hInches * 32, c.vInches * 32);
      ASSERT_EQ(label(alone), 1);
      auto single = tagged(-1, -1);
      ASSERT_EQ(single.size(), 4u);
      // The shorter line may start at another x in the same room, so the difference between the
      // two main texts is taken out. No such shift is applied to y, so both lines must share a
      // baseline. The variable main is a copy and still holds the position from before fresh().
      const double shift = lines().at(0).u.txt.pnt.x - main.u.txt.pnt.x;
      for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(single[i].u.txt.pnt.x - shift, twoFractions[i].x, kEps) << i;
        EXPECT_NEAR(single[i].u.txt.pnt.y, twoFractions[i].y, kEps) << i;
      }
    }
  }
}

TEST_F(LabelTest, KnockoutBoxWithBorderStandsTheMarginOutsideTheLabel) {
  // The 5 comes back as the box's colour and the 10.0 as its margin on all four sides. This must
  // be set before space(), which puts the knockout type into the record's flags.
  locals_.Knockout = KnockoutSettings{knockout_type::BoxWithBorder, 5, 1.0, 1.0, 10.0};
  patterns({"ROOM", "OFFICE 12", "", "", ""});
  entity s = space(0, 0, 8000, 6000);
  ASSERT_EQ(label(s), 2);
  Extent text;
  for (entity& e : lines()) {
    // The box does the knocking out, so the texts keep 0 themselves but still each carry the
    // enlargement as a point attribute.
    EXPECT_EQ(e.knockout, 0);
    attrib enl{};
    const str12 name = dcal::make<str12>(labels::kEnlargementName);
    ASSERT_TRUE(host().atr_entfind(&e, &name, &enl));
    EXPECT_EQ(enl.atrtype, atr_pnt);
    text.add(labels::EntityExtent(e));
  }
  // The box carries the tag with a string value, and tagged() accepts whole numbers only, so the
  // polylines are searched here. The space's outline is a polyline too; the check for exactly one
  // match requires that it is not picked up.
  std::vector<entity> boxes;
  mode_type m{};
  host().mode_init(&m);
  host().mode_enttype(&m, entpln);
  for (lgl_addr a = host().ent_first(&m); !dcal::isNil(a); a = host().ent_next(a, &m)) {
    entity e{};
    attrib at{};
    if (host().ent_get(&e, a) && model::FindTagAttribute(e, kTag, at) && at.atrtype == atr_str)
      boxes.push_back(e);
  }
  ASSERT_EQ(boxes.size(), 1u);
  entity& box = boxes[0];
  EXPECT_TRUE(box.u.pln.closed);
  EXPECT_EQ(box.knockout, 2);
  EXPECT_EQ(box.color, 5);
  const Extent b = labels::EntityExtent(box);
  EXPECT_NEAR(b.lo.x, text.lo.x - 10, kEps);
  EXPECT_NEAR(b.lo.y, text.lo.y - 10, kEps);
  EXPECT_NEAR(b.hi.x, text.hi.x + 10, kEps);
  EXPECT_NEAR(b.hi.y, text.hi.y + 10, kEps);
  attrib at{};
  ASSERT_TRUE(model::FindTagAttribute(box, kTag, at));
  // The margins are decoded from the same tag attribute that identified the box.
  const labels::BoxMargins margins = labels::ReadBoxMargins(at);
  EXPECT_EQ(margins.left, 10);
  EXPECT_EQ(margins.right, 10);
  EXPECT_EQ(margins.bottom, 10);
  EXPECT_EQ(margins.top, 10);
}

TEST_F(LabelTest, KnockoutByEntityMarksEachText) {
  // Each knockout type is paired with the value expected in the entity's knockout field.
  for (const auto& [type, field] :
       {std::pair{knockout_type::Entity, 1}, std::pair{knockout_type::EntityWithBorder, 2}}) {
    fresh();
    patterns({"ROOM", "B", "", "", ""});
    locals_.Knockout = KnockoutSettings{type, 1, 0.0, 0.0, 0.0};
    entity s = space(0, 0, 8000, 6000);
    ASSERT_EQ(label(s), 2);
    for (entity& e : lines()) {
      EXPECT_EQ(e.knockout, field);
      attrib enl{};
      const str12 name = dcal::make<str12>(labels::kEnlargementName);
      EXPECT_FALSE(host().atr_entfind(&e, &name, &enl)) << "no enlargement when X is 0";
    }
  }
}

TEST_F(LabelTest, LineStylesComeFromTheCurrentOrTheOlderNames) {
  model::SaveRl("QvzrSl2Asp", 0.8);
  model::SaveRl("zrQVStl3Asp", 0.5);
  model::SaveInt("zrQVStl3Wgt", 4);
  model::SaveStr("QvzrSl2Font", "Arial (TTF)");
  model::SaveInt("QvzrSl2Clr", 7);
  const labels::LabelTextStyle two = labels::ReadLabelTextStyle(2);
  EXPECT_EQ(two.aspect, 0.8);
  // The " (TTF)" ending is cut from the stored name and reported through trueType instead.
  EXPECT_EQ(two.font, "Arial");
  EXPECT_TRUE(two.trueType);
  EXPECT_EQ(two.colour, 7);
  EXPECT_EQ(two.slant, 0.0);  // neither name stored
  EXPECT_EQ(two.weight, 1);
  const labels::LabelTextStyle three = labels::ReadLabelTextStyle(3);
  EXPECT_EQ(three.aspect, 0.5);
  EXPECT_EQ(three.weight, 4);
  EXPECT_FALSE(three.trueType);
  // With no colour stored under either name, the line takes the drawing's current colour.
  EXPECT_EQ(three.colour, SavedVariables().color);
}

TEST_F(LabelTest, LayoutRecordKeepsItsFields) {
  labels::LineLayout in{'R', 123.5, std::string(200, 'x'), 96.0, true};
  const auto bytes = labels::EncodeLineLayout(in);
  EXPECT_EQ(bytes[0], 255);
  EXPECT_EQ(bytes[2], 'R');
  const labels::LineLayout out = labels::DecodeLineLayout(bytes);
  EXPECT_EQ(out.align, 'R');
  EXPECT_EQ(out.width, 123.5);
  // The pattern is cut from 200 characters to 150. Width, size and the valid flag must still come
  // back unchanged, so the cut may not disturb the other fields.
  EXPECT_EQ(out.pattern, std::string(150, 'x'));
  EXPECT_EQ(out.size, 96.0);
  EXPECT_TRUE(out.sizeValid);
}

TEST_F(LabelTest, AnUnreadableSymbolFileMakesNothing) {
  // The first round writes no file at the path; the second puts one there that is not a drawing.
  // Both must end in a single message and an unchanged drawing.
  for (const bool damaged : {false, true}) {
    SCOPED_TRACE(damaged);
    fresh();
    const std::string path = dir("symbols") + "label.dsf";
    if (damaged) {
      std::FILE* f = std::fopen(path.c_str(), "wb");
      ASSERT_NE(f, nullptr);
      std::fputs("not a drawing", f);
      std::fclose(f);
    }
    BoxRecorder boxes;
    MessagePresenter* previous = SetMessagePresenter(&boxes);
    locals_.LabelFromSymbol = true;
    model::SaveStr("QvzrLbSymbol", path);
    entity s = space(0, 0, 8000, 6000);
    // CreateSpaceLabel is called directly, so the entity that label() would set is set here. This
    // way nothing but the creation itself lies between the two dumps.
    locals_.Ent = s;
    wb::files::DumpOptions noAddresses;
    noAddresses.addresses = false;
    const std::string before = wb::files::dumpDrawingText(noAddresses);
    EXPECT_EQ(labels::CreateSpaceLabel(locals_, rec_), 0);
    // The earlier presenter is put back before the first ASSERT, which would leave the test on
    // failure and keep the host pointing at the local recorder after it is gone.
    SetMessagePresenter(previous);
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_NE(boxes.texts[0].find("Error opening symbol file"), std::string::npos);
    EXPECT_EQ(wb::files::dumpDrawingText(noAddresses), before);
  }
}

TEST_F(LabelTest, ASymbolLabelCopiesTheSymbolWithItsTagsExpanded) {
  // A symbol file with a centred text, a plain text and a line, saved from a drawing that is then
  // emptied again.
  entity t1{}, t2{}, ln{};
  host().ent_init(&t1, enttxt);
  t1.u.txt.size = kTextSize;
  t1.u.txt.just = just_center;
  dcal::assign(t1.u.txt.str, "Room {nbr}");
  host().ent_init(&t2, enttxt);
  t2.u.txt.size = kTextSize;
  t2.u.txt.pnt = Point{0, -150, 0};
  dcal::assign(t2.u.txt.str, "{name}");
  host().ent_init(&ln, entlin);
  ln.u.lin.pt1 = Point{-300, -200, 0};
  ln.u.lin.pt2 = Point{300, -200, 0};
  ASSERT_TRUE(host().ent_add(&t1) && host().ent_add(&t2) && host().ent_add(&ln));
  const std::string path = dir("symbols") + "label.dsf";
  std::string error;
  ASSERT_TRUE(wb::saveDrawing(path, &error)) << error;
  // The originals are removed so that the label has to come from the file.
  ASSERT_TRUE(host().ent_del(&t1) && host().ent_del(&t2) && host().ent_del(&ln));

  model::SaveStr("QvzrLbSymbol", path);
  locals_.LabelFromSymbol = true;
  entity s = space(0, 0, 8000, 6000);
  // The count takes in the line entity as well as the two texts, while lines() returns the texts
  // only.
  ASSERT_EQ(label(s), 3);
  const auto ls = lines();
  ASSERT_EQ(ls.size(), 2u);
  EXPECT_EQ(text(ls[0]), "Room 101");
  EXPECT_EQ(text(ls[1]), "Office");
  labels::LineLayout layout;
  // The cast is needed because the vector is const and ReadLineLayout takes an entity that is not.
  ASSERT_TRUE(labels::ReadLineLayout(const_cast<entity&>(ls[0]), layout));
  EXPECT_EQ(layout.align, 'C');
  EXPECT_EQ(layout.pattern, "Room {nbr}");
  const auto all = tagged(1, 3);
  ASSERT_EQ(all.size(), 3u);
  Extent label;
  // The midpoint is taken over all three copies, line included, so the symbol is centred as a
  // whole at (4000, 3000).
  for (entity e : all) label.add(labels::EntityExtent(e));
  EXPECT_NEAR(label.mid().x, 4000, kEps);
  EXPECT_NEAR(label.mid().y, 3000, kEps);
}

// The extension is dropped and two digits each of year, month, day, hour, minute and second are
// added. tm_year counts from 1900 and tm_mon from 0, so 126 gives 26 and 11 gives 12; single
// digits are padded, as in 05 and 09.
TEST_F(LabelTest, TheSymbolNameCarriesTheFileDate) {
  std::tm t{};
  t.tm_year = 126;
  t.tm_mon = 11;
  t.tm_mday = 5;
  t.tm_hour = 9;
  t.tm_min = 7;
  t.tm_sec = 3;
  EXPECT_EQ(labels::DatedSymbolName("/s/room.dsf", t), "/s/room261205090703");
}

}  // namespace
}  // namespace arvena::testing
