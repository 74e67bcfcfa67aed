// The files behind the settings. The macro ini file (macro folder + plug-in name + ".ini") keeps
// the last values used, so that a new drawing starts from them; the shared maker ini file
// ("mervane/mervane.ini" in the host's support folder) keeps the folder the plug-in last ran from
// and the positions of dialogs. Both keep their keys in a section of the plug-in's name; other
// macros of the same maker share the maker ini, so its other sections are never touched.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "macro/model/ini_file.h"

namespace arvena::model {

// Locates both ini files, records the plug-in's folder in the maker ini and, when the plug-in has
// moved to another folder and both folders hold a settings file, offers to take the old one over.
bool InitSettings(std::string_view macroName);

// Whether InitSettings has run in this run.
bool SettingsInitialised();

// The macro ini file and the maker ini file.
std::string MacroIniPath();
std::string MakerIniPath();

// The section both files keep the plug-in's keys in: the plug-in's name.
const std::string& SettingsSection();

// Writes key = value into the plug-in's section of ini. A failure is shown once per file and run:
// settings are written on every menu toggle, and one box tells the user that the file cannot be
// written.
void WriteSetting(IniFile ini, std::string_view key, std::string_view value);

// Settings stored together (a dialog's OK, an import, start-up) go to each ini file in one write:
// while a SettingsBatch is open, WriteSetting and the typed settings' ini writes are kept in
// memory, and closing it writes each changed file once. A file that cannot be written then is
// reported as WriteSetting reports it, counted once for each setting it lost. Batches nest; the
// outermost one writes.
class SettingsBatch {
 public:
  SettingsBatch() = default;
  ~SettingsBatch() { close(); }
  SettingsBatch(const SettingsBatch&) = delete;
  SettingsBatch& operator=(const SettingsBatch&) = delete;
  // Writes the files now (once); a dialog that checks SettingsWriteFailureLog closes it first.
  void close();

 private:
  IniBatch batch_;
};

// The setting writes of this run that did not reach their ini file: how many, how many of them
// were shown in a box, and the file and reason of the last one. A dialog that writes many
// settings at once compares the counts before and after to know that some did not reach the file.
struct SettingsWriteFailures {
  std::size_t count = 0;
  std::size_t shown = 0;
  std::string path;
  std::string reason;
};
const SettingsWriteFailures& SettingsWriteFailureLog();

}  // namespace arvena::model
