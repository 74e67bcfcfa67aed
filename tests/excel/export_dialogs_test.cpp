// The export's dialogs answered as a session script answers them: the layer tree, the selection
// list (ticks, sorting, dragging, by layer), the options of another file and the defaults; whole
// exports to linked rows and to another file read back with openpyxl; every cancel and every bad
// workbook or sheet leaving the workbook byte for byte as it was.
#include <QCheckBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>
#include <filesystem>
#include <fstream>
#include <map>

#include "macro/excel/column_map.h"
#include "macro/excel/export_options.h"
#include "macro/excel/workbook_links.h"
#include "macro/interaction/exit_cleanup.h"
#include "macro/labels/current_format.h"
#include "macro/model/settings.h"
#include "macro/ui/excel_defaults_dialog.h"
#include "macro/ui/export_options_dialog.h"
#include "macro/ui/export_select_dialog.h"
#include "macro/ui/file_dialog.h"
#include "macro/ui/layer_tree_dialog.h"
#include "tests/dialogs/dialog_picture.h"
#include "tests/excel/export_dialog_fixture.h"
#include "tests/excel/workbook_files.h"

namespace arvena::ui {
namespace {

using automation::Object;
using nlohmann::json;
using wb::session::DialogAction;
using wb::session::DialogAnswer;
using Op = DialogAction::Op;
using Cells = std::map<std::string, json>;

// Each test makes rooms and workbooks, queues the answers, and only then calls the function that
// shows the dialogs. Afterwards it checks that every answer was used and compares the file, the
// links and the recorded boxes.
class ExportDialogs : public testing::ExportDialogTest {
 protected:
  void TearDown() override {
    // An export that opens the workbook keeps its application alive beyond the call. It must be
    // let go while server_ and the host still exist, so this comes before the base teardown.
    DropExportedApplication();
    ExportDialogTest::TearDown();
  }

  // A workbook of one sheet "Rooms" holding "Title" in A1, by default in the host's Excel folder,
  // where the file dialog of an export starts.
  std::string workbook(const std::string& name, const std::string& folder = "excel") {
    Object app = server_.createObject("Excel.Application");
    Object book = automation::call(automation::getObject(app, "Workbooks"), "Add").asObject();
    Object sheet = automation::getObject(book, "Worksheets", {1});
    automation::put(sheet, "Name", "Rooms");
    // This cell makes row 1 used, which the export after the last row counts from, and shows
    // whether an export disturbs cells it has no tag for.
    automation::put(automation::getObject(sheet, "Range", {"A1"}), "Value", "Title");
    const std::string file = dir(folder) + name;
    automation::call(book, "SaveAs", {file});
    automation::call(book, "Close");
    return file;
  }

  // The numbers in list order, which is how the tests see the effect of sorting and dragging.
  static std::vector<std::string> numbers(const excel::SpaceList& list) {
    std::vector<std::string> out;
    for (const auto& e : list.entries) out.push_back(e.number);
    return out;
  }

  static std::vector<bool> ticks(const excel::SpaceList& list) {
    std::vector<bool> out;
    for (const auto& e : list.entries) out.push_back(e.selected);
    return out;
  }

  std::size_t boxCount(MessageBoxKind kind) const {
    std::size_t n = 0;
    for (const auto& b : boxes_.shown) n += b.kind == kind;
    return n;
  }

