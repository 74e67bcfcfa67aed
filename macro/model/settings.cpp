#include "macro/model/settings.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>

#include "contract/short_string.hpp"
#include "macro/host/case_fold.h"
#include "macro/host/host_api.h"
#include "macro/host/host_paths.h"
#include "macro/host/message_box.h"
#include "macro/host/message_files.h"
#include "macro/model/ini_file.h"
#include "macro/platform/file_io.h"
#include "macro/platform/line_break.h"

namespace arvena::model {

namespace {

struct SettingsState {
  std::string macroName{kMacroName};
  std::string previousFolder;  // the macro folder recorded at the previous start
  bool initialised = false;
  std::set<std::string> failedFiles;  // ini files whose write failure has been shown this run
};

SettingsState& state() {
  static SettingsState s;
  return s;
}

const std::string kBr = platform::kLineBreak;

// Names longer than the host's attribute names are programming errors: shown, never stored.
bool nameFits(std::string_view name) {
  if (name.size() <= kSettingNameMax) return true;
  ShowErrorBox("Atr Name (" + std::string(name) + ") too long" + kBr +
               "Kindly report this error to Mervane.");
  return false;
}

IniFile macroIni() {
  return IniFile(MacroIniPath());
}

// A write that fails is shown once per file and run: settings are written on every menu toggle,
// and one box is enough to tell the user that the file cannot be written.
void reportWriteFailure(const std::string& path, const std::string& error) {
  if (!state().failedFiles.insert(path).second) return;
  ShowErrorBox("Error writing settings file" + kBr + kBr + path + kBr + kBr + error);
}

void writeIni(IniFile ini, std::string_view key, std::string_view value) {
  std::string error;
  if (!ini.write(state().macroName, key, value, &error)) reportWriteFailure(ini.path(), error);
}

// ---- The drawing store: one system attribute per setting ----

std::optional<attrib> findSystemAttribute(std::string_view name) {
  if (!host().atr_sysfind) return std::nullopt;
  const str12 n = dcal::make<str12>(name);
  attrib a{};
  if (!host().atr_sysfind(&n, &a)) return std::nullopt;
  return a;
}

template <typename Fill>
void storeSystemAttribute(std::string_view name, std::int32_t kind, Fill fill) {
  if (auto found = findSystemAttribute(name)) {
    found->atrtype = kind;
    fill(*found);
    if (host().atr_update) host().atr_update(&*found);
    return;
  }
  if (!host().atr_init || !host().atr_add2sys) return;
  attrib a{};
  host().atr_init(&a, kind);
  a.name = dcal::make<str12>(name);
  fill(a);
  host().atr_add2sys(&a);
}

std::optional<std::int32_t> drawingInt(std::string_view name) {
  const auto a = findSystemAttribute(name);
  if (!a || a->atrtype != atr_int) return std::nullopt;
  return a->v.int_val;
}

std::optional<std::string> drawingString(std::string_view name) {
  const auto a = findSystemAttribute(name);
  if (!a) return std::nullopt;
  if (a->atrtype == atr_str) return dcal::str(a->v.str_val);
  if (a->atrtype == atr_str255) {
    const std::size_t n = a->v.long_val[0];
    return std::string(reinterpret_cast<const char*>(a->v.long_val + 1), n);
  }
  return std::nullopt;
}

void deleteDrawingSetting(std::string_view name) {
  if (auto a = findSystemAttribute(name); a && host().atr_delsys) host().atr_delsys(&*a);
}

std::string cutToStringMax(std::string_view s) {
  return std::string(s.substr(0, dcal::utf8CutLength(s, kSettingStringMax)));
}

void storeDrawingString(std::string_view name, std::string_view value) {
  const std::string v = cutToStringMax(value);
  storeSystemAttribute(name, atr_str255, [&](attrib& a) {
    a.v.long_val[0] = static_cast<std::uint8_t>(v.size());
    std::copy(v.begin(), v.end(), a.v.long_val + 1);
  });
}

std::string folderOf(const std::string& path) {
  return platform::withSeparator(path);
}

// Offers to take the settings file of the folder the plug-in ran from before into the current
// folder; the current file is kept with the ending "-old".
void offerMigration(const std::string& previous, const std::string& current) {
  const std::string file = state().macroName + ".ini";
  const std::string oldIni = folderOf(previous) + file;
  const std::string curIni = folderOf(current) + file;
  if (!platform::fileExists(oldIni) || !platform::fileExists(curIni)) return;
  const std::string question = MessageText(32, {state().macroName}) + kBr + kBr + MessageText(33) +
                               kBr + previous + kBr + kBr + MessageText(34) + kBr + current + kBr +
                               kBr + MessageText(35);
  if (!AskYesNo(question)) return;
  // The current file is copied aside rather than renamed, and the previous one copied over it in
  // one atomic step, so that a failed copy leaves the current settings where they were.
  std::string error;
  const std::string keep = curIni + "-old";
  if (!platform::deleteFile(keep, &error) || !platform::copyFile(curIni, keep, &error) ||
      !platform::copyFile(oldIni, curIni, &error)) {
    ShowErrorBox(error + kBr + oldIni);
  }
}

}  // namespace

// ---- Start-up ----

bool InitSettings(std::string_view macroName) {
  SettingsState& s = state();
  s.macroName = std::string(macroName);
  s.failedFiles.clear();
  IniFile maker(MakerIniPath());
  const std::string current = HostPath(path_macro);
  std::string error;
  if (!maker.exists() && !maker.write(s.macroName, "PathMCR", current, &error))
    reportWriteFailure(maker.path(), error);
  std::string previous = maker.readString(s.macroName, "PathMCR", "");
  if (!maker.write(s.macroName, "PathMCR", current, &error))
    reportWriteFailure(maker.path(), error);
  if (previous.empty()) previous = current;
  s.previousFolder = previous;
  if (!equalsIgnoringCase(folderOf(previous), folderOf(current))) offerMigration(previous, current);
  s.initialised = true;
  return true;
}

bool SettingsInitialised() {
  return state().initialised;
}

std::string MacroIniPath() {
  return HostPath(path_macro) + state().macroName + ".ini";
}

std::string MakerIniPath() {
  return MakerFolder(path_support) + std::string(kMakerFolderName) + ".ini";
}

// ---- Typed settings ----

void SaveInt(std::string_view name, std::int32_t value, bool alsoIni) {
  if (!nameFits(name)) return;
  storeSystemAttribute(name, atr_int, [&](attrib& a) { a.v.int_val = value; });
  if (alsoIni) writeIni(macroIni(), name, std::to_string(value));
}

std::int32_t GetSvdInt(std::string_view name, std::int32_t def) {
  if (!nameFits(name)) return 0;
  if (const auto v = drawingInt(name)) return *v;
  return macroIni().readInt(state().macroName, name, def);
}

void SaveRl(std::string_view name, double value, bool alsoIni) {
  if (!nameFits(name)) return;
  storeSystemAttribute(name, atr_rl, [&](attrib& a) { a.v.rl_val = value; });
  if (alsoIni) writeIni(macroIni(), name, FormatIniReal(value));
}

double GetSvdRl(std::string_view name, double def) {
  if (!nameFits(name)) return 0.0;
  if (const auto a = findSystemAttribute(name); a && a->atrtype == atr_rl) return a->v.rl_val;
  return macroIni().readReal(state().macroName, name, def);
}

void SaveBln(std::string_view name, bool value, bool alsoIni, bool toDrawing) {
  if (!nameFits(name)) return;
  if (toDrawing) storeSystemAttribute(name, atr_int, [&](attrib& a) { a.v.int_val = value; });
  if (alsoIni) writeIni(macroIni(), name, value ? "true" : "false");
}

bool GetSvdBln(std::string_view name, bool def) {
  if (!nameFits(name)) return false;
  if (const auto v = drawingInt(name)) return *v != 0;
  return macroIni().readBool(state().macroName, name, def);
}

void SaveStr(std::string_view name, std::string_view value, bool alsoIni) {
  if (!nameFits(name)) return;
  deleteDrawingSetting(name);
  if (value.size() <= kSettingStringMax || !alsoIni) storeDrawingString(name, value);
  if (alsoIni) writeIni(macroIni(), name, value);
}

std::string GetSvdStr(std::string_view name, std::string_view def) {
  if (!nameFits(name)) return {};
  if (auto v = drawingString(name)) return *v;
  return cutToStringMax(macroIni().readString(state().macroName, name, def));
}

void DelSvd(std::string_view name) {
  if (!nameFits(name)) return;
  deleteDrawingSetting(name);
  macroIni().remove(state().macroName, name);
}

// ---- The macro ini alone ----

void IniSaveInt(std::string_view name, std::int32_t value) {
  if (nameFits(name)) writeIni(macroIni(), name, std::to_string(value));
}

void IniSaveStr(std::string_view name, std::string_view value) {
  if (nameFits(name)) writeIni(macroIni(), name, value);
}

void IniSaveBln(std::string_view name, bool value) {
  if (nameFits(name)) writeIni(macroIni(), name, value ? "true" : "false");
}

bool IniGetBln(std::string_view name, bool def) {
  if (!nameFits(name)) return false;
  return macroIni().readBool(state().macroName, name, def);
}

// ---- Dialog positions ----

FormPosition LoadFormPos(std::string_view formName, const FormPosition& current) {
  const IniFile maker(MakerIniPath());
  if (!maker.exists()) return current;
  const std::string f(formName);
  const std::string& sec = state().macroName;
  FormPosition p;
  p.left = maker.readInt(sec, f + "-left", current.left);
  p.width = maker.readInt(sec, f + "-width", current.width);
  p.top = maker.readInt(sec, f + "-top", current.top);
  p.height = maker.readInt(sec, f + "-height", current.height);
  return p;
}

void SaveFormPos(std::string_view formName, const FormPosition& position) {
  IniFile maker(MakerIniPath());
  if (!maker.exists()) return;
  const std::string f(formName);
  writeIni(maker, f + "-left", std::to_string(position.left));
  writeIni(maker, f + "-width", std::to_string(position.width));
  writeIni(maker, f + "-top", std::to_string(position.top));
  writeIni(maker, f + "-height", std::to_string(position.height));
}

// ---- zrSpaceFlags ----

namespace {

// Position (counted from 1) and letter of each on/off option.
struct FlagBit {
  std::size_t pos;
  char letter;
  bool MacroLocals::*field;
};

constexpr FlagBit kFlagBits[] = {
    {1, 'X', &MacroLocals::CustomFillColours},     {3, 'X', &MacroLocals::NamesCaps},
    {4, 'X', &MacroLocals::NumbersCaps},           {16, 'X', &MacroLocals::AltWallArea},
    {17, 'X', &MacroLocals::AltCeilingArea},       {18, 'X', &MacroLocals::AltWindowArea},
    {19, 'X', &MacroLocals::AltDoorArea},          {20, 'X', &MacroLocals::RefreshLabelsAtStart},
    {21, 'X', &MacroLocals::RecalcReportsAtStart}, {22, 'X', &MacroLocals::AddToReports},
    {24, 'Y', &MacroLocals::LabelFromSymbol},      {25, 'C', &MacroLocals::RecentreLabels},
    {26, 'S', &MacroLocals::LayersSorted},         {27, 'X', &MacroLocals::AskVoidHeights},
    {29, 'S', &MacroLocals::MoveConnected},        {30, 'X', &MacroLocals::AltUserFieldArea},
    {31, 'X', &MacroLocals::SizeInside},
};

constexpr std::size_t kAlignPos = 23;
constexpr std::size_t kKnockoutPos = 28;
constexpr char kKnockoutLetters[] = "-EBFC";  // knock-out types 0 to 4

char at(std::string_view s, std::size_t pos) {
  return pos <= s.size() ? s[pos - 1] : ' ';
}

}  // namespace

std::string EncodeSpaceFlags(const MacroLocals& l) {
  std::string s(kSpaceFlagsLength, '-');
  for (const FlagBit& b : kFlagBits)
    if (l.*b.field) s[b.pos - 1] = b.letter;
  s[kAlignPos - 1] = l.LabelAlign == label_align::Centre  ? 'C'
                     : l.LabelAlign == label_align::Right ? 'R'
                                                          : 'L';
  const std::uint8_t ko = l.Knockout.type <= 4 ? l.Knockout.type : 0;
  s[kKnockoutPos - 1] = kKnockoutLetters[ko];
  return s;
}

void DecodeSpaceFlags(std::string_view flags, MacroLocals& l) {
  for (const FlagBit& b : kFlagBits) l.*b.field = at(flags, b.pos) == b.letter;
  const char align = at(flags, kAlignPos);
  l.LabelAlign = align == 'C'   ? label_align::Centre
                 : align == 'R' ? label_align::Right
                                : label_align::Left;
  const char ko = at(flags, kKnockoutPos);
  l.Knockout.type = knockout_type::None;
  for (std::uint8_t t = 1; t <= 4; ++t)
    if (ko == kKnockoutLetters[t]) l.Knockout.type = t;
}

void LoadSpaceFlags(MacroLocals& l) {
  DecodeSpaceFlags(GetSvdStr(kSpaceFlagsName, kSpaceFlagsDefault), l);
}

void SaveSpaceFlags(const MacroLocals& l) {
  SaveStr(kSpaceFlagsName, EncodeSpaceFlags(l));
}

void UpdateSpaceFlags(const MacroLocals& l) {
  std::string s = GetSvdStr(kSpaceFlagsName, "." + std::string(46, ' '));
  if (s.size() < 26) s.resize(26, ' ');
  s[0] = l.CustomFillColours ? 'X' : ' ';
  s[2] = l.NamesCaps ? 'X' : ' ';
  s[3] = l.NumbersCaps ? 'X' : ' ';
  s[25] = l.LayersSorted ? 'S' : ' ';
  SaveStr(kSpaceFlagsName, s);
}

// ---- Label text sizes ----

void RescaleLabelSizes() {
  if (!host().PGSavevar) return;
  const savevar* sv = host().PGSavevar();
  if (!sv) return;
  const bool hostScales = sv->txtscale != 0;
  if (GetSvdBln("QvzrTxtScale", false) == hostScales) return;
  const double factor = host().scale_get ? host().scale_get(sv->scaleindex) : 0.0;
  // Without a usable plot scale the sizes cannot be converted; the flag stays as it was so that
  // the conversion is made once the scale can be read.
  if (!(factor > 0.0) || !std::isfinite(factor)) return;
  for (int n = 1; n <= 11; ++n) {
    const std::string name = "QvzrSl" + std::to_string(n) + "Siz";
    const double size = GetSvdRl(name, 0.0);
    if (size != 0.0) SaveRl(name, hostScales ? size * factor : size / factor);
  }
  SaveBln("QvzrTxtScale", hostScales);
}

}  // namespace arvena::model
