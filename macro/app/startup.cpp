/*
 * Brings the plug-in to a usable state at the start of a run. StartUp installs the support files,
 * loads the message files, sets up the settings store and then calls LoadStartupSettings; a
 * failure in either of the two file steps ends it early. LoadStartupSettings fills the caller's
 * MacroLocals from stored settings, with defaults that are constants, older setting names or the
 * host's saved variables, and also resets parts of the shared processState. WriteVersionLine
 * stands apart: StartUp does not call it.
 */
#include "macro/app/startup.h"

#include <string>

#include "contract/short_string.hpp"
#include "macro/host/current_layer.h"
#include "macro/host/host_api.h"
#include "macro/host/host_paths.h"
#include "macro/host/message_box.h"
#include "macro/host/message_files.h"
#include "macro/host/process_state.h"
#include "macro/host/support_files.h"
#include "macro/labels/label_size_rescale.h"
#include "macro/labels/tags/name_number_tags.h"
#include "macro/labels/unit_format_store.h"
#include "macro/model/catalogue_store.h"
#include "macro/model/categories.h"
#include "macro/model/settings.h"
#include "macro/model/settings_files.h"
#include "macro/model/space_flags.h"
#include "macro/platform/version_info.h"

namespace arvena {

namespace {

using namespace model;

// The host's saved variables supply several defaults; a host without them gives zeros.
savevar hostSaved() {
  const savevar* sv = host().PGSavevar ? host().PGSavevar() : nullptr;
  return sv ? *sv : savevar{};
}

// True for an empty string too; only the space character counts as blank.
bool isBlank(std::string_view s) {
  return s.find_first_not_of(' ') == std::string_view::npos;
}

// Arrow settings with the names of older versions as defaults.
void loadArrowSettings(MacroLocals& l, const savevar& sv) {
  ArrowSettings& a = l.Arrow;
  // The older name is read as the default of the newer one, so a value under the new name wins,
  // then one under the old name, then the constant.
  a.style = GetSvdInt("QvzrArrwStyl", GetSvdInt("zrQV_HArStyl", 0));
  a.size = GetSvdRl("QvzrArrwSize", GetSvdRl("zrQV_HArSize", 0.5));
  a.weight = GetSvdInt("QvzgArrwWght", GetSvdInt("zrQV_HArWgt", 1));
  a.colour = GetSvdInt("QvzrArrwClr", GetSvdInt("zrQV_HArClr", -sv.color));
  a.ortho = GetSvdBln("QvzrArrwOrth", GetSvdBln("zrQV_ArrOrth", false));
  a.fill = GetSvdBln("QvzrArrwFill", false);
  a.aspect = GetSvdRl("QvzrArrwAspt", 3.0);
  const std::string leader = GetSvdStr("QvzrArrwLdr", "P");
  // Only the first character counts, and case matters: "Fxx" gives Fillet, while "f", an empty
  // string or anything else not starting with B or F gives Polyline.
  const char first = leader.empty() ? ' ' : leader.front();
  a.leader = first == 'B'   ? leader_kind::Spline
             : first == 'F' ? leader_kind::Fillet
                            : leader_kind::Polyline;
  a.knock = GetSvdBln("QvzrArrwKnok", false);
}

void loadLabelLayer(MacroLocals& l) {
  LabelLayerSettings& s = l.LabelLayer;
  s.kind = GetSvdByte("QvzrLblLyrSp", 0);
  dcal::assign(s.name, GetSvdStr("QvzrLblLyr", ""));
  dcal::assign(s.index, GetSvdStr("QvzrLblLyrIx", ""));
  // A choice that names no layer falls back to the space's own layer.
  if (isBlank(dcal::view(s.name)) && s.kind == 3) s.kind = 0;
  // Kind 3 depends on the name, kinds 1 and 2 on the index: kind 2 with a blank index becomes 0.
  // Only the value in l changes here, not the stored setting.
  if (isBlank(dcal::view(s.index)) && (s.kind == 1 || s.kind == 2)) s.kind = 0;
}

}  // namespace

void WriteVersionLine() {
  if (!host().wrterr) return;
  const str255 line =
      dcal::make<str255>(std::string(kMacroName) + " - Version " + platform::ownFileVersion());
  host().wrterr(&line, 1);
}

void LoadStartupSettings(MacroLocals& l) {
  // The settings are read, and those converted from older forms written, with each ini file read
  // once and written at most once.
  SettingsBatch batch;
  const savevar sv = hostSaved();
  l.InputMode = GetSvdInt("QvzrInptMode", 2);
  l.VoidInputMode = GetSvdInt("QvzrVInptMod", 2);
  dcal::assign(l.NextNum, GetSvdStr("QvzrSpaceNum", "0"));
  l.NumInc = GetSvdInt("zrQvNumInc", 1);
  l.NameInc = GetSvdInt("zrQvNameInc", 1);
  l.AutoPlace = GetSvdBln("QvzrAutoPlac", true);
  l.ShowPlin = GetSvdByte("QvzrShowPlin", 1);
  l.ContourThick = GetSvdRl("QvzrWllThick", sv.wallwidth);
  l.MaxOpening = GetSvdRl("QvzrMaxOpeng", 10000.0);
  l.PlnFill = GetSvdBln("QvzrPlnFill", false);
  l.FilOutLn = GetSvdBln("QvzrFilOutLn", true);
  l.WalWidth = GetSvdRl("QvzrWalWidth", sv.wallwidth);
  l.DefCntr = GetSvdBln("QvzrDefCntr", false);
  l.CrtSurf = GetSvdBln("QvzrCrtSurf", true);
  l.CrtCent = GetSvdBln("QvzrCrtCent", false);
  // Not a stored setting: each start begins with angle 0.
  l.RectAngle = 0.0;
  l.SavedLayerAngle = CurrentLayerAngle();
  l.DetailsDlg = GetSvdBln("QvzrMsgDlg", false);
  l.EditSel = static_cast<std::int16_t>(GetSvdInt("QvzrEditSel", 0));
  l.RptLineColour = GetSvdInt("QvzrRptLnClr", kNotStoredColour);
  // kNotStoredColour as the default tells a missing setting from a stored colour; only then is the
  // older name asked, and -1 applies when that is missing too.
  if (l.RptLineColour == kNotStoredColour) l.RptLineColour = GetSvdInt("zrQVTRLnClr", -1);
  l.RptSubTotal = GetSvdInt("QvzrRptSbTot", 23);
  dcal::assign(l.ReportAlign, GetSvdStr("QvzrRptTxAln", "LLRRRRRRRRLL"));
  for (std::int32_t& s : l.StateHistory) s = kMainMenuState;
  // Setting names count from 1, the array from 0: FillColours[0] comes from QvzrFilClr1.
  for (int i = 0; i < kFillColourCount; ++i)
    l.FillColours[i] = GetSvdInt("QvzrFilClr" + std::to_string(i + 1), 0);
  LoadSpaceFlags(l);
  labels::LoadUnitFormats();
  l.CopySel = GetSvdByte("QvzrCpySel", sv.copysel);
  LoadCategories();
  labels::tags::UpdateNameNumberUse();
  dcal::assign(l.NamesFile, HostPath(path_macro) + "arvena.names");
  // Loads from the path held in NamesFile, so that field must be set first.
  processState().proposedNames.load(dcal::str(l.NamesFile));
  l.Knockout.type = GetSvdByte("QvzrKOtype", 0);
  l.Knockout.colour = GetSvdInt("QvzrKOClr", sv.color);
  l.Knockout.enlargeX = GetSvdRl("QvzrKOEnlrgX", 1.0);
  l.Knockout.enlargeY = GetSvdRl("QvzrKOEnlrgY", 1.0);
  l.Knockout.margin = GetSvdRl("QvzrKOmargin", 0.0);
  loadLabelLayer(l);
  loadArrowSettings(l, sv);
  l.HostVersionClass = host_version_class::Unknown;
  processState().contourPanel.reset();
  labels::RescaleLabelSizes();
  l.Opacity = GetSvdByte("QvzrOpacity", 100);
}

bool StartUp(MacroLocals& l) {
  std::string error;
  // The message files are loaded only in the next step, so this failure is shown as the error's
  // own text.
  if (!InstallSupportFiles(HostPath(path_macro), MakerFolder(path_support), &error)) {
    ShowErrorBox(error);
    return false;
  }
  if (!LoadMessageFiles(kMacroName, true)) return false;
  InitSettings(kMacroName);
  LoadStartupSettings(l);
  return true;
}

}  // namespace arvena