  // The answers that pick a file of the folder the file dialog starts in, by its name.
  static DialogAnswer pickFile(const std::string& file) {
    // Only the name is typed, so the file must lie in the folder where the dialog starts.
    const std::string name = std::filesystem::path(file).filename().string();
    return {kFileDialogName, {{Op::Set, "fileNameEdit", name}, {Op::Press, "btnOpen", ""}}};
  }
};

// Turns addresses into names, keeping their order, so an expected choice of layers can be written
// as text.
std::vector<std::string> layerNames(const std::vector<lgl_addr>& layers) {
  std::vector<std::string> names;
  for (lgl_addr a : layers) {
    str255 name{};
    host().getLongLayerName(a, &name);
    names.push_back(dcal::str(name));
  }
  return names;
}

// ---- the layer tree ----

TEST_F(ExportDialogs, LayerTreeGroupsLayersOnAndOffWithTheCurrentOneInBold) {
  const lgl_addr ground = useLayer("Ground");
  // The layer used last is the current one, so First is expected in bold below and Ground is not.
  useLayer("First");
  {
    TfmLayerTree tree;
    auto* view = tree.findChild<QTreeWidget*>("tvLayers");
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->topLevelItemCount(), 1);
    const QTreeWidgetItem* root = view->topLevelItem(0);
    EXPECT_EQ(root->text(0), "All Layers");
    ASSERT_EQ(root->childCount(), 1);  // every layer is on: no group of layers that are off
    const QTreeWidgetItem* on = root->child(0);
    EXPECT_EQ(on->text(0), "ON layers");
    ASSERT_EQ(on->childCount(), 3);  // the drawing's first layer, Ground, First
    EXPECT_EQ(on->child(1)->text(0), "Ground");
    EXPECT_FALSE(on->child(1)->font(0).bold());
    EXPECT_TRUE(on->child(2)->font(0).bold());
    EXPECT_TRUE(on->isExpanded());
    EXPECT_EQ(tree.windowTitle(), "Select Layers");
  }
  // The layer is switched off before a second tree is built, which then has to show both groups.
  host().lyr_seton(ground, false, false);
  TfmLayerTree tree;
  const QTreeWidgetItem* root = tree.findChild<QTreeWidget*>("tvLayers")->topLevelItem(0);
  ASSERT_EQ(root->childCount(), 2);
  EXPECT_EQ(root->child(1)->text(0), "OFF layers");
  ASSERT_EQ(root->child(1)->childCount(), 1);
  EXPECT_EQ(root->child(1)->child(0)->text(0), "Ground");
}

TEST_F(ExportDialogs, LayerTreeGivesTheTickedLayersOnOnesFirst) {
  // The drawing's own first layer is part of the results, so its name is read here instead of
  // being written into the cases.
  const lgl_addr first = host().getlyrcurr();
  str255 firstName{};
  host().getLongLayerName(first, &firstName);
  const std::string base = dcal::str(firstName);
  // Layers that are off and on are created in turn. The expected order, with those that are on
  // first, therefore differs from the order of creation.
  host().lyr_seton(useLayer("Off A"), false, false);
  useLayer("On B");
  host().lyr_seton(useLayer("Off C"), false, false);
  useLayer("On D");
  const struct {
    std::vector<DialogAction> actions;
    std::optional<std::vector<std::string>> layers;
  } cases[] = {
      {{{Op::Check, "tvLayers", "ON layers"}}, std::vector<std::string>{base, "On B", "On D"}},
      {{{Op::Check, "tvLayers", "All Layers"}},
       std::vector<std::string>{base, "On B", "On D", "Off A", "Off C"}},
      {{{Op::Check, "tvLayers", "OFF layers"}, {Op::Uncheck, "tvLayers", "Off A"}},
       std::vector<std::string>{"Off C"}},
      {{{Op::Check, "tvLayers", "On B"}}, std::vector<std::string>{"On B"}},
      {{}, std::vector<std::string>{}},
  };
  for (const auto& c : cases) {
    auto actions = c.actions;
    // Every case ends with OK. The one without other actions ticks nothing and still gives a list,
    // but an empty one.
    actions.push_back({Op::Press, "btnOK", ""});
    answer({{"TfmLayerTree", actions}});
    const auto chosen = ChooseLayers();
    expectAnswersUsed();
    // A list must be present even when it is empty, since no list at all means the dialog was
    // cancelled.
    ASSERT_TRUE(chosen);
    EXPECT_EQ(layerNames(*chosen), *c.layers);
  }
  answer({{"TfmLayerTree", {{Op::Check, "tvLayers", "All Layers"}, {Op::Press, "btnCancel", ""}}}});
  // Cancel wins over the ticks made before it.
  EXPECT_FALSE(ChooseLayers());
  expectAnswersUsed();
}

TEST_F(ExportDialogs, LayerTreeTellsLayersOfOneNameApartByTheirPlace) {
  useLayer("Twin");
  // The second name differs from the first by just a trailing blank, so the choice cannot rely on
  // the names.
  str255 name = dcal::make<str255>("Twin ");
  lgl_addr second{};
  ASSERT_TRUE(host().lyr_create(&name, &second));
  answer({{"TfmLayerTree", {{Op::Check, "tvLayers", "ON layers"}, {Op::Press, "btnOK", ""}}}});
  const auto chosen = ChooseLayers();
  ASSERT_TRUE(chosen);
  // The drawing's first layer and both twins. The last one is compared by address, since its name
  // would prove nothing.
  ASSERT_EQ(chosen->size(), 3u);
  EXPECT_TRUE(dcal::sameAddr(chosen->back(), second));
}

// ---- the selection list ----

TEST_F(ExportDialogs, SelectionListShowsEverySpaceTickedWithItsLinkedRow) {
  useLayer("Floor 1");
  const lgl_addr a = room("1", "Hall", "Circulation", 0);
  room("2", "Office", "Work", 200);
  const lgl_addr c = room("3", "Store", "Work", 400);
  // The last argument asks for a new link when the sheet has none, so the returned number can be
  // used to link spaces.
  const int n = excel::LinkIndex("|pathxls|rooms.xlsx|Rooms", true);
  // Two spaces are linked to row 4 of one sheet on purpose, to bring out the red marking. The
  // second room stays without a link.
  linkSpace(a, n, 4);
  linkSpace(c, n, 4);

  TfExportSelect dialog;
  EXPECT_EQ(dialog.windowTitle(), "Export Spaces to Excel");
  auto* grid = dialog.findChild<QTableWidget*>("StringGrid1");
  ASSERT_NE(grid, nullptr);
  ASSERT_EQ(grid->rowCount(), 3);
  const std::vector<QString> headers = {"",      "Number",   "Name",
                                        "Layer", "Category", "Excel File|Sheet|Row"};
  for (int col = 0; col < 6; ++col)
    EXPECT_EQ(grid->horizontalHeaderItem(col)->text(), headers[static_cast<std::size_t>(col)]);
  EXPECT_EQ(grid->item(1, 2)->text(), "Office");
  EXPECT_EQ(grid->item(1, 3)->text(), "Floor 1");
  // The path marker is shown in readable form, and the row of the space is added after the file
  // and sheet.
  EXPECT_EQ(grid->item(0, 5)->text(), "{Excel Path}rooms.xlsx | Rooms | 4");
  EXPECT_EQ(grid->item(1, 5)->text(), "");
  // The two spaces of one sheet and row are marked red.
  EXPECT_EQ(grid->item(0, 5)->background().color(), QColor(Qt::red));
  EXPECT_EQ(grid->item(2, 5)->background().style(), Qt::SolidPattern);
  // A space without a link has an empty cell and keeps the plain background.
  EXPECT_EQ(grid->item(1, 5)->background().style(), Qt::NoBrush);
  for (int row = 1; row <= 3; ++row) {
    // The boxes are named from chb1 while grid rows count from 0, so chb1 belongs to row 0.
    auto* box = dialog.findChild<QCheckBox*>(QStringLiteral("chb%1").arg(row));
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isChecked());
  }
  // The button is available because at least one space has a link; the next test covers a list
  // without links.
  EXPECT_TRUE(dialog.findChild<QPushButton*>("btnExportSource")->isEnabled());
  EXPECT_FALSE(dialog.findChild<QCheckBox*>("chbOpenExcel")->isChecked());
}

