#include "macro/model/ini_file.h"

// Texts are decoded to UTF-8 before they reach the ini parser, which then only needs bytes. The
// parser's templates are instantiated here (the packaged header keeps their bodies behind
// SI_IMPLEMENTATION).
#define SI_NO_CONVERSION
#define SI_IMPLEMENTATION
#include <SimpleIni.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <system_error>
#include <vector>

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

// The lines of text, each with its line break (CR LF, LF or CR).
std::vector<std::string_view> linesWithBreaks(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find_first_of("\r\n", at);
    if (end == std::string_view::npos) {
      end = text.size();
    } else {
      end += text.compare(end, 2, "\r\n") == 0 ? 2 : 1;
    }
    lines.push_back(text.substr(at, end - at));
    at = end;
  }
  return lines;
}

std::string lineText(std::size_t index, std::string_view what) {
  return "line " + std::to_string(index + 1) + ": " + std::string(what);
}

// The first line whose bytes do not come back when the decoded text is encoded again: decoding
// put a replacement for bytes the encoding does not account for there.
std::optional<std::size_t> lineThatLostBytes(std::string_view bytes,
                                             const std::vector<std::string_view>& lines,
                                             platform::TextEncoding encoding) {
  const std::size_t mark = platform::encodeText("", encoding).value_or("").size();
  std::size_t at = mark;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const auto encoded = platform::encodeText(lines[i], encoding);
    if (!encoded) return i;
    const std::string_view line = std::string_view(*encoded).substr(mark);
    if (bytes.substr(std::min(at, bytes.size()), line.size()) != line) return i;
    at += line.size();
  }
  if (at != bytes.size()) return lines.empty() ? 0 : lines.size() - 1;
  return std::nullopt;
}

// Why a write back would not keep the whole file, or nothing when it would. The parser stops at
// a NUL byte, drops a line without "=" or a section line without "]" and merges a key that stands
// twice in one section into the first (names ignore case, as lookups do); text that does not encode
// back to the same bytes lost something in decoding.
std::string refusalOf(std::string_view bytes, std::string_view text,
                      platform::TextEncoding encoding) {
  const std::vector<std::string_view> lines = linesWithBreaks(text);
  if (const auto nul = text.find('\0'); nul != std::string_view::npos) {
    std::size_t line = 0, at = 0;
    while (line + 1 < lines.size() && at + lines[line].size() <= nul) at += lines[line++].size();
    // Text of two bytes a character without a byte-order mark reads with a NUL beside every
    // ASCII character.
    const auto nuls = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\0'));
    if (nuls * 4 >= text.size())
      return lineText(line,
                      "text in an encoding that is not recognised (NUL bytes between the "
                      "characters, as in UTF-16 without a byte-order mark)");
    return lineText(line, "a NUL byte");
  }
  if (const auto lost = lineThatLostBytes(bytes, lines, encoding))
    return lineText(*lost, "bytes that are not text in an encoding that is recognised");
  std::map<std::string, std::size_t> seen;
  std::string section;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string_view line = lines[i];
    line.remove_suffix(line.size() - (line.find_last_not_of("\r\n") + 1));
    const auto first = line.find_first_not_of(" \t");
    if (first == std::string_view::npos) continue;
    line.remove_prefix(first);
    if (line.front() == ';' || line.front() == '#') continue;
    if (line.front() == '[') {
      if (line.find(']') == std::string_view::npos)
        return lineText(i, "a section name without \"]\"");
      std::string_view name = line.substr(1, line.find(']') - 1);
      const auto from = name.find_first_not_of(" \t");
      name = from == std::string_view::npos
                 ? std::string_view()
                 : name.substr(from, name.find_last_not_of(" \t") + 1 - from);
      section = std::string(name);
      continue;
    }
    const auto eq = line.find('=');
    if (eq == std::string_view::npos) return lineText(i, "a line without \"=\"");
    std::string_view key = line.substr(0, eq);
    key.remove_suffix(key.size() - (key.find_last_not_of(" \t") + 1));
    const auto [where, added] = seen.emplace(asciiLower(section) + '\n' + asciiLower(key), i);
    if (!added)
      return lineText(i, "the key \"" + std::string(key) + "\" stands twice in " +
                             (section.empty() ? std::string("the section without a name")
                                              : "the section [" + section + "]") +
                             " (first on line " + std::to_string(where->second + 1) + ")");
  }
  return {};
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
  std::string refusal;
};

IniDocument::IniDocument() : impl_(std::make_unique<Impl>()) {}
IniDocument::~IniDocument() = default;
IniDocument::IniDocument(IniDocument&&) noexcept = default;
IniDocument& IniDocument::operator=(IniDocument&&) noexcept = default;

bool IniDocument::parse(std::string_view bytes) {
  impl_ = std::make_unique<Impl>();
  const std::string text = platform::decodeText(bytes);
  impl_->encoding = platform::detectEncoding(bytes);
  impl_->refusal = refusalOf(bytes, text, impl_->encoding);
  if (impl_->ini.LoadData(text.data(), text.size()) < 0) {
    impl_ = std::make_unique<Impl>();
    return false;
  }
  return true;
}

bool IniDocument::complete() const {
  return impl_->refusal.empty();
}

const std::string& IniDocument::refusal() const {
  return impl_->refusal;
}

