// Ini files: sections of "key=value" lines, read and written the way the plug-in's settings need.
// Section and key names ignore letter case. A write keeps every other section, key and comment of
// the file and replaces the file atomically, so that a failed write never leaves half a file.
// Files are opened for each single read or write: another program that changes a file between
// two calls is seen at the next one. A write keeps the file's encoding (UTF-8 with or without a
// byte-order mark, UTF-16 with one, or the Windows Western code page). A file that cannot be read
// completely (a NUL byte, UTF-16 without a byte-order mark, bytes no encoding accounts for) is
// never written: other programs keep their settings in the same files. Many settings stored at
// once go through an IniBatch, which reads each file once and writes it once.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace arvena::model {

// Parsing of the value texts.
std::optional<std::int32_t> ParseIniInt(std::string_view text);  // decimal, optional sign
// Decimal text with a point, or with a comma as the decimal separator; finite values only.
std::optional<double> ParseIniReal(std::string_view text);
// True exactly when the text begins with "t" or "T".
bool IniTextIsTrue(std::string_view text);
// Shortest decimal text that reads back as the same double.
std::string FormatIniReal(double value);

// Why a write was refused: the file cannot be read completely (the reason names the line and what
// is wrong on it: a NUL byte, bytes of no known encoding, a line without "=", a key that stands
// twice in its section), or the new text has a character the file's encoding cannot store.
std::string UnreadableIniText(std::string_view reason);
inline constexpr std::string_view kUnencodableIniText =
    "The value holds a character that the file's encoding cannot store. The file is left "
    "unchanged.";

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
  // False when the parsed text does not hold all of the file, so that a write would lose part of
  // it: it had a NUL byte, decoding it lost bytes (UTF-16 without a byte-order mark reads as text
  // with NUL bytes), a line had no "=", or a key stood twice in one section.
  bool complete() const;
  // What keeps the text from being held whole, with its line ("line 4: a line without "=""), or
  // nothing when it is complete.
  const std::string& refusal() const;
  // The contents as UTF-8 text.
  std::string serialise() const;
  // The contents in the encoding the parsed file had (UTF-8 for a new document); nothing when a
  // character cannot be stored in it.
  std::optional<std::string> fileBytes() const;

  std::optional<std::string> get(std::string_view section, std::string_view key) const;
  // Sets the key's value; line breaks in it become spaces, as an ini value is one line.
  void set(std::string_view section, std::string_view key, std::string_view value);
  // True when the key was there.
  bool remove(std::string_view section, std::string_view key);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Many settings stored at once (a dialog's OK, an import, the conversions made at start-up) go to
// each file in one write. While a batch is open, IniFile's reads and writes of a file go to one
// copy of it in memory, read and parsed at its first use; closing the batch writes each changed
// file once. A file that another program changed meanwhile is read again and the batch's writes
// are made over what it holds now. Batches nest: an inner one joins the outer one, which writes.
// A write refused at once (a file that cannot be read completely) is refused in a batch too.
class IniBatch {
 public:
  IniBatch();
  ~IniBatch();  // closes the batch when close() was not called
  IniBatch(const IniBatch&) = delete;
  IniBatch& operator=(const IniBatch&) = delete;

  // A file the batch could not write: its path, the reason and how many writes it lost.
  struct Failure {
    std::string path;
    std::string error;
    std::size_t writes = 0;
  };
  // Writes every file the batch changed (the outermost batch only; an inner one returns nothing)
  // and gives the files that could not be written.
  std::vector<Failure> close();

 private:
  bool open_ = true;
};

class IniFile {
 public:
  explicit IniFile(std::string path) : path_(std::move(path)) {}

  const std::string& path() const { return path_; }
  bool exists() const;
  // True when the file exists and cannot be read completely: writes to it are refused.
  bool damaged() const;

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
  friend class IniBatch;
  bool load(IniDocument& doc, std::string* error) const;
  // load, refusing a file that cannot be read completely.
  bool loadForWrite(IniDocument& doc, std::string* error) const;
  bool store(const IniDocument& doc, std::string* error);
  std::string path_;
};

}  // namespace arvena::model
