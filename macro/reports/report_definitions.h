// Stored reports. Each report is a drawing system attribute "QvzrR" + three digits (the report
// key) of kind 2 whose text is the selection letter, the grouping letter and the report's name.
// The key also names the marks that remember which layers or spaces the report covers, and the
// attributes every entity of its drawn table carries.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "contract/dcal.h"
#include "macro/reports/report_rows.h"

namespace arvena::reports {

inline constexpr int kMaxReports = 1000;
inline constexpr std::size_t kReportNameMax = 78;

// How the spaces of a report are chosen: the selection modes of the reports menu.
namespace report_scope {
inline constexpr int Unknown = 0;
inline constexpr int CurrentLayer = 1;
inline constexpr int LayersOn = 2;
inline constexpr int AllLayers = 3;
inline constexpr int Picked = 4;  // 4 to 6: individually selected spaces
}  // namespace report_scope

// "QvzrR" + the index in three digits.
std::string ReportKey(int index);

struct ReportDefinition {
  std::string key;
  int index = 0;
  int scope = -1;  // report_scope from the first letter; -1 when no definition has the name
};

// The definition whose name equals `name` (letter case ignored), walking the keys from 000 up to
// the first missing one; when none matches, the first free index with scope -1.
ReportDefinition FindReportDefinition(std::string_view name);

// The parts of a definition's text.
struct DefinitionText {
  char selection = 'C';  // C, O, A or R
  char grouping = 'N';   // L, C or N
  std::string name;
};
std::optional<DefinitionText> ParseDefinitionText(std::string_view text);
std::string DefinitionTextOf(const DefinitionText& d);

// The text of the definition stored under the index; empty when it is missing or of another kind.
std::optional<std::string> ReadDefinition(int index);
// Whether any definition exists (the first key is present).
bool AnyReportDefinition();
// Writes the definition under the key, replacing a present one.
bool WriteDefinition(std::string_view key, std::string_view text);

// A stored report as the options dialog lists it.
struct ListedReport {
  int index = 0;
  DefinitionText definition;
};
// The definitions up to the first run of ten missing keys, in key order.
std::vector<ListedReport> ListReportDefinitions();

// The text of the title row drawn in the report's table; empty when it has none.
std::string DrawnTitle(std::string_view key);

char SelectionLetter(int scope);
int ScopeOfLetter(char letter);  // C 1, O 2, A 3, anything else 4
char GroupingLetter(Grouping g);
Grouping GroupingOfLetter(char letter);

}  // namespace arvena::reports