std::string UnreadableIniText(std::string_view reason) {
  return "The file cannot be read completely (" + std::string(reason) + "). It is left unchanged.";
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

// ---- The batch: each file read once and written once ----

namespace {

// What tells whether another program changed a file since it was read: what stands at its name
// (a folder put in its place counts), its size and the time it was last written, to the file
// system's resolution (nanoseconds on Linux and Windows).
struct FileStamp {
  std::filesystem::file_type type = std::filesystem::file_type::not_found;
  std::uintmax_t size = 0;
  std::filesystem::file_time_type written{};
  bool operator==(const FileStamp&) const = default;
};

FileStamp stampOf(const std::string& path) {
  std::error_code ec;
  const std::filesystem::path at = platform::pathFromUtf8(path);
  FileStamp stamp;
  stamp.type = std::filesystem::status(at, ec).type();
  if (ec || stamp.type != std::filesystem::file_type::regular) return stamp;
  stamp.size = std::filesystem::file_size(at, ec);
  if (!ec) stamp.written = std::filesystem::last_write_time(at, ec);
  return stamp;
}

// One write of a batch, kept so that it can be made again over a file changed meanwhile.
struct BatchWrite {
  std::string section;
  std::string key;
  std::optional<std::string> value;  // nothing: the key is deleted
};

struct BatchFile {
  FileStamp stamp;  // taken before the file was read
  bool present = false;
  bool readFailed = false;
  std::string readError;
  IniDocument doc;
  std::vector<BatchWrite> writes;

  // Why the file may not be written, or nothing.
  std::optional<std::string> refusal() const {
    if (!present) return std::nullopt;
    if (readFailed) return readError;
    if (!doc.complete()) return UnreadableIniText(doc.refusal());
    return std::nullopt;
  }
};

struct BatchState {
  int depth = 0;
  std::map<std::string, BatchFile> files;
};

BatchState& batchState() {
  static BatchState state;
  return state;
}

// The batch's copy of the file, read at its first use; nothing when no batch is open.
BatchFile* batchedFile(const std::string& path) {
  BatchState& b = batchState();
  if (b.depth == 0) return nullptr;
  const auto [it, added] = b.files.try_emplace(path);
  BatchFile& f = it->second;
  if (!added) return &f;
  f.stamp = stampOf(path);
  f.present = platform::fileExists(path);
  if (!f.present) return &f;
  std::string bytes;
  if (platform::readWholeFile(path, bytes, &f.readError) != platform::ReadStatus::Ok) {
    f.readFailed = true;
    return &f;
  }
  f.doc.parse(bytes);
  return &f;
}

void apply(IniDocument& doc, const BatchWrite& w) {
  if (w.value) {
    doc.set(w.section, w.key, *w.value);
  } else {
    doc.remove(w.section, w.key);
  }
}

}  // namespace

IniBatch::IniBatch() {
  ++batchState().depth;
}

IniBatch::~IniBatch() {
  close();
}

std::vector<IniBatch::Failure> IniBatch::close() {
  if (!open_) return {};
  open_ = false;
  BatchState& b = batchState();
  if (--b.depth > 0) return {};
  std::map<std::string, BatchFile> files;
  files.swap(b.files);
  std::vector<Failure> failures;
  for (auto& [path, f] : files) {
    if (f.writes.empty()) continue;
    IniFile file(path);
    std::string error;
    IniDocument fresh;
    const IniDocument* doc = &f.doc;
    const FileStamp now = stampOf(path);
    const bool present = now.type != std::filesystem::file_type::not_found;
    if (now != f.stamp) {
      // Changed by another program since it was read: the writes go over what it holds now.
      if (present && !file.loadForWrite(fresh, &error)) {
        failures.push_back({path, error, f.writes.size()});
        continue;
      }
      for (const BatchWrite& w : f.writes) apply(fresh, w);
      doc = &fresh;
    }
    if (!present) {
      const auto folder = std::filesystem::path(path).parent_path();
      if (!folder.empty() && !platform::createFolder(folder.string(), &error)) {
        failures.push_back({path, error, f.writes.size()});
        continue;
      }
    }
    if (!file.store(*doc, &error)) failures.push_back({path, error, f.writes.size()});
  }
  return failures;
}

// ---- IniFile ----

bool IniFile::exists() const {
  const BatchState& b = batchState();
  if (const auto it = b.files.find(path_); b.depth > 0 && it != b.files.end())
    return it->second.present || !it->second.writes.empty();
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
  if (error) *error = UnreadableIniText(doc.refusal());
  return false;
}

bool IniFile::damaged() const {
  if (const BatchFile* f = batchedFile(path_)) return f->refusal().has_value();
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
  if (const BatchFile* f = batchedFile(path_)) {
    if (f->readFailed) return std::nullopt;
    return f->doc.get(section, key);
  }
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
  if (BatchFile* f = batchedFile(path_)) {
    if (const auto refused = f->refusal()) {
      if (error) *error = *refused;
      return false;
    }
    f->writes.push_back({std::string(section), std::string(key), std::string(value)});
    apply(f->doc, f->writes.back());
    return true;
  }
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
  if (BatchFile* f = batchedFile(path_)) {
    if (const auto refused = f->refusal()) {
      if (error) *error = *refused;
      return false;
    }
    if (!f->doc.get(section, key)) return true;
    f->writes.push_back({std::string(section), std::string(key), std::nullopt});
    apply(f->doc, f->writes.back());
    return true;
  }
  if (!platform::fileExists(path_)) return true;
  IniDocument doc;
  if (!loadForWrite(doc, error)) return false;
  if (!doc.remove(section, key)) return true;
  return store(doc, error);
}

}  // namespace arvena::model
