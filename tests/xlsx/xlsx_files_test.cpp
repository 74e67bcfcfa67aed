// Workbook files: what is refused when opened (and why), what a save keeps byte for byte, and
// that a failed save leaves the file on disk as it was.
#include <sys/resource.h>

#include <csignal>
#include <fstream>

#include "fileio/atomic_write.h"
#include "tests/support/file_size_limit.h"
#include "tests/xlsx/xlsx_fixture.h"
#include "xlsxauto/workbook_document.h"

namespace arvena::testing {
namespace {

using automation::call;
using automation::get;
using automation::put;

std::string zipOf(const std::vector<xlsx::PackagePart>& parts) {
  std::vector<xlsx::PartView> views;
  for (const auto& p : parts) views.push_back({p.name, p.bytes});
  std::string bytes, error;
  EXPECT_TRUE(xlsx::writePackage(views, bytes, error)) << error;
  return bytes;
}

// The parts of a new workbook with one part replaced or added.
std::vector<xlsx::PackagePart> blankWith(const std::string& name, const std::string& bytes) {
  std::vector<xlsx::PackagePart> parts;
  std::string error;
  EXPECT_TRUE(xlsx::readPackage(xlsx::WorkbookDocument::blank()->write(), {}, parts, error));
  bool replaced = false;
  for (auto& p : parts)
    if (p.name == name) p.bytes = bytes, replaced = true;
  if (!replaced) parts.push_back({name, bytes});
  return parts;
}

std::string sheetXml(const std::string& rows) {
  return R"(<?xml version="1.0"?><worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><dimension ref="A1"/><sheetData>)" +
         rows + "</sheetData></worksheet>";
}

// Bytes that deflate does not shrink.
std::string noise(std::size_t size) {
  std::string bytes(size, '\0');
  std::uint32_t state = 12345;
  for (char& c : bytes) {
    state = state * 1664525u + 1013904223u;
    c = static_cast<char>(state >> 24);
  }
  return bytes;
}

class XlsxFiles : public XlsxTest {
 protected:
  void writeFile(const std::string& name, const std::string& bytes) {
    std::ofstream(path(name), std::ios::binary) << bytes;
  }
};

TEST_F(XlsxFiles, BadWorkbooksAreRefusedWithTheReason) {
  const std::string laughs =
      R"(<?xml version="1.0"?><!DOCTYPE lolz [<!ENTITY lol "lol"><!ENTITY lol2 "&lol;&lol;&lol;&lol;">]>)"
      R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData><row><c t="inlineStr"><is><t>&lol2;</t></is></c></row></sheetData></worksheet>)";
  std::string valid = xlsx::WorkbookDocument::blank()->write();
  struct Case {
    const char* what;
    std::string bytes;
    std::string reason;
  };
  const Case cases[] = {
      {"text", "nbr;name\n1;Hall\n", "not a zip archive"},
      {"an empty file", "", "the file is empty"},
      {"cut short", valid.substr(0, valid.size() / 2), "not a zip archive"},
      {"a zip of something else", zipOf({{"readme.txt", "hello"}}), "no content types part"},
      {"entities declared", zipOf(blankWith("xl/worksheets/sheet1.xml", laughs)),
       "entities are refused"},
      {"a zip bomb", zipOf(blankWith("xl/media/image1.bin", std::string(8u << 20, '\0'))),
       "zip bomb"},
      {"a sheet that is not XML",
       zipOf(blankWith("xl/worksheets/sheet1.xml", "<worksheet><sheetData>")),
       "not well-formed XML"},
      {"a shared string not in the table",
       zipOf(blankWith("xl/worksheets/sheet1.xml",
                       sheetXml(R"(<row r="1"><c r="A1" t="s"><v>3</v></c></row>)"))),
       "names shared string \"3\""},
      {"a cell in another row",
       zipOf(blankWith("xl/worksheets/sheet1.xml",
                       sheetXml(R"(<row r="2"><c r="A1"><v>1</v></c></row>)"))),
       "does not lie in row 2"},
      {"a cell beyond the last column",
       zipOf(blankWith("xl/worksheets/sheet1.xml",
                       sheetXml(R"(<row r="1"><c r="XFE1"><v>1</v></c></row>)"))),
       "does not lie in row 1"},
      {"a number that is none",
       zipOf(blankWith("xl/worksheets/sheet1.xml",
                       sheetXml(R"(<row r="1"><c r="B1"><v>1,5</v></c></row>)"))),
       "cell B1 holds \"1,5\", not a number"},
      {"a sheet without its part",
       [] {
         auto parts = blankWith("x", "");
         std::erase_if(parts, [](const auto& p) { return p.name == "xl/worksheets/sheet1.xml"; });
         return zipOf(parts);
       }(),
       "part of sheet \"Sheet1\" is missing"},
  };
  Object app = newApplication();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    writeFile("bad.xlsx", c.bytes);
    std::string error = errorOf([&] { call(workbooks(app), "Open", {path("bad.xlsx")}); });
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    EXPECT_NE(error.find(path("bad.xlsx")), std::string::npos) << error;
    EXPECT_EQ(get(workbooks(app), "Count").asInteger(), 0);
  }
  EXPECT_NE(
      errorOf([&] { call(workbooks(app), "Open", {path("none.xlsx")}); }).find("No such file"),
      std::string::npos);
  EXPECT_NE(errorOf([&] { call(workbooks(app), "Open", {root_.string()}); }).find("folder"),
            std::string::npos);
}