TEST_F(ExportDialogs, ExportToLinkedFileIsOffWithoutLinks) {
  room("1", "Hall", "Circulation", 0);
  TfExportSelect dialog;
  EXPECT_FALSE(dialog.findChild<QPushButton*>("btnExportSource")->isEnabled());
}

TEST_F(ExportDialogs, AHeaderPressSortsAndADragMovesARow) {
  // The values make the orders differ: as text "10" would come before "2", the names mix upper and
  // lower case, and the rooms are made in neither sorted order.
  room("10", "c", "Work", 0);
  room("2", "B", "Work", 200);
  room("1", "a", "Store", 400);
  TfExportSelect dialog;
  dialog.resize(700, 400);
  // The dialog is sized and shown so that the header and rows have real positions for the mouse
  // events.
  dialog.show();
  auto* grid = dialog.findChild<QTableWidget*>("StringGrid1");
  QHeaderView* header = grid->horizontalHeader();
  const auto pressHeader = [&](int column) {
    // The middle of the section is pressed, well away from the edges, where a press would start
    // resizing the column.
    const int x = header->sectionViewportPosition(column) + header->sectionSize(column) / 2;
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
  };
  pressHeader(1);
  // Numbers sort by value, so 10 comes last.
  EXPECT_EQ(numbers(dialog.SpaceList()), (std::vector<std::string>{"1", "2", "10"}));
  EXPECT_EQ(grid->item(2, 1)->text(), "10");
  pressHeader(2);  // letter case counts: "B" before "a"
  EXPECT_EQ(numbers(dialog.SpaceList()), (std::vector<std::string>{"2", "1", "10"}));

  // The ticks follow their spaces.
  dialog.findChild<QCheckBox*>("chb1")->setChecked(false);
  // After the sort by name, the first row was space 2, whose tick was just removed. Sorted by
  // number it is the second row, so the missing tick must turn up there.
  pressHeader(1);
  EXPECT_EQ(ticks(dialog.SpaceList()), (std::vector<bool>{true, false, true}));
  EXPECT_FALSE(dialog.findChild<QCheckBox*>("chb2")->isChecked());

  // Dragging the first row onto the third puts its space there.
  const auto rowPoint = [&](int row) {
    // A point just inside the Name column, clear of the tick boxes in the first column.
    return QPoint(grid->columnViewportPosition(2) + 5, grid->rowViewportPosition(row) + 5);
  };
  QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, rowPoint(0));
  // The move is built by hand because it must report the left button as held down, which marks it
  // as part of a drag.
  QMouseEvent move(QEvent::MouseMove, rowPoint(2), grid->viewport()->mapToGlobal(rowPoint(2)),
                   Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(grid->viewport(), &move);
  QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, rowPoint(2));
  // The order was 1, 2, 10. Taking out the first and placing it third moves the others up, giving
  // 2, 10, 1.
  EXPECT_EQ(numbers(dialog.SpaceList()), (std::vector<std::string>{"2", "10", "1"}));
  EXPECT_EQ(grid->item(2, 1)->text(), "1");
  // A press and release on one row moves nothing.
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, rowPoint(1));
  EXPECT_EQ(numbers(dialog.SpaceList()), (std::vector<std::string>{"2", "10", "1"}));
}

