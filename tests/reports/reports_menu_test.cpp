// The reports menu run the way the host runs the plug-in: choosing spaces, making a report through
// its options dialog, placing the new table or dropping it with S0, and the summary.
#include <gtest/gtest.h>

#include "contract/short_string.hpp"
#include "macro/host/message_files.h"
#include "macro/interaction/requests.h"
#include "macro/platform/clipboard.h"
#include "macro/record/space_record.h"
#include "macro/reports/report_definitions.h"
#include "macro/reports/summary.h"
#include "tests/support/plugin_run.h"

namespace arvena::testing {
namespace {

using interaction::fkey::F3;
using interaction::fkey::F8;
using interaction::fkey::S0;
using interaction::fkey::S2;
using interaction::fkey::S8;
using wb::session::DialogAction;
using Op = wb::session::DialogAction::Op;

// Drives the plug-in by key presses and picks, and checks the block's State after each step.
// Answers for a dialog are queued before the key that opens it, and errors the driver collects
// while playing them are turned into test failures afterwards.
class ReportsMenuTest : public PluginRun {
 protected:
  // A 10 by 10 room at x with its record; areas are known without measuring.
  static void room(const std::string& number, const std::string& category, double x,
                   double side = 10) {
    entity e{};
    host().ent_init(&e, entpln);
    const Point pts[4] = {{x, 0, 0}, {x + side, 0, 0}, {x + side, side, 0}, {x, side, 0}};
    for (const Point& p : pts) {
      pvrec v{};
      host().polyvert_init(&v);
      v.pnt = p;
      host().polyvert_add(&v, &e.u.pln.frstvert, &e.u.pln.lastvert);
    }
    // Closes the outline from the fourth corner back to the first, so the first corner is not
    // added twice.
    e.u.pln.closed = 1;
    ASSERT_TRUE(host().ent_add(&e));
    model::StandardAtr rec{};
    // The tag is built from the number, so rooms in one test need different numbers.
    model::InitStandardAtr(rec, "zr~M" + number, "Room " + number, 0, 0, 0,
                           model::CeilingMode::Flat, category, number, {});
    rec.area = side * side;
    rec.OutlinePerim = 4 * side;
    ASSERT_TRUE(model::WriteSpaceAtr(e, rec));
  }

  // Each table row has its own attribute name, the key followed by the row's number, and the
  // host's filter takes one name at a time, hence a scan per row. Rows from 20 on are not counted.
  static int tableTexts(const std::string& key) {
    int n = 0;
    for (int row = 0; row < 20; ++row) {
      mode_type m{};
      host().mode_init(&m);
      host().mode_lyr(&m, lyr_all);
      const str12 name = dcal::make<str12>(key + std::to_string(row));
      host().mode_atr(&m, &name);
      for (lgl_addr a = host().ent_first(&m); !dcal::isNil(a); a = host().ent_next(a, &m)) {
        entity e{};
        if (host().ent_get(&e, a) && e.enttype == enttxt) ++n;
      }
    }
    return n;
  }

  static Point titlePoint() {
    // Row 0 of the first table. These reports have a title, so that row is the title.
    const str12 name = dcal::make<str12>("QvzrR0000");
    mode_type m{};
    host().mode_init(&m);
    host().mode_lyr(&m, lyr_all);
    host().mode_atr(&m, &name);
    entity e{};
    const lgl_addr a = host().ent_first(&m);
    EXPECT_TRUE(!dcal::isNil(a) && host().ent_get(&e, a));
    return e.u.txt.pnt;
  }

