// The import of spaces from a sheet, played through the plug-in on the sample plan: the Excel
// menu, the file window, the import dialog and the spaces, links and labels it makes, with the
// workbooks written by openpyxl as another program would write them.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QVariant>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <numbers>

#include "contract/modal_driver.h"
#include "macro/excel/column_map.h"
#include "macro/excel/workbook_links.h"
#include "macro/model/catalogue_store.h"
#include "macro/model/user_fields.h"
#include "macro/ui/import_dialog.h"
#include "tests/space_creation/creation_fixture.h"
#include "workbench/api/host_state.h"
#include "xlsxauto/excel_server.h"

namespace arvena::testing {
namespace {

namespace fs = std::filesystem;

constexpr std::int32_t kFn3 = 13;  // S3: the Excel menu
constexpr std::int32_t kF1 = 1;    // F1 there: the import

// Cells for openpyxl: [row, column, value] with value JSON.
using Cell = std::tuple<int, int, std::string>;

std::string cellsJson(const std::vector<Cell>& cells) {
  std::string json = "[";
  for (const auto& [r, c, v] : cells) {
    if (json.size() > 1) json += ",";
    json += "[" + std::to_string(r) + "," + std::to_string(c) + "," + v + "]";
  }
  return json + "]";
}

// Puts cells into a sheet of a workbook with openpyxl (made when missing).
void putCells(const std::string& file, const std::string& sheet, const std::vector<Cell>& cells) {
  const std::string command = "/usr/bin/python3 " + std::string(ARVENA_SOURCE_DIR) +
                              "/tests/xlsx/openpyxl_tool.py put '" + file + "' '" + sheet + "' '" +
                              cellsJson(cells) + "'";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

std::string text(const std::string& s) {
  return "\"" + s + "\"";
}

// The rooms sheet: a header row, then number, name, width and depth in feet, category.
std::vector<Cell> roomRows() {
  return {{1, 1, text("Number")},
          {1, 2, text("Name")},
          {1, 3, text("Width")},
          {1, 4, text("Depth")},
          {1, 5, text("Category")},
          {2, 1, "201"},
          {2, 2, text("Lab")},
          {2, 3, "12.5"},
          {2, 4, "10"},
          {2, 5, text("office")},
          {3, 1, "202"},
          {3, 2, text("Store")},
          {3, 3, "8"},
          {3, 4, "0"},
          {3, 5, text("")},
          {4, 1, "203"},
          {4, 2, text("Copy")},
          {4, 3, "6"},
          {4, 4, "9"},
          {4, 5, text("Office")}};
}

std::vector<std::pair<int, std::string>> roomTags() {
  return {{1, "{nbr}"}, {2, "{name}"}, {3, "{hdim}"}, {4, "{vdim}"}, {5, "{cat}"}};
}

// Answers each window by its object name with a function of the test; message boxes are
// recorded and confirmed.
class WindowDriver : public dcal::ModalDriver {
 public:
  ~WindowDriver() {
    if (qApp) qApp->setProperty(dcal::kModalDriverProperty, QVariant());
  }
  void install() {
    qApp->setProperty(dcal::kModalDriverProperty,
                      QVariant::fromValue<void*>(static_cast<dcal::ModalDriver*>(this)));
  }
  int runModal(QDialog& dialog) override {
    if (auto* box = qobject_cast<QMessageBox*>(&dialog)) {
      messages.push_back(box->text().toStdString());
      return QMessageBox::Ok;
    }
    shown.push_back(dialog.objectName().toStdString());
    const auto it = answers.find(dialog.objectName().toStdString());
    if (it == answers.end()) return QDialog::Rejected;
    it->second(dialog);
    return dialog.result();
  }
  std::map<std::string, std::function<void(QDialog&)>> answers;
  std::vector<std::string> messages;
  std::vector<std::string> shown;
};

class ImportTest : public SampleRun {
 protected:
  void SetUp() override {
    SampleRun::SetUp();
    excelDir_ = wb::hostSetup().excelDir;
    fs::create_directories(excelDir_);
    qApp->setProperty(automation::kObjectSourceProperty,
                      QVariant::fromValue(static_cast<void*>(&server_)));
  }
  void TearDown() override {
    qApp->setProperty(automation::kObjectSourceProperty, QVariant());
    SampleRun::TearDown();
  }

  std::string book(const std::string& name) const { return excelDir_ + "/" + name; }

  // Chooses file in the file window.
  void chooseFile(const std::string& file) {
    windows_.answers["dlgOpenFile"] = [file](QDialog& d) {
      auto& f = static_cast<QFileDialog&>(d);
      f.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))
          ->setText(QString::fromStdString(fs::path(file).filename().string()));
      f.setDirectory(QString::fromStdString(fs::path(file).parent_path().string()));
      static_cast<QDialog&>(f).accept();
    };
  }