TEST_F(ExportDialogs, TicksAllNoneAndByLayer) {
  useLayer("Lower");
  room("1", "Hall", "Circulation", 0);
  useLayer("Upper");
  room("2", "Office", "Work", 200);
  room("3", "Store", "Work", 400);
  TfExportSelect dialog;
  // The layer tree opens from within the selection list, so its answer is queued second, while the
  // rest of the first dialog's actions wait until the tree closes.
  answer({{"TfExportSelect",
           {{Op::Press, "btnSelectNone", ""},
            {Op::Expect, "chb2", "unchecked"},
            {Op::Press, "btnByLayer", ""},
            {Op::Expect, "chb1", "unchecked"},
            {Op::Expect, "chb3", "checked"},
            {Op::Press, "btnCancel", ""}}},
          {"TfmLayerTree", {{Op::Check, "tvLayers", "Upper"}, {Op::Press, "btnOK", ""}}}});
  // The result is a cancel, but the dialog object still holds the ticks as they were left, so they
  // can be checked.
  EXPECT_EQ(dialog.RunModal(), QDialog::Rejected);
  expectAnswersUsed();
  // Spaces 2 and 3 lie on the layer Upper. Space 1 lies on Lower and keeps the state that the
  // button for no ticks gave it.
  EXPECT_EQ(ticks(dialog.SpaceList()), (std::vector<bool>{false, true, true}));

  // The same dialog is shown again. All ticks are set first, so the result depends on nothing left
  // from the first run.
  answer({{"TfExportSelect",
           {{Op::Press, "btnSelectAll", ""},
            {Op::Press, "btnByLayer", ""},  // cancelled: the ticks stay
            {Op::Uncheck, "chb2", ""},
            {Op::Press, "btnCancel", ""}}},
          {"TfmLayerTree", {{Op::Press, "btnCancel", ""}}}});
  dialog.RunModal();
  expectAnswersUsed();
  EXPECT_EQ(ticks(dialog.SpaceList()), (std::vector<bool>{true, false, true}));
}

// ---- whole exports ----

