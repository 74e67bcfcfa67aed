#include "macro/excel/import_rows.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "macro/excel/column_map.h"
#include "macro/excel/sheets.h"
#include "macro/labels/current_format.h"
#include "macro/labels/format_resolution.h"
#include "macro/labels/unit_format.h"

namespace arvena::excel {

namespace {

using automation::Object;
using automation::Variant;
using automation::VariantKind;

std::string_view trimmed(std::string_view s) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

std::string numberText(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.15g", v);
  return buf;
}

// The header of grid column c: the tag of the link's map, or the column's letters.
std::string headerCell(const std::vector<std::string>& map, int column) {
  if (column <= static_cast<int>(map.size())) return map[static_cast<std::size_t>(column - 1)];
  return ColumnLetters(column);
}

std::string braced(std::string_view tag) {
  if (tag.starts_with('{')) return std::string(tag);
  return "{" + std::string(tag) + "}";
}

// Reads rows first..last of columns 1..columns and puts their texts into the grid.
void readBlock(const Object& sheet, int first, int last, int columns, ImportGrid& grid,
               const CellProblem& problem) {
  const Object cells = automation::getObject(sheet, "Cells", {first, 1});
  const Object corner = automation::getObject(sheet, "Cells", {last, columns});
  const Object range = automation::getObject(sheet, "Range", {cells, corner});
  const Variant value = automation::get(range, "Value");
  const auto put = [&](int row, int column, const Variant& v) {
    try {
      grid.at(row, column) = CellText(v);
    } catch (const automation::AutomationError& e) {
      grid.unreadable.insert({row, column});
      if (problem) problem(row, column, e.what());
    }
  };
  if (value.kind() != VariantKind::ArrayValue) {
    put(first, 1, value);
    return;
  }
  const automation::Array& a = value.asArray();
  for (std::size_t r = 1; r <= a.rows(); ++r)
    for (std::size_t c = 1; c <= a.columns(); ++c)
      put(first + static_cast<int>(r) - 1, static_cast<int>(c), a.at(r, c));
}

}  // namespace

const std::string& ImportGrid::at(int row, int column) const {
  return cells.at(static_cast<std::size_t>(row)).at(static_cast<std::size_t>(column));
}

std::string& ImportGrid::at(int row, int column) {
  return cells.at(static_cast<std::size_t>(row)).at(static_cast<std::size_t>(column));
}

double ImportDefaultUnit() {
  const labels::FormatContext ctx = labels::CurrentFormatContext();
  const labels::ResolvedFormat r =
      labels::ResolveDimensionFormat(ctx.formats, FormatTarget::Clipboard);
  if (!r.unresolved && r.record->Type == dimension_type::FeetInches) return import_unit::Inches;
  return labels::DimensionUnitSize(ctx, FormatTarget::Clipboard);
}

std::string CellText(const Variant& value) {
  switch (value.kind()) {
    case VariantKind::Empty:
    case VariantKind::Null:
    case VariantKind::Missing:
      return {};
    case VariantKind::Bool:
      return value.asBool() ? "TRUE" : "FALSE";
    case VariantKind::Integer:
      return std::to_string(value.asInteger());
    case VariantKind::Real:
      return numberText(value.asReal());
    case VariantKind::Text:
      return value.asText();
    case VariantKind::Error:
      throw automation::AutomationError("The cell holds the error value " +
                                        std::to_string(value.asCellError()) + ", not a text");
    case VariantKind::ArrayValue:
    case VariantKind::ObjectValue:
      break;
  }
  throw automation::AutomationError("The cell's value cannot be turned into a text");
}

ImportGrid LoadImportGrid(const Object& sheet, int link, const CellProblem& problem) {
  const int rows = LastUsedRow(sheet);
  const int columns = LastUsedColumn(sheet);
  const int gridColumns = columns + kSpareColumns + 1;
  ImportGrid grid;
  grid.cells.assign(static_cast<std::size_t>(rows) + 1,
                    std::vector<std::string>(static_cast<std::size_t>(gridColumns)));
  const std::vector<std::string> map =
      link > 0 ? LoadColumnMap(LinkMapPrefix(link)) : std::vector<std::string>{};
  for (int c = 1; c < gridColumns; ++c) grid.at(0, c) = headerCell(map, c);
  for (int r = 1; r <= rows; ++r) grid.at(r, 0) = std::to_string(r);
  if (columns == 0) return grid;
  for (int first = 1; first <= rows; first += kRowsPerRead)
    readBlock(sheet, first, std::min(first + kRowsPerRead - 1, rows), columns, grid, problem);
  return grid;
}

int TagColumn(const ImportGrid& grid, std::string_view tag) {
  if (grid.rows() == 0) return 0;
  const std::string wanted = braced(tag);
  for (int c = 1; c < grid.columns(); ++c)
    if (grid.at(0, c) == wanted) return c;
  return 0;
}

std::optional<std::string> TagText(const ImportGrid& grid, int row, std::string_view tag) {
  const int c = TagColumn(grid, tag);
  if (c == 0 || row < 1 || row >= grid.rows()) return std::nullopt;
  const std::string& text = grid.at(row, c);
  if (text.empty()) return std::nullopt;
  return text;
}

std::optional<double> ReadReal(std::string_view text) {
  const std::string_view t = trimmed(text);
  if (t.empty()) return std::nullopt;
  double v = 0.0;
  const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  if (ec != std::errc() || end != t.data() + t.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

std::optional<int> ReadInteger(std::string_view text) {
  const std::string_view t = trimmed(text);
  if (t.empty()) return std::nullopt;
  int v = 0;
  const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  if (ec == std::errc() && end == t.data() + t.size()) return v;
  // A whole number written as a real ("12.0", as a number cell reads) is that number.
  const std::optional<double> r = ReadReal(t);
  if (!r || std::trunc(*r) != *r || *r < std::numeric_limits<int>::min() ||
      *r > std::numeric_limits<int>::max())
    return std::nullopt;
  return static_cast<int>(*r);
}

std::optional<std::string> RowProblem(const ImportGrid& grid, int row,
                                      const std::vector<std::string>& numericTags) {
  const std::string where = "Row " + std::to_string(row) + ", column ";
  for (const auto& [r, c] : grid.unreadable) {
    if (r != row || c >= grid.columns() || !grid.at(0, c).starts_with('{')) continue;
    return where + ColumnLetters(c) + " " + grid.at(0, c) + ": the cell holds an error value";
  }
  std::vector<std::string> tags{"hdim", "vdim", "fllvl", "ceilng"};
  tags.insert(tags.end(), numericTags.begin(), numericTags.end());
  for (const std::string& tag : tags) {
    const std::optional<std::string> text = TagText(grid, row, tag);
    if (!text || ReadReal(*text)) continue;
    return where + ColumnLetters(TagColumn(grid, tag)) + " {" + tag + "}: \"" + *text +
           "\" is not a number";
  }
  return std::nullopt;
}

}  // namespace arvena::excel