  // Tags the columns (grid column, tag), selects rows first..last and presses OK; the dialog is
  // cancelled when OK leaves it open.
  void answerImport(std::vector<std::pair<int, std::string>> tags, int first, int last,
                    std::function<void(ui::TImportXL&)> more = {}) {
    windows_.answers["TImportXL"] = [=, this](QDialog& d) {
      auto& dlg = static_cast<ui::TImportXL&>(d);
      for (const auto& [column, tag] : tags) dlg.SetColumnTag(column, tag);
      dlg.SelectRows(first, last);
      if (more) more(dlg);
      dlg.accept();
      okLeftOpen_ = dlg.result() != QDialog::Accepted;
      if (okLeftOpen_) dlg.reject();
    };
  }

  // Starts the plug-in, opens the Excel menu and runs the import.
  void runImport() {
    start();
    windows_.install();
    press(keyCode(kFn3));
    ASSERT_EQ(block().State, 60);
    press(keyCode(kF1));
  }

  std::string excelDir_;
  xlsx::ExcelServer server_;
  WindowDriver windows_;
  bool okLeftOpen_ = false;
};

TEST_F(ImportTest, RowsBecomeLinkedSpacesSideBySideInTheSheetsUnit) {
  putCells(book("rooms.xlsx"), "Rooms", roomRows());
  chooseFile(book("rooms.xlsx"));
  answerImport(roomTags(), 2, 4, [](ui::TImportXL& d) {
    d.findChild<QAbstractButton*>(QStringLiteral("rbFeet"))->click();
  });
  runImport();
  EXPECT_FALSE(okLeftOpen_);
  EXPECT_EQ(block().State, 60) << "the Excel menu stays after the import";

  // Row 3 has depth 0 and is skipped; rows 2 and 4 are spaces linked to link 1.
  const std::vector<entity> made = spaces();
  ASSERT_EQ(made.size(), 2u);
  const model::StandardAtr first = record(made[0]), second = record(made[1]);
  EXPECT_EQ(dcal::str(first.Num), "201");
  EXPECT_EQ(dcal::str(first.Name), "Lab");
  EXPECT_EQ(first.ExcelNdx, 1);
  EXPECT_EQ(first.ExcelRow, 2);
  EXPECT_EQ(dcal::str(second.Num), "203");
  EXPECT_EQ(second.ExcelRow, 4);
  // 12.5 feet by 10 feet, the second placed one width (and the wall width) to the right.
  EXPECT_NEAR(area(made[0]), 4800.0 * 3840.0, 1e-6);
  EXPECT_NEAR(area(made[1]), 2304.0 * 3456.0, 1e-6);
  Point low0{}, high0{}, low1{}, high1{};
  entity e0 = made[0], e1 = made[1];
  host().ent_extent(&e0, &low0, &high0);
  host().ent_extent(&e1, &low1, &high1);
  const double wall = block().DefCntr ? 0.0 : block().WalWidth;
  EXPECT_NEAR(low1.x - low0.x, 4800.0 + wall, 1e-6);
  EXPECT_NEAR(low1.y, low0.y, 1e-6);
  // Each space has its label.
  EXPECT_FALSE(labelTexts(dcal::str(first.tag)).empty());
  EXPECT_FALSE(labelTexts(dcal::str(second.tag)).empty());

  // The link, its map and its unit are in the drawing.
  nlohmann::json d = dump();
  std::map<std::string, nlohmann::json> attrs;
  for (const auto& a : d["attributes"]) attrs[a["name"].get<std::string>()] = a;
  ASSERT_TRUE(attrs.count("QvzrXL1"));
  EXPECT_EQ(attrs["QvzrXL1"]["text"], "|pathxls|rooms.xlsx|Rooms");
  ASSERT_TRUE(attrs.count("QvzrXL1C0"));
  EXPECT_EQ(attrs["QvzrXL1C0"]["text"].get<std::string>().substr(0, 30),
            "nbr   name  hdim  vdim  cat   ");
  ASSERT_TRUE(attrs.count("QvzrXL1UD"));
  EXPECT_DOUBLE_EQ(attrs["QvzrXL1UD"]["distance"].get<double>(), 384.0);
}

TEST_F(ImportTest, CategoriesAreFoundInAnyCaseOrMadeOnceForTheFirstRowNamingThem) {
  putCells(book("rooms.xlsx"), "Rooms", roomRows());
  chooseFile(book("rooms.xlsx"));
  windows_.answers["TfNewCategory"] = [](QDialog& d) { d.accept(); };
  answerImport(roomTags(), 2, 4);
  runImport();
  // "office" is new: its dialog is shown once; row 4's "Office" finds it.
  EXPECT_EQ(std::count(windows_.shown.begin(), windows_.shown.end(), "TfNewCategory"), 1);
  const std::vector<entity> made = spaces();
  ASSERT_EQ(made.size(), 2u);
  EXPECT_EQ(dcal::str(record(made[0]).Category), "office");
  EXPECT_EQ(dcal::str(record(made[1]).Category), "office");
}

// OK refuses a choice it cannot import, says why and keeps the dialog open; cancelling then
// leaves the drawing as it was.
struct RefusedChoice {
  const char* what;
  std::vector<Cell> cells;
  std::vector<std::pair<int, std::string>> tags;
  int first, last;
  const char* message;
};

class RefusedImport : public ImportTest, public ::testing::WithParamInterface<RefusedChoice> {};

TEST_P(RefusedImport, SaysWhyAndWritesNothing) {
  const RefusedChoice& c = GetParam();
  putCells(book("rooms.xlsx"), "Rooms", c.cells.empty() ? roomRows() : c.cells);
  chooseFile(book("rooms.xlsx"));
  answerImport(c.tags, c.first, c.last);
  start();
  const nlohmann::json before = dump();
  windows_.install();
  press(keyCode(kFn3));
  press(keyCode(kF1));
  EXPECT_TRUE(okLeftOpen_);
  ASSERT_FALSE(windows_.messages.empty());
  EXPECT_NE(windows_.messages.back().find(c.message), std::string::npos)
      << windows_.messages.back();
  EXPECT_EQ(changes(before, dump()), "");
}

INSTANTIATE_TEST_SUITE_P(
    Import, RefusedImport,
    ::testing::Values(
        RefusedChoice{"NoRows", {}, roomTags(), 0, 0, "Select the rows"},
        RefusedChoice{"NoHdim", {}, {{1, "{nbr}"}, {4, "{vdim}"}}, 2, 2, "{hdim}"},
        RefusedChoice{"NoVdim", {}, {{1, "{nbr}"}, {3, "{hdim}"}}, 2, 2, "{vdim}"},
        RefusedChoice{"NoName", {}, {{3, "{hdim}"}, {4, "{vdim}"}}, 2, 2, "{nbr} or {name}"},
        RefusedChoice{
            "TextForNumber",
            {{1, 1, text("Number")}, {2, 1, "1"}, {2, 3, "10"}, {2, 4, "3"}, {2, 5, text("high")}},
            {{1, "{nbr}"}, {3, "{hdim}"}, {4, "{vdim}"}, {5, "{fllvl}"}},
            2,
            2,
            "Row 2, column E {fllvl}: \"high\" is not a number"},
        RefusedChoice{"ErrorValue",
                      {{1, 1, text("Number")},
                       {2, 1, "1"},
                       {2, 2, text("#DIV/0!")},
                       {2, 3, "10"},
                       {2, 4, "3"}},
                      {{1, "{nbr}"}, {2, "{name}"}, {3, "{hdim}"}, {4, "{vdim}"}},
                      2,
                      2,
                      "Row 2, column B {name}: the cell holds an error value"}),
    [](const auto& p) { return std::string(p.param.what); });

// A workbook that cannot be read: message 62 with the reason, and the drawing as it was (not
// even the last workbook used is stored).
struct BadWorkbook {
  const char* what;
  std::function<void(const std::string&)> make;  // makes the file at the path
  const char* reason;
};

class BadWorkbookImport : public ImportTest, public ::testing::WithParamInterface<BadWorkbook> {};

TEST_P(BadWorkbookImport, ShowsTheReasonAndWritesNothing) {
  const std::string file = book("rooms.xlsx");
  putCells(file, "Rooms", roomRows());
  chooseFile(file);
  // The file goes bad between its choice and its opening.
  windows_.answers["dlgOpenFile"] = [file, make = GetParam().make](QDialog& d) {
    auto& f = static_cast<QFileDialog&>(d);
    f.setDirectory(QString::fromStdString(fs::path(file).parent_path().string()));
    f.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(QStringLiteral("rooms.xlsx"));
    static_cast<QDialog&>(f).accept();
    make(file);
  };
  start();
  const nlohmann::json before = dump();
  windows_.install();
  press(keyCode(kFn3));
  press(keyCode(kF1));
  ASSERT_EQ(windows_.messages.size(), 1u);
  EXPECT_NE(windows_.messages[0].find("Excel could not complete"), std::string::npos);
  EXPECT_NE(windows_.messages[0].find(GetParam().reason), std::string::npos)
      << windows_.messages[0];
  EXPECT_EQ(std::count(windows_.shown.begin(), windows_.shown.end(), "TImportXL"), 0);
  EXPECT_EQ(changes(before, dump()), "");
  EXPECT_EQ(block().State, 60);
}

void writeBytes(const std::string& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Import, BadWorkbookImport,
    ::testing::Values(
        BadWorkbook{"Missing", [](const std::string& f) { fs::remove(f); }, "rooms.xlsx"},
        BadWorkbook{"NotAWorkbook",
                    [](const std::string& f) { writeBytes(f, "Number,Name\n1,Lab\n"); },
                    "rooms.xlsx"},
        BadWorkbook{"Damaged",
                    [](const std::string& f) {
                      std::string bytes;
                      {
                        std::ifstream in(f, std::ios::binary);
                        bytes.assign(std::istreambuf_iterator<char>(in), {});
                      }
                      writeBytes(f, bytes.substr(0, bytes.size() / 2));
                    },
                    "rooms.xlsx"},
        BadWorkbook{"Locked",
                    [](const std::string& f) {
                      // A folder in the file's place cannot be read, whoever runs the test.
                      fs::remove(f);
                      fs::create_directory(f);
                    },
                    "rooms.xlsx"}),
    [](const auto& p) { return std::string(p.param.what); });

// The header shows the stored map of the sheet's link; the grid is the sheet's used area and 50
// spare columns.
TEST_F(ImportTest, TheGridShowsTheSheetAndTheTagsStoredForItsColumns) {
  putCells(book("rooms.xlsx"), "Rooms",
           {{1, 1, text("a")}, {3, 4, "7"}, {2, 2, "true"}, {3, 1, text("Hall")}});
  start();
  ASSERT_EQ(excel::LinkIndex("|pathxls|rooms.xlsx|Rooms", true), 1);
  std::vector<std::string> header(90);
  for (int c = 1; c <= 90; ++c) header[static_cast<std::size_t>(c - 1)] = excel::ColumnLetters(c);
  header[41] = "{hdim}";
  header[42] = "{vdim}";
  header[83] = "{name}";
  excel::SaveColumnMap(excel::LinkMapPrefix(1), header, 0);
  chooseFile(book("rooms.xlsx"));
  std::shared_ptr<const excel::ImportGrid> grid;
  windows_.answers["TImportXL"] = [&](QDialog& d) {
    grid = static_cast<ui::TImportXL&>(d).Choice().grid;
    d.reject();
  };
  windows_.install();
  press(keyCode(kFn3));
  press(keyCode(kF1));
  ASSERT_TRUE(grid);
  ASSERT_EQ(grid->rows(), 4);      // the header and rows 1..3
  ASSERT_EQ(grid->columns(), 55);  // row numbers, columns A..D and 50 spare
  EXPECT_EQ(grid->at(0, 1), "A");
  EXPECT_EQ(grid->at(0, 42), "{hdim}");
  EXPECT_EQ(grid->at(0, 43), "{vdim}");
  EXPECT_EQ(grid->at(0, 44), "AR");
  EXPECT_EQ(grid->at(2, 0), "2");
  EXPECT_EQ(grid->at(1, 1), "a");
  EXPECT_EQ(grid->at(2, 2), "TRUE");
  EXPECT_EQ(grid->at(3, 4), "7");
  EXPECT_EQ(grid->at(3, 1), "Hall");
  EXPECT_EQ(grid->at(3, 30), "");
}

// A sheet edited by another program after it was written: the new space takes the edited
// values, and its label shows them.
TEST_F(ImportTest, AnEditedSheetImportsWithItsEdits) {
  putCells(book("rooms.xlsx"), "Rooms", roomRows());
  putCells(book("rooms.xlsx"), "Rooms", {{2, 2, text("Laboratory")}, {2, 3, "20"}});
  chooseFile(book("rooms.xlsx"));
  answerImport(roomTags(), 2, 2, [](ui::TImportXL& d) {
    d.findChild<QAbstractButton*>(QStringLiteral("rbFeet"))->click();
  });
  runImport();
  const std::vector<entity> made = spaces();
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(dcal::str(record(made[0]).Name), "Laboratory");
  EXPECT_NEAR(area(made[0]), 20.0 * 384.0 * 3840.0, 1e-6);
  bool named = false;
  for (const entity& t : labelTexts(dcal::str(record(made[0]).tag)))
    named = named || dcal::str(t.u.txt.str).find("Laboratory") != std::string::npos;
  EXPECT_TRUE(named);
}

}  // namespace
}  // namespace arvena::testing