TEST_F(ExportDialogs, ExportToLinkedFileWritesTheTickedSpacesRows) {
  const std::string file = workbook("linked.xlsx");
  const lgl_addr a = room("1", "Hall", "Circulation", 0);
  const lgl_addr b = room("2", "Office", "Work", 200);
  const lgl_addr c = room("3", "Store", "Work", 400);
  // The link is made from the compacted path, followed by a bar and the sheet name, and must match
  // what the export works out for this file.
  const int n = excel::LinkIndex(excel::CompactExcelPath(file) + "|Rooms", true);
  // The plain "A" counts as unmapped; names go to column B and categories to column C.
  excel::SaveColumnMap(excel::LinkMapPrefix(n), {"A", "{name}", "{cat}"}, 0);
  linkSpace(a, n, 2);
  linkSpace(b, n, 3);
  linkSpace(c, n, 4);
  answer({{"TfExportSelect", {{Op::Uncheck, "chb3", ""}, {Op::Press, "btnExportSource", ""}}}});
  ExportSpaces();
  expectAnswersUsed();
  // Row 4 is absent because its space was unticked. A1 keeps its text because no tag is mapped to
  // column A.
  EXPECT_EQ(testing::OpenpyxlCells(file, "Rooms"), (Cells{{"A1", "Title"},
                                                          {"B2", "Hall"},
                                                          {"C2", "Circulation"},
                                                          {"B3", "Office"},
                                                          {"C3", "Work"}}));
  EXPECT_TRUE(boxes_.shown.empty());
}

TEST_F(ExportDialogs, ExportToOtherFileMakesTheWorkbookAndLinksTheSpaces) {
  // No such file exists yet; the export itself has to make it.
  const std::string file = dir("excel") + "new rooms.xlsx";
  const lgl_addr a = room("101", "Hall", "Circulation", 0);
  const lgl_addr b = room("102", "Office", "Work", 200);
  room("103", "Store", "Work", 400);
  // The grid cells are given as row and column, so "1 1" is column A and "1 3" is column C. One
  // row above puts the first space in row 2. The typed sheet name is not in the new workbook, so
  // that sheet has to be added.
  answer({
      {"TfExportSelect", {{Op::Uncheck, "chb3", ""}, {Op::Press, "btnExportOther", ""}}},
      pickFile(file),
      {"TfmExportOptions",
       {{Op::Expect, "cbSheets", "Sheet1"},
        {Op::Set, "cbSheets", "Rooms"},
        {Op::Set, "dceRowsAbove", "1"},
        {Op::Select, "sgColMapping", "1 1"},
        {Op::Press, "miTag_name", ""},
        {Op::Select, "sgColMapping", "1 3"},
        {Op::Press, "miTag_cat", ""},
        {Op::Check, "chbUpdateLinks", ""},
        {Op::Press, "btnOK", ""}}},
  });
  ExportSpaces();
  expectAnswersUsed();
  EXPECT_TRUE(boxes_.shown.empty());
  // The sheet that a new workbook comes with stays in place, and the typed one is added behind it.
  EXPECT_EQ(testing::OpenpyxlSheets(file), (std::vector<std::string>{"Sheet1", "Rooms"}));
  EXPECT_EQ(testing::OpenpyxlCells(file, "Rooms"),
            (Cells{{"A2", "Hall"}, {"C2", "Circulation"}, {"A3", "Office"}, {"C3", "Work"}}));
  // A workbook in the Excel folder is linked by its compacted path, as the import links it.
  const int n = excel::LinkIndex("|pathxls|new rooms.xlsx|Rooms", false);
  // Asked without creating, so a number above zero proves that the export itself made the link.
  ASSERT_GT(n, 0);
  EXPECT_EQ(record(a).ExcelNdx, n);
  EXPECT_EQ(record(a).ExcelRow, 2);
  // The spaces take consecutive rows in list order, and each link remembers the row that was
  // written.
  EXPECT_EQ(record(b).ExcelRow, 3);
  // Cell 2 is column C: the map chosen in the options was stored for this sheet.
  EXPECT_EQ(excel::LoadColumnMap(excel::LinkMapPrefix(n))[2], "{cat}");

  // The options show the map of the workbook's first sheet (here the empty default map, Sheet1
  // having no link) also when another sheet is typed, and OK stores it for that sheet: with no
  // column mapped the export stops with message 62 and the workbook stays as it was.
  const std::string before = testing::FileBytes(file);
  answer({
      {"TfExportSelect", {{Op::Press, "btnExportOther", ""}}},
      pickFile(file),
      {"TfmExportOptions",
       {{Op::Expect, "cbSheets", "Sheet1"},
        {Op::Check, "chbAddAfter", ""},
        {Op::Set, "cbSheets", "Rooms"},
        {Op::Press, "btnOK", ""}}},
  });
  ExportSpaces();
  expectAnswersUsed();
  // The letter in place of the tag shows that the empty map was stored even though the export then
  // stopped.
  EXPECT_EQ(excel::LoadColumnMap(excel::LinkMapPrefix(n))[2], "C");
  EXPECT_EQ(testing::FileBytes(file), before);
  EXPECT_EQ(boxCount(MessageBoxKind::Information), 1u);
}

