// The dialogs' entry points in a build without Qt (the Windows core): no window can be shown, so
// each dialog says so in a message box and answers as if cancelled; the state machine goes on as
// after a cancelled dialog. The modeless contour panel is simply not there. Without the two model
// prompts installed, a point inside several spaces takes the first, and a new category is made
// without asking (their documented defaults).
#include <string>

#include "macro/host/message_box.h"
#include "macro/ui/dialogs.h"

namespace arvena::ui {

namespace {

void unavailable(const char* window) {
  ShowErrorBox(std::string("The ") + window + " window is not part of this build of Arvena.");
}

}  // namespace

void InstallDialogs() {}

bool AskCopyDistance(CopyDistance&, CopyDistFocus) {
  unavailable("copy distance");
  return false;
}

std::optional<model::SpacePropertyValues> AskNewSpaceProperties(bool) {
  unavailable("space properties");
  return std::nullopt;
}

bool EditSpaceProperties(entity&) {
  unavailable("space properties");
  return false;
}

bool ShowSpaceDetails(entity&) {
  unavailable("space details");
  return false;
}

void ShowSettingsDialog() {
  unavailable("settings");
}

void ShowAboutDialog() {
  unavailable("About");
}

void ShowSummary() {
  unavailable("summary");
}

std::optional<reports::ReportRequest> AskReportOptions(bool, reports::Grouping) {
  unavailable("report options");
  return std::nullopt;
}

void ExportSpaces() {
  unavailable("Excel export");
}

void DropExportedApplication() {}

void ExcelDefaultsDialog() {
  unavailable("Excel defaults");
}

std::optional<std::string> AskForFile(const FileRequest&) {
  unavailable("file");
  return std::nullopt;
}

std::optional<excel::ImportChoice> RunImportDialog(excel::ExcelContext&, const std::string&,
                                                   const std::string&) {
  unavailable("Excel import");
  return std::nullopt;
}

void ShowContourPanel(bool) {}

void CloseContourPanel() {}

void TakeContourPanelValues(MacroLocals&) {}
void LoadContourPanelValues(const MacroLocals&) {}

namespace {

// Nothing is shown and nothing asks to stop.
class NoProgress : public Progress {
 public:
  bool Advance(int) override { return true; }
};

}  // namespace

std::unique_ptr<Progress> ShowProgress(const std::string&, int) {
  return std::make_unique<NoProgress>();
}

}  // namespace arvena::ui
