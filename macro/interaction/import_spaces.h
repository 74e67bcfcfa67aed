// The import of spaces from a sheet: the workbook chosen in a file dialog, the sheet, its column
// tags, its length unit and the rows chosen in the import dialog, and one rectangular space per
// row, linked to that sheet and row so that a later export writes back into the same rows.
#pragma once

#include <string>
#include <vector>

#include "macro/excel/import_rows.h"
#include "macro/host/macro_locals.h"

namespace arvena::interaction {

// Stores what a confirmed choice ties to the drawing: the sheet's link (created when missing),
// its column map from the grid's header and its unit size. Returns the link number, 0 when no
// number is free.
int StoreImportLink(const excel::ImportChoice& choice);

// What an import made of the chosen rows.
struct ImportResult {
  int made = 0;                            // spaces made
  std::vector<excel::SkippedRow> skipped;  // rows that made none, with the reason
};

// Makes one space per chosen row whose {hdim} and {vdim} read as numbers above 0 and that a record
// can link to (excel::RowSkipReason), side by side from the centre of the current view to the
// right, each linked to link and its row, with its label; categories named that the drawing does
// not know are made through the new-category prompt. The fill settings are put back afterwards.
ImportResult MakeImportedSpaces(MacroLocals& l, const excel::ImportChoice& choice, int link);

// The import entry point (Excel menu F1). A workbook that cannot be opened, or an import the user
// cancels, leaves the drawing as it was.
void ImportSpaces(MacroLocals& l);

}  // namespace arvena::interaction
