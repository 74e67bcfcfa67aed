#include "macro/model/settings_files.h"

#include <set>

#include "macro/host/case_fold.h"
#include "macro/host/host_paths.h"
#include "macro/host/message_box.h"
#include "macro/host/message_files.h"
#include "macro/platform/file_io.h"
#include "macro/platform/line_break.h"

namespace arvena::model {

namespace {

struct SettingsState {
  std::string macroName{kMacroName};
  bool initialised = false;
  std::set<std::string> failedFiles;  // ini files whose write failure has been shown this run
  // Ini files found unreadable in part this run: they are not written again before the next run.
  std::set<std::string> readOnlyFiles;
  SettingsWriteFailures failures;
};

SettingsState& state() {
  static SettingsState s;
  return s;
}

const std::string kBr = platform::kLineBreak;

void reportWriteFailure(const std::string& path, const std::string& error,
                        std::size_t settings = 1) {
  SettingsWriteFailures& f = state().failures;
  f.count += settings;
  f.path = path;
  f.reason = error;
  if (!state().failedFiles.insert(path).second) return;
  ++f.shown;
  ShowErrorBox("Error writing settings file" + kBr + kBr + path + kBr + kBr + error);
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
  // The box names the file that could not be deleted, read or written.
  std::string error;
  std::string failed;
  const auto copy = [&](const std::string& from, const std::string& to) {
    std::string bytes;
    if (platform::readWholeFile(from, bytes, &error) != platform::ReadStatus::Ok) {
      failed = from;
      return false;
    }
    if (platform::writeFileAtomically(to, bytes, &error)) return true;
    failed = to;
    return false;
  };
  const std::string keep = curIni + "-old";
  if (!platform::deleteFile(keep, &error))
    failed = keep;
  else if (copy(curIni, keep))
    copy(oldIni, curIni);
  if (!failed.empty()) ShowErrorBox(error + kBr + failed);
}

}  // namespace

bool InitSettings(std::string_view macroName) {
  SettingsState& s = state();
  s.macroName = std::string(macroName);
  s.failedFiles.clear();
  s.readOnlyFiles.clear();
  IniFile maker(MakerIniPath());
  const std::string current = HostPath(path_macro);
  std::string previous = maker.readString(s.macroName, "PathMCR", "");
  WriteSetting(maker, "PathMCR", current);
  if (previous.empty()) previous = current;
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

const std::string& SettingsSection() {
  return state().macroName;
}

void WriteSetting(IniFile ini, std::string_view key, std::string_view value) {
  SettingsState& s = state();
  if (s.readOnlyFiles.count(ini.path())) {
    reportWriteFailure(ini.path(), "The file could not be read completely, so it is not written.");
    return;
  }
  std::string error;
  if (ini.write(s.macroName, key, value, &error)) return;
  if (ini.damaged()) s.readOnlyFiles.insert(ini.path());
  reportWriteFailure(ini.path(), error);
}

void SettingsBatch::close() {
  for (const IniBatch::Failure& failure : batch_.close()) {
    if (IniFile(failure.path).damaged()) state().readOnlyFiles.insert(failure.path);
    reportWriteFailure(failure.path, failure.error, failure.writes);
  }
}

const SettingsWriteFailures& SettingsWriteFailureLog() {
  return state().failures;
}

}  // namespace arvena::model
