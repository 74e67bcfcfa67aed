// Editing a column map in a grid: the popup's items (all tags, or the import's choice with the
// written-only tags in a submenu), a press on the map row opening it, a tag chosen moving off any
// other column, clearing, and the cells going to and coming from the stored map.
#include "macro/ui/column_map_grid.h"

#include <QMenu>
#include <QTest>

#include "macro/excel/column_map.h"
#include "macro/model/catalogue_store.h"
#include "tests/excel/export_dialog_fixture.h"

namespace arvena::ui {
namespace {

using model::UserFieldType;

// The fixture gives the drawing two user fields, one of text and one of whole numbers. The menu
// counts and the item names of the tests below depend on exactly these two.
class ColumnMapGridTest : public testing::ExportDialogTest {
 protected:
  void SetUp() override {
    ExportDialogTest::SetUp();
    model::UserFieldDefList fields;
    fields.items.push_back({"FIN", "Field FIN", UserFieldType::str, false, {}});
    fields.items.push_back(
        {"OCCUP", "Number of people working in it", UserFieldType::integer, false, {}});
    model::SaveUserFieldDefs(fields);
    model::LoadCategories();
  }

  // Presses the mouse on a cell of the table, as a person does.
  static void pressCell(QTableWidget& table, int row, int column) {
    // A column such as 30 can lie outside the visible part, where a press would miss it.
    // visualRect gives viewport coordinates, so the event has to go to the viewport and not to the
    // table itself.
    table.scrollToItem(table.item(row, column));
    const QRect cell = table.visualRect(table.model()->index(row, column));
    QTest::mousePress(table.viewport(), Qt::LeftButton, {}, cell.center());
  }

