/*
 * Saves and reads typed settings in two stores, the drawing's system attributes and the macro ini
 * file. Each public function checks the name with nameFits before it touches either store. Savers
 * write the attribute and then, if asked, the ini text; the GetSvd readers take the attribute when
 * it exists with a fitting type and otherwise read the ini file with the caller's default. Ini
 * writes go through WriteSetting, which reports failures itself, so savers return nothing.
 */
#include "macro/model/settings.h"

#include <algorithm>
#include <optional>

#include "contract/short_string.hpp"
#include "macro/host/host_api.h"
#include "macro/host/message_box.h"
#include "macro/model/ini_file.h"
#include "macro/model/settings_files.h"
#include "macro/platform/line_break.h"

namespace arvena::model {

namespace {

const std::string kBr = platform::kLineBreak;

// Names longer than the host's attribute names are programming errors: shown, never stored.
bool nameFits(std::string_view name) {
  if (name.size() <= kSettingNameMax) return true;
  ShowErrorBox("Atr Name (" + std::string(name) + ") too long" + kBr +
               "Kindly report this error to Mervane.");
  return false;
}

// Made anew for each access because the path depends on the macro name that InitSettings sets.
IniFile macroIni() {
  return IniFile(MacroIniPath());
}

void writeIni(std::string_view key, std::string_view value) {
  WriteSetting(macroIni(), key, value);
}

// ---- The drawing store: one system attribute per setting ----

std::optional<attrib> findSystemAttribute(std::string_view name) {
  // A host without this entry point counts as having no such attribute, so readers go on to the
  // ini file.
  if (!host().atr_sysfind) return std::nullopt;
  const str12 n = dcal::make<str12>(name);
  attrib a{};
  if (!host().atr_sysfind(&n, &a)) return std::nullopt;
  return a;
}

template <typename Fill>
void storeSystemAttribute(std::string_view name, std::int32_t kind, Fill fill) {
  if (auto found = findSystemAttribute(name)) {
    // The kind is set along with the value, so a setting stored earlier under another type changes
    // to the new one instead of being hidden from its reader.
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
  // An attribute of another type counts as absent, not as zero, which lets the caller fall back to
  // the ini file.
  if (!a || a->atrtype != atr_int) return std::nullopt;
  return a->v.int_val;
}

std::optional<std::string> drawingString(std::string_view name) {
  const auto a = findSystemAttribute(name);
  if (!a) return std::nullopt;
  if (a->atrtype == atr_str) return dcal::str(a->v.str_val);
  // The first byte holds the length and the text follows it, so the string is built from the count
  // and not from a terminator. storeDrawingString writes the same layout: "abc" is 3, a, b, c.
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
  // 255 is also the largest length that the single length byte can hold.
  return std::string(dcal::utf8Cut(s, kSettingStringMax));
}

void storeDrawingString(std::string_view name, std::string_view value) {
  const std::string v = cutToStringMax(value);
  storeSystemAttribute(name, atr_str255, [&](attrib& a) {
    a.v.long_val[0] = static_cast<std::uint8_t>(v.size());
    std::copy(v.begin(), v.end(), a.v.long_val + 1);
  });
}

}  // namespace

// ---- Typed settings ----

void SaveInt(std::string_view name, std::int32_t value, bool alsoIni) {
  if (!nameFits(name)) return;
  storeSystemAttribute(name, atr_int, [&](attrib& a) { a.v.int_val = value; });
  if (alsoIni) writeIni(name, std::to_string(value));
}

std::int32_t GetSvdInt(std::string_view name, std::int32_t def) {
  // A name that is too long gives 0 and not def, as the other readers give their own zero or empty
  // value.
  if (!nameFits(name)) return 0;
  if (const auto v = drawingInt(name)) return *v;
  return macroIni().readInt(SettingsSection(), name, def);
}

std::uint8_t GetSvdByte(std::string_view name, std::int32_t def) {
  // The default is clamped as well: a def of kNotStoredNumber (999) comes back as 255, so that
  // marker cannot be recognised through this reader.
  return static_cast<std::uint8_t>(std::clamp(GetSvdInt(name, def), 0, 255));
}

void SaveRl(std::string_view name, double value, bool alsoIni) {
  if (!nameFits(name)) return;
  storeSystemAttribute(name, atr_rl, [&](attrib& a) { a.v.rl_val = value; });
  if (alsoIni) writeIni(name, FormatIniReal(value));
}

double GetSvdRl(std::string_view name, double def) {
  if (!nameFits(name)) return 0.0;
  // Only a real attribute is accepted; an integer stored under the same name is not converted.
  if (const auto a = findSystemAttribute(name); a && a->atrtype == atr_rl) return a->v.rl_val;
  return macroIni().readReal(SettingsSection(), name, def);
}

void SaveBln(std::string_view name, bool value, bool alsoIni, bool toDrawing) {
  if (!nameFits(name)) return;
  // Booleans are kept as integers 0 or 1 in the drawing but as the words true and false in the ini
  // file. With toDrawing false, an attribute already in the drawing stays and is still preferred
  // by GetSvdBln.
  if (toDrawing) storeSystemAttribute(name, atr_int, [&](attrib& a) { a.v.int_val = value; });
  if (alsoIni) writeIni(name, value ? "true" : "false");
}

bool GetSvdBln(std::string_view name, bool def) {
  if (!nameFits(name)) return false;
  if (const auto v = drawingInt(name)) return *v != 0;
  return macroIni().readBool(SettingsSection(), name, def);
}

void SaveStr(std::string_view name, std::string_view value, bool alsoIni) {
  if (!nameFits(name)) return;
  // The old attribute must go first. A 300-byte value that also goes to the ini file is not stored
  // in the drawing, and a leftover attribute would hide it from GetSvdStr.
  deleteDrawingSetting(name);
  if (value.size() <= kSettingStringMax || !alsoIni) storeDrawingString(name, value);
  if (alsoIni) writeIni(name, value);
}

std::string GetSvdStr(std::string_view name, std::string_view def) {
  if (!nameFits(name)) return {};
  if (auto v = drawingString(name)) return *v;
  // Cut here so that a long ini value, or a long default, obeys the same limit as one from the
  // drawing.
  return cutToStringMax(macroIni().readString(SettingsSection(), name, def));
}

void DelSvd(std::string_view name) {
  if (!nameFits(name)) return;
  // Both copies have to go, since a remaining ini key would answer the next read.
  deleteDrawingSetting(name);
  macroIni().remove(SettingsSection(), name);
}

// ---- The macro ini alone ----

void IniSaveInt(std::string_view name, std::int32_t value) {
  // The drawing is left alone, so an attribute of the same name would still win in GetSvdInt.
  if (nameFits(name)) writeIni(name, std::to_string(value));
}

void IniSaveStr(std::string_view name, std::string_view value) {
  if (nameFits(name)) writeIni(name, value);
}

void IniSaveBln(std::string_view name, bool value) {
  if (nameFits(name)) writeIni(name, value ? "true" : "false");
}

bool IniGetBln(std::string_view name, bool def) {
  if (!nameFits(name)) return false;
  // Reads past the drawing on purpose of the ini-only group: an attribute of the same name has no
  // effect here.
  return macroIni().readBool(SettingsSection(), name, def);
}

}  // namespace arvena::model