TEST_F(ExportDialogs, ExportAfterTheLastRowWithTheDefaultMap) {
  const std::string file = workbook("after.xlsx");
  // No template, no rows above, and names in column A. The sheet has no link of its own, so the
  // options start from this map.
  excel::StoreExcelDefaults({"", 0, {"{name}"}});
  room("1", "Hall", "Circulation", 0);
  answer({
      {"TfExportSelect", {{Op::Press, "btnExportOther", ""}}},
      pickFile(file),
      {"TfmExportOptions",
       {{Op::Expect, "cbSheets", "Rooms"},
        {Op::Check, "chbAddAfter", ""},
        {Op::Set, "dceRowsAbove", "2"},
        {Op::Press, "btnOK", ""}}},
  });
  ExportSpaces();
  expectAnswersUsed();
  // The last used row is 1 and two rows are left free, so the space goes to row 1 + 2 + 1 = 4.
  EXPECT_EQ(testing::OpenpyxlCells(file, "Rooms"), (Cells{{"A1", "Title"}, {"A4", "Hall"}}));
}

TEST_F(ExportDialogs, CancellingAnyDialogWritesNothing) {
  const std::string file = workbook("kept.xlsx");
  const lgl_addr a = room("1", "Hall", "Circulation", 0);
  // The sheet gets a link, a map and a linked space beforehand, so that a change to any of them
  // would show after a cancel.
  const int n = excel::LinkIndex(excel::CompactExcelPath(file) + "|Rooms", true);
  excel::SaveColumnMap(excel::LinkMapPrefix(n), {"{name}"}, 0);
  linkSpace(a, n, 2);
  const std::string before = testing::FileBytes(file);
  const DialogAnswer cancelSelection{"TfExportSelect", {{Op::Press, "btnCancel", ""}}};
  // Cancelling the file dialog or the options leads back to the selection list. Its answer
  // therefore holds a second action, a cancel, for when it is active again.
  const DialogAnswer other{"TfExportSelect",
                           {{Op::Press, "btnExportOther", ""}, {Op::Press, "btnCancel", ""}}};
  const std::vector<std::vector<DialogAnswer>> cases = {
      {cancelSelection},
      {other, {kFileDialogName, {{Op::Press, "btnCancel", ""}}}},
      {other,
       pickFile(file),
       {"TfmExportOptions",
        {{Op::Select, "sgColMapping", "1 2"},
         {Op::Press, "miTag_nbr", ""},
         {Op::Press, "btnCancel", ""}}}},
  };
  // All cases run on the same drawing and file; each must leave everything as it was, or the next
  // would start from a changed state.
  for (const auto& c : cases) {
    answer(c);
    ExportSpaces();
    expectAnswersUsed();
    EXPECT_EQ(testing::FileBytes(file), before);
    EXPECT_EQ(record(a).ExcelRow, 2);
    // The last case put a tag on column B before cancelling, so the plain letter shows that the
    // change was dropped.
    EXPECT_EQ(excel::LoadColumnMap(excel::LinkMapPrefix(n))[1], "B");
  }
  EXPECT_TRUE(boxes_.shown.empty());
}

