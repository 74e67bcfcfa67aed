// Settings: every option of the plug-in is a named, typed setting kept in two places at once: as
// a system attribute of the open drawing (so a drawing carries its own settings) and as a key of
// the macro's ini file beside the plug-in (so a new drawing starts from the values last used).
// Reading prefers the drawing; the ini file is the fallback and then the caller's default.
//
// Names have at most 12 characters (the host's attribute names); a longer name is a programming
// error that is reported in a box, stores nothing and reads as zero or empty.
//
// The shared maker ini file ("mervane/mervane.ini" in the host's support folder) keeps the folder
// the plug-in last ran from and the positions of dialogs, in its section of the plug-in's name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "macro/host/macro_locals.h"

namespace arvena::model {

inline constexpr std::size_t kSettingNameMax = 12;
inline constexpr std::size_t kSettingStringMax = 255;

// Values that mean "never stored": a reader that gets one back goes on to an older setting name
// and then to a built-in default.
inline constexpr std::string_view kNotStoredText = "!@#$zr";
inline constexpr std::string_view kNotStoredPattern = "!@#$%";
inline constexpr std::int32_t kNotStoredColour = -500;
inline constexpr std::int32_t kNotStoredNumber = 999;

// The options packed into the "zrSpaceFlags" string, one character each.
inline constexpr std::string_view kSpaceFlagsName = "zrSpaceFlags";
inline constexpr std::size_t kSpaceFlagsLength = 80;
inline constexpr std::string_view kSpaceFlagsDefault =
    ".-------------------X----C---S-----------------";

// Locates both ini files, records the plug-in's folder in the maker ini and, when the plug-in has
// moved to another folder and both folders hold a settings file, offers to take the old one over.
bool InitSettings(std::string_view macroName);

// Whether InitSettings has run in this run.
bool SettingsInitialised();

// The macro ini file (macro folder + name + ".ini") and the maker ini file.
std::string MacroIniPath();
std::string MakerIniPath();

// ---- Typed settings (drawing, then ini, then default) ----

void SaveInt(std::string_view name, std::int32_t value, bool alsoIni = true);
std::int32_t GetSvdInt(std::string_view name, std::int32_t def);

void SaveRl(std::string_view name, double value, bool alsoIni = true);
double GetSvdRl(std::string_view name, double def);

void SaveBln(std::string_view name, bool value, bool alsoIni = true, bool toDrawing = true);
bool GetSvdBln(std::string_view name, bool def);

// A string of up to 255 bytes goes to the drawing and the ini file. A longer one is kept whole in
// the ini file only (reads then give its first 255 bytes); when the ini file is not to be written
// it is cut to 255 bytes in the drawing.
void SaveStr(std::string_view name, std::string_view value, bool alsoIni = true);
std::string GetSvdStr(std::string_view name, std::string_view def);

// Deletes the setting from the drawing and the ini file.
void DelSvd(std::string_view name);

// ---- The macro ini file alone ----

void IniSaveInt(std::string_view name, std::int32_t value);
void IniSaveStr(std::string_view name, std::string_view value);
void IniSaveBln(std::string_view name, bool value);
bool IniGetBln(std::string_view name, bool def);

// ---- Dialog positions (maker ini; only when it exists) ----

struct FormPosition {
  std::int32_t left = 0, width = 0, top = 0, height = 0;
  bool operator==(const FormPosition&) const = default;
};

// The stored position of the dialog named formName, each value defaulting to current.
FormPosition LoadFormPos(std::string_view formName, const FormPosition& current);
void SaveFormPos(std::string_view formName, const FormPosition& position);

// ---- zrSpaceFlags ----

// Reads the packed options into l.
void LoadSpaceFlags(MacroLocals& l);
// Writes all of them.
void SaveSpaceFlags(const MacroLocals& l);
// Rewrites only the fill-colour, capitals and sorted-layers options in the stored string.
void UpdateSpaceFlags(const MacroLocals& l);
// The packed string of l's options, and the options of a packed string.
std::string EncodeSpaceFlags(const MacroLocals& l);
void DecodeSpaceFlags(std::string_view flags, MacroLocals& l);

// ---- Label text sizes ----

// Stored label text sizes follow the plot scale when the host scales text: when the host's text
// scaling has been switched since the sizes were stored, multiply them by the plot scale factor
// (switched on) or divide them by it (switched off).
void RescaleLabelSizes();

}  // namespace arvena::model