  // Finds a menu item by its object name, "miTag_" or "miField_" followed by the tag, so a test
  // can choose it without clicking in the popup. The result is null when there is no such item.
  static QAction* action(const QTableWidget& table, const char* name) {
    return table.findChild<QAction*>(QString::fromLatin1(name));
  }
};

std::vector<QString> captions(const std::vector<ColumnMapMenuItem>& items) {
  std::vector<QString> c;
  for (const auto& i : items) c.push_back(i.caption);
  return c;
}

TEST_F(ColumnMapGridTest, AllTagsThenFieldsThenClearing) {
  const auto items = ColumnMapMenuItems(ColumnMapMenuKind::AllTags);
  // 28 standard tags, the two fields of the fixture and the clearing item.
  ASSERT_EQ(items.size(), 28u + 2u + 1u);
  EXPECT_EQ(items[0].caption, "{nbr}  Room Number");
  // Numbers start at 1, so an item's number is its index plus one: index 27 has number 28, and the
  // fields go on with 29 and 30. The clearing item has a constant of its own instead of the next
  // number.
  EXPECT_EQ(items[0].number, 1);
  EXPECT_EQ(items[20].caption, "{rarea%}  Percentage of Report Total Area");
  EXPECT_EQ(items[20].objectName, "miTag_rarea%");
  EXPECT_EQ(items[27].caption, "{count}  Count of Spaces");
  EXPECT_EQ(items[27].number, 28);
  // The fields in the order of the drawing's field list.
  const auto& fields = model::CurrentUserFields()->items;
  ASSERT_EQ(fields.size(), 2u);
  // The list's order is taken from the drawing and not assumed, so either field may come first as
  // long as the menu follows it.
  for (std::size_t i = 0; i < 2; ++i) {
    const QString tag = QString::fromStdString(fields[i].tag);
    EXPECT_EQ(items[28 + i].caption,
              tag == "FIN" ? "{FIN}  Field FIN" : "{OCCUP}  Number of people working in it");
    EXPECT_EQ(items[28 + i].number, static_cast<int>(29 + i));
    EXPECT_EQ(items[28 + i].objectName, "miField_" + tag);
  }
  EXPECT_EQ(items[30].caption, "Clear Column");
  EXPECT_EQ(items[30].number, kClearColumnItem);
}

TEST_F(ColumnMapGridTest, ImportOffersReadTagsWithWrittenOnesInASubmenu) {
  std::vector<bool> written;
  // The second result runs parallel to the items and marks the tags that belong in the submenu.
  const auto items = ColumnMapMenuItems(ColumnMapMenuKind::ImportTags, &written);
  std::vector<QString> read = {"{nbr}", "{name}",  "{hdim}",  "{vdim}",
                               "{cat}", "{fllvl}", "{ceilng}"};
  for (const auto& f : model::CurrentUserFields()->items)
    read.push_back("{" + QString::fromStdString(f.tag) + "}");
  // Seven standard tags and two fields can be read, 20 tags are only written, and one item clears:
  // 30 in all. The 7 + 20 standard tags are one short of the full 28 because {grp} is left out, as
  // checked below.
  ASSERT_EQ(items.size(), read.size() + 20u + 1u);
  for (std::size_t i = 0; i < read.size(); ++i) {
    EXPECT_EQ(ColumnMapCellText(items[i].caption), read[i]);
    EXPECT_FALSE(written[i]);
  }
  // The bound stops before the last item, the clearing one, which stays in the main menu and so is
  // not marked as written.
  for (std::size_t i = read.size(); i + 1 < items.size(); ++i) EXPECT_TRUE(written[i]) << i;
  EXPECT_EQ(ColumnMapCellText(items[read.size()].caption), "{sdim}");
  EXPECT_FALSE(written.back());
  for (const QString& c : captions(items)) EXPECT_FALSE(c.startsWith("{grp}"));

  QTableWidget table(3, 5);
  ColumnMapMenu menu(table, ColumnMapMenuKind::ImportTags, 1);
  auto* sub = table.findChild<QMenu*>("pmWrittenTags");
  ASSERT_NE(sub, nullptr);
  EXPECT_EQ(sub->title(), QString::fromStdString(MessageText(kWrittenTagsMessage)));
  EXPECT_EQ(sub->actions().size(), 20);
  EXPECT_EQ(menu.Menu().actions().size(), 9 + 1 + 1);  // read tags and fields, submenu, clearing
}

TEST_F(ColumnMapGridTest, CellTextIsTheCaptionUpToItsBraceWithoutTheAccelerator) {
  // A single ampersand marks the accelerator and is dropped, a doubled one stands for a real
  // ampersand and becomes one. A caption without braces is kept whole.
  const struct {
    const char* caption;
    const char* text;
  } cases[] = {
      {"{area}  Room area", "{area}"},      {"&{area}  Room area", "{area}"},
      {"{f&in}  Finish & colour", "{fin}"}, {"{a&&b}  x", "{a&b}"},
      {"Clear Column", "Clear Column"},
  };
  for (const auto& c : cases) EXPECT_EQ(ColumnMapCellText(c.caption), c.text) << c.caption;
}

TEST_F(ColumnMapGridTest, APressOnTheMapRowOpensThePopupForThatColumn) {
  ColumnMapGrid grid;
  grid.resize(600, grid.height());
  grid.show();
  EXPECT_EQ(grid.columnCount(), excel::kMapColumns);
  EXPECT_EQ(grid.item(0, 0)->text(), "A");
  // Columns are lettered as in a spreadsheet, counting from 0 here: P is 16 and D is 4, so PD is
  // column 16 * 26 + 4 = 420, at index 419.
  EXPECT_EQ(grid.item(0, 419)->text(), "PD");
  // The user cannot type into the map row; its text changes through the popup.
  EXPECT_FALSE(grid.item(0, 2)->flags() & Qt::ItemIsEditable);

  pressCell(grid, 0, 2);
  EXPECT_EQ(grid.MapMenu().RememberedColumn(), 2);
  EXPECT_TRUE(grid.MapMenu().Menu().isVisible());
  // Hiding the popup does not forget the column, so the items triggered below still act on column
  // 2.
  grid.MapMenu().Menu().hide();

  action(grid, "miTag_area")->trigger();
  EXPECT_EQ(grid.item(0, 2)->text(), "{area}");
  // A second tag replaces the first in the same column.
  action(grid, "miField_OCCUP")->trigger();
  EXPECT_EQ(grid.item(0, 2)->text(), "{OCCUP}");

  // The same tag chosen for another column leaves the first one.
  pressCell(grid, 0, 30);
  action(grid, "miField_OCCUP")->trigger();
  EXPECT_EQ(grid.item(0, 30)->text(), "{OCCUP}");
  // A column that loses its tag shows its letter again, not an empty cell.
  EXPECT_EQ(grid.item(0, 2)->text(), "C");

  // The press on column 30 is still the remembered one, so clearing acts there: index 30 is 26 +
  // 5, the letters AE.
  action(grid, "miClearColumn")->trigger();
  EXPECT_EQ(grid.item(0, 30)->text(), "AE");
}

TEST_F(ColumnMapGridTest, ImportGridTakesTagsOnlyOnTheHeaderBesideTheRowNumbers) {
  QTableWidget table(4, 6);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 6; ++c) table.setItem(r, c, new QTableWidgetItem("x"));
  // The last argument is the first grid column that can take a tag. Column 0 holds the row numbers
  // and is left out.
  ColumnMapMenu menu(table, ColumnMapMenuKind::ImportTags, 1);
  table.resize(500, 200);
  table.show();
  pressCell(table, 0, 0);  // the row numbers' column
  // -1 means that no column has been chosen yet. A press outside the map must neither remember a
  // column nor open the popup.
  EXPECT_EQ(menu.RememberedColumn(), -1);
  EXPECT_FALSE(menu.Menu().isVisible());
  pressCell(table, 2, 3);  // a data row
  EXPECT_EQ(menu.RememberedColumn(), -1);
  EXPECT_FALSE(menu.Menu().isVisible());
  pressCell(table, 0, 1);
  EXPECT_EQ(menu.RememberedColumn(), 1);
  menu.Menu().hide();
  // The item acts on the remembered column 1 and writes into the header row alone.
  action(table, "miTag_hdim")->trigger();
  EXPECT_EQ(table.item(0, 1)->text(), "{hdim}");
  action(table, "miClearColumn")->trigger();
  EXPECT_EQ(table.item(0, 1)->text(), "A");  // grid column 1 is sheet column A
  EXPECT_EQ(table.item(1, 1)->text(), "x");  // data rows untouched
}

TEST_F(ColumnMapGridTest, TheCurrentCellOnTheMapRowIsRememberedForScripts) {
  ColumnMapGrid grid;
  // Moving the current cell is enough to choose the column; no mouse press and no open popup are
  // needed before an item is triggered.
  grid.setCurrentCell(0, 5);
  action(grid, "miTag_nbr")->trigger();
  EXPECT_EQ(grid.item(0, 5)->text(), "{nbr}");
}

TEST_F(ColumnMapGridTest, CellsGoToTheStoredMapAndBack) {
  // One entry for each column of the map, empty where no tag is set. The grid shows such a column
  // by its letter, hence the "B" below.
  std::vector<std::string> cells(excel::kMapColumns);
  cells[0] = "{nbr}";
  cells[43] = "{FIN}";
  ColumnMapGrid grid;
  grid.SetCells(cells);
  EXPECT_EQ(grid.item(0, 1)->text(), "B");
  excel::SaveColumnMap("QvzrXL1C", grid.Cells(), 0);
  // A second grid filled from the stored map shows that the tags survive the trip through storage,
  // at a far column such as 43 as well as at the start.
  ColumnMapGrid again;
  again.SetCells(excel::LoadColumnMap("QvzrXL1C"));
  EXPECT_EQ(again.Cells(), grid.Cells());
  EXPECT_EQ(again.item(0, 43)->text(), "{FIN}");
}

}  // namespace
}  // namespace arvena::ui
