// Report tables in the drawing: layout, alignment, spans, ruled lines, stored definitions and
// drawing a stored report again in place of its old table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "macro/reports/report_refresh.h"
#include "tests/reports/report_fixture.h"
#include "workbench/files/drawing_file.h"

namespace arvena::testing {
namespace {

using reports::Grouping;
using reports::ReportOutcome;
using reports::RowType;

constexpr double kEps = 1e-6;

// Runs whole reports and reads the drawn tables back. The first report stored in a drawing is
// found under "QvzrR000", the next under "QvzrR001", so the order in which a test makes its
// reports decides the key it has to look for.
class ReportTableTest : public ReportTest {
 protected:
  void SetUp() override {
    ReportTest::SetUp();
    SetMessagePresenter(&boxes_);
  }
  void TearDown() override {
    // The presenter points at a member of this fixture, so it is taken away before that member is
    // destroyed.
    SetMessagePresenter(nullptr);
    ReportTest::TearDown();
  }

  void selectAllLayers() {
    locals_.ReportSel.mode = report_selection_mode::AllLayers;
    host().mode_init(&locals_.ReportSel.scan);
    host().mode_lyr(&locals_.ReportSel.scan, lyr_all);
  }

  // The selection is set anew each time because some tests clear it between reports. The result
  // tells whether a table was drawn; the table itself is read from the drawing.
  ReportOutcome report(const std::string& name, Grouping g, const std::string& title = "Rooms") {
    selectAllLayers();
    return reports::RunReport(locals_, reports::ReportRequest{name, title, g, false});
  }

  // The table's cells as text and position relative to the upper-left corner, sorted.
  static std::vector<std::string> cells(const Table& t, const Point& corner) {
    // Positions are taken from the table's corner, so tables at different places compare equal if
    // their layout is the same, and sorting makes the order of drawing irrelevant.
    std::vector<std::string> out;
    for (const entity& e : t.texts) {
      char buf[64];
      std::snprintf(buf, sizeof buf, " %.4f %.4f %d", e.u.txt.pnt.x - corner.x,
                    e.u.txt.pnt.y - corner.y, e.u.txt.just);
      out.push_back(dcal::str(e.u.txt.str) + buf);
    }
    std::sort(out.begin(), out.end());
    return out;
  }

  static void moveAll(Table& t, double dx, double dy) {
    for (auto* v : {&t.texts, &t.lines}) {
      for (entity& e : *v) {
        host().ent_move(&e, dx, dy, 0);
        host().ent_update(&e);
      }
    }
  }

