/*
 * Turns a set of spaces into the ordered rows of a report, with cells expanded to finished text,
 * and writes such rows out for the clipboard. BuildReportRows first reads the spaces and sums
 * their areas, because percentages need that sum before a cell is expanded. It then expands and
 * sorts the data rows and sets headings, sub-headings and totals around them. The patterns are
 * loaded separately and passed in, so the same set can serve both building and drawing. Total rows
 * are expanded from a summed record, after which SumUserFieldTags fills the user-field tags still
 * standing in their cells.
 */
#include "macro/reports/report_rows.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

#include "contract/short_string.hpp"
#include "macro/host/host_api.h"
#include "macro/host/message_files.h"
#include "macro/labels/current_format.h"
#include "macro/labels/tags/expand_tags.h"
#include "macro/labels/tags/field_value_text.h"
#include "macro/labels/tags/space_tags.h"
#include "macro/model/settings.h"
#include "macro/model/space_scan.h"
#include "macro/model/user_fields.h"

namespace arvena::reports {
namespace {

using labels::tags::ExpandPattern;
using labels::tags::TagInputs;

constexpr int kBlankCategoryMessage = 122;
// Upper limit on the length of the name shown for a blank category; blankCategoryText cuts the
// message to it.
constexpr std::size_t kCategoryTextMax = 25;

// The built-in patterns, columns 1 to 7; later columns are empty.
constexpr std::array<std::string_view, 7> kHeadings = {
    "Room #", "Room Name", "Dimensions", "Area", "Percent of Area", "Perimeter", "Volume"};
constexpr std::array<std::string_view, 7> kData = {
    "{nbr}", "{name}", "{ldim} x {sdim}", "{area} {aunit}", "{rarea%}", "{perim}", "{vol} {vunit}"};
// Columns 1 and 2 are empty so that the label in column 3 is the first cell with text; when the
// table is drawn, such a label may reach left over the empty cells.
constexpr std::array<std::string_view, 7> kSubTotals = {
    "", "", "{grp} Totals:", "{area} {aunit}", "{rarea%}", "{perim}", "{vol} {vunit}"};
constexpr std::array<std::string_view, 7> kTotals = {
    "", "", "TOTALS:", "{area} {aunit}", "{rarea%}", "{perim}", "{vol} {vunit}"};

// Base names of one row kind's settings, to which the column number is appended, and the patterns
// used when neither name is stored.
struct PatternNames {
  std::string_view current;
  std::string_view older;
  const std::array<std::string_view, 7>* defaults;
};

// A type without a case of its own gets the data names, so pass only row kinds that have columns:
// Title or SubHeading would read and write the data patterns.
PatternNames namesOf(RowType type) {
  switch (type) {
    case RowType::Headings:
      return {"QvzrRptHed", "zrQVRptHed", &kHeadings};
    case RowType::SubTotal:
      return {"QvzrRptSuT", "zrQVRptST", &kSubTotals};
    case RowType::Totals:
      return {"QvzrRptTot", "zrQVRptTot", &kTotals};
    default:
      return {"QvzrRptDat", "zrQVRptCol", &kData};
  }
}

// A text setting with the marker that means never stored, then its older name, then a default.
std::string patternSetting(const std::string& current, const std::string& older,
                           std::string_view builtIn) {
  // The marker, not an empty text, means never stored. A pattern stored as empty is therefore
  // kept, and the column stays blank instead of falling back to the built-in one.
  std::string value = model::GetSvdStr(current, model::kNotStoredText);
  if (value != model::kNotStoredText) return value;
  value = model::GetSvdStr(older, model::kNotStoredText);
  return value != model::kNotStoredText ? value : std::string(builtIn);
}

// Setting names count columns from 1, the arrays from 0. Data column 3 is read from QvzrRptDat3,
// then zrQVRptCol3, then the built-in "{ldim} x {sdim}"; columns 8 to 10 have an empty text as
// their last resort.
Columns loadColumns(RowType type) {
  const PatternNames names = namesOf(type);
  Columns out;
  for (int n = 1; n <= kColumnCount; ++n) {
    const std::string_view builtIn =
        n <= static_cast<int>(names.defaults->size()) ? (*names.defaults)[n - 1] : "";
    out[n - 1] = patternSetting(std::string(names.current) + std::to_string(n),
                                std::string(names.older) + std::to_string(n), builtIn);
  }
  return out;
}

// Changes one occurrence at most, and leaves the text alone when the searched part is absent.
void replaceFirst(std::string& text, std::string_view from, std::string_view to) {
  const std::size_t at = text.find(from);
  if (at != std::string::npos) text.replace(at, from.size(), to);
}

// Only spaces count as blank; a tab or any other character makes the text non-blank.
bool isBlank(std::string_view text) {
  return text.find_first_not_of(' ') == std::string_view::npos;
}

std::string_view trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

// The whole text, apart from spaces around it, must be a number: " 12 " gives 12, while "12A" and
// a blank text give nothing. The decimal sign is a point whatever the locale, as from_chars
// ignores it.
std::optional<double> numberOf(std::string_view text) {
  const std::string_view t = trimmed(text);
  double value = 0.0;
  const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
  if (t.empty() || ec != std::errc{} || end != t.data() + t.size()) return std::nullopt;
  return value;
}

std::string blankCategoryText() {
  const std::string text = MessageText(kBlankCategoryMessage);
  return std::string(dcal::utf8Cut(text, kCategoryTextMax));
}

// The grouping key of a data row: the layer, or the category with a blank one named.
std::string groupKey(const ReportRow& row, Grouping grouping, const std::string& blankCategory) {
  // Categories that are empty or hold only spaces share one key, so they fall into one group under
  // the blank-category name.
  if (grouping == Grouping::ByLayer) return row.layer;
  const std::string_view category = dcal::view(row.record.Category);
  return isBlank(category) ? blankCategory : std::string(category);
}

// Adds the measured quantities only. Name, number, category and the other fields of the sum stay
// as the caller set them.
void addMeasurements(model::StandardAtr& sum, const model::StandardAtr& r) {
  sum.area += r.area;
  sum.OutlinePerim += r.OutlinePerim;
  sum.VoidPerim += r.VoidPerim;
  sum.OutlinePerimArea += r.OutlinePerimArea;
  sum.VoidPerimArea += r.VoidPerimArea;
  sum.volume += r.volume;
  sum.CeilingArea += r.CeilingArea;
  sum.GrossArea += r.GrossArea;
  sum.GrossVolume += r.GrossVolume;
}

// Headings are not searched because they are copied into their row without being expanded.
bool anyContains(const ColumnPatterns& p, std::string_view tag) {
  for (const Columns* c : {&p.data, &p.subTotals, &p.totals})
    for (const std::string& s : *c)
      if (s.find(tag) != std::string::npos) return true;
  return false;
}

// Walks the spaces of all layers, whether or not they are in the report, so it is run only when a
// pattern asks for the share of the drawing's area.
double drawingTotalArea() {
  double total = 0.0;
  mode_type mode = model::AllLayersSpaceScan();
  for (lgl_addr a = host().ent_first(&mode); !dcal::isNil(a); a = host().ent_next(a, &mode)) {
    entity e{};
    model::StandardAtr rec{};
    if (host().ent_get(&e, a) && e.enttype == entpln && model::ReadSpaceAtr(e, rec))
      total += rec.area;
  }
  return total;
}

// The areas that percentages are taken of. drawingArea stays 0 when the drawing was not scanned.
struct RunTotals {
  double reportArea = 0.0;
  double drawingArea = 0.0;
};

// The format context is read once per report by the caller: it does not change while rows are
// built, and reading it means reading the saved settings.
Columns expandRow(const Columns& patterns, const model::StandardAtr& record, std::string_view layer,
                  double floorLevel, double ceilingLevel, const RunTotals& totals,
                  std::uint16_t count, labels::tags::UserFieldSource* userFields,
                  const labels::FormatContext& ctx) {
  // The inputs only point at the record and the layer name, which must live until the last cell is
  // expanded. A column with an empty pattern gives an empty cell.
  TagInputs in;
  in.record = &record;
  in.layer = layer;
  in.floorLevel = floorLevel;
  in.ceilingLevel = ceilingLevel;
  in.reportTotalArea = totals.reportArea;
  in.drawingTotalArea = totals.drawingArea;
  in.count = count;
  in.target = FormatTarget::Reports;
  Columns out;
  for (int n = 0; n < kColumnCount; ++n) {
    if (patterns[n].empty()) continue;
    out[n] = ExpandPattern(patterns[n], in, ctx, userFields);
  }
  return out;
}

// Counts above 65535 are held at 65535 instead of wrapping round to a small number.
std::uint16_t countOf(std::size_t n) {
  return static_cast<std::uint16_t>(std::min<std::size_t>(n, UINT16_MAX));
}

// A total row over the given data rows, its user-field tags summed over them.
ReportRow totalRow(RowType type, const Columns& patterns, const model::StandardAtr& sum,
                   std::string_view layer, double floorLevel, double ceilingLevel,
                   const RunTotals& totals, std::span<const ReportRow> over,
                   const labels::FormatContext& ctx) {
  ReportRow row;
  row.type = type;
  row.record = sum;
  row.layer = std::string(layer);
  row.floorLevel = floorLevel;
  row.ceilingLevel = ceilingLevel;
  // No user-field source is given here, so user-field tags stay in the cells with their braces;
  // the loop below replaces them by sums over the rows.
  row.columns = expandRow(patterns, sum, layer, floorLevel, ceilingLevel, totals,
                          countOf(over.size()), nullptr, ctx);
  for (std::string& cell : row.columns)
    if (cell.find('{') != std::string::npos) cell = SumUserFieldTags(cell, over);
  return row;
}

// Data rows in report order: by the grouping key, then by number (numerically when every number
// of the run converts), then by name. Numbers are converted once, not at every comparison.
void sortDataRows(std::vector<ReportRow>& rows, Grouping grouping, bool numeric) {
  // Works on row numbers and moves each row once at the end, since rows are large. With numeric
  // set, 2 comes before 10; compared as text, "10" comes before "2". Rows equal in all keys keep
  // the order in which they were found.
  std::vector<double> numbers(rows.size(), 0.0);
  if (numeric)
    for (std::size_t i = 0; i < rows.size(); ++i)
      numbers[i] = numberOf(dcal::view(rows[i].record.Num)).value_or(0.0);
  std::vector<std::size_t> order(rows.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  auto before = [&](std::size_t i, std::size_t j) {
    const ReportRow& a = rows[i];
    const ReportRow& b = rows[j];
    if (grouping == Grouping::ByLayer && a.layer != b.layer) return a.layer < b.layer;
    if (grouping == Grouping::ByCategory) {
      // Compares the stored category, not the group key. Blank categories still end up side by
      // side, as an empty text and spaces sort ahead of printable text.
      const std::string_view ca = dcal::view(a.record.Category);
      const std::string_view cb = dcal::view(b.record.Category);
      if (ca != cb) return ca < cb;
    }
    if (numeric) {
      if (numbers[i] != numbers[j]) return numbers[i] < numbers[j];
    } else {
      const std::string_view na = dcal::view(a.record.Num);
      const std::string_view nb = dcal::view(b.record.Num);
      if (na != nb) return na < nb;
    }
    return dcal::view(a.record.Name) < dcal::view(b.record.Name);
  };
  std::stable_sort(order.begin(), order.end(), before);
  std::vector<ReportRow> sorted;
  sorted.reserve(rows.size());
  // The order holds each row number exactly once, so no row is moved from twice.
  for (const std::size_t i : order) sorted.push_back(std::move(rows[i]));
  rows = std::move(sorted);
}

}  // namespace

ColumnPatterns LoadColumnPatterns() {
  ColumnPatterns p;
  p.headings = loadColumns(RowType::Headings);
  p.data = loadColumns(RowType::Data);
  p.subTotals = loadColumns(RowType::SubTotal);
  p.totals = loadColumns(RowType::Totals);
  p.subHeading = patternSetting("QvzrRptSubHd", "zrQVRptSubHd", "{grp}");
  // Headings are left out because their text is shown literally and holds no tags to update.
  for (Columns* c : {&p.data, &p.subTotals, &p.totals})
    for (std::string& s : *c) replaceFirst(s, "{area%}", "{rarea%}");
  for (std::string& s : p.subTotals) {
    replaceFirst(s, "{lyr}", "{grp}");
    replaceFirst(s, "{cat}", "{grp}");
  }
  return p;
}

// A column outside 1 to 10 is ignored. The current name is written, which loading tries first, so
// a pattern still stored under the older name no longer counts.
void SaveColumnPattern(RowType type, int column, std::string_view pattern) {
  if (column < 1 || column > kColumnCount) return;
  model::SaveStr(std::string(namesOf(type).current) + std::to_string(column), pattern);
}

void SaveSubHeadingPattern(std::string_view pattern) {
  model::SaveStr("QvzrRptSubHd", pattern);
}

// Works in two passes over the spaces. With areas of 30 and 70, the first pass must have reached
// 100 before the first row can show 30 percent, so reading and expanding cannot be merged into one
// loop.
std::vector<ReportRow> BuildReportRows(std::span<const lgl_addr> spaces, Grouping grouping,
                                       std::string_view title, const ColumnPatterns& patterns) {
  RunTotals totals;
  if (anyContains(patterns, "{darea%}")) totals.drawingArea = drawingTotalArea();

  struct Found {
    entity ent;
    model::StandardAtr record;
  };
  std::vector<Found> found;
  found.reserve(spaces.size());
  for (const lgl_addr a : spaces) {
    Found f{};
    // Addresses that cannot be read, are not polylines or carry no space record are skipped and
    // add nothing to the report area.
    if (!host().ent_get(&f.ent, a) || f.ent.enttype != entpln) continue;
    if (!model::ReadSpaceAtr(f.ent, f.record)) continue;
    totals.reportArea += f.record.area;
    found.push_back(f);
  }
  // Leaves before the title and headings are made, so a report without spaces has no rows at all.
  if (found.empty()) return {};

  bool numeric = true;
  std::vector<ReportRow> data;
  data.reserve(found.size());
  const labels::FormatContext ctx = labels::CurrentFormatContext();
  for (Found& f : found) {
    ReportRow row;
    row.type = RowType::Data;
    row.record = f.record;
    // One number that does not convert switches the whole report to comparing numbers as text, so
    // that a single rule orders all the rows.
    if (numeric && !numberOf(dcal::view(f.record.Num))) numeric = false;
    str255 layer{};
    // The layer name stays empty when the host does not offer this call.
    if (host().getLongLayerName) host().getLongLayerName(f.ent.lyr, &layer);
    row.layer = dcal::str(layer);
    row.floorLevel = f.ent.u.pln.base;
    row.ceilingLevel = f.ent.u.pln.hite;
    row.space = f.ent.addr;
    labels::tags::SpaceFieldValues fields(f.ent, ctx, FormatTarget::Reports);
    row.columns = expandRow(patterns.data, row.record, row.layer, row.floorLevel, row.ceilingLevel,
                            totals, 0, &fields, ctx);
    // Must follow the expansion above: a {cat} cell still shows the space's category, while the
    // sub-heading made from this record later carries none.
    if (grouping == Grouping::ByLayer) dcal::assign(row.record.Category, "");
    data.push_back(std::move(row));
  }
  sortDataRows(data, grouping, numeric);

  std::vector<ReportRow> rows;
  // A starting size, not a limit. Ten spaces in ten groups with a title make 33 rows against 24
  // reserved, and the vector then grows.
  rows.reserve(data.size() * 2 + 4);
  if (!isBlank(title)) {
    ReportRow t;
    t.type = RowType::Title;
    t.columns[0] = std::string(title);
    rows.push_back(std::move(t));
  }
  ReportRow headings;
  headings.type = RowType::Headings;
  headings.columns = patterns.headings;
  rows.push_back(std::move(headings));

  model::StandardAtr grand{};
  grand.len = 255;
  if (grouping == Grouping::None) {
    for (const ReportRow& r : data) addMeasurements(grand, r.record);
    rows.insert(rows.end(), data.begin(), data.end());
  } else {
    const std::string blankCategory = blankCategoryText();
    std::size_t start = 0;
    // Sorting has put equal keys side by side, so a group is a run of rows. Keys A, A, B give the
    // ranges 0 to 2 and 2 to 3, the end not included.
    while (start < data.size()) {
      const std::string key = groupKey(data[start], grouping, blankCategory);
      std::size_t end = start + 1;
      while (end < data.size() && groupKey(data[end], grouping, blankCategory) == key) ++end;
      const std::span<const ReportRow> group(data.data() + start, end - start);

      model::StandardAtr sum{};
      sum.len = 255;
      for (const ReportRow& r : group) addMeasurements(sum, r.record);
      // Puts the group's name into the record the sub-total is expanded from, which matters for
      // blank categories: their name is in no space's record.
      if (grouping == Grouping::ByCategory) dcal::assign(sum.Category, key);
      addMeasurements(grand, sum);

      // The sub-heading is expanded from the group's first space, so a tag other than the group's
      // shows that space's values.
      model::StandardAtr headRecord = data[start].record;
      if (grouping == Grouping::ByCategory) dcal::assign(headRecord.Category, key);
      ReportRow head;
      head.type = RowType::SubHeading;
      head.record = headRecord;
      head.layer = data[start].layer;
      // With an empty pattern the row is still added, its cell blank; DrawReportTable drops it
      // when drawing.
      if (!patterns.subHeading.empty()) {
        Columns one;
        one[0] = patterns.subHeading;
        head.columns[0] = expandRow(one, headRecord, head.layer, data[start].floorLevel,
                                    data[start].ceilingLevel, totals, 0, nullptr, ctx)[0];
      }
      // The sub-total takes its layer and levels from the group's last row, whereas the
      // sub-heading uses the first.
      const ReportRow& last = group.back();
      ReportRow subTotal = totalRow(RowType::SubTotal, patterns.subTotals, sum, last.layer,
                                    last.floorLevel, last.ceilingLevel, totals, group, ctx);
      rows.push_back(std::move(head));
      // Copied, not moved: the group's span and the totals row below still read these rows from
      // data.
      for (std::size_t i = start; i < end; ++i) rows.push_back(data[i]);
      rows.push_back(std::move(subTotal));
      start = end;
    }
  }
  rows.push_back(
      totalRow(RowType::Totals, patterns.totals, grand, kNoLayerText, 0.0, 0.0, totals, data, ctx));
  return rows;
}

// Each tag is looked up as a user field and replaced by its sum. For a field with default 2, one
// space storing 5 and one storing nothing give 7.
std::string SumUserFieldTags(std::string_view cell, std::span<const ReportRow> rows) {
  std::string out;
  std::size_t pos = 0;
  const labels::FormatContext ctx = labels::CurrentFormatContext();
  while (pos < cell.size()) {
    const std::size_t open = cell.find('{', pos);
    const std::size_t close = open == std::string_view::npos ? open : cell.find('}', open + 1);
    // An opening brace without a closing one ends the search; the rest of the cell is then copied
    // unchanged after the loop.
    if (close == std::string_view::npos) break;
    out.append(cell.substr(pos, open - pos));
    // Moved past the tag before the checks below, so a tag that is skipped disappears together
    // with its braces.
    pos = close + 1;
    const std::string_view tag = cell.substr(open + 1, close - open - 1);
    if (tag.empty() || tag.size() > model::kFieldTagMax) continue;
    const auto def = model::ReadUserFieldDef(tag);
    // Text fields cannot be summed, and an unknown tag has no definition; both are dropped from
    // the cell.
    if (!def || def->numeric == model::UserFieldType::str) continue;
    const model::UserFieldValue fallback = model::DefaultValueOf(*def);
    const str12 name = model::SpaceValueName(tag);
    double sum = 0.0;
    for (const ReportRow& r : rows) {
      if (r.type != RowType::Data) continue;
      model::UserFieldValue value = fallback;
      entity e{};
      attrib a{};
      // A space that cannot be read, lacks the attribute or holds a value of another type counts
      // with the field's default.
      if (host().ent_get(&e, r.space) && host().atr_entfind(&e, &name, &a)) {
        if (auto own = model::FieldValueOfType(tag, def->numeric, a)) value = *own;
      }
      sum += def->numeric == model::UserFieldType::integer ? value.value.integer : value.value.real;
    }
    model::UserFieldValue total;
    total.tag = std::string(tag);
    total.numeric = def->numeric;
    if (def->numeric == model::UserFieldType::integer)
      total.value.integer = static_cast<std::int32_t>(std::lround(sum));
    else
      total.value.real = sum;
    out += labels::tags::FieldValueText(total, ctx, FormatTarget::Reports);
  }
  if (pos < cell.size()) out.append(cell.substr(pos));
  return out;
}

std::string ReportClipboardText(std::span<const ReportRow> rows) {
  std::string out;
  for (const ReportRow& row : rows) {
    // Searches from the right for the last cell with text. Blank cells before it keep their tabs
    // so that columns line up: "1", blank, "5 x 4" becomes 1, two tabs, 5 x 4. A wholly blank row
    // gives a line with just its first cell.
    int last = 1;
    for (int n = kColumnCount; n >= 2; --n) {
      if (!isBlank(row.columns[n - 1])) {
        last = n;
        break;
      }
    }
    for (int n = 1; n <= last; ++n) {
      if (n > 1) out += '\t';
      out += row.columns[n - 1];
    }
    out += "\r\n";
  }
  return out;
}

}  // namespace arvena::reports
