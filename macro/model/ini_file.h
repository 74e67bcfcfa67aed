// Ini files: sections of "key=value" lines, read and written the way the plug-in's settings need.
// Section and key names ignore letter case. A write keeps every other section, key and comment of
// the file and replaces the file atomically, so that a failed write never leaves half a file.
// Files are opened for each single read or write: another program that changes a file between
// two calls is seen at the next one.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace arvena::model {

// Parsing of the value texts.
std::optional<std::int32_t> ParseIniInt(std::string_view text);  // decimal, optional sign
// Decimal text with a point, or with a comma as the decimal separator; finite values only.
std::optional<double> ParseIniReal(std::string_view text);
// True exactly when the text begins with "t" or "T".
bool IniTextIsTrue(std::string_view text);
// Shortest decimal text that reads back as the same double.
std::string FormatIniReal(double value);

// An ini file's contents in memory.
class IniDocument {
 public:
  IniDocument();
  ~IniDocument();
  IniDocument(IniDocument&&) noexcept;
  IniDocument& operator=(IniDocument&&) noexcept;

  // Replaces the contents with the file text (any encoding the text decoder knows); false when
  // the text is not an ini file (the contents are then empty).
  bool parse(std::string_view bytes);
  std::string serialise() const;

  std::optional<std::string> get(std::string_view section, std::string_view key) const;
  void set(std::string_view section, std::string_view key, std::string_view value);
  // True when the key was there.
  bool remove(std::string_view section, std::string_view key);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

class IniFile {
 public:
  explicit IniFile(std::string path) : path_(std::move(path)) {}

  const std::string& path() const { return path_; }
  bool exists() const;

  // The key's text, or nothing when the file, the section or the key is missing.
  std::optional<std::string> read(std::string_view section, std::string_view key) const;
  std::int32_t readInt(std::string_view section, std::string_view key, std::int32_t def) const;
  double readReal(std::string_view section, std::string_view key, double def) const;
  bool readBool(std::string_view section, std::string_view key, bool def) const;
  std::string readString(std::string_view section, std::string_view key,
                         std::string_view def) const;

  // Writes the key, creating the file (and its folder) when missing. On failure the file is
  // unchanged and error holds the system's text.
  bool write(std::string_view section, std::string_view key, std::string_view value,
             std::string* error = nullptr);
  bool writeInt(std::string_view section, std::string_view key, std::int32_t value,
                std::string* error = nullptr);
  bool writeReal(std::string_view section, std::string_view key, double value,
                 std::string* error = nullptr);
  bool writeBool(std::string_view section, std::string_view key, bool value,
                 std::string* error = nullptr);

  // Deletes the key; true when the file no longer has it.
  bool remove(std::string_view section, std::string_view key, std::string* error = nullptr);

 private:
  bool load(IniDocument& doc, std::string* error) const;
  std::string path_;
};

}  // namespace arvena::model
