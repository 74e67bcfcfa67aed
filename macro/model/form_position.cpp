/*
 * Carries a dialog's four position values to and from the maker ini file as separate integer
 * settings, doing nothing when that file is missing.
 */
#include "macro/model/form_position.h"

#include <string>

#include "macro/model/ini_file.h"
#include "macro/model/settings_files.h"

namespace arvena::model {

FormPosition LoadFormPos(std::string_view formName, const FormPosition& current) {
  const IniFile maker(MakerIniPath());
  if (!maker.exists()) return current;
  const std::string f(formName);
  const std::string& sec = SettingsSection();
  FormPosition p;
  // Each value falls back on its own: with only "-left" stored as 40, left is 40 and the rest stay
  // current. Text such as "12px" also falls back.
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
  // Stands before the four writes so that its scope covers them all.
  SettingsBatch batch;
  WriteSetting(maker, f + "-left", std::to_string(position.left));
  WriteSetting(maker, f + "-width", std::to_string(position.width));
  WriteSetting(maker, f + "-top", std::to_string(position.top));
  WriteSetting(maker, f + "-height", std::to_string(position.height));
}

}  // namespace arvena::model
