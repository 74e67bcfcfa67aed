// Settings: every option of the plug-in is a named, typed setting kept in two places at once: as
// a system attribute of the open drawing (so a drawing carries its own settings) and as a key of
// the macro's ini file beside the plug-in (so a new drawing starts from the values last used).
// Reading prefers the drawing; the ini file is the fallback and then the caller's default.
//
// Names have at most 12 characters (the host's attribute names); a longer name is a programming
// error that is reported in a box, stores nothing and reads as zero or empty.
//
// The files behind the settings, and their start-up, are in settings_files.h.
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

// ---- Typed settings (drawing, then ini, then default) ----

void SaveInt(std::string_view name, std::int32_t value, bool alsoIni = true);
std::int32_t GetSvdInt(std::string_view name, std::int32_t def);
// An integer setting kept in a byte: a stored value outside 0..255 is clamped to that range, not
// wrapped, so that an opacity of 256 reads as fully opaque and not as 0.
std::uint8_t GetSvdByte(std::string_view name, std::int32_t def);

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

}  // namespace arvena::model
