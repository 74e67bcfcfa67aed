/*
 * Collects the drawing's spaces into a list and writes the selected ones into Excel sheets, one
 * link target at a time. BuildSpaceList fills the entries, SortSpaceList orders them, and
 * ExportSelected attaches to Excel and hands the list to WriteLinkTarget, directly for a chosen
 * file or through ExportToLinkedRows for stored links. The selected flags are the shared work
 * queue: an entry is unselected once it has been handled. Failures travel through context.stopped
 * instead of exceptions, so Excel is released at the end either way.
 */
#include "macro/excel/export_spaces.h"

#include <algorithm>
#include <charconv>
#include <unordered_map>

#include "contract/short_string.hpp"
#include "macro/excel/cell_values.h"
#include "macro/excel/column_map.h"
#include "macro/excel/export_writer.h"
#include "macro/excel/workbook_links.h"
#include "macro/host/host_api.h"
#include "macro/host/message_files.h"
#include "macro/model/settings.h"
#include "macro/model/space_scan.h"
#include "macro/record/space_record.h"

namespace arvena::excel {

namespace {

using automation::Object;
using automation::Variant;

// Spaces around the number are tolerated, but the rest must be consumed completely: " 12 " gives
// 12, while "12a", "1 2" and an empty or blank text give nothing. BuildSpaceList and SortSpaceList
// both rely on this one reading, so they agree on what counts as a number.
std::optional<double> numberOf(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return std::nullopt;
  const std::size_t last = text.find_last_not_of(' ');
  const std::string_view t = text.substr(first, last - first + 1);
  double value = 0.0;
  const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
  if (ec != std::errc{} || end != t.data() + t.size()) return std::nullopt;
  return value;
}

// Keeps the polyline entity beside its record, because writing a changed record back with
// WriteSpaceAtr needs both.
struct SpaceAt {
  entity polyline{};
  model::StandardAtr record{};
};

// Gives nothing when the entity cannot be fetched, is not a polyline or carries no space record.
// Callers therefore treat every such address as "not a space" and pass over it.
std::optional<SpaceAt> readSpace(lgl_addr address) {
  SpaceAt s;
  if (!host().ent_get(&s.polyline, address) || s.polyline.enttype != entpln) return std::nullopt;
  if (!model::ReadSpaceAtr(s.polyline, s.record)) return std::nullopt;
  return s;
}

// The tags of columns 1..n of link n's map, n reaching the last mapped column; empty when the
// link has no map.
std::vector<std::string> writingMap(int link) {
  // An unmapped column inside the map stays as an empty tag so that positions keep matching sheet
  // columns; only trailing ones are dropped. Cells "{hdim}", "x", "{vdim}", "{}" become "hdim",
  // "", "vdim": the size test makes a bare "{}" count as unmapped.
  std::vector<std::string> tags;
  if (link <= 0) return tags;
  for (const std::string& cell : LoadColumnMap(LinkMapPrefix(link))) {
    const bool mapped = cell.size() > 2 && cell.front() == '{' && cell.back() == '}';
    tags.push_back(mapped ? cell.substr(1, cell.size() - 2) : std::string());
  }
  while (!tags.empty() && tags.back().empty()) tags.pop_back();
  return tags;
}

bool mapHas(const std::vector<std::string>& tags, std::string_view tag) {
  return std::ranges::find(tags, tag) != tags.end();
}

// Reads the record afresh; a space that can no longer be read adds 0 to a total instead of failing
// the export.
double areaOf(lgl_addr address) {
  const auto s = readSpace(address);
  return s ? s->record.area : 0.0;
}

}  // namespace

SpaceList BuildSpaceList() {
  SpaceList list;
  // The first entry of each linked sheet row, so that rows linked twice are found in one pass.
  std::unordered_map<std::string, std::size_t> firstOfRow;
  mode_type mode = model::AllLayersSpaceScan();
  for (lgl_addr a = host().ent_first(&mode); !dcal::isNil(a); a = host().ent_next(a, &mode)) {
    // The scan also meets entities that are not spaces, and these get no entry.
    const auto space = readSpace(a);
    if (!space) continue;
    SpaceListEntry e;
    e.number = dcal::str(space->record.Num);
    e.name = dcal::str(space->record.Name);
    e.category = dcal::str(space->record.Category);
    e.row = space->record.ExcelRow;
    e.address = a;
    e.layer = space->polyline.lyr;
    // The host function may be absent; the zeroed string then leaves the layer name empty.
    str255 layer{};
    if (host().getLongLayerName) host().getLongLayerName(e.layer, &layer);
    e.layerName = dcal::str(layer);
    // One number that does not read as a number, an empty one included, switches the whole list to
    // text order, and the flag is never set back.
    if (list.numbersAreNumeric && !numberOf(e.number)) list.numbersAreNumeric = false;
    e.link = ReadWorkbookLink(space->record.ExcelNdx).value_or("");
    if (!e.link.empty()) {
      // The NUL between link and row keeps keys apart that would otherwise run together, such as
      // link "a1" with row 2 and link "a" with row 12. The stored value is the index this entry
      // receives at the push_back below; an index stays valid when the vector grows, a pointer
      // would not.
      const auto [at, first] =
          firstOfRow.try_emplace(e.link + '\0' + std::to_string(e.row), list.entries.size());
      if (!first) {
        // The first entry was added before its double was known, so it is marked here afterwards;
        // a third entry with the same key marks it again without effect.
        list.entries[at->second].dupeSource = true;
        e.dupeSource = true;
      }
    }
    list.entries.push_back(std::move(e));
  }
  return list;
}

void SortSpaceList(SpaceList& list, SpaceListColumn column) {
  const auto before = [&](const SpaceListEntry& a, const SpaceListEntry& b) {
    switch (column) {
      case SpaceListColumn::Number:
        // Number order puts "9" before "10", text order puts "10" first. Equal values such as "1"
        // and "1.0" fall through to the text comparison, which gives them a fixed order.
        if (list.numbersAreNumeric) {
          const auto x = numberOf(a.number), y = numberOf(b.number);
          if (x && y && *x != *y) return *x < *y;
        }
        return a.number < b.number;
      case SpaceListColumn::Name:
        return a.name < b.name;
      case SpaceListColumn::Layer:
        return a.layerName < b.layerName;
      case SpaceListColumn::Category:
        return a.category < b.category;
      case SpaceListColumn::LinkedFile:
        return a.link != b.link ? a.link < b.link : a.row < b.row;
    }
    return false;
  };
  // The stable sort keeps entries that compare equal in their previous order, so sorting by name
  // and then by layer leaves the names ordered within each layer.
  std::ranges::stable_sort(list.entries, before);
}

std::string ShownLinkedRow(const SpaceListEntry& entry) {
  if (entry.link.empty() || entry.row <= 0) return {};
  return ShownWorkbookLink(entry.link) + " | " + std::to_string(entry.row);
}

void WriteLinkTarget(ExcelContext& context, SpaceList& list, std::string_view target,
                     bool otherFile, int rowsAbove, bool afterLast, const ExportChoice& choice) {
  const auto parts = SplitLinkTarget(target);
  if (!parts) {
    context.stopped = true;
    return;
  }
  const std::string link(target);
  std::vector<std::string> unlinked;  // spaces written to rows no record can name
  // Runs inside WriteExportTarget, once the sheet is at hand, because the first free row depends
  // on the sheet. It captures by reference, so what it puts into unlinked can be read after that
  // call returns.
  const auto rowsFor = [&](const Object& sheet) {
    if (otherFile) {
      int row = FirstFreeRow(sheet, rowsAbove, afterLast);
      // Rows follow the list's current order: with first free row 5, three selected entries get 5,
      // 6 and 7. A space that then proves unreadable keeps its number, so its row is not filled.
      for (SpaceListEntry& e : list.entries) {
        if (!e.selected) continue;
        e.link = link;
        e.row = row++;
      }
    }
    std::vector<ExportRow> rows;
    int n = 0;
    std::vector<std::string> tags;
    CellUnits units;
    bool first = true;
    for (std::size_t i = 0; i < list.entries.size(); ++i) {
      SpaceListEntry& e = list.entries[i];
      if (!e.selected || e.link != link) continue;
      // Unselected before the record is read, so an unreadable space also leaves the queue.
      e.selected = false;
      auto space = readSpace(e.address);
      if (!space) continue;
      // The map, units and totals are the same for the whole target, so they are formed once, at
      // the first readable space.
      if (first) {
        first = false;
        // A chosen file is looked up by its link string; for linked rows the record already
        // carries the index.
        n = otherFile ? LinkIndex(link, false) : space->record.ExcelNdx;
        tags = writingMap(n);
        // An index of 0 or less also ends here, since writingMap returns no tags for it. The error
        // is caught in WriteExportTarget, which reports it and stops the export.
        if (tags.empty())
          throw automation::AutomationError("No columns are mapped for " + link,
                                            automation::AutomationError::kGeneralFailure);
        units = CurrentCellUnits(SheetUnitSize(space->record.ExcelNdx));
        units.grouping = static_cast<reports::Grouping>(model::GetSvdInt("QvzrRptSbTot", 0));
        if (mapHas(tags, "rarea%")) {
          // This entry is already unselected, so its area comes from the record and the loop adds
          // the entries still selected without counting it twice.
          units.reportTotalArea = space->record.area;
          for (const SpaceListEntry& other : list.entries)
            if (other.selected) units.reportTotalArea += areaOf(other.address);
        }
        if (mapHas(tags, "darea%"))
          for (const SpaceListEntry& other : list.entries)
            units.drawingTotalArea += areaOf(other.address);
      }
      if (otherFile && choice.updateLinks && n > 0 && e.row > kLastLinkedRow) {
        // The record's row field cannot hold the row: the space keeps its earlier link rather
        // than one to a wrong row.
        unlinked.push_back(e.number.empty() ? e.name : e.number);
      } else if (otherFile && choice.updateLinks && n > 0) {
        space->record.ExcelRow = static_cast<std::int16_t>(e.row);
        space->record.ExcelNdx = static_cast<std::int16_t>(n);
        model::WriteSpaceAtr(space->polyline, space->record);
      }
      // Filled after the link update above, so the facts carry the row and index just stored.
      SpaceFacts facts;
      facts.record = space->record;
      facts.layer = e.layerName;
      facts.floorLevel = space->polyline.u.pln.base;
      facts.ceilingLevel = space->polyline.u.pln.hite;
      ExportRow row{e.row, {}};
      row.values.reserve(tags.size());
      for (const std::string& tag : tags)
        row.values.push_back(CellValue(tag, space->polyline, facts, units));
      rows.push_back(std::move(row));
    }
    return rows;
  };
  WriteExportTarget(context, *parts, rowsFor, choice.deleteReplace, choice.openAfterExport);
  if (!unlinked.empty()) {
    std::string names;
    // Names at most kNamedAtMost spaces and gives the rest as a count, which keeps the message
    // short however many rows are concerned.
    for (std::size_t i = 0; i < unlinked.size() && i < kNamedAtMost; ++i)
      names += (i ? ", " : "") + unlinked[i];
    if (unlinked.size() > kNamedAtMost)
      names += " and " + std::to_string(unlinked.size() - kNamedAtMost) + " more";
    MessageInformation(kRowsBeyondLinksMessage, {std::to_string(kLastLinkedRow), names});
  }
}

void ExportToLinkedRows(ExcelContext& context, SpaceList& list, const ExportChoice& choice) {
  // One message stands for all such entries, hence the break at the first.
  for (const SpaceListEntry& e : list.entries) {
    if (e.selected && e.row < 1) {
      MessageInformation(kSpacesWithoutRowMessage);
      break;
    }
  }
  // Each pass either stops the export or unselects at least the entry it found, so the loop must
  // end.
  while (!context.stopped) {
    const auto next = std::ranges::find_if(
        list.entries, [](const SpaceListEntry& e) { return e.selected && e.row > 0; });
    if (next == list.entries.end()) return;
    const std::string target = next->link;
    if (target.empty()) {
      next->selected = false;
      continue;
    }
    WriteLinkTarget(context, list, target, false, 0, false, choice);
    // A target that wrote nothing still leaves its entries: unselect them so the loop ends.
    for (SpaceListEntry& e : list.entries)
      if (e.link == target) e.selected = false;
  }
}

automation::Object ExportSelected(SpaceList& list, const ExportRequest& request) {
  auto context = AttachExcel(ExcelUse::Export, request.choice.openAfterExport);
  if (!context) return nullptr;
  if (request.otherFile) {
    WriteLinkTarget(*context, list, request.target, true, request.rowsAbove, request.afterLast,
                    request.choice);
  } else {
    ExportToLinkedRows(*context, list, request.choice);
  }
  // Reached after a failed target too, because failures only set context.stopped.
  ReleaseExcel(*context, request.choice.openAfterExport);
  return request.choice.openAfterExport ? context->application : nullptr;
}

}  // namespace arvena::excel