namespace arvena::testing {
namespace {

// The import as a session script plays it: the file window and the dialog answered by the names
// of their controls, a header cell chosen and a tag pressed in its menu, a row chosen.
TEST_F(ImportTest, ASessionScriptImportsByTheNamesOfTheControls) {
  putCells(book("rooms.xlsx"), "Rooms", roomRows());
  play(
      "S3\n"
      "assert state 60\n"
      "assert key F1 Import\n"
      "assert key F3 Export\n"
      "assert key S8 Defaults\n"
      "assert key S0 Exit\n"
      "F1\n"
      "dialog dlgOpenFile: set fileNameEdit rooms.xlsx; press btnOpen\n"
      "dialog TImportXL: select StringGrid1 1 2; press miTag_nbr; select StringGrid1 1 3; "
      "press miTag_name; select StringGrid1 1 4; press miTag_hdim; select StringGrid1 1 5; "
      "press miTag_vdim; check rbMeters; select StringGrid1 5 2; press btnOK\n"
      "assert no message\n"
      "assert state 60\n"
      "assert count polyline with zrArvenaPln 1\n"
      "assert setting QvzrXL1 |pathxls|rooms.xlsx|Rooms\n"
      "assert setting QvzrLastXl |pathxls|rooms.xlsx\n"
      "S0\n"
      "assert state 1\n");
  const std::vector<entity> made = spaces();
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(dcal::str(record(made[0]).Name), "Copy");
  EXPECT_EQ(record(made[0]).ExcelRow, 4);
  EXPECT_NEAR(area(made[0]), 6.0 * 9.0 * 1259.8425196850394 * 1259.8425196850394, 1e-3);
}

}  // namespace
}  // namespace arvena::testing

