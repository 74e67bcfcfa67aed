// Session scripts come from users: any bytes must parse to steps or to errors with line numbers,
// never crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "workbench/session/script_parser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto parsed = arvena::wb::session::parseScript(text);
  // Every error names a line of the text.
  int lines = 1;
  for (char c : text) lines += c == '\n';
  for (const auto& e : parsed.errors)
    if (e.line < 1 || e.line > lines) __builtin_trap();
  for (const auto& s : parsed.script.steps)
    if (s.line < 1 || s.line > lines) __builtin_trap();
  return 0;
}
