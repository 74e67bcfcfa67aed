/*
 * Reads what a check compares: entity counts and attributes through the host's function table, and
 * ini settings straight from the file. The entity queries fetch the table, test it with
 * hostCanScan, build a filter with selectorScan and walk the matches with ent_first and ent_next.
 * Attribute values leave through attributeText, so they reach the caller as text. sameValue then
 * compares such texts, allowing for rounding.
 */
#include "workbench/session/drawing_query.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "contract/short_string.hpp"
#include "workbench/api/host_api.h"
#include "workbench/session/script_tokens.h"

namespace arvena::wb::session {

namespace {

constexpr std::int32_t kAllLayers = 2;  // mode_lyr scope: every layer, on or off

// Twelve significant digits hide binary rounding: 0.1 + 0.2 prints as "0.3".
std::string number(double v) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.12g", v);
  return buf;
}

// Tests every function the scans and the attribute read use, so callers can call them without
// further null checks.
bool hostCanScan(const DcalFunctions& h, std::string* error) {
  if (h.mode_init && h.mode_lyr && h.mode_enttype && h.mode_atr && h.ent_first && h.ent_next &&
      h.ent_get && h.atr_entfind)
    return true;
  if (error) *error = "this host cannot scan its drawing";
  return false;
}

// Starts a scan of the selector's entities on every layer.
mode_type selectorScan(const DcalFunctions& h, const EntitySelector& s) {
  mode_type m{};
  h.mode_init(&m);
  h.mode_lyr(&m, kAllLayers);
  // Type 0 adds no filter, so entities of every type match.
  if (s.type != 0) h.mode_enttype(&m, s.type);
  if (!s.attribute.empty()) {
    const str12 name = dcal::make<str12>(s.attribute);
    h.mode_atr(&m, &name);
  }
  return m;
}

}  // namespace

std::string attributeText(const attrib& a) {
  switch (a.atrtype) {
    case atr_int:
      return std::to_string(a.v.int_val);
    case atr_rl:
      return number(a.v.rl_val);
    case atr_dis:
      return number(a.v.dis_val);
    case atr_ang:
      return number(a.v.ang_val);
    case atr_pnt:
      return number(a.v.pnt_val.x) + " " + number(a.v.pnt_val.y) + " " + number(a.v.pnt_val.z);
    case atr_str:
      return dcal::str(a.v.str_val);
    case atr_str255: {
      // The first element holds the length and the bytes start at the second; the cap keeps a
      // larger length from reading past 255 bytes.
      const std::size_t n = std::min<std::size_t>(a.v.long_val[0], 255);
      return std::string(reinterpret_cast<const char*>(a.v.long_val + 1), n);
    }
    default:
      return "<kind " + std::to_string(a.atrtype) + ">";
  }
}

// No match gives 0, while nullopt means the scan could not be made.
std::optional<int> countEntities(const EntitySelector& s, std::string* error) {
  const DcalFunctions h = hostTable();
  if (!hostCanScan(h, error)) return std::nullopt;
  mode_type m = selectorScan(h, s);
  int n = 0;
  for (lgl_addr a = h.ent_first(&m); !dcal::isNil(a); a = h.ent_next(a, &m)) ++n;
  return n;
}

std::optional<std::string> entityAttribute(const EntitySelector& s, const std::string& name,
                                           std::string* error) {
  const DcalFunctions h = hostTable();
  if (!hostCanScan(h, error)) return std::nullopt;
  mode_type m = selectorScan(h, s);
  int seen = 0;
  for (lgl_addr a = h.ent_first(&m); !dcal::isNil(a); a = h.ent_next(a, &m)) {
    // The index counts from 1: for 3, the first two entities are skipped and the third is read. An
    // index of 0 also takes the first.
    if (++seen < s.index) continue;
    entity e{};
    if (!h.ent_get(&e, a)) break;
    const str12 key = dcal::make<str12>(name);
    attrib at{};
    if (!h.atr_entfind(&e, &key, &at)) {
      if (error) *error = "the entity has no attribute " + name;
      return std::nullopt;
    }
    return attributeText(at);
  }
  if (error) *error = "there are only " + std::to_string(seen) + " such entities";
  return std::nullopt;
}

// A host without the lookup function and a drawing without the setting give the same empty result.
std::optional<std::string> drawingSetting(const std::string& name) {
  const DcalFunctions h = hostTable();
  if (!h.atr_sysfind) return std::nullopt;
  const str12 key = dcal::make<str12>(name);
  attrib at{};
  if (!h.atr_sysfind(&key, &at)) return std::nullopt;
  return attributeText(at);
}

std::optional<std::string> iniSetting(const std::string& path, const std::string& section,
                                      const std::string& name) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  // The file is read in binary, so "\r" from Windows line ends is still there and is trimmed with
  // the blanks.
  auto trim = [](std::string s) {
    const auto b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return std::string();
    return s.substr(b, s.find_last_not_of(" \t\r") - b + 1);
  };
  std::string line;
  bool inSection = false;
  bool first = true;
  while (std::getline(in, line)) {
    // A byte-order mark may open the file.
    if (first && line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);
    first = false;
    const std::string t = trim(line);
    if (t.empty() || t[0] == ';' || t[0] == '#') continue;
    if (t.front() == '[') {
      const auto close = t.find(']');
      // For "[Main]" the bracket is at 5, so four characters from 1 give "Main". A header without
      // "]" matches no section and ends the current one.
      inSection = close != std::string::npos && sameWord(trim(t.substr(1, close - 1)), section);
      continue;
    }
    // Only the first "=" splits, so "a=b=c" has the value "b=c". The first matching key wins, and
    // an empty value is returned as an empty text, not as missing.
    const auto eq = t.find('=');
    if (!inSection || eq == std::string::npos || !sameWord(trim(t.substr(0, eq)), name)) continue;
    std::string value = trim(t.substr(eq + 1));
    // A value holding line breaks: "<<<TAG", its lines, then TAG alone on a line.
    if (value.rfind("<<<", 0) == 0 && value.size() > 3) {
      const std::string tag = value.substr(3);
      std::string text;
      bool more = false;
      while (std::getline(in, line)) {
        // Only the "\r" goes; indentation belongs to the value, so an indented tag does not end
        // it. Without an end tag the value runs to the end of the file.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line == tag) break;
        // A flag instead of a test for empty text keeps a blank first line: "" then "x" gives
        // "\nx".
        if (more) text += '\n';
        text += line;
        more = true;
      }
      return text;
    }
    return value;
  }
  return std::nullopt;
}

bool sameValue(const std::string& expected, const std::string& actual) {
  if (expected == actual) return true;
  const auto e = parseNumber(expected);
  const auto a = parseNumber(actual);
  if (!e || !a) return false;
  // The tolerance scales with the larger value but never drops below 1e-9: 1000000 allows 0.001,
  // while values near zero may still differ by 1e-9.
  return std::fabs(*e - *a) <= 1e-9 * std::max({1.0, std::fabs(*e), std::fabs(*a)});
}

}  // namespace arvena::wb::session