namespace arvena::testing {
namespace {

// The row's levels and user fields: lengths in the sheet's unit, angles in degrees, texts cut to
// the field's 25 bytes; an area field takes no value from the sheet.
TEST_F(ImportTest, LevelsAndUserFieldsComeFromTheRowInItsUnits) {
  putCells(book("rooms.xlsx"), "Rooms",
           {{1, 1, text("Name")},
            {2, 1, text("Lab")},
            {2, 2, "2"},
            {2, 3, "3"},
            {2, 4, "0.5"},
            {2, 5, "2.5"},
            {2, 6, text("Polished concrete with sealer coat")},
            {2, 7, "12"},
            {2, 8, "1.5"},
            {2, 9, "90"},
            {2, 10, "40"}});
  start();
  model::UserFieldDefList& fields = *model::CurrentUserFields();
  const auto field = [](const char* tag, model::UserFieldType type) {
    model::UserFieldDef def;
    def.tag = tag;
    def.desc = tag;
    def.numeric = type;
    return def;
  };
  fields.items = {
      field("fin", model::UserFieldType::str), field("occ", model::UserFieldType::integer),
      field("sill", model::UserFieldType::dis), field("turn", model::UserFieldType::ang),
      field("glass", model::UserFieldType::area)};
  chooseFile(book("rooms.xlsx"));
  answerImport({{1, "{name}"},
                {2, "{hdim}"},
                {3, "{vdim}"},
                {4, "{fllvl}"},
                {5, "{ceilng}"},
                {6, "{fin}"},
                {7, "{occ}"},
                {8, "{sill}"},
                {9, "{turn}"},
                {10, "{glass}"}},
               2, 2, [](ui::TImportXL& d) {
                 d.findChild<QAbstractButton*>(QStringLiteral("rbMeters"))->click();
               });
  windows_.install();
  press(keyCode(kFn3));
  press(keyCode(kF1));
  ASSERT_FALSE(okLeftOpen_);
  std::vector<entity> made = spaces();
  ASSERT_EQ(made.size(), 1u);
  constexpr double m = 1259.8425196850394;
  EXPECT_NEAR(made[0].u.pln.base, 0.5 * m, 1e-9);
  EXPECT_NEAR(made[0].u.pln.hite - made[0].u.pln.base, 2.5 * m, 1e-9);
  const auto value = [&](const model::UserFieldDef& def) {
    return model::ReadSpaceFieldValue(made[0], def);
  };
  EXPECT_EQ(value(fields.items[0])->value.text, "Polished concrete with se");
  EXPECT_EQ(value(fields.items[1])->value.integer, 12);
  EXPECT_NEAR(value(fields.items[2])->value.real, 1.5 * m, 1e-9);
  EXPECT_NEAR(value(fields.items[3])->value.real, std::numbers::pi / 2, 1e-12);
  const auto glass = value(fields.items[4]);
  EXPECT_TRUE(!glass || glass->value.real == 0.0);
}

}  // namespace
}  // namespace arvena::testing

