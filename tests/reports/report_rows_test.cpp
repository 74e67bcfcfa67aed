// Report rows: their order, grouping, sub-totals and totals, and the clipboard text.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "fileio/atomic_write.h"
#include "macro/model/user_fields.h"
#include "macro/reports/summary.h"
#include "tests/reports/report_fixture.h"

namespace arvena::testing {
namespace {

using reports::Grouping;
using reports::RowType;

// A single number that doesn't convert makes the whole column sort as text: with "1A" present,
// "10" comes before "1A" and both before "2". Without it, 2 comes before 10, although as text "10"
// would be first. The blank in " 9" doesn't stop the conversion and stays in the cell.
TEST_F(ReportTest, NumbersSortNumericallyOnlyWhenEveryOneConverts) {
  struct Case {
    std::vector<std::string> numbers;
    std::vector<std::string> sorted;
  };
  const Case cases[] = {
      {{"2", "10", "1A"}, {"10", "1A", "2"}},
      {{"2", "10"}, {"2", "10"}},
      {{"10", " 9", "100"}, {" 9", "10", "100"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.numbers.size());
    fresh();
    // The fixture lives through all cases, so without this the addresses of the previous case's
    // rooms would go into the next report.
    spaces_.clear();
    double x = 0;
    for (const std::string& n : c.numbers) room(n, "Room", "", x += 200);
    EXPECT_EQ(column(rows(Grouping::None), 1, RowType::Data), c.sorted);
  }
}

// Both rooms have the number "1", so the name decides and A comes before B although it was made
// later. The title row appears only for a title with text; two blanks count as none, and the
// report then starts with its headings.
TEST_F(ReportTest, RowsComeInTheirOrderWithHeadingsTitleAndTotals) {
  room("1", "B", "", 0);
  room("1", "A", "", 200);
  const auto rs = rows(Grouping::None, "Schedule");
  std::vector<RowType> types;
  for (const auto& r : rs) types.push_back(r.type);
  EXPECT_EQ(types, (std::vector<RowType>{RowType::Title, RowType::Headings, RowType::Data,
                                         RowType::Data, RowType::Totals}));
  EXPECT_EQ(rs[0].columns[0], "Schedule");
  EXPECT_EQ(rs[1].columns[0], "Room #");
  EXPECT_EQ(column(rs, 2, RowType::Data), (std::vector<std::string>{"A", "B"}));
  // The label stands in column 3, leaving the first two cells of the row empty; the table tests
  // build on that when a label spans them.
  EXPECT_EQ(rs.back().columns[2], "TOTALS:");
  // The row's record carries the unformatted sum, so it can be checked without the rounding of the
  // cells: two rooms of 100 by 100 make 20000.
  EXPECT_NEAR(rs.back().record.area, 2 * 100 * 100, 1e-6);
  EXPECT_TRUE(rows(Grouping::None, "  ").front().type == RowType::Headings) << "blank title";
}

// The category " " counts as blank, and its group takes message 122 both as heading and in its
// sub-total label. The two "Work" rooms end up in one group although the blank one was made
// between them.
TEST_F(ReportTest, ABlankCategoryGroupIsHeadedByItsMessage) {
  room("1", "Office", "Work", 0);
  room("2", "Store", " ", 200);
  room("3", "Lab", "Work", 400);
  const auto rs = rows(Grouping::ByCategory);
  EXPECT_EQ(column(rs, 1, RowType::SubHeading),
            (std::vector<std::string>{kBlankCategoryText, "Work"}));
  EXPECT_EQ(
      column(rs, 3, RowType::SubTotal),
      (std::vector<std::string>{std::string(kBlankCategoryText) + " Totals:", "Work Totals:"}));
  std::vector<RowType> types;
  for (const auto& r : rs) types.push_back(r.type);
  EXPECT_EQ(types, (std::vector<RowType>{RowType::Headings, RowType::SubHeading, RowType::Data,
                                         RowType::SubTotal, RowType::SubHeading, RowType::Data,
                                         RowType::Data, RowType::SubTotal, RowType::Totals}));
  // Counting from 0, row 7 is the sub-total of "Work", after the headings, the three rows of the
  // blank group, and the heading and two rooms of "Work". It must hold the sum of its own two
  // rooms, not of all three.
  EXPECT_NEAR(rs[7].record.area, 2 * 100 * 100, 1e-6);
}

// "Level 2" is made first, yet "Level 1" leads the report, so groups follow the layer's name and
// not the order of creation. Rooms 2 and 3 share one heading despite their different categories.
TEST_F(ReportTest, GroupingByLayerNamesTheLayerAndIgnoresTheCategory) {
  useLayer("Level 2");
  room("1", "B", "Zeta", 0);
  useLayer("Level 1");
  room("2", "A", "Alpha", 200);
  room("3", "C", "Beta", 400);
  const auto rs = rows(Grouping::ByLayer);
  EXPECT_EQ(column(rs, 1, RowType::SubHeading), (std::vector<std::string>{"Level 1", "Level 2"}));
  EXPECT_EQ(column(rs, 3, RowType::SubTotal),
            (std::vector<std::string>{"Level 1 Totals:", "Level 2 Totals:"}));
  EXPECT_EQ(column(rs, 1, RowType::Data), (std::vector<std::string>{"2", "3", "1"}));
}

// The grand total runs over the whole report and so has no layer to name: the tag gives a fixed
// text there. A sub-total belongs to one group, and grouped by layer its {lyr} is that layer. The
// patterns are saved first because rows() loads them.
TEST_F(ReportTest, ATotalsRowHasNoLayer) {
  reports::SaveColumnPattern(RowType::Totals, 1, "{lyr}");
  reports::SaveColumnPattern(RowType::SubTotal, 1, "{count} in {lyr}");
  useLayer("Ground");
  room("1", "A", "", 0);
  room("2", "B", "", 200);
  const auto rs = rows(Grouping::ByLayer);
  EXPECT_EQ(rs.back().columns[0], "Tag invalid for this Row");
  EXPECT_EQ(column(rs, 1, RowType::SubTotal), (std::vector<std::string>{"2 in Ground"}))
      << "{lyr} in a sub-total reads as the group";
}

TEST_F(ReportTest, PercentagesOfTheReportAddUpToAHundred) {
  room("1", "A", "", 0, 100, 100);
  room("2", "B", "", 200, 300, 100);
  const auto rs = rows(Grouping::None);
  double sum = 0;
  for (const std::string& p : column(rs, 5, RowType::Data)) sum += std::stod(p);
  // The cells are rounded before they are added, so the sum may miss 100 slightly; the total's own
  // cell must read 100.00 exactly.
  EXPECT_NEAR(sum, 100.0, 0.02);
  EXPECT_EQ(rs.back().columns[4], "100.00");
}

// The first room has no value of its own and takes the default 2, the second stores 5, so the
// total reads 7. A tag that matches no field gives no text, but the blank before it stays: "7
// people ".
TEST_F(ReportTest, UserFieldTagsOfTotalRowsAreSummed) {
  model::UserFieldDef def;
  def.tag = "occ";
  def.desc = "Occupants";
  def.numeric = model::UserFieldType::integer;
  def.defaultValue.integer = 2;
  model::UserFieldDefList list;
  list.items.push_back(def);
  model::SaveUserFieldDefs(list);
  reports::SaveColumnPattern(RowType::Data, 8, "{occ}");
  reports::SaveColumnPattern(RowType::Totals, 8, "{occ} people {nofield}");
  room("1", "A", "", 0);
  const lgl_addr b = room("2", "B", "", 200);
  entity e{};
  ASSERT_TRUE(host().ent_get(&e, b));
  attrib a{};
  host().atr_init(&a, atr_int);
  // The value is stored on the space as an attribute whose name is derived from the field's tag;
  // under another name the room would fall back to the default 2.
  a.name = model::SpaceValueName("occ");
  a.v.int_val = 5;
  ASSERT_TRUE(host().atr_add2ent(&e, &a));
  const auto rs = rows(Grouping::None);
  EXPECT_EQ(column(rs, 8, RowType::Data), (std::vector<std::string>{"2", "5"}));
  EXPECT_EQ(rs.back().columns[7], "7 people ");
}

// On a feet-inch drawing whose host writes inch fractions, every text a report or the summary
// makes shows the host's lengths whole: report cells, the sum of a distance field, the report's
// clipboard text and the summary's figures and clipboard text. The mark that label lines are cut
// at is in none of them.
TEST_F(ReportTest, InchFractionsAreWrittenWhole) {
  SavedVariables().scaletype = 0;
  SavedVariables().fraction = 1;
  labels::LoadUnitFormats();  // every target follows the host's own lengths
  // Drawing units per inch: 93.75 inches are 3000 units.
  constexpr double kInch = 32.0;
  model::UserFieldDef def;
  def.tag = "dep";
  def.desc = "Depth";
  def.numeric = model::UserFieldType::dis;
  def.defaultValue.real = 93.75 * kInch;
  model::UserFieldDefList list;
  list.items.push_back(def);
  model::SaveUserFieldDefs(list);
  reports::SaveColumnPattern(RowType::Data, 3, "{hdim} x {vdim}");
  reports::SaveColumnPattern(RowType::Data, 8, "{dep}");
  reports::SaveColumnPattern(RowType::Totals, 8, "{dep}");
  // Two rooms of 10'-5 1/2" by 7'-9 3/4".
  room("1", "A", "", 0, 125.5 * kInch, 93.75 * kInch);
  // The first room is 4016 units wide, so this one starts clear of it.
  room("2", "B", "", 5000, 125.5 * kInch, 93.75 * kInch);
  const auto hostText = [](double v) {
    str255 t{};
    host().cvdisst(v, &t);
    return dcal::str(t);
  };
  // Makes sure the host really writes fractions; otherwise the comparisons below could pass on
  // texts that have none to lose.
  ASSERT_NE(hostText(93.75 * kInch).find("3/4"), std::string::npos);
  const auto rs = rows(Grouping::ByCategory, "Rooms");
  for (const reports::ReportRow& r : rs)
    for (const std::string& cell : r.columns)
      EXPECT_EQ(cell.find('\x1b'), std::string::npos) << cell;
  EXPECT_EQ(column(rs, 3, RowType::Data),
            std::vector<std::string>(2, hostText(125.5 * kInch) + " x " + hostText(93.75 * kInch)));
  EXPECT_EQ(column(rs, 8, RowType::Data), std::vector<std::string>(2, hostText(93.75 * kInch)));
  // The lengths are added as numbers and formatted once: twice 93.75 is 187.5 inches, or 15'-7
  // 1/2".
  EXPECT_EQ(rs.back().columns[7], hostText(2 * 93.75 * kInch));
  EXPECT_EQ(reports::ReportClipboardText(rs).find('\x1b'), std::string::npos);

  reports::SummaryTotals totals;
  totals.count = 2;
  // Two perimeters of 438.5 inches add up to 877, a whole number. The extra half inch gives 877.5,
  // so the text has a fraction for the check on "/" below.
  totals.perimeter = 2 * (125.5 + 93.75) * 2 * kInch + 0.5 * kInch;
  const reports::SummaryTexts summary = reports::FormatSummary(totals);
  EXPECT_EQ(summary.perimeter, hostText(totals.perimeter));
  EXPECT_NE(summary.perimeter.find('/'), std::string::npos) << summary.perimeter;
  EXPECT_EQ(reports::SummaryClipboardText({"n", "a", "p", "v"}, summary).find('\x1b'),
            std::string::npos);
}

// Columns 3 to 10 are emptied in the headings, data and totals, so the empty cells at the end of a
// row must leave no tabs behind. This also removes the default totals label in column 3, hence
// "All" in column 1. Every line, the last included, ends in CR LF.
TEST_F(ReportTest, ClipboardLinesEndAtTheirLastCellWithText) {
  for (int n = 3; n <= 10; ++n) {
    reports::SaveColumnPattern(RowType::Headings, n, "");
    reports::SaveColumnPattern(RowType::Data, n, "");
    reports::SaveColumnPattern(RowType::Totals, n, "");
  }
  reports::SaveColumnPattern(RowType::Totals, 1, "All");
  room("7", "Hall", "", 0);
  const auto rs = rows(Grouping::None, "Title");
  EXPECT_EQ(reports::ReportClipboardText(rs), "Title\r\nRoom #\tRoom Name\r\n7\tHall\r\nAll\r\n");
}

// The clipboard text read back as a spreadsheet would read it: Python's csv module over the TSV
// checks that every row has its cells and that the totals are the sums of the data rows.
TEST_F(ReportTest, TheClipboardTextIsATableASpreadsheetReads) {
  if (std::system("python3 -c 'import csv' > /dev/null 2>&1") != 0) GTEST_SKIP() << "no python3";
  room("101", "Office", "Work", 0, 120, 100);
  room("102", "Store", "Work", 200, 80, 50);
  room("103", "Hall", "Public", 400, 300, 100);
  const auto rs = rows(Grouping::ByCategory, "Rooms");
  const std::string tsv = dir("out") + "report.tsv";
  std::string error;
  ASSERT_TRUE(fileio::writeFileAtomically(tsv, reports::ReportClipboardText(rs), &error)) << error;
  const std::string script = dir("out") + "check.py";
  // The script finds the rows by shape: data rows have seven cells and a first cell that is
  // neither empty nor "Room #", sub-totals have a label ending in " Totals:" in column 3, and the
  // last row is the grand total. Its num() takes a cell's first word without thousands commas, so
  // a unit after the figure does no harm. The tolerances of 0.05 allow for adding rounded cells.
  ASSERT_TRUE(fileio::writeFileAtomically(script, R"(import csv, sys
rows = list(csv.reader(open(sys.argv[1], newline=''), delimiter='\t'))
def num(s): return float(s.split()[0].replace(',', ''))
assert rows[0] == ['Rooms'], rows[0]
assert rows[1][:4] == ['Room #', 'Room Name', 'Dimensions', 'Area'], rows[1]
data = [r for r in rows if len(r) == 7 and r[0] not in ('', 'Room #')]
assert all('\x1b' not in c for r in rows for c in r)
sub = [r for r in rows if len(r) > 2 and r[2].endswith(' Totals:')]
total = rows[-1]
assert [r[0] for r in data] == ['103', '101', '102'], data
assert [s[2] for s in sub] == ['Public Totals:', 'Work Totals:'], sub
assert total[2] == 'TOTALS:', total
area = sum(num(r[3]) for r in data)
assert abs(area - num(total[3])) < 0.05, (area, total)
assert abs(sum(num(s[3]) for s in sub) - num(total[3])) < 0.05
assert abs(sum(num(r[4]) for r in data) - 100) < 0.05
assert num(total[4]) == 100.0
print(len(rows))
)",
                                          &error))
      << error;
  // Standard error is joined to the output, so the message of a failed assert in the script ends
  // up in the test's own failure text.
  FILE* p = ::popen(("python3 " + script + " " + tsv + " 2>&1").c_str(), "r");
  ASSERT_NE(p, nullptr);
  char buf[4096];
  std::string out;
  while (std::fgets(buf, sizeof buf, p)) out += buf;
  // The loop above reads to the end first, so the script can't stall on a full pipe. A failed
  // assert makes Python exit with a non-zero status, which shows up here.
  EXPECT_EQ(::pclose(p), 0) << out;
  // Ten rows: title, headings, three for "Public" (heading, one room, sub-total), four for "Work"
  // (heading, two rooms, sub-total) and the totals.
  EXPECT_EQ(out, "10\n");
}

// An outline without a space record never reaches spaces_. With nothing to report there are no
// headings and no totals either, so callers can test for an empty result.
TEST_F(ReportTest, NoSpacesGiveNoRows) {
  polyline(0, 0, 10, 10);
  EXPECT_TRUE(rows(Grouping::ByLayer).empty());
}

}  // namespace
}  // namespace arvena::testing