  BoxRecorder boxes_;
};

// The first table hangs from the origin: its left edge is at x = 0 and its rows run down into
// negative y. "TOTALS:" stands in column 3 and is right-aligned like "Dimensions", so the two
// share one x although their lengths differ.
TEST_F(ReportTableTest, DefaultAlignmentWithoutLines) {
  room("1", "Office", "", 0);
  room("2", "Store", "", 200);
  EXPECT_EQ(report("Schedule", Grouping::None), ReportOutcome::Drawn);
  const Table t = table("QvzrR000");
  EXPECT_TRUE(t.lines.empty());
  const entity* title = textOf(t, "Rooms");
  const entity* number = textOf(t, "Room #");
  const entity* totals = textOf(t, "TOTALS:");
  const entity* dims = textOf(t, "Dimensions");
  ASSERT_TRUE(title && number && totals && dims);
  EXPECT_EQ(title->u.txt.just, just_left);
  EXPECT_NEAR(title->u.txt.pnt.x, 0.0, kEps);
  EXPECT_EQ(number->u.txt.just, just_left);
  EXPECT_NEAR(number->u.txt.pnt.x, 0.0, kEps);
  EXPECT_EQ(dims->u.txt.just, just_right);
  EXPECT_EQ(totals->u.txt.just, just_right);
  EXPECT_NEAR(totals->u.txt.pnt.x, dims->u.txt.pnt.x, kEps) << "ends at column 3's right edge";
  EXPECT_LT(title->u.txt.pnt.y, 0.0);
  EXPECT_LT(totals->u.txt.pnt.y, number->u.txt.pnt.y);
  // Pnt1 and Pnt2 hold the table's extent after drawing; the placing step and the redraw test rely
  // on them.
  EXPECT_NEAR(locals_.Pnt1.x, 0.0, kEps);
  EXPECT_GT(locals_.Pnt2.x, totals->u.txt.pnt.x - kEps);
}

// The label is right-aligned in column 3 and, with the two cells before it empty, may reach back
// to column 1. Only what still doesn't fit widens its column, so its left edge lands exactly at
// the expected distance from the table's left edge.
TEST_F(ReportTableTest, ALongSubTotalLabelWidensItsColumnByTheExcess) {
  reports::SaveColumnPattern(
      RowType::SubTotal, 3, "{grp} Totals: and a much longer text that no column holds on its own");
  room("1", "Office", "Work", 0);
  // The empty title makes the headings the first row, which is why the height of "Room #" can
  // serve as the margin below.
  report("Schedule", Grouping::ByCategory, "");
  const Table t = table("QvzrR000");
  const entity* sub =
      textOf(t, "Work Totals: and a much longer text that no column holds on its own");
  const entity* number = textOf(t, "Room #");
  const entity* dims = textOf(t, "Dimensions");
  ASSERT_TRUE(sub && number && dims);
  // The host's call takes a changeable entity, while textOf gives a constant one, hence the
  // copies.
  entity s = *sub;
  Point box[4];
  host().txtbox(&s, box);
  entity n = *number;
  Point nbox[4];
  host().txtbox(&n, nbox);
  const double m = nbox[2].y - nbox[0].y;  // the margin: the first row's height
  EXPECT_NEAR(std::min(box[0].x, box[3].x), 4 * m, 1e-3) << "spans columns 1 to 3 exactly";
  EXPECT_NEAR(sub->u.txt.pnt.x, dims->u.txt.pnt.x, kEps);
}

TEST_F(ReportTableTest, ColumnLinesRunWholeAndBreakAtSubHeadings) {
  locals_.RptLineColour = 0;
  room("1", "Office", "Work", 0);
  room("2", "Store", "Work", 200);
  room("3", "Hall", "Public", 400);
  struct Case {
    Grouping grouping;
    std::size_t runsPerColumn;
  };
  // Without groups each inner column line is one piece. The headings of "Public" and "Work" each
  // interrupt it, which leaves three: above the first, between the two, and below the second.
  for (const Case c : {Case{Grouping::None, 1}, Case{Grouping::ByCategory, 3}}) {
    SCOPED_TRACE(static_cast<int>(c.grouping));
    report(c.grouping == Grouping::None ? "Plain" : "Grouped", c.grouping, "");
    // Both tables are in the drawing during the second pass; the key keeps the lines of the first
    // one out.
    const std::string key = c.grouping == Grouping::None ? "QvzrR000" : "QvzrR001";
    const Table t = table(key);
    double top = -1e300, bottom = 1e300, left = 1e300, right = -1e300;
    for (const entity& e : t.lines) {
      top = std::max({top, e.u.lin.pt1.y, e.u.lin.pt2.y});
      bottom = std::min({bottom, e.u.lin.pt1.y, e.u.lin.pt2.y});
      left = std::min({left, e.u.lin.pt1.x});
      right = std::max({right, e.u.lin.pt1.x});
    }
    std::map<long, std::vector<entity>> columns;
    for (const entity& e : t.lines) {
      if (std::abs(e.u.lin.pt1.x - e.u.lin.pt2.x) > kEps) continue;
      // Leaves out the outer frame; what remains are the lines between columns.
      if (std::abs(e.u.lin.pt1.x - left) < kEps || std::abs(e.u.lin.pt1.x - right) < kEps) continue;
      // Pieces of one line are matched by x rounded to a thousandth of a unit, so tiny differences
      // in the coordinates don't split a column in two.
      columns[std::lround(e.u.lin.pt1.x * 1000)].push_back(e);
    }
    // Seven columns have six lines between them.
    ASSERT_EQ(columns.size(), 6u) << "seven columns with text";
    // The totals row's first cell ("TOTALS:", column 3) spans the two column lines on its left:
    // they end above it.
    std::set<double> rowLines;
    for (const entity& e : t.lines)
      if (std::abs(e.u.lin.pt1.y - e.u.lin.pt2.y) < kEps) rowLines.insert(e.u.lin.pt1.y);
    // The set is sorted by y, so its first entry is the bottom edge and the second is the line
    // above the totals row.
    const double aboveTotals = *std::next(rowLines.begin());
    int k = 0;
    for (const auto& [x, runs] : columns) {
      ++k;
      EXPECT_EQ(runs.size(), c.runsPerColumn) << k;
      if (c.grouping == Grouping::None) {
        EXPECT_NEAR(std::max(runs[0].u.lin.pt1.y, runs[0].u.lin.pt2.y), top, kEps);
        EXPECT_NEAR(std::min(runs[0].u.lin.pt1.y, runs[0].u.lin.pt2.y),
                    k < 3 ? aboveTotals : bottom, kEps)
            << k;
      }
    }
  }
}

// Makes a report, moves its table away, adds a room, sends the drawing through a file and draws
// all reports again. The new table must stand where the old one was moved to and match, cell by
// cell, a report made from scratch.
TEST_F(ReportTableTest, AStoredReportIsDrawnAgainInPlaceLikeAFreshOne) {
  useLayer("Plan");
  room("1", "Office", "Work", 0);
  room("2", "Store", "Work", 200);
  ASSERT_EQ(report("Schedule", Grouping::ByCategory, "Room List"), ReportOutcome::Drawn);
  {
    Table placed = table("QvzrR000");
    moveAll(placed, 1000, 500);  // as the placing state leaves it
  }
  const auto def = reports::ReadDefinition(0);
  ASSERT_TRUE(def);
  // The second letter holds the grouping, C by category and N for none, and the report's name
  // follows.
  EXPECT_EQ(*def, "ACSchedule");

  room("3", "Hall", "Public", 400);
  const std::string path = dir("drawings") + "plan.arv";
  std::string error;
  ASSERT_TRUE(wb::saveDrawing(path, &error)) << error;
  ASSERT_TRUE(wb::loadDrawing(path, &error)) << error;
  // With no selection left in the session, the redraw has to find its spaces from the stored
  // definition.
  locals_.ReportSel.mode = report_selection_mode::None;
  EXPECT_EQ(reports::RecalculateAllReports(locals_), 1);
  const Table again = table("QvzrR000");
  ASSERT_NE(textOf(again, "Hall"), nullptr) << "the new space is in the table";
  ASSERT_NE(textOf(again, "Room List"), nullptr) << "the old title stays";
  // Copied now because the next report overwrites Pnt1. The table was drawn with its corner at the
  // origin and then moved, so the corner must read 1000, 500.
  const Point corner = locals_.Pnt1;
  EXPECT_NEAR(corner.x, 1000, 1e-3);
  EXPECT_NEAR(corner.y, 500, 1e-3);

  report("Fresh", Grouping::ByCategory, "Room List");
  EXPECT_EQ(cells(again, corner), cells(table("QvzrR001"), Point{0, 0, 0}));
}

TEST_F(ReportTableTest, TheWalkAfterANewSpaceDrawsTheReportAgainWithIt) {
  useLayer("Plan");
  room("1", "Office", "Work", 0);
  ASSERT_EQ(report("Schedule", Grouping::None), ReportOutcome::Drawn);
  locals_.ReportSel.mode = report_selection_mode::None;
  room("2", "Store", "Work", 200);
  // Shows that a new room alone doesn't change the table, so finding it later is the work of
  // RefreshReports.
  ASSERT_EQ(textOf(table("QvzrR000"), "Store"), nullptr);
  reports::RefreshReports();
  const Table again = table("QvzrR000");
  EXPECT_NE(textOf(again, "Store"), nullptr);
  EXPECT_EQ(std::count_if(again.texts.begin(), again.texts.end(),
                          [](const entity& e) { return dcal::str(e.u.txt.str) == "Office"; }),
            1)
      << "drawn once, in place of the old table";
}

// Once its only space is deleted, the report has nothing to draw and its old table is removed
// rather than left with outdated figures. The definition stays under its index, so the report can
// be run again later.
TEST_F(ReportTableTest, AReportOfNoSpacesLosesItsTableAndKeepsItsDefinition) {
  useLayer("Plan");
  const lgl_addr a = room("1", "Office", "Work", 0);
  report("Schedule", Grouping::None);
  ASSERT_FALSE(table("QvzrR000").texts.empty());
  entity e{};
  ASSERT_TRUE(host().ent_get(&e, a));
  ASSERT_TRUE(host().ent_del(&e));
  EXPECT_EQ(reports::RecalculateReport(locals_, *reports::ReadDefinition(0)),
            ReportOutcome::NoSpaces);
  EXPECT_TRUE(table("QvzrR000").texts.empty());
  EXPECT_EQ(reports::ReadDefinition(0).value_or(""), "ANSchedule");
}

TEST_F(ReportTableTest, ADamagedDefinitionIsSkippedAndLeftAsItWas) {
  room("1", "Office", "Work", 0);
  report("First", Grouping::None);
  // An integer stands where the definition of the second report would be. Its index counts as
  // taken, so "Third" goes to index 2, and the name is found again regardless of case.
  attrib bad = NewAttribute("QvzrR001", atr_int);
  bad.v.int_val = 7;
  ASSERT_TRUE(host().atr_add2sys(&bad));
  report("Third", Grouping::None);
  ASSERT_EQ(reports::FindReportDefinition("third").index, 2);
  locals_.ReportSel.mode = report_selection_mode::None;
  // Two reports are drawn again: the damaged entry in the middle doesn't stop the walk before
  // "Third". One message names the attribute, and its type and value stay as they were.
  EXPECT_EQ(reports::RecalculateAllReports(locals_), 2);
  ASSERT_EQ(boxes_.texts.size(), 1u);
  EXPECT_NE(boxes_.texts[0].find("QvzrR001"), std::string::npos);
  attrib still{};
  const str12 name = dcal::make<str12>("QvzrR001");
  ASSERT_TRUE(host().atr_sysfind(&name, &still));
  EXPECT_EQ(still.atrtype, atr_int);
  EXPECT_EQ(still.v.int_val, 7);
}

TEST_F(ReportTableTest, CellRecordsRoundTrip) {
  reports::CellRecord c;
  c.rowType = 9;
  c.column = 4;
  c.spaceTag = "zr~LBL000001";
  c.text = "{area} {aunit}";
  const auto bytes = reports::EncodeCellRecord(c);
  EXPECT_EQ(bytes[0], 255);
  // Byte 18 holds the length of the text, here 14.
  EXPECT_EQ(bytes[18], c.text.size());
  const auto back = reports::DecodeCellRecord(bytes);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->rowType, 9);
  EXPECT_EQ(back->column, 4);
  EXPECT_EQ(back->spaceTag, c.spaceTag);
  EXPECT_EQ(back->text, c.text);
  // An array of zeros lacks the 255 that an encoded record has at byte 0, and decoding it gives no
  // record.
  std::array<std::uint8_t, 256> notOne{};
  EXPECT_FALSE(reports::DecodeCellRecord(notOne));
}

}  // namespace
}  // namespace arvena::testing