TEST_F(ExportDialogs, BadSheetOrWorkbookShowsWhyAndKeepsTheFile) {
  const std::string good = workbook("good.xlsx");
  const std::string damaged = dir("excel") + "damaged.xlsx";
  {
    // The inner block closes the stream, so the text is on disk before the file is read or opened.
    std::ofstream out(damaged, std::ios::binary);
    out << "not a workbook";
  }
  room("1", "Hall", "Circulation", 0);
  // With a column mapped, the export cannot stop for want of a map and gets as far as the sheet or
  // the workbook.
  excel::StoreExcelDefaults({"", 0, {"{name}"}});
  const struct {
    std::string file;
    std::string sheet;
    // The three cases are a character a sheet name may not hold, a name of 33 characters where 31
    // are allowed, and a file that cannot be opened, which is named in the message.
    std::string why;  // in the last message box
  } cases[] = {
      {good, "a/b", "cannot hold"},
      {good, "A sheet name that is far too long", "at most 31"},
      {damaged, "Rooms", "damaged.xlsx"},
  };
  for (const auto& c : cases) {
    // Cleared for each case, so that the last box belongs to this one.
    boxes_.shown.clear();
    const std::string before = testing::FileBytes(c.file);
    answer({
        {"TfExportSelect", {{Op::Press, "btnExportOther", ""}}},
        pickFile(c.file),
        {"TfmExportOptions", {{Op::Set, "cbSheets", c.sheet}, {Op::Press, "btnOK", ""}}},
    });
    ExportSpaces();
    expectAnswersUsed();
    EXPECT_EQ(testing::FileBytes(c.file), before) << c.sheet;
    ASSERT_FALSE(boxes_.shown.empty()) << c.sheet;
    // The box has to hold both the general sentence and the particular reason.
    EXPECT_NE(boxes_.shown.back().text.find("Excel could not complete"), std::string::npos);
    EXPECT_NE(boxes_.shown.back().text.find(c.why), std::string::npos) << boxes_.shown.back().text;
  }
}

TEST_F(ExportDialogs, OptionsRefuseRowsThatAreNoNumber) {
  const std::string file = workbook("rows.xlsx");
  room("1", "Hall", "Circulation", 0);
  const std::string before = testing::FileBytes(file);
  // After the refused OK the options are still shown, so the next action can cancel them. That
  // leads back to the selection list, which is cancelled as well.
  answer({
      {"TfExportSelect", {{Op::Press, "btnExportOther", ""}, {Op::Press, "btnCancel", ""}}},
      pickFile(file),
      {"TfmExportOptions",
       {{Op::Set, "dceRowsAbove", "x"}, {Op::Press, "btnOK", ""}, {Op::Press, "btnCancel", ""}}},
  });
  ExportSpaces();
  expectAnswersUsed();
  ASSERT_EQ(boxCount(MessageBoxKind::Error), 1u);
  // The message quotes the text that was typed, so the user can see which entry was refused.
  EXPECT_NE(boxes_.shown.back().text.find("\"x\""), std::string::npos);
  EXPECT_EQ(testing::FileBytes(file), before);
}

TEST_F(ExportDialogs, OpeningExcelAfterTheExportKeepsTheWorkbookOpen) {
  const std::string file = workbook("open.xlsx");
  const lgl_addr a = room("1", "Hall", "Circulation", 0);
  const int n = excel::LinkIndex(excel::CompactExcelPath(file) + "|Rooms", true);
  excel::SaveColumnMap(excel::LinkMapPrefix(n), {"{name}"}, 0);
  linkSpace(a, n, 2);
  // The box is set explicitly each time, so no run depends on the state it starts with.
  const auto exportLinked = [&](bool open) {
    answer({{"TfExportSelect",
             {{open ? Op::Check : Op::Uncheck, "chbOpenExcel", ""},
              {Op::Press, "btnExportSource", ""}}}});
    ExportSpaces();
    expectAnswersUsed();
  };
  // Making the workbook used an application too. It must be gone by now, or the counts below would
  // include it.
  ASSERT_EQ(server_.liveStartedInstances(), 0u);
  exportLinked(false);
  EXPECT_EQ(server_.liveStartedInstances(), 0u);
  // Without the open option the workbook is saved and its application has ended by the time the
  // call returns.
  EXPECT_EQ(testing::OpenpyxlCells(file, "Rooms")["A2"], "Hall");
  // The application started for the export lives on, shown with the workbook, until let go.
  exportLinked(true);
  EXPECT_EQ(server_.liveStartedInstances(), 1u);
  exportLinked(true);  // the next export keeps its own
  // Still one: the second export that opens the workbook does not leave two applications alive.
  EXPECT_EQ(server_.liveStartedInstances(), 1u);
  interaction::ExitCleanup();  // the plug-in's end lets it go
  EXPECT_EQ(server_.liveStartedInstances(), 0u);
}

// ---- the defaults ----

