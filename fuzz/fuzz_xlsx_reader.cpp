// .xlsx files as the spreadsheet stand-in reads them. Whatever is accepted must write and read
// back with the same sheets and values, also after a cell of its first sheet is written (which
// rebuilds that sheet's part). Input that is not a zip archive is taken as the XML of the first
// sheet of a workbook with a small shared string table, so that mutations reach the XML readers
// instead of failing the archive's checksums.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string_view>

#include "xlsxauto/workbook_document.h"
#include "xlsxauto/zip_package.h"

namespace {

using arvena::xlsx::Cell;
using arvena::xlsx::WorkbookDocument;

void expectSame(const WorkbookDocument& a, const WorkbookDocument& b) {
  if (a.sheetCount() != b.sheetCount()) std::abort();
  for (std::size_t i = 0; i < a.sheetCount(); ++i) {
    const auto& x = a.sheet(i);
    const auto& y = b.sheet(i);
    if (x.name != y.name) std::abort();
    // Rows without cells or attributes are not written.
    auto rowX = x.cells.rows.begin(), rowY = y.cells.rows.begin();
    for (;;) {
      while (rowX != x.cells.rows.end() && rowX->second.cells.empty() &&
             rowX->second.attributes.empty())
        ++rowX;
      if (rowX == x.cells.rows.end() || rowY == y.cells.rows.end()) break;
      if (rowX->first != rowY->first || rowX->second.cells.size() != rowY->second.cells.size())
        std::abort();
      auto cellY = rowY->second.cells.begin();
      for (const auto& [column, cell] : rowX->second.cells) {
        const Cell& other = cellY->second;
        bool numeric = cell.kind == Cell::Kind::Number || cell.kind == Cell::Kind::Bool;
        if (column != cellY->first || cell.kind != other.kind ||
            (numeric && cell.number != other.number) || cell.text != other.text ||
            cell.style != other.style)
          std::abort();
        ++cellY;
      }
      ++rowX, ++rowY;
    }
    if ((rowX == x.cells.rows.end()) != (rowY == y.cells.rows.end())) std::abort();
  }
}

// A workbook whose first sheet's part is sheetXml.
std::string workbookAround(std::string_view sheetXml) {
  static const std::vector<std::pair<std::string_view, std::string_view>> kParts = {
      {"[Content_Types].xml",
       R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"><Default Extension="xml" ContentType="application/xml"/></Types>)"},
      {"_rels/.rels",
       R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/></Relationships>)"},
      {"xl/workbook.xml",
       R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets><sheet name="One" sheetId="1" r:id="rId1"/><sheet name="Two" sheetId="2" r:id="rId3"/></sheets></workbook>)"},
      {"xl/_rels/workbook.xml.rels",
       R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/><Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/><Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="/xl/worksheets/sheet2.xml"/></Relationships>)"},
      {"xl/sharedStrings.xml",
       R"(<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><si><t>zero</t></si><si><r><t>o</t></r><r><t>ne</t></r><rPh><t>x</t></rPh></si><si><t xml:space="preserve"> _x0032_ </t></si></sst>)"},
      {"xl/worksheets/sheet2.xml",
       R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData><row r="2"><c r="B2" t="s"><v>1</v></c></row></sheetData></worksheet>)"},
  };
  std::vector<arvena::xlsx::PartView> parts;
  for (const auto& [name, bytes] : kParts) parts.push_back({name, bytes});
  parts.push_back({"xl/worksheets/sheet1.xml", sheetXml});
  std::string zip, error;
  if (!arvena::xlsx::writePackage(parts, zip, error)) std::abort();
  return zip;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  arvena::xlsx::PackageLimits limits;
  limits.maxPartSize = 16u << 20;
  limits.maxPackageSize = 32u << 20;
  std::string_view input(reinterpret_cast<const char*>(data), size);
  std::string wrapped;
  if (!input.starts_with("PK")) input = wrapped = workbookAround(input);
  std::unique_ptr<WorkbookDocument> document;
  try {
    document = WorkbookDocument::read(input, limits);
  } catch (const std::runtime_error&) {
    return 0;  // refused with a reason
  }
  std::unique_ptr<WorkbookDocument> again = WorkbookDocument::read(document->write());
  expectSame(*document, *again);

  Cell& written = document->sheet(0).cells.at(1, 1);
  document->sheet(0).cells.dropFormula(written);
  written.kind = Cell::Kind::Text;
  written.text = "written";
  document->sheet(0).changed = true;
  again = WorkbookDocument::read(document->write());
  expectSame(*document, *again);
  return 0;
}