TEST_F(XlsxFiles, PackagesBeyondTheLimitsAreRefusedWhileInflating) {
  std::string bytes = zipOf(blankWith("xl/media/image1.bin", noise(3u << 20)));
  std::vector<xlsx::PackagePart> parts;
  std::string error;
  EXPECT_TRUE(xlsx::readPackage(bytes, {}, parts, error)) << error;
  xlsx::PackageLimits small;
  small.maxPackageSize = 2u << 20;
  EXPECT_FALSE(xlsx::readPackage(bytes, small, parts, error));
  EXPECT_NE(error.find("image1.bin is too large"), std::string::npos) << error;
  small = {};
  small.maxParts = 3;
  EXPECT_FALSE(xlsx::readPackage(bytes, small, parts, error));
  EXPECT_NE(error.find("too many entries"), std::string::npos) << error;
}

TEST_F(XlsxFiles, UntouchedPartsComeBackByteForByte) {
  // A workbook of two sheets, one with a formula and its cached value, and a part of its own.
  std::vector<xlsx::PackagePart> parts = blankWith(
      "xl/worksheets/sheet1.xml",
      sheetXml(
          R"(<row r="1" ht="20" customHeight="1"><c r="A1" s="0"><f>1+1</f><v>2</v></c><c r="C1" t="str"><f>"a"&amp;"b"</f><v>ab</v></c></row>)"));
  parts.push_back({"customXml/item1.xml", "<kept>  as   it was </kept>"});
  writeFile("two.xlsx", zipOf(parts));
  Object app = newApplication();
  Object book = call(workbooks(app), "Open", {path("two.xlsx")}).asObject();
  Object second =
      call(get(book, "Worksheets").asObject(), "Add", {}, {{"After", sheet(book, 1)}}).asObject();
  writeRow(second, 1, {"new"});
  call(book, "Save");

  for (const char* name : {"xl/worksheets/sheet1.xml", "xl/styles.xml", "customXml/item1.xml"}) {
    SCOPED_TRACE(name);
    std::string before;
    for (const auto& p : parts)
      if (p.name == name) before = p.bytes;
    EXPECT_EQ(partOf(path("two.xlsx"), name), before);
  }
  // The formula cells read their cached values; writing beside them keeps the formulas.
  EXPECT_EQ(valueAt(sheet(book, 1), 1, 1).asReal(), 2.0);
  EXPECT_EQ(valueAt(sheet(book, 1), 1, 3).asText(), "ab");
  put(cell(sheet(book, 1), 1, 2), "Value", "beside");
  call(book, "Save");
  std::string rebuilt = partOf(path("two.xlsx"), "xl/worksheets/sheet1.xml");
  EXPECT_NE(rebuilt.find("<f>1+1</f><v>2</v>"), std::string::npos) << rebuilt;
  EXPECT_NE(rebuilt.find("ht=\"20\" customHeight=\"1\""), std::string::npos) << rebuilt;
  EXPECT_NE(rebuilt.find("<dimension ref=\"A1:C1\"/>"), std::string::npos) << rebuilt;
}

TEST_F(XlsxFiles, OverwritingASharedFormulaKeepsTheGroupsValues) {
  // C1:C3 share C1's formula; writing C1 leaves C2 and C3 their values without a formula that
  // would name the group no cell writes any more. Another group stays as it was.
  writeFile(
      "shared.xlsx",
      zipOf(blankWith(
          "xl/worksheets/sheet1.xml",
          sheetXml(
              R"(<row r="1"><c r="C1"><f t="shared" ref="C1:C3" si="0">A1*2</f><v>2</v></c><c r="D1"><f t="shared" ref="D1:D2" si="1">A1*3</f><v>3</v></c></row>)"
              R"(<row r="2"><c r="C2"><f t="shared" si="0"/><v>4</v></c><c r="D2"><f t="shared" si="1"/><v>6</v></c></row>)"
              R"(<row r="3"><c r="C3"><f t="shared" si="0"/><v>6</v></c></row>)"))));
  Object app = newApplication();
  Object book = call(workbooks(app), "Open", {path("shared.xlsx")}).asObject();
  put(cell(sheet(book, 1), 1, 3), "Value", 10);
  call(book, "Save");
  std::string rebuilt = partOf(path("shared.xlsx"), "xl/worksheets/sheet1.xml");
  EXPECT_EQ(rebuilt.find("si=\"0\""), std::string::npos) << rebuilt;
  EXPECT_NE(rebuilt.find(R"(<c r="C2"><v>4</v></c>)"), std::string::npos) << rebuilt;
  EXPECT_NE(rebuilt.find(R"(<c r="D2"><f t="shared" si="1"/><v>6</v></c>)"), std::string::npos)
      << rebuilt;
  EXPECT_EQ(valueAt(sheet(book, 1), 3, 3).asReal(), 6.0);
}