TEST_F(ExportDialogs, DefaultsDialogStoresOnOkOnly) {
  // Saved in the folder for drawings, where the browse button's file dialog starts, so that
  // pickFile can give just its name.
  const std::string templ = workbook("template.xlsx", "drawings");
  // Known defaults are stored first, to be shown when the dialog opens and to be found unchanged
  // after the cancel.
  excel::StoreExcelDefaults({"|pathdfd|old.xlsx", 1, {"{nbr}"}});
  answer({{"TFmExcelDefaults",
           {{Op::Expect, "edFileName", "|pathdfd|old.xlsx"},
            {Op::Expect, "DcadNumericEdit1", "1"},
            {Op::Set, "DcadNumericEdit1", "4"},
            {Op::Select, "sgColMapping", "1 2"},
            {Op::Press, "miTag_area", ""},
            {Op::Press, "btnCancel", ""}}}});
  ExcelDefaultsDialog();
  expectAnswersUsed();
  // Both the number and the map were edited before the cancel, and both must keep their stored
  // values.
  EXPECT_EQ(excel::LoadExcelDefaults().rowsAbove, 1);
  EXPECT_EQ(excel::LoadExcelDefaults().map[1], "B");

  answer({{"TFmExcelDefaults",
           {{Op::Set, "DcadNumericEdit1", "x"},
            {Op::Press, "btnOK", ""},  // refused: the dialog stays
            {Op::Set, "DcadNumericEdit1", "4"},
            {Op::Press, "btnBrowse", ""},
            {Op::Expect, "edFileName", templ},
            {Op::Select, "sgColMapping", "1 2"},
            {Op::Press, "miTag_area", ""},
            {Op::Select, "sgColMapping", "1 1"},
            {Op::Press, "miClearColumn", ""},
            {Op::Press, "btnOK", ""}}},
          pickFile(templ)});
  ExcelDefaultsDialog();
  expectAnswersUsed();
  // One box in all, from the entry that was no number. The cancelled run and the later OK show
  // none.
  EXPECT_EQ(boxCount(MessageBoxKind::Error), 1u);
  const excel::ExcelDefaults stored = excel::LoadExcelDefaults();
  // The template is stored exactly as the dialog showed it after browsing.
  EXPECT_EQ(stored.templatePath, templ);
  EXPECT_EQ(stored.rowsAbove, 4);
  // Clearing the column removes the default tag, so the cell goes back to its letter.
  EXPECT_EQ(stored.map[0], "A");
  EXPECT_EQ(stored.map[1], "{area}");
}

// ---- pictures ----

TEST_F(ExportDialogs, Pictures) {
  const std::string file = workbook("picture.xlsx");
  useLayer("Ground Floor");
  const lgl_addr a = room("101", "Entrance Hall", "Circulation", 0);
  room("102", "Office", "Work", 200);
  useLayer("First Floor");
  const lgl_addr c = room("201", "Meeting Room", "Work", 400);
  room("202", "Store", "Storage", 600);
  const int n = excel::LinkIndex("|pathxls|rooms.xlsx|Rooms", true);
  // Both spaces are linked to row 2 of one sheet, which brings the red marking into the picture.
  linkSpace(a, n, 2);
  linkSpace(c, n, 2);
  excel::StoreExcelDefaults({"|pathxls|template.xlsx", 2, {"{nbr}", "{name}", "{area}", "{cat}"}});
  {
    TfExportSelect select;
    select.findChild<QCheckBox*>("chb4")->setChecked(false);
    testing::CheckDialogPicture(select, "export-select.png");
  }
  {
    TfmExportOptions options;
    // The file is given directly, in place of the file dialog. It must be accepted, or the picture
    // would show options without a workbook.
    ASSERT_TRUE(options.SetExportFile(file));
    testing::CheckDialogPicture(options, "export-options.png");
  }
  {
    TFmExcelDefaults defaults;
    defaults.SetDefaults(excel::LoadExcelDefaults());
    testing::CheckDialogPicture(defaults, "excel-defaults.png");
  }
  {
    TfmLayerTree tree;
    auto* view = tree.findChild<QTreeWidget*>("tvLayers");
    // The path runs from the root to the group of layers that are on, then to its second layer,
    // Ground Floor, which follows the drawing's first layer.
    view->topLevelItem(0)->child(0)->child(1)->setCheckState(0, Qt::Checked);
    testing::CheckDialogPicture(tree, "layer-tree.png");
  }
}

}  // namespace
}  // namespace arvena::ui
