// A workbook file in memory: its package parts, its worksheets and their cells.
//
// Reading keeps every part's bytes. Writing gives back each part it did not change exactly as it
// was read (styles, themes, charts, drawings, defined names, other sheets, the shared strings) and
// rebuilds only what changed: a worksheet whose cells were written (everything in it but its
// sheetData kept), the workbook part when a sheet was added or renamed, the relationships and
// content types when a sheet was added.
#pragma once

#include <memory>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "xlsxauto/sheet_cells.h"
#include "xlsxauto/zip_package.h"

namespace arvena::xlsx {

struct Worksheet {
  std::string name;
  std::string partName;  // "xl/worksheets/sheet1.xml"
  SheetCells cells;
  bool changed = false;  // cells written since reading: the part is rebuilt on writing
};

class WorkbookDocument {
 public:
  // A new workbook with one empty sheet named "Sheet1".
  static std::unique_ptr<WorkbookDocument> blank();
  // The workbook in a file's bytes. Throws std::runtime_error with the reason when the bytes are
  // not a workbook this can read (not a zip archive, a zip bomb, a missing or damaged part, XML
  // declaring entities).
  static std::unique_ptr<WorkbookDocument> read(std::string_view bytes,
                                                const PackageLimits& limits = {});

  std::size_t sheetCount() const { return sheets_.size(); }
  // The sheet at a 0-based position; sheets keep their address while the document lives.
  Worksheet& sheet(std::size_t index) { return *sheets_.at(index); }
  const Worksheet& sheet(std::size_t index) const { return *sheets_.at(index); }
  std::size_t indexOf(const Worksheet& sheet) const;

  // Why name cannot be given to sheet (empty when it can): too long, a character the application
  // refuses, an apostrophe at either end, or the name of another sheet in any letter case.
  std::string refuseSheetName(std::string_view name, const Worksheet* sheet) const;
  // Renames; throws std::invalid_argument with refuseSheetName's text when it is refused.
  void renameSheet(Worksheet& sheet, std::string_view name);
  // Inserts a new empty sheet at the 0-based position, named "SheetN" with the first N not taken.
  Worksheet& addSheet(std::size_t position);

  // Marks the file as a workbook rather than a template (written when saved under an .xlsx name).
  void markAsWorkbook();

  // The file's bytes. Throws std::runtime_error when the package cannot be built.
  std::string write() const;

 private:
  WorkbookDocument() = default;
  void load(std::string_view bytes, const PackageLimits& limits);
  const std::string* partBytes(std::string_view name) const;
  std::string sheetPart(const Worksheet& sheet) const;
  pugi::xml_node sheetElement(const Worksheet& sheet) const;

  std::vector<PackagePart> parts_;
  std::string workbookPart_;
  std::string relationshipsPart_;
  pugi::xml_document workbookXml_;
  pugi::xml_document relationshipsXml_;
  pugi::xml_document contentTypesXml_;
  bool workbookChanged_ = false;
  bool relationshipsChanged_ = false;
  bool contentTypesChanged_ = false;
  std::string calcChainPart_;  // the formula calculation order, dropped once a formula is
  std::string calcChainId_;    // overwritten (the application rebuilds it)
  std::vector<std::unique_ptr<Worksheet>> sheets_;
  std::vector<std::string> sheetIds_;  // relationship id of each sheet
};

}  // namespace arvena::xlsx
