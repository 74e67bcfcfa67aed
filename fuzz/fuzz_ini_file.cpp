// Ini files are written by other programs and by hand: any bytes must parse without a crash, and
// a key written into whatever was read must read back, with every other key still there.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "macro/model/ini_file.h"

namespace {

void check(bool ok) {
  if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace arvena::model;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  // The value readers on the raw text.
  const std::string_view head = bytes.substr(0, 32);
  if (const auto i = ParseIniInt(head)) check(ParseIniInt(std::to_string(*i)) == i);
  if (const auto r = ParseIniReal(head)) check(ParseIniReal(FormatIniReal(*r)) == r);
  IniTextIsTrue(head);

  IniDocument doc;
  if (!doc.parse(bytes)) return 0;
  const auto before = doc.get("Arvena", "QvzrInptMode");
  const auto other = doc.get("Other", "Key");
  doc.set("Arvena", "QvzrFuzzKey", "value 42");
  IniDocument back;
  check(back.parse(doc.serialise()));
  check(back.get("Arvena", "QvzrFuzzKey") == std::optional<std::string>("value 42"));
  // Keys that were there and not written are still there (their text may lose blanks at its
  // ends, as ini readers do).
  if (before && before->find_first_of("\r\n") == std::string::npos)
    check(back.get("Arvena", "QvzrInptMode").has_value());
  if (other && other->find_first_of("\r\n") == std::string::npos)
    check(back.get("Other", "Key").has_value());
  back.remove("Arvena", "QvzrFuzzKey");
  check(!back.get("Arvena", "QvzrFuzzKey").has_value());
  return 0;
}
