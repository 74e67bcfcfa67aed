// Workbook files: what is refused when opened (and why), what a save keeps byte for byte, and
// that a failed save leaves the file on disk as it was.
#include <sys/resource.h>

#include <csignal>
#include <fstream>
#include <map>
#include <set>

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

// The parts of a workbook as Excel writes one: shared strings with rich text runs, cell and value
// metadata for dynamic arrays, a calculation chain; the sheet's rows as given.
std::vector<xlsx::PackagePart> excelLikeWorkbook(const std::string& rows) {
  const std::string ns = "http://schemas.openxmlformats.org/";
  return {
      {"[Content_Types].xml",
       R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
       "\r\n"
       R"(<Types xmlns=")" +
           ns +
           R"(package/2006/content-types"><Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/><Default Extension="xml" ContentType="application/xml"/><Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/><Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/><Override PartName="/xl/sharedStrings.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"/><Override PartName="/xl/metadata.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheetMetadata+xml"/></Types>)"},
      {"_rels/.rels",
       R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
       "\r\n"
       R"(<Relationships xmlns=")" +
           ns + R"(package/2006/relationships"><Relationship Id="rId1" Type=")" + ns +
           R"(officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/></Relationships>)"},
      {"xl/workbook.xml",
       R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
       "\r\n"
       R"(<workbook xmlns=")" +
           ns + R"(spreadsheetml/2006/main" xmlns:r=")" + ns +
           R"(officeDocument/2006/relationships"><sheets><sheet name="Rooms" sheetId="1" r:id="rId1"/></sheets><calcPr calcId="191029"/></workbook>)"},
      {"xl/_rels/workbook.xml.rels",
       R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
       "\r\n"
       R"(<Relationships xmlns=")" +
           ns + R"(package/2006/relationships"><Relationship Id="rId1" Type=")" + ns +
           R"(officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/><Relationship Id="rId2" Type=")" +
           ns +
           R"(officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/><Relationship Id="rId3" Type=")" +
           ns +
           R"(officeDocument/2006/relationships/sheetMetadata" Target="metadata.xml"/></Relationships>)"},
      {"xl/sharedStrings.xml",
       R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
       "\r\n"
       R"(<sst xmlns=")" +
           ns +
           R"(spreadsheetml/2006/main" count="3" uniqueCount="3"><si><r><rPr><b/><sz val="11"/><color rgb="FFFF0000"/><rFont val="Calibri"/></rPr><t>Bold red</t></r><r><rPr><sz val="11"/><rFont val="Calibri"/></rPr><t xml:space="preserve"> and plain</t></r></si><si><t>Lab</t><phoneticPr fontId="1"/></si><si><t>Width</t></si></sst>)"},
      {"xl/metadata.xml",
       R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
       "\r\n"
       R"(<metadata xmlns=")" +
           ns +
           R"(spreadsheetml/2006/main" xmlns:xda="http://schemas.microsoft.com/office/spreadsheetml/2017/dynamicarray"><metadataTypes count="1"><metadataType name="XLDAPR" minSupportedVersion="120000" copy="1" pasteAll="1" pasteValues="1" merge="1" splitFirst="1" rowColShift="1" clearFormats="1" clearComments="1" assign="1" coerce="1" cellMeta="1"/></metadataTypes><futureMetadata name="XLDAPR" count="1"><bk><extLst><ext uri="{bdbb8cdc-fa1e-496e-a857-3c3f30c029c3}"><xda:dynamicArrayProperties fDynamic="1" fCollapsed="0"/></ext></extLst></bk></futureMetadata><cellMetadata count="1"><bk><rc t="1" v="0"/></bk></cellMetadata></metadata>)"},
      {"xl/worksheets/sheet1.xml",
       R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
       "\r\n"
       R"(<worksheet xmlns=")" +
           ns + R"(spreadsheetml/2006/main" xmlns:r=")" + ns +
           R"(officeDocument/2006/relationships" xmlns:x14ac="http://schemas.microsoft.com/office/spreadsheetml/2009/9/ac"><dimension ref="A1:F6"/><sheetFormatPr defaultRowHeight="15" x14ac:dyDescent="0.25"/><sheetData>)" +
           rows +
           R"(</sheetData><pageMargins left="0.7" right="0.7" top="0.75" bottom="0.75" header="0.3" footer="0.3"/></worksheet>)"},
  };
}

