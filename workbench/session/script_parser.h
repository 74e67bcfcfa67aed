// Reads a session script: one step per line, polyline blocks over several lines. Every mistake is
// reported with its line number; a script with any mistake plays nothing.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "workbench/session/script.h"

namespace arvena::wb::session {

struct ScriptError {
  int line = 0;
  std::string message;
};

struct ParsedScript {
  Script script;
  std::vector<ScriptError> errors;  // empty when the script can be played
};

// Parses a whole script; a UTF-8 byte-order mark at its start is skipped.
ParsedScript parseScript(std::string_view text);

// Host key code of a key name: F1..F10, S1..S0 (shifted function keys, S0 = shifted F10), Esc,
// Tab, Enter, case-insensitive; nothing for other names.
std::optional<std::int32_t> keyCodeByName(std::string_view name);

// Function-key number 1..20 of F1..F10 and S1..S0.
std::optional<std::int32_t> functionKeyByName(std::string_view name);

// Date and time "YYYY-MM-DD HH:MM[:SS]" as days since 1899-12-30.
std::optional<double> clockDays(std::string_view text);

}  // namespace arvena::wb::session
