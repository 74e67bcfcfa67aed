// Workbooks, sheets and ranges of the stand-in through late-bound calls: adding, opening, saving
// and closing workbooks; finding, adding and naming sheets; reading and writing values; finding
// the last used cell.
#include <filesystem>

#include "tests/xlsx/xlsx_fixture.h"

namespace arvena::testing {
namespace {

using automation::call;
using automation::get;
using automation::getObject;
using automation::NamedArgument;
using automation::put;

class WorkbookObjects : public XlsxTest {};

TEST_F(WorkbookObjects, RowsWrittenSaveAndReadBackAsBlocks) {
  Object app = newApplication();
  Object book = call(workbooks(app), "Add").asObject();
  EXPECT_EQ(get(book, "Name").asText(), "Book1");
  EXPECT_EQ(get(getObject(book, "WorkSheets"), "Count").asInteger(), 1);
  Object data = sheet(book, 1);
  EXPECT_EQ(get(data, "Name").asText(), "Sheet1");
  writeRow(data, 1, {"nbr", "name", "hdim"});
  writeRow(data, 2, {101, "Kitchen", 4.25});
  writeRow(data, 4, {Variant(), "  gap  ", -1e-9});
  call(book, "SaveAs", {path("rooms.xlsx")});
  EXPECT_EQ(get(book, "Name").asText(), "rooms.xlsx");
  EXPECT_EQ(get(book, "FullName").asText(), path("rooms.xlsx"));
  call(book, "Close");

  Object reader = newApplication();
  Object opened = call(workbooks(reader), "Open", {path("rooms.xlsx")}).asObject();
  Array values = block(sheet(opened, "Sheet1"), 4, 3);
  EXPECT_EQ(values.rows(), 4u);
  EXPECT_EQ(values.at(1, 2).asText(), "name");
  EXPECT_EQ(values.at(2, 1).asReal(), 101.0);
  EXPECT_EQ(values.at(2, 3).asReal(), 4.25);
  EXPECT_TRUE(values.at(3, 2).isEmpty());
  EXPECT_TRUE(values.at(4, 1).isEmpty());
  EXPECT_EQ(values.at(4, 2).asText(), "  gap  ");
  EXPECT_EQ(values.at(4, 3).asReal(), -1e-9);
  // One cell's Value is the value itself, not an array.
  EXPECT_EQ(valueAt(sheet(opened, 1), 2, 2).asText(), "Kitchen");
}

TEST_F(WorkbookObjects, TextsThatLookLikeCharacterCodesComeBackAsWritten) {
  // The file format writes control characters as "_xHHHH_"; a text that itself contains such a
  // sequence, a carriage return or a control character must read back exactly as it was written.
  const std::vector<std::string> texts = {
      "literal _x0041_ stays", "_x005F_",   "a\r\nb",    "bell\x07",
      "_x41_ short",           "tab\there", "end _x0041"};
  Object app = newApplication();
  Object book = call(workbooks(app), "Add").asObject();
  for (std::size_t i = 0; i < texts.size(); ++i)
    put(cell(sheet(book, 1), static_cast<int>(i) + 1, 1), "Value", texts[i]);
  call(book, "SaveAs", {path("codes.xlsx")});
  call(book, "Close");

  Object reader = newApplication();
  Object opened = call(workbooks(reader), "Open", {path("codes.xlsx")}).asObject();
  for (std::size_t i = 0; i < texts.size(); ++i)
    EXPECT_EQ(valueAt(sheet(opened, 1), static_cast<int>(i) + 1, 1).asText(), texts[i]) << i;
}

TEST_F(WorkbookObjects, ValuesAreTakenAsTyped) {
  struct Case {
    const char* what;
    Variant written;
    VariantKind kind;
    std::string text;  // the text read back, or the number or truth value written out
  };
  const Case cases[] = {
      {"a number", 1.5, VariantKind::Real, "1.5"},
      {"an integer reads back as a real", 7, VariantKind::Real, "7"},
      {"text that reads as a number", " -12.5e1 ", VariantKind::Real, "-125"},
      {"an apostrophe keeps text", "'0012", VariantKind::Text, "0012"},
      {"truth values by name", "true", VariantKind::Bool, "1"},
      {"a truth value", false, VariantKind::Bool, "0"},
      {"plain text", "Room 1", VariantKind::Text, "Room 1"},
      {"a number with text after it stays text", "12 m", VariantKind::Text, "12 m"},
      {"the empty text empties", "", VariantKind::Empty, ""},
      {"null empties", Variant::null(), VariantKind::Empty, ""},
      {"an error value", Variant::cellError(automation::kCellErrorDivideByZero), VariantKind::Error,
       "2007"},
      {"line breaks", "two\r\nlines\n", VariantKind::Text, "two\r\nlines\n"},
      {"control characters and markup", "a<b>&\"c\"\x01_x0041_", VariantKind::Text,
       "a<b>&\"c\"\x01_x0041_"},
  };
  Object app = newApplication();
  Object book = call(workbooks(app), "Add").asObject();
  Object data = sheet(book, 1);
  int row = 1;
  for (const Case& c : cases) put(cell(data, row++, 2), "Value", c.written);
  call(book, "SaveAs", {path("typed.xlsx")});
  call(book, "Close");
  Object opened = call(workbooks(app), "Open", {path("typed.xlsx")}).asObject();
  row = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Variant v = valueAt(sheet(opened, 1), row++, 2);
    ASSERT_EQ(v.kind(), c.kind);
    if (c.kind == VariantKind::Text) {
      EXPECT_EQ(v.asText(), c.text);
    } else if (c.kind == VariantKind::Real) {
      EXPECT_EQ(v.asReal(), std::stod(c.text));
    } else if (c.kind == VariantKind::Bool) {
      EXPECT_EQ(v.asBool(), c.text == "1");
    } else if (c.kind == VariantKind::Error) {
      EXPECT_EQ(v.asCellError(), std::stoi(c.text));
    }
  }
  EXPECT_NE(errorOf([&] { put(cell(data, 1, 1), "Value", Variant(Object{})); }), "no error");
}

TEST_F(WorkbookObjects, RangeValueShapes) {
  Object app = newApplication();
  Object data = sheet(call(workbooks(app), "Add").asObject(), 1);
  Object wide = getObject(data, "Range", {"B2:D3"});
  // A row written into two rows fills both; beyond the row's length the cells get #N/A.
  put(wide, "Value", Array::row({1, 2}));
  Array values = get(wide, "Value").asArray();
  EXPECT_EQ(values.at(2, 2).asReal(), 2.0);
  EXPECT_EQ(values.at(1, 3).asCellError(), automation::kCellErrorNotAvailable);
  // A 2-D array fills by rows and columns; a single value fills every cell.
  Array grid(2, 3);
  grid.at(1, 1) = "a";
  grid.at(2, 3) = "f";
  put(wide, "Value", grid);
  values = get(wide, "Value").asArray();
  EXPECT_EQ(values.at(1, 1).asText(), "a");
  EXPECT_TRUE(values.at(1, 2).isEmpty());
  EXPECT_EQ(values.at(2, 3).asText(), "f");
  put(wide, "Value", 9);
  EXPECT_EQ(get(wide, "Value").asArray().at(2, 1).asReal(), 9.0);
  EXPECT_EQ(get(wide, "Row").asInteger(), 2);
  EXPECT_EQ(get(wide, "Column").asInteger(), 2);
  EXPECT_EQ(get(wide, "Address").asText(), "$B$2:$D$3");
  // Corners given in either order; cells off the sheet are refused.
  Object back = getObject(data, "Range", {cell(data, 3, 4), cell(data, 2, 2)});
  EXPECT_EQ(get(back, "Address").asText(), "$B$2:$D$3");
  EXPECT_THROW(cell(data, 0, 1), AutomationError);
  EXPECT_THROW(cell(data, 1, 16385), AutomationError);
  EXPECT_THROW(cell(data, 1048577, 1), AutomationError);
  // The whole sheet cannot be read as one array.
  EXPECT_NE(errorOf([&] { get(getObject(data, "Cells"), "Value"); }).find("memory"),
            std::string::npos);
}

// The last used row and column as the plug-in finds them: Find "*" over all cells, by rows or by
// columns, backwards, other arguments not given.
int lastUsed(const Object& sheet, int order, bool row) {
  Variant m = Variant::missing();
  Variant found = call(getObject(sheet, "Cells"), "Find", {"*", m, m, m, order, 2, m, m});
  return static_cast<int>(get(found.asObject(), row ? "Row" : "Column").asInteger());
}

TEST_F(WorkbookObjects, FindLastUsedCellByRowsAndByColumns) {
  Object app = newApplication();
  Object data = sheet(call(workbooks(app), "Add").asObject(), 1);
  Variant m = Variant::missing();
  // An empty sheet: Find gives Nothing, and reading its Row fails.
  Variant none = call(getObject(data, "Cells"), "Find", {"*", m, m, m, 1, 2, m, m});
  EXPECT_EQ(none.kind(), VariantKind::ObjectValue);
  EXPECT_THROW(none.asObject(), AutomationError);

  writeRow(data, 1, {"a", "b", "c", "d", "e"});
  writeRow(data, 7, {"x"});
  put(cell(data, 3, 9), "Value", 4);
  put(cell(data, 8, 2), "Value", "");  // emptied again: not used
  EXPECT_EQ(lastUsed(data, 1, true), 7);
  EXPECT_EQ(lastUsed(data, 2, false), 9);
  // By rows the last cell is the last of the last row; by columns the lowest of the last column.
  Variant byRows = call(getObject(data, "Cells"), "Find", {"*", m, m, m, 1, 2, m, m});
  EXPECT_EQ(get(byRows.asObject(), "Address").asText(), "$A$7");
  Variant byColumns = call(getObject(data, "Cells"), "Find", {"*", m, m, m, 2, 2, m, m});
  EXPECT_EQ(get(byColumns.asObject(), "Address").asText(), "$I$3");
  // Forwards from the first cell; named arguments; text matched in part, any case.
  Variant next = call(getObject(data, "Cells"), "Find", {"*"});
  EXPECT_EQ(get(next.asObject(), "Address").asText(), "$B$1");
  Variant named = call(getObject(data, "Cells"), "Find", {"X"},
                       {NamedArgument{"SearchDirection", 2}, NamedArgument{"LookAt", 1}});
  EXPECT_EQ(get(named.asObject(), "Address").asText(), "$A$7");
}

TEST_F(WorkbookObjects, SheetsAddedAfterTheLastAndNamed) {
  Object app = newApplication();
  Object book = call(workbooks(app), "Add").asObject();
  Object sheets = getObject(book, "Worksheets");
  Object last = sheet(book, get(sheets, "Count"));
  Object added = call(sheets, "Add", {}, {NamedArgument{"After", last}}).asObject();
  EXPECT_EQ(get(sheets, "Count").asInteger(), 2);
  EXPECT_EQ(get(added, "Index").asInteger(), 2);
  EXPECT_EQ(get(added, "Name").asText(), "Sheet2");
  put(added, "Name", "Spaces 2nd floor");
  EXPECT_EQ(get(sheet(book, 2), "Name").asText(), "Spaces 2nd floor");
  // Without a place the new sheet goes first.
  Object first = call(sheets, "Add").asObject();
  EXPECT_EQ(get(first, "Index").asInteger(), 1);
  EXPECT_EQ(get(first, "Name").asText(), "Sheet2");

  // Names the application refuses leave the name as it was.
  const char* refused[] = {"",
                           "a:b",
                           "a/b",
                           "a\\b",
                           "a?",
                           "a*",
                           "[a]",
                           "'quoted",
                           "quoted'",
                           "History",
                           "spaces 2ND FLOOR",
                           "abcdefghijklmnopqrstuvwxyz123456"};
  for (const char* name : refused) {
    SCOPED_TRACE(name);
    EXPECT_NE(errorOf([&] { put(first, "Name", name); }).find("cannot be named"),
              std::string::npos);
    EXPECT_EQ(get(first, "Name").asText(), "Sheet2");
  }
  put(first, "Name", "Größe ünd 31 Zeichen lang,genau");  // 31 characters, more bytes
  call(book, "SaveAs", {path("sheets.xlsx")});
  call(book, "Close");

  Object opened = call(workbooks(app), "Open", {path("sheets.xlsx")}).asObject();
  std::vector<std::string> names;
  for (int i = 1; i <= 3; ++i) names.push_back(get(sheet(opened, i), "Name").asText());
  EXPECT_EQ(names, (std::vector<std::string>{"Größe ünd 31 Zeichen lang,genau", "Sheet1",
                                             "Spaces 2nd floor"}));
  // Sheets by name: any letter case, as the application finds them; a missing one fails.
  EXPECT_EQ(get(sheet(opened, "SHEET1"), "Index").asInteger(), 2);
  EXPECT_THROW(sheet(opened, "Sheet9"), AutomationError);
  EXPECT_THROW(sheet(opened, 4), AutomationError);
}

TEST_F(WorkbookObjects, OpenItemAndCloseWorkbooks) {
  Object app = newApplication();
  Object book = call(workbooks(app), "Add").asObject();
  writeRow(sheet(book, 1), 1, {"kept"});
  call(book, "SaveAs", {path("a.xlsx")});
  // Open of a workbook already open gives that workbook; Item finds it by name, any case.
  Object again = call(workbooks(app), "Open", {path("a.xlsx")}).asObject();
  EXPECT_EQ(get(workbooks(app), "Count").asInteger(), 1);
  writeRow(sheet(again, 1), 2, {"unsaved"});
  Object item = call(workbooks(app), "Item", {"A.XLSX"}).asObject();
  EXPECT_EQ(valueAt(sheet(item, 1), 2, 1).asText(), "unsaved");
  EXPECT_THROW(call(workbooks(app), "Item", {path("a.xlsx")}), AutomationError);
  EXPECT_THROW(call(workbooks(app), "Item", {2}), AutomationError);

  // Another file of the same name cannot be open beside it.
  std::filesystem::create_directories(path("other"));
  std::filesystem::copy_file(path("a.xlsx"), path("other/a.xlsx"));
  EXPECT_NE(
      errorOf([&] { call(workbooks(app), "Open", {path("other/a.xlsx")}); }).find("already open"),
      std::string::npos);

  // Close without saving drops the changes; the closed workbook answers no more.
  call(book, "Close");
  EXPECT_EQ(get(workbooks(app), "Count").asInteger(), 0);
  EXPECT_NE(errorOf([&] { get(book, "Name"); }).find("closed"), std::string::npos);
  Object reopened = call(workbooks(app), "Open", {path("a.xlsx")}).asObject();
  EXPECT_TRUE(valueAt(sheet(reopened, 1), 2, 1).isEmpty());

  // Close with SaveChanges saves; Workbooks.Close closes every workbook.
  writeRow(sheet(reopened, 1), 3, {"saved"});
  call(reopened, "Close", {true});
  call(workbooks(app), "Add");
  call(workbooks(app), "Open", {path("a.xlsx")});
  EXPECT_EQ(get(workbooks(app), "Count").asInteger(), 2);
  call(workbooks(app), "Close");
  EXPECT_EQ(get(workbooks(app), "Count").asInteger(), 0);
  Object last = call(workbooks(app), "Open", {path("a.xlsx")}).asObject();
  EXPECT_EQ(valueAt(sheet(last, 1), 3, 1).asText(), "saved");
}

TEST_F(WorkbookObjects, AddFromTemplateLeavesTheTemplate) {
  Object app = newApplication();
  Object model = call(workbooks(app), "Add").asObject();
  writeRow(sheet(model, 1), 1, {"nbr", "name"});
  call(model, "SaveAs", {path("template.xlsx")});
  call(model, "Close");
  std::string before = partOf(path("template.xlsx"), "xl/worksheets/sheet1.xml");

  Object book = call(workbooks(app), "Add", {path("template.xlsx")}).asObject();
  EXPECT_EQ(get(book, "Name").asText(), "template1");
  EXPECT_NE(errorOf([&] { call(book, "Save"); }).find("SaveAs"), std::string::npos);
  writeRow(sheet(book, 1), 2, {1, "Hall"});
  call(book, "SaveAs", {path("export.xlsx")});
  EXPECT_EQ(partOf(path("template.xlsx"), "xl/worksheets/sheet1.xml"), before);
  Array values = block(sheet(book, 1), 2, 2);
  EXPECT_EQ(values.at(1, 1).asText(), "nbr");
  EXPECT_EQ(values.at(2, 2).asText(), "Hall");
  EXPECT_NE(errorOf([&] { call(workbooks(app), "Add", {path("missing.xlsx")}); }), "no error");
}

}  // namespace
}  // namespace arvena::testing
