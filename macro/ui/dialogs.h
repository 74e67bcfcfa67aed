// What the state machine and the entry point ask of the dialogs, in plain C++ types so that
// neither needs the toolkit to compile. The Qt dialogs of this folder implement these functions;
// a build without Qt (the Windows core, docs/windows.md) links dialogs_absent.cpp instead.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "contract/dcal.h"
#include "macro/excel/excel_context.h"
#include "macro/excel/import_rows.h"
#include "macro/host/macro_locals.h"
#include "macro/model/space_properties.h"
#include "macro/reports/do_report.h"
#include "macro/reports/report_definitions.h"

namespace arvena::ui {

// Puts the dialogs the model asks through (the space chooser, the new-category prompt) in place.
// Called once on the first call of every run, before anything of the run can need them.
void InstallDialogs();

// ---- Copy menu ----

// The control that has the focus when the dialog opens: the one whose copy-menu key opened it.
enum class CopyDistFocus { X, Layer, Y, Z, Length, Direction };

struct CopyDistance {
  Point displacement{};
  std::string layer;  // the destination layer's name as typed or chosen
};

// Shows the copy-distance dialog with the ordinary layers of the drawing listed after message 96.
// OK gives value the typed displacement and layer name and returns true; Cancel leaves value as
// it was.
bool AskCopyDistance(CopyDistance& value, CopyDistFocus focus);

// ---- Spaces ----

// Asks the properties of a space about to be made; nothing when the dialog is cancelled. On OK the
// number and name become the next ones proposed (MacroLocals). proposeAsIs: the proposed number
// and name are shown as they are, not stepped.
std::optional<model::SpacePropertyValues> AskNewSpaceProperties(bool proposeAsIs = false);

// Shows the properties of an existing space and, on OK, gives them to it. False, with the space
// untouched, when the dialog is cancelled or the space is no longer in the drawing.
bool EditSpaceProperties(entity& space);

// Shows the details of the space whose polyline this is. False, showing nothing, when the entity
// carries no readable space record.
bool ShowSpaceDetails(entity& polyline);

// ---- Menus' dialogs ----

void ShowSettingsDialog();
void ShowAboutDialog();
void ShowSummary();

// The report options for the report menu's selection. Empty when the dialog is cancelled, or when
// nothing is selected and the drawing holds no stored report.
std::optional<reports::ReportRequest> AskReportOptions(bool haveSelection,
                                                       reports::Grouping storedGrouping);

// ---- Excel ----

// The export: shows the selection dialog and writes what it asks for; an application the user
// asked to keep open stays so until the next export or DropExportedApplication.
void ExportSpaces();
// Lets go of the application an export kept open for the user.
void DropExportedApplication();
void ExcelDefaultsDialog();

// Asking for a file to open.
struct FileRequest {
  std::string title;
  std::string filter;  // "Excel Files (*.xls *.xlsx)"
  std::string folder;  // where the dialog starts
  std::string name;    // the file name it proposes
  bool mustExist = false;
};

// The chosen file's full path, or nothing when the dialog is cancelled.
std::optional<std::string> AskForFile(const FileRequest& request);

// Shows the import dialog over the opened workbook; the choice when the user confirms it.
std::optional<excel::ImportChoice> RunImportDialog(excel::ExcelContext& context,
                                                   const std::string& fullPath,
                                                   const std::string& compactedPath);

// ---- The modeless contour panel ----

// Shown (made when there is none yet) when wanted, else hidden when it exists.
void ShowContourPanel(bool wanted);
// Closes and frees the panel (the plug-in ends).
void CloseContourPanel();
// Gives the panel's values to l; nothing happens when no panel was made in this run.
void TakeContourPanelValues(MacroLocals& l);
// Shows l's values in the panel; nothing happens when no panel was made in this run.
void LoadContourPanelValues(const MacroLocals& l);

// ---- Progress of a long operation ----

// How far a long operation has come, shown with a way to ask it to stop (Cancel or Escape).
class Progress {
 public:
  virtual ~Progress() = default;
  // done of total steps are done; false once the person has asked to stop.
  virtual bool Advance(int done) = 0;
};

// A progress window with the given text for an operation of total steps.
std::unique_ptr<Progress> ShowProgress(const std::string& text, int total);

}  // namespace arvena::ui
