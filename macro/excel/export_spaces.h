// Exporting spaces to sheets: the list of the drawing's spaces the user picks from, and writing
// the picked ones either to the rows they are linked to or to a workbook and sheet of the user's
// choice, through the column map stored for each link.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "contract/dcal.h"
#include "macro/excel/excel_context.h"

namespace arvena::excel {

// Shown when some picked spaces have no linked row (a linked export writes the others).
inline constexpr int kSpacesWithoutRowMessage = 125;
// Shown when spaces sent to another file with "update links" went to rows beyond the last row a
// record can name: they were written and keep their earlier links.
inline constexpr int kRowsBeyondLinksMessage = 71;

struct SpaceListEntry {
  std::string number;
  std::string name;
  lgl_addr address{};  // the space's polyline
  lgl_addr layer{};
  std::string layerName;  // long name of the layer
  std::string category;
  std::string link;         // the stored link string of the space's workbook link; empty for none
  int row = 0;              // the space's row on the linked sheet; 0 for none
  bool dupeSource = false;  // another entry has the same link and row
  bool selected = true;
};

struct SpaceList {
  std::vector<SpaceListEntry> entries;  // in the order the drawing holds the spaces
  bool numbersAreNumeric = true;        // every space number reads as a number
};

// Every space of the drawing on any layer, all selected, with links of the same sheet and row
// marked as duplicates.
SpaceList BuildSpaceList();

// The columns the list can be sorted by, as the selection grid numbers them.
enum class SpaceListColumn { Number = 1, Name = 2, Layer = 3, Category = 4, LinkedFile = 5 };

// Sorts the list ascending by the column: numbers as numbers while every number reads as one
// (equal numbers by their texts), else as texts; the linked file by link, then row. Texts compare
// by their bytes, letter case counting.
void SortSpaceList(SpaceList& list, SpaceListColumn column);

// The list entry's linked file as the user sees it: the link shown, " | " and the row, when the
// entry has a link and a row; else empty.
std::string ShownLinkedRow(const SpaceListEntry& entry);

struct ExportChoice {
  bool deleteReplace = false;    // a column without value empties its cell
  bool updateLinks = false;      // spaces sent to another file are linked to their new rows
  bool openAfterExport = false;  // the workbooks stay open for the user
};

// Writes every selected entry whose link is target (a link string: path "|" sheet) to its row
// and unselects it. For an other-file target the selected entries are first given the target and
// consecutive rows from the first free row (rowsAbove, afterLast). The column map is the link's
// own. Errors end the export through context.stopped (see WriteExportTarget).
void WriteLinkTarget(ExcelContext& context, SpaceList& list, std::string_view target,
                     bool otherFile, int rowsAbove, bool afterLast, const ExportChoice& choice);

// Writes the selected entries to their linked rows, target by target, until none is left or a
// target fails. Selected entries without a row are reported with message 125 and left out.
void ExportToLinkedRows(ExcelContext& context, SpaceList& list, const ExportChoice& choice);

// What the selection dialog asked for.
struct ExportRequest {
  bool otherFile = false;  // to the chosen target rather than to the linked rows
  std::string target;      // the chosen target's link (AcceptExportOptions)
  int rowsAbove = 0;
  bool afterLast = false;
  ExportChoice choice;
};

// Attaches to the application for the export, writes the selected entries as requested and
// releases the application. When the user will open the workbooks it is left shown with them and
// returned: the caller keeps the reference while the user works in it (an application started
// for the export ends with its last reference). Otherwise, and without an application (message
// 62, nothing written), the result is null.
automation::Object ExportSelected(SpaceList& list, const ExportRequest& request);

}  // namespace arvena::excel
