#include "macro/model/ini_file.h"

// Texts are decoded to UTF-8 before they reach the ini parser, which then only needs bytes. The
// parser's templates are instantiated here (the packaged header keeps their bodies behind
// SI_IMPLEMENTATION).
#define SI_NO_CONVERSION
#define SI_IMPLEMENTATION
#include <SimpleIni.h>

#include <cctype>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <system_error>

#include "macro/platform/file_io.h"
#include "macro/platform/text_decoding.h"

namespace arvena::model {

std::optional<std::int32_t> ParseIniInt(std::string_view text) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty() || text.front() == '+') return std::nullopt;
  std::int32_t v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return v;
}

std::optional<double> ParseIniReal(std::string_view text) {
  std::string t(text);
  if (!t.empty() && t.front() == '+') t.erase(0, 1);
  // Files written on systems whose decimal separator is a comma.
  if (t.find('.') == std::string::npos) {
    const auto comma = t.find(',');
    if (comma != std::string::npos && t.find(',', comma + 1) == std::string::npos) t[comma] = '.';
  }
  if (t.empty() || t.front() == '+') return std::nullopt;
  double v = 0.0;
  const auto [end, ec] =
      std::from_chars(t.data(), t.data() + t.size(), v, std::chars_format::general);
  if (ec != std::errc() || end != t.data() + t.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

bool IniTextIsTrue(std::string_view text) {
  return !text.empty() && (text.front() == 't' || text.front() == 'T');
}

std::string FormatIniReal(double value) {
  char buf[64];
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

// ---- IniDocument ----

namespace {

std::string asciiLower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// A value as one line: each line break (CR LF, LF or CR) becomes a space.
std::string oneLine(std::string_view value) {
  std::string out;
  out.reserve(value.size());
  for (std::size_t i = 0; i < value.size(); ++i) {
    const char c = value[i];
    if (c == '\r' && i + 1 < value.size() && value[i + 1] == '\n') continue;
    out.push_back(c == '\r' || c == '\n' ? ' ' : c);
  }
  return out;
}

// Whether the parser keeps every line of text when the file is written back: each line is blank,
// a comment, a section or a key with "=", and no key stands twice in one section (names ignore
// case, as lookups do). A line without "=" would be dropped and a second key merged into the first.
bool keptWhole(std::string_view text) {
  std::set<std::string> seen;
  std::string section;
  std::size_t at = 0;
  while (at <= text.size()) {
    std::size_t end = text.find_first_of("\r\n", at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(at, end - at);
    at = end + 1;
    const auto first = line.find_first_not_of(" \t");
    if (first == std::string_view::npos) continue;
    line.remove_prefix(first);
    if (line.front() == ';' || line.front() == '#') continue;
    if (line.front() == '[') {
      section = asciiLower(line.substr(0, line.find(']')));
      continue;
    }
    const auto eq = line.find('=');
    if (eq == std::string_view::npos) return false;
    std::string_view key = line.substr(0, eq);
    key.remove_suffix(key.size() - (key.find_last_not_of(" \t") + 1));
    if (!seen.insert(section + '\n' + asciiLower(key)).second) return false;
  }
  return true;
}

}  // namespace

struct IniDocument::Impl {
  Impl() {
    ini.SetUnicode(true);
    ini.SetMultiKey(false);
    // One value is one line: a value that begins with "<<<" is that text, not the start of a
    // block that swallows the lines after it.
    ini.SetMultiLine(false);
  }
  CSimpleIniA ini;
  platform::TextEncoding encoding = platform::TextEncoding::Utf8;
  bool complete = true;
};

IniDocument::IniDocument() : impl_(std::make_unique<Impl>()) {}
IniDocument::~IniDocument() = default;
IniDocument::IniDocument(IniDocument&&) noexcept = default;
IniDocument& IniDocument::operator=(IniDocument&&) noexcept = default;

bool IniDocument::parse(std::string_view bytes) {
  impl_ = std::make_unique<Impl>();
  const std::string text = platform::decodeText(bytes);
  impl_->encoding = platform::detectEncoding(bytes);
  // The parser stops at a NUL byte, and text that does not encode back to the same bytes lost
  // something in decoding: either way a write would drop part of the file.
  impl_->complete = text.find('\0') == std::string::npos &&
                    platform::encodeText(text, impl_->encoding) == bytes && keptWhole(text);
  if (impl_->ini.LoadData(text.data(), text.size()) < 0) {
    impl_ = std::make_unique<Impl>();
    return false;
  }
  return true;
}

bool IniDocument::complete() const {
  return impl_->complete;
}

std::string IniDocument::serialise() const {
  std::string out;
  impl_->ini.Save(out, false);
  return out;
}

std::optional<std::string> IniDocument::fileBytes() const {
  return platform::encodeText(serialise(), impl_->encoding);
}

std::optional<std::string> IniDocument::get(std::string_view section, std::string_view key) const {
  const char* v = impl_->ini.GetValue(std::string(section).c_str(), std::string(key).c_str());
  if (!v) return std::nullopt;
  return std::string(v);
}

void IniDocument::set(std::string_view section, std::string_view key, std::string_view value) {
  impl_->ini.SetValue(std::string(section).c_str(), std::string(key).c_str(),
                      oneLine(value).c_str());
}

bool IniDocument::remove(std::string_view section, std::string_view key) {
  return impl_->ini.Delete(std::string(section).c_str(), std::string(key).c_str());
}

// ---- IniFile ----

bool IniFile::exists() const {
  return platform::fileExists(path_);
}

bool IniFile::load(IniDocument& doc, std::string* error) const {
  std::string bytes;
  if (platform::readWholeFile(path_, bytes, error) != platform::ReadStatus::Ok) return false;
  doc.parse(bytes);
  return true;
}

bool IniFile::loadForWrite(IniDocument& doc, std::string* error) const {
  if (!load(doc, error)) return false;
  if (doc.complete()) return true;
  if (error) *error = std::string(kUnreadableIniText);
  return false;
}

bool IniFile::damaged() const {
  IniDocument doc;
  return load(doc, nullptr) && !doc.complete();
}

bool IniFile::store(const IniDocument& doc, std::string* error) {
  const auto bytes = doc.fileBytes();
  if (!bytes) {
    if (error) *error = std::string(kUnencodableIniText);
    return false;
  }
  return platform::writeFileAtomically(path_, *bytes, error);
}

std::optional<std::string> IniFile::read(std::string_view section, std::string_view key) const {
  IniDocument doc;
  if (!load(doc, nullptr)) return std::nullopt;
  return doc.get(section, key);
}

std::int32_t IniFile::readInt(std::string_view section, std::string_view key,
                              std::int32_t def) const {
  const auto text = read(section, key);
  if (!text) return def;
  return ParseIniInt(*text).value_or(def);
}

double IniFile::readReal(std::string_view section, std::string_view key, double def) const {
  const auto text = read(section, key);
  if (!text) return def;
  return ParseIniReal(*text).value_or(def);
}

bool IniFile::readBool(std::string_view section, std::string_view key, bool def) const {
  return IniTextIsTrue(read(section, key).value_or(def ? "true" : "false"));
}

std::string IniFile::readString(std::string_view section, std::string_view key,
                                std::string_view def) const {
  return read(section, key).value_or(std::string(def));
}

bool IniFile::write(std::string_view section, std::string_view key, std::string_view value,
                    std::string* error) {
  IniDocument doc;
  if (platform::fileExists(path_)) {
    if (!loadForWrite(doc, error)) return false;
  } else {
    const auto folder = platform::pathFromUtf8(path_).parent_path();
    if (!folder.empty() && !platform::createFolder(platform::utf8FromPath(folder), error))
      return false;
  }
  doc.set(section, key, value);
  return store(doc, error);
}

bool IniFile::writeInt(std::string_view section, std::string_view key, std::int32_t value,
                       std::string* error) {
  return write(section, key, std::to_string(value), error);
}

bool IniFile::writeReal(std::string_view section, std::string_view key, double value,
                        std::string* error) {
  return write(section, key, FormatIniReal(value), error);
}

bool IniFile::writeBool(std::string_view section, std::string_view key, bool value,
                        std::string* error) {
  return write(section, key, value ? "true" : "false", error);
}

bool IniFile::remove(std::string_view section, std::string_view key, std::string* error) {
  if (!platform::fileExists(path_)) return true;
  IniDocument doc;
  if (!loadForWrite(doc, error)) return false;
  if (!doc.remove(section, key)) return true;
  return store(doc, error);
}

}  // namespace arvena::model