// Every cell element of a sheet part by its reference.
std::map<std::string, std::string> cellElements(const std::string& sheet) {
  std::map<std::string, std::string> cells;
  for (std::size_t at = sheet.find("<c "); at != std::string::npos;
       at = sheet.find("<c ", at + 1)) {
    const std::size_t open = sheet.find('>', at);
    const std::size_t end =
        sheet[open - 1] == '/' ? open + 1 : sheet.find("</c>", open) + std::string("</c>").size();
    const std::string element = sheet.substr(at, end - at);
    const std::size_t ref = element.find(" r=\"") + 4;
    cells[element.substr(ref, element.find('"', ref) - ref)] = element;
  }
  return cells;
}

// A cell the stand-in did not write keeps its XML as Excel wrote it: a dynamic array's cm, a
// shared-string reference to rich text, phonetic and value metadata, shared formulas and their
// followers, styles; the written cells alone are made anew.
TEST_F(XlsxFiles, CellsThatWereNotWrittenKeepTheirXml) {
  const std::string rows =
      R"(<row r="1" spans="1:6" x14ac:dyDescent="0.25"><c r="A1" t="s"><v>2</v></c><c r="B1" cm="1"><f t="array" ref="B1:B3">SEQUENCE(3)</f><v>1</v></c><c r="C1" s="3"><f t="shared" ref="C1:C4" si="0">B1*2</f><v>2</v></c><c r="D1" t="s" ph="1"><v>1</v></c><c r="E1" vm="1" t="e"><v>#VALUE!</v></c><c r="F1" s="2" t="s"><v>0</v></c></row>)"
      R"(<row r="2" spans="1:6" ht="21" customHeight="1" x14ac:dyDescent="0.35"><c r="A2" s="1"><v>12.5</v></c><c r="B2"><v>2</v></c><c r="C2" s="3"><f t="shared" si="0"/><v>4</v></c><c r="F2" t="s"><v>0</v></c></row>)"
      R"(<row r="3" spans="1:6"><c r="A3"><v>8</v></c><c r="B3"><v>3</v></c><c r="C3" s="3"><f t="shared" si="0"/><v>6</v></c><c r="D3" t="str"><f>D1&amp;"!"</f><v>Lab!</v></c></row>)"
      R"(<row r="4" spans="1:6"><c r="C4" s="3"><f t="shared" si="0"/><v>0</v></c><c r="E4" t="b"><v>1</v></c></row>)"
      R"(<row r="6"><c r="A6" t="inlineStr"><is><r><rPr><i/></rPr><t>inline</t></r></is></c></row>)";
  struct Case {
    const char* what;
    int row, column;  // the cell written
    Variant value;
    std::set<std::string> remade;  // cells whose XML changes: the written one and those it
                                   // takes a formula from
  };
  const Case cases[] = {
      {"a new cell in an empty row", 5, 2, Variant("new"), {"B5"}},
      {"a new cell beside kept ones", 2, 4, Variant(7.0), {"D2"}},
      {"over a rich shared string", 1, 6, Variant("plain"), {"F1"}},
      {"over a dynamic array's anchor", 1, 2, Variant(9.0), {"B1"}},
      {"over a shared formula's follower", 3, 3, Variant(1.0), {"C3"}},
      {"over a shared formula's text", 1, 3, Variant(1.0), {"C1", "C2", "C3", "C4"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<xlsx::PackagePart> parts = excelLikeWorkbook(rows);
    writeFile("excel.xlsx", zipOf(parts));
    Object app = newApplication();
    Object book = call(workbooks(app), "Open", {path("excel.xlsx")}).asObject();
    EXPECT_EQ(valueAt(sheet(book, 1), 1, 6).asText(), "Bold red and plain");
    put(cell(sheet(book, 1), c.row, c.column), "Value", c.value);
    call(book, "Save");
    call(book, "Close");

    const std::map<std::string, std::string> before = cellElements(parts.back().bytes);
    const std::map<std::string, std::string> after =
        cellElements(partOf(path("excel.xlsx"), "xl/worksheets/sheet1.xml"));
    for (const auto& [ref, element] : before) {
      if (c.remade.contains(ref)) continue;
      ASSERT_TRUE(after.contains(ref)) << ref;
      EXPECT_EQ(after.at(ref), element) << ref;
    }
    for (const std::string& ref : c.remade) {
      ASSERT_TRUE(after.contains(ref)) << ref;
      EXPECT_EQ(after.at(ref).find("cm="), std::string::npos) << after.at(ref);
      EXPECT_EQ(after.at(ref).find("<f"), std::string::npos) << after.at(ref);
    }
    // The shared strings, the metadata and the workbook are the parts as they were.
    for (const char* name : {"xl/sharedStrings.xml", "xl/metadata.xml", "xl/workbook.xml"})
      for (const auto& p : parts)
        if (p.name == name) {
          EXPECT_EQ(partOf(path("excel.xlsx"), name), p.bytes) << name;
        }
    // Read again, every cell has its value: the written one the new one.
    Object again = call(workbooks(app), "Open", {path("excel.xlsx")}).asObject();
    EXPECT_EQ(valueAt(sheet(again, 1), 1, 1).asText(), "Width");
    if (c.row != 1 || c.column != 6) {
      EXPECT_EQ(valueAt(sheet(again, 1), 1, 6).asText(), "Bold red and plain");
    }
    EXPECT_EQ(valueAt(sheet(again, 1), 6, 1).asText(), "inline");
    const Variant written = valueAt(sheet(again, 1), c.row, c.column);
    if (c.value.kind() == VariantKind::Text) {
      EXPECT_EQ(written.asText(), c.value.asText());
    } else {
      EXPECT_EQ(written.asReal(), c.value.asReal());
    }
    call(again, "Close");
  }
}

// Cells written without references (as some generators do) keep their XML too, given the
// reference of the place they were read at.
TEST_F(XlsxFiles, CellsWithoutReferencesKeepTheirXmlWithTheirPlaceNamed) {
  writeFile(
      "plain.xlsx",
      zipOf(excelLikeWorkbook(
          R"(<row r="2"><c t="s"><v>1</v></c><c s="1"><v>5</v></c></row><row><c><v>6</v></c></row>)")));
  Object app = newApplication();
  Object book = call(workbooks(app), "Open", {path("plain.xlsx")}).asObject();
  put(cell(sheet(book, 1), 1, 1), "Value", "top");
  call(book, "Save");
  const std::map<std::string, std::string> after =
      cellElements(partOf(path("plain.xlsx"), "xl/worksheets/sheet1.xml"));
  const std::map<std::string, std::string> expected = {
      {"A1", R"(<c r="A1" t="inlineStr"><is><t>top</t></is></c>)"},
      {"A2", R"(<c r="A2" t="s"><v>1</v></c>)"},
      {"B2", R"(<c r="B2" s="1"><v>5</v></c>)"},
      {"A3", R"(<c r="A3"><v>6</v></c>)"},
  };
  EXPECT_EQ(after, expected);
  call(book, "Close");
  Object again = call(workbooks(app), "Open", {path("plain.xlsx")}).asObject();
  EXPECT_EQ(valueAt(sheet(again, 1), 2, 1).asText(), "Lab");
  EXPECT_EQ(valueAt(sheet(again, 1), 3, 1).asReal(), 6.0);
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