namespace arvena::testing {
namespace {

// A round trip as a person makes it, in session script lines: spaces imported, exported to a new
// workbook, that workbook edited by another program, and its rows imported again; the new
// spaces and their labels carry the edits.
TEST_F(ImportTest, ExportEditElsewhereAndImportAgain) {
  putCells(book("rooms.xlsx"), "Rooms", roomRows());
  const std::string importRooms =
      "S3\n"
      "F1\n"
      "dialog dlgOpenFile: set fileNameEdit rooms.xlsx; press btnOpen\n"
      "dialog TImportXL: select StringGrid1 1 2; press miTag_nbr; select StringGrid1 1 3; "
      "press miTag_name; select StringGrid1 1 4; press miTag_hdim; select StringGrid1 1 5; "
      "press miTag_vdim; check rbFeet; select StringGrid1 3 2; press btnOK\n"
      "assert count polyline with zrArvenaPln 1\n"
      "F3\n"
      "dialog TfExportSelect: press btnExportOther\n"
      "dialog dlgOpenFile: set fileNameEdit copy.xlsx; press btnOpen\n"
      "dialog TfmExportOptions: set cbSheets Spaces; select sgColMapping 1 1; press miTag_nbr; "
      "select sgColMapping 1 2; press miTag_name; select sgColMapping 1 3; press miTag_hdim; "
      "select sgColMapping 1 4; press miTag_vdim; press btnOK\n"
      "assert no message\n";
  play(importRooms + "S0\n");
  // Another program renames the room and makes it wider.
  putCells(book("copy.xlsx"), "Spaces", {{1, 2, text("Clean Lab")}, {1, 3, "14"}});
  // The plug-in started again on the same drawing.
  session_ = std::make_unique<wb::session::PluginSession>(&InProcessMain);
  play(
      "S3\n"
      "F1\n"
      "dialog dlgOpenFile: set fileNameEdit copy.xlsx; press btnOpen\n"
      "dialog TImportXL: set cbSheets Spaces; check rbFeet; "
      "select StringGrid1 2 2; press btnOK\n"
      "assert no message\n"
      "assert count polyline with zrArvenaPln 2\n"
      "S0\n");
  const std::vector<entity> made = spaces();
  ASSERT_EQ(made.size(), 2u);
  const model::StandardAtr rec = record(made[1]);
  EXPECT_EQ(dcal::str(rec.Num), "201");
  EXPECT_EQ(dcal::str(rec.Name), "Clean Lab");
  EXPECT_EQ(rec.ExcelRow, 1);
  EXPECT_NEAR(area(made[1]), 14.0 * 384.0 * 10.0 * 384.0, 1e-6);
  EXPECT_EQ(rec.ExcelNdx, 2) << "the copy's link";
  bool named = false;
  for (const entity& t : labelTexts(dcal::str(rec.tag)))
    named = named || dcal::str(t.u.txt.str).find("Clean Lab") != std::string::npos;
  EXPECT_TRUE(named);
}

}  // namespace
}  // namespace arvena::testing