  // Has to start from the main menu: S2 opens the reports menu, state 26, F3 chooses all layers
  // and F8 opens the options dialog. If it succeeds, the plug-in is left in state 59, waiting for
  // a point. An ASSERT that fails here ends only this helper, so callers check the state again.
  void makeReport(const std::string& name) {
    press(keyCode(S2));
    ASSERT_EQ(block().State, 26);
    press(keyCode(F3));
    EXPECT_EQ(block().ReportSel.mode, report_selection_mode::AllLayers);
    driver_->queue({{1, wb::session::DialogAnswer{"TDtlRptOptions",
                                                  {{Op::Set, "cbRptName", name},
                                                   {Op::Set, "edRptTitle", "Rooms"},
                                                   {Op::Check, "rbSubtotsByCat", ""},
                                                   {Op::Press, "btnCreate", ""}}}}});
    press(keyCode(F8));
    for (const auto& e : driver_->takeErrors()) ADD_FAILURE() << e.message;
  }
};

TEST_F(ReportsMenuTest, ANewTableIsPlacedWhereThePointSays) {
  room("1", "Work", 0);
  room("2", "Store", 20);
  start();
  makeReport("Schedule");
  ASSERT_EQ(block().State, 59);
  // The definition is stored as soon as the table is drawn, before it has been placed.
  EXPECT_EQ(reports::ReadDefinition(0).value_or(""), "ACSchedule");
  const Point before = titlePoint();
  // The table hangs from the corner made of Pnt1's x and Pnt2's y. It is read before the pick, and
  // the whole table then shifts by the picked point minus this corner.
  const Point ref{block().Pnt1.x, block().Pnt2.y, 0};
  pick(Point{500, 300, 0});
  EXPECT_EQ(block().State, 26);
  const Point after = titlePoint();
  EXPECT_NEAR(after.x - before.x, 500 - ref.x, 1e-9);
  EXPECT_NEAR(after.y - before.y, 300 - ref.y, 1e-9);
  EXPECT_GT(tableTexts("QvzrR000"), 10);
}

// S0 means different things by state: while placing it removes the table and returns to the
// reports menu, and from there it leads back to the main menu, where makeReport can start again.
TEST_F(ReportsMenuTest, S0WhilePlacingDropsTheTableAndKeepsTheDefinition) {
  room("1", "Work", 0);
  start();
  makeReport("Schedule");
  ASSERT_EQ(block().State, 59);
  press(keyCode(S0));
  EXPECT_EQ(block().State, 26);
  EXPECT_EQ(tableTexts("QvzrR000"), 0);
  EXPECT_EQ(reports::ReadDefinition(0).value_or(""), "ACSchedule");
  // The next run of the report draws it at the origin and places it again.
  press(keyCode(S0));
  ASSERT_EQ(block().State, 1);
  // The name differs from the stored one only in case, so it must reuse index 0; a definition at
  // index 1 would mean a duplicate.
  makeReport("schedule");
  EXPECT_EQ(block().State, 59);
  EXPECT_GT(tableTexts("QvzrR000"), 0);
  EXPECT_FALSE(reports::ReadDefinition(1)) << "the same report, not a second one";
}

// All three rooms count at first. Choosing "work" leaves two, since "Work" is the same category,
// and narrowing to the current layer changes nothing because all rooms lie on it.
TEST_F(ReportsMenuTest, TheSummaryCopiesItsTotals) {
  room("1", "work", 0, 10);
  room("2", "Work", 20, 20);
  room("3", "", 50, 10);
  start();
  press(keyCode(S2));
  driver_->queue({{1, wb::session::DialogAnswer{"TfmSummary",
                                                {{Op::Expect, "edNumSpaces", "3"},
                                                 {Op::Select, "cbCategory", "work"},
                                                 {Op::Expect, "edNumSpaces", "2"},
                                                 {Op::Select, "tsLayers", "Current Layer"},
                                                 {Op::Expect, "edNumSpaces", "2"},
                                                 {Op::Press, "btnClipboard", ""},
                                                 {Op::Press, "btnDone", ""}}}}});
  press(keyCode(S8));
  for (const auto& e : driver_->takeErrors()) ADD_FAILURE() << e.message;
  const std::string text = platform::ReadClipboardText();
  EXPECT_EQ(text.substr(0, text.find("\r\n")), LabelText(339).label + "\t2");
  // The four lines are joined by three breaks, unlike the report's clipboard text, where the last
  // line also ends with one.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3) << "no line break after the last";
}

// "work" and "Work" make one entry, and a category of blanks is not listed by name but reported
// through anyBlank. The filter ignores case as well: "WORK" finds two rooms of 10 by 10, so the
// area is 2 * 100 and the perimeter 2 * 40.
TEST_F(ReportsMenuTest, SummaryCategoriesIgnoreCaseAndNameTheBlankOnes) {
  room("1", "work", 0);
  room("2", "Work", 20);
  room("3", "Atrium", 40);
  room("4", " ", 60);
  const auto cats = reports::SummaryCategoryList(reports::SummaryScope::AllLayers);
  EXPECT_EQ(cats.names, (std::vector<std::string>{"Atrium", "work"}));
  EXPECT_TRUE(cats.anyBlank);
  reports::CategoryFilter blank;
  blank.kind = reports::CategoryFilter::Kind::Blank;
  EXPECT_EQ(reports::SumSpaces(reports::SummaryScope::AllLayers, blank).count, 1);
  reports::CategoryFilter work{reports::CategoryFilter::Kind::Named, "WORK"};
  const auto t = reports::SumSpaces(reports::SummaryScope::AllLayers, work);
  EXPECT_EQ(t.count, 2);
  EXPECT_DOUBLE_EQ(t.area, 200);
  EXPECT_DOUBLE_EQ(t.perimeter, 80);
}

TEST_F(ReportsMenuTest, AnUnwritableClipboardShowsItsMessage) {
  room("1", "Work", 0);
  start();
  press(keyCode(S2));
  platform::SetClipboardUnavailable(true);
  // The second answer is for the message box that btnClipboard brings up; the summary stays usable
  // after it and closes with btnDone.
  driver_->queue({{1, wb::session::DialogAnswer{"TfmSummary",
                                                {{Op::Press, "btnClipboard", ""},
                                                 {Op::Press, "btnDone", ""}}}},
                  {2, wb::session::MessageAnswer{}}});
  press(keyCode(S8));
  // Reset before the checks, since a failed ASSERT would return early and leave the clipboard
  // unavailable to later tests.
  platform::SetClipboardUnavailable(false);
  for (const auto& e : driver_->takeErrors()) ADD_FAILURE() << e.message;
  ASSERT_FALSE(driver_->messages().empty());
  EXPECT_EQ(driver_->messages().back().text, MessageBoxText(101));
}

}  // namespace
}  // namespace arvena::testing