TEST_F(XlsxFiles, RowsGoIntoTheSheetsOwnSheetData) {
  // An element of the same name elsewhere in the sheet (here an empty one inside another element)
  // is kept where it is; the rows go into the sheet's own sheetData.
  writeFile(
      "nested.xlsx",
      zipOf(blankWith(
          "xl/worksheets/sheet1.xml",
          R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><cols><sheetData/></cols><sheetData><row r="1"><c r="A1" t="e"><v>#N/A</v></c></row></sheetData><pageMargins left="0.75" right="0.7&#10;5"/></worksheet>)")));
  Object app = newApplication();
  Object book = call(workbooks(app), "Open", {path("nested.xlsx")}).asObject();
  put(cell(sheet(book, 1), 2, 2), "Value", "new");
  call(book, "Save");
  std::string rebuilt = partOf(path("nested.xlsx"), "xl/worksheets/sheet1.xml");
  EXPECT_NE(rebuilt.find("<cols><sheetData/></cols><sheetData><row r=\"1\">"), std::string::npos)
      << rebuilt;
  EXPECT_NE(rebuilt.find("right=\"0.7&#10;5\""), std::string::npos) << rebuilt;
  call(book, "Close");
  Object opened = call(workbooks(app), "Open", {path("nested.xlsx")}).asObject();
  EXPECT_EQ(valueAt(sheet(opened, 1), 1, 1).asCellError(), automation::kCellErrorNotAvailable);
  EXPECT_EQ(valueAt(sheet(opened, 1), 2, 2).asText(), "new");
}

TEST_F(XlsxFiles, ATemplateSavedAsXlsxBecomesAWorkbook) {
  const std::string sheetType = "spreadsheetml.sheet.main+xml";
  const std::string templateType = "spreadsheetml.template.main+xml";
  std::vector<xlsx::PackagePart> parts = blankWith("x", "");
  for (auto& p : parts)
    if (p.name == "[Content_Types].xml")
      p.bytes.replace(p.bytes.find(sheetType), sheetType.size(), templateType);
  writeFile("model.xltx", zipOf(parts));
  Object app = newApplication();
  Object book = call(workbooks(app), "Add", {path("model.xltx")}).asObject();
  EXPECT_EQ(get(book, "Name").asText(), "model1");
  call(book, "SaveAs", {path("copy.xltx")});
  EXPECT_NE(partOf(path("copy.xltx"), "[Content_Types].xml").find(templateType), std::string::npos);
  call(book, "SaveAs", {path("book.xlsx")});
  std::string types = partOf(path("book.xlsx"), "[Content_Types].xml");
  EXPECT_EQ(types.find(templateType), std::string::npos) << types;
  EXPECT_NE(types.find(sheetType), std::string::npos) << types;
}

TEST_F(XlsxFiles, FailedSaveLeavesTheFileWhole) {
  Object app = newApplication();
  Object book = call(workbooks(app), "Add").asObject();
  writeRow(sheet(book, 1), 1, {"first"});
  call(book, "SaveAs", {path("kept.xlsx")});
  std::string before;
  ASSERT_TRUE(fileio::readRegularFile(path("kept.xlsx"), before, nullptr));

  for (int row = 2; row < 400; ++row)
    writeRow(sheet(book, 1), row, {row, "a longer text to grow the file"});
  {
    FileSizeLimit limit(before.size());
    std::string error = errorOf([&] { call(book, "Save"); });
    EXPECT_NE(error.find("Cannot save \"" + path("kept.xlsx") + "\""), std::string::npos) << error;
    EXPECT_NE(error.find("File too large"), std::string::npos) << error;
    EXPECT_NE(errorOf([&] { call(book, "SaveAs", {path("new.xlsx")}); }), "no error");
  }
  std::string after;
  ASSERT_TRUE(fileio::readRegularFile(path("kept.xlsx"), after, nullptr));
  EXPECT_EQ(after, before);
  EXPECT_FALSE(std::filesystem::exists(path("new.xlsx")));
  EXPECT_FALSE(get(book, "Saved").asBool());
  // Formats the stand-in cannot write are refused before anything is written.
  EXPECT_NE(errorOf([&] { call(book, "SaveAs", {path("old.xls")}); }).find(".xlsx"),
            std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(path("old.xls")));
  call(book, "Save");
  EXPECT_EQ(
      valueAt(sheet(call(workbooks(newApplication()), "Open", {path("kept.xlsx")}).asObject(), 1),
              399, 1)
          .asReal(),
      399.0);
}

}  // namespace
}  // namespace arvena::testing