namespace arvena::testing {
namespace {

// Rows that make no space are skipped and listed after the import in one message with their
// reasons: a note or a formula without a computed value where the width or depth belongs, a size
// of 0, a row beyond the last one a record can link to (never stored wrapped). Cells read as
// empty because their formula has no stored value are named with how to get the values.
struct SkippedRows {
  const char* what;
  std::vector<Cell> cells;
  int first, last;
  std::vector<int> linkedRows;          // the rows of the spaces made, in order
  std::vector<std::string> messageHas;  // pieces of the one message after the import
};

class SkippedRowsImport : public ImportTest, public ::testing::WithParamInterface<SkippedRows> {};

TEST_P(SkippedRowsImport, AreListedOnceAfterTheImport) {
  const SkippedRows& c = GetParam();
  putCells(book("rooms.xlsx"), "Rooms", c.cells);
  chooseFile(book("rooms.xlsx"));
  answerImport(
      {{1, "{nbr}"}, {2, "{name}"}, {3, "{hdim}"}, {4, "{vdim}"}}, c.first, c.last,
      [](ui::TImportXL& d) { d.findChild<QAbstractButton*>(QStringLiteral("rbFeet"))->click(); });
  runImport();
  EXPECT_FALSE(okLeftOpen_);
  std::vector<int> rows;
  for (const entity& e : spaces()) rows.push_back(record(e).ExcelRow);
  EXPECT_EQ(rows, c.linkedRows);
  ASSERT_EQ(windows_.messages.size(), 1u);
  const std::string& message = windows_.messages[0];
  EXPECT_NE(
      message.find("Spaces made from the chosen rows: " + std::to_string(c.linkedRows.size())),
      std::string::npos)
      << message;
  for (const std::string& piece : c.messageHas)
    EXPECT_NE(message.find(piece), std::string::npos) << piece << "\n" << message;
}

INSTANTIATE_TEST_SUITE_P(
    Import, SkippedRowsImport,
    ::testing::Values(
        SkippedRows{
            "NotesSizesAndFormulas",
            {{1, 1, text("Number")},
             {2, 1, "101"},
             {2, 2, text("Lab")},
             {2, 3, "12"},
             {2, 4, "10"},
             {3, 1, "102"},
             {3, 2, text("Note")},
             {3, 3, text("TBD")},
             {3, 4, "10"},
             {4, 1, "103"},
             {4, 2, text("Store")},
             {4, 3, "8"},
             {4, 4, "0"},
             {5, 1, "104"},
             {5, 2, text("Hall")},
             {5, 3, text("=C2*2")},
             {5, 4, "10"},
             {6, 1, "105"},
             {6, 2, text("=B2")},
             {6, 3, "6"},
             {6, 4, "9"},
             {8, 1, "107"},
             {8, 2, text("Copy")},
             {8, 3, "5"},
             {8, 4, "4"}},
            2,
            8,
            {2, 6, 8},
            {"4 rows were skipped:", "Row 3: {hdim} in column C holds \"TBD\", not a number",
             "Row 4: {vdim} in column D is 0, not above 0",
             "Row 5: {hdim} in C5 is a formula without a computed value",
             "Row 7: {hdim} in column C is empty",
             "2 cells hold a formula without a computed value and read as empty: C5, B6.",
             "Open the workbook in a spreadsheet program, save it there"}},
        SkippedRows{
            "BeyondTheLastLinkedRow",
            {{32766, 1, "1"},
             {32766, 3, "4"},
             {32766, 4, "5"},
             {32767, 1, "2"},
             {32767, 3, "4"},
             {32767, 4, "5"},
             {32768, 1, "3"},
             {32768, 3, "4"},
             {32768, 4, "5"},
             {40000, 1, "4"},
             {40000, 3, "4"},
             {40000, 4, "5"}},
            32766,
            40000,
            {32766, 32767},
            {"7233 rows were skipped:",
             "Row 32768: the row lies beyond row 32767, the last row a space can be linked to",
             "and 7213 more"}}),
    [](const auto& p) { return std::string(p.param.what); });

}  // namespace
}  // namespace arvena::testing
