/*
 * Carries a report from request to drawn table. RunReport and RecalculateReport each fill a Run
 * for runReport, which collects the spaces, renews the marks, removes the old table, writes the
 * definition and then draws. The marks stored under the report's key are the memory between runs:
 * spacesFromMarks reads what updateMarks left earlier, so collecting has to come first. A first
 * table stays at the origin, with its drag scan and corners in MacroLocals for placing; a redrawn
 * one takes over the old upper left corner.
 */
#include "macro/reports/do_report.h"

#include <vector>

#include "contract/short_string.hpp"
#include "macro/host/host_api.h"
#include "macro/host/host_version.h"
#include "macro/host/message_box.h"
#include "macro/host/message_files.h"
#include "macro/model/settings.h"
#include "macro/model/space_scan.h"
#include "macro/platform/clipboard.h"
#include "macro/record/space_record.h"
#include "macro/reports/report_definitions.h"
#include "macro/reports/report_table.h"

namespace arvena::reports {
namespace {

constexpr int kLayerUnusableMessage = 20;
constexpr int kLayerNotCreatedMessage = 86;
constexpr int kLayerLockedMessage = 87;
constexpr int kClipboardMessage = 101;
// Real marks hold a report index from 0 to 999, so this value never matches one in layerMarked.
constexpr std::int32_t kNoMark =
    -1;  // a layer mark taken back (layer attributes cannot be deleted)
constexpr int kSelectionSet = 10;
constexpr int kOffLayerColour = 10;

bool isBlank(std::string_view text) {
  return text.find_first_not_of(' ') == std::string_view::npos;
}

// The record test also drops a polyline that still carries a report mark but no longer has a space
// record.
void addSpaces(mode_type& scan, std::vector<lgl_addr>& out) {
  for (lgl_addr a = host().ent_first(&scan); !dcal::isNil(a); a = host().ent_next(a, &scan)) {
    entity e{};
    if (host().ent_get(&e, a) && e.enttype == entpln && model::IsSpace(e)) out.push_back(a);
  }
}

bool layerMarked(lgl_addr lyr, const str12& name, int index) {
  attrib a{};
  return host().atr_lyrfind(lyr, &name, &a) && a.atrtype == atr_int && a.v.int_val == index;
}

// The spaces the stored marks of a report name.
std::vector<lgl_addr> spacesFromMarks(const ReportDefinition& def, int scope) {
  std::vector<lgl_addr> out;
  const str12 name = dcal::make<str12>(def.key);
  // Values 4 to 6 all mean picked spaces. Their marks sit on the entities and are selected by name
  // alone; the index inside is not compared.
  if (scope >= report_scope::Picked) {
    mode_type scan{};
    model::InitSpaceScan(scan);
    host().mode_lyr(&scan, lyr_all);
    host().mode_atr(&scan, &name);
    addSpaces(scan, out);
    return out;
  }
  for (lgl_addr lyr = host().lyr_first(); !dcal::isNil(lyr); lyr = host().lyr_next(lyr)) {
    // A report of all layers needs no mark, so layers added since the last run are included. For
    // the other scopes the stored marks decide, not which layer is current or on.
    if (scope != report_scope::AllLayers && !layerMarked(lyr, name, def.index)) continue;
    mode_type scan{};
    model::InitSpaceScan(scan);
    host().mode_1lyr(&scan, lyr);
    addSpaces(scan, out);
  }
  return out;
}

// Layer marks for the layers the scope covers, entity marks for picked spaces.
void updateMarks(const ReportDefinition& def, int scope, const std::vector<lgl_addr>& spaces) {
  const str12 name = dcal::make<str12>(def.key);
  const lgl_addr current = host().getlyrcurr();
  for (lgl_addr lyr = host().lyr_first(); !dcal::isNil(lyr); lyr = host().lyr_next(lyr)) {
    const bool keep = (scope == report_scope::CurrentLayer && dcal::sameAddr(lyr, current)) ||
                      (scope == report_scope::LayersOn && host().lyr_ison(lyr)) ||
                      scope == report_scope::AllLayers;
    attrib a{};
    const bool present = host().atr_lyrfind(lyr, &name, &a);
    // Writes only where the mark differs from the wanted one. An attribute of this name but
    // another kind is turned into an integer mark.
    if (keep && !(present && a.atrtype == atr_int && a.v.int_val == def.index)) {
      if (!present) {
        host().atr_init(&a, atr_int);
        a.name = name;
        a.v.int_val = def.index;
        host().atr_add2lyr(lyr, &a);
      } else {
        a.atrtype = atr_int;
        a.v.int_val = def.index;
        host().atr_update(&a);
      }
    } else if (!keep && present && !(a.atrtype == atr_int && a.v.int_val == kNoMark)) {
      a.atrtype = atr_int;
      a.v.int_val = kNoMark;
      host().atr_update(&a);
    }
  }
  mode_type scan{};
  host().mode_init(&scan);
  host().mode_lyr(&scan, lyr_all);
  host().mode_atr(&scan, &name);
  // The addresses are gathered first because the scan selects by the very attribute the next loop
  // deletes.
  std::vector<lgl_addr> marked;
  for (lgl_addr a = host().ent_first(&scan); !dcal::isNil(a); a = host().ent_next(a, &scan))
    marked.push_back(a);
  for (const lgl_addr addr : marked) {
    entity e{};
    attrib a{};
    if (host().ent_get(&e, addr) && host().atr_entfind(&e, &name, &a)) host().atr_delent(&e, &a);
  }
  // The old entity marks are gone by now whatever the scope, so a report changed from picked
  // spaces to layers leaves none behind.
  if (scope < report_scope::Picked) return;
  for (const lgl_addr addr : spaces) {
    entity e{};
    if (!host().ent_get(&e, addr)) continue;
    attrib a{};
    host().atr_init(&a, atr_int);
    a.name = name;
    a.v.int_val = def.index;
    host().atr_add2ent(&e, &a);
  }
}

// Makes the report layer current for a table drawn for the first time.
void useReportLayer() {
  const std::string layerName = model::GetSvdStr("QvzrRptLyr", "");
  // With no layer name stored, the table goes on the current layer.
  if (isBlank(layerName)) return;
  const str255 name = dcal::make<str255>(layerName);
  lgl_addr lyr{};
  if (host().lyr_find(&name, &lyr)) {
    layer rec{};
    if (host().lyr_get(lyr, &rec) && rec.locked) {
      // The current layer stays in force after the message, and runReport goes on to test that
      // one.
      MessageError(kLayerLockedMessage, {layerName});
      return;
    }
    host().lyr_set(lyr);
  } else if (host().lyr_create(&name, &lyr)) {
    host().lyr_set(lyr);
  } else {
    MessageError(kLayerNotCreatedMessage, {layerName});
  }
}

// A layer record that cannot be read counts as unusable, just like a locked layer.
bool currentLayerUsable() {
  layer rec{};
  return host().lyr_get(host().getlyrcurr(), &rec) && !rec.locked;
}

struct Run {
  std::string name;
  int scope = 0;  // report_scope; 0 keeps the stored letter
  Grouping grouping = Grouping::None;
  std::string title;
  // Set when recalculating: the definition text holds two letters and a name but no title, so the
  // drawn table is the place to recover it from.
  bool titleFromOldTable = false;
  bool toClipboard = false;
  bool fromSelection = false;
};

ReportOutcome runReport(MacroLocals& l, const Run& run) {
  const ReportDefinition def = FindReportDefinition(run.name);
  const bool listed = def.scope != -1;
  // A scope from the caller wins over the stored one. A name without a definition has scope -1,
  // which becomes Unknown here.
  int scope = run.scope ? run.scope : (listed ? def.scope : report_scope::Unknown);

  std::vector<lgl_addr> spaces;
  if (run.fromSelection) {
    // The host calls take a non-const scan, so a copy is walked and the menu's selection stays as
    // it was.
    mode_type scan = l.ReportSel.scan;
    addSpaces(scan, spaces);
  } else {
    spaces = spacesFromMarks(def, scope);
  }
  // Must follow the collection above, because it deletes the entity marks that spacesFromMarks
  // reads.
  updateMarks(def, scope, spaces);

  // useReportLayer may switch layers, so both ways out below set this one again.
  const lgl_addr startLayer = host().getlyrcurr();
  OldTable old;
  if (listed) old = RemoveOldTable(def.key);
  const Point origin = old.found ? old.upperLeft : Point{0, 0, 0};

  char selection = SelectionLetter(scope);
  if (scope == report_scope::Unknown && listed) {
    // SelectionLetter gives R for Unknown. Writing back the stored first letter keeps an
    // unfamiliar letter from turning into a choice of picked spaces.
    if (const auto text = ReadDefinition(def.index); text && !text->empty()) selection = (*text)[0];
  }
  WriteDefinition(
      def.key, DefinitionTextOf(DefinitionText{selection, GroupingLetter(run.grouping), run.name}));

  ReportOutcome outcome = ReportOutcome::NoSpaces;
  if (!old.found) useReportLayer();
  if (!currentLayerUsable()) {
    MessageError(kLayerUnusableMessage);
    host().lyr_set(startLayer);
    return ReportOutcome::Stopped;
  }
  const std::string title = run.titleFromOldTable && old.hadTitle ? old.title : run.title;
  const ColumnPatterns patterns = LoadColumnPatterns();
  std::vector<ReportRow> rows = BuildReportRows(spaces, run.grouping, title, patterns);
  if (!rows.empty()) {
    TableSettings settings;
    settings.align = dcal::str(l.ReportAlign);
    settings.lineColour = l.RptLineColour;
    const DrawnTable table = DrawReportTable(rows, patterns, def.key, origin, settings, old.found);
    // A failed copy is reported but changes neither the table nor the outcome.
    if (run.toClipboard && !platform::WriteClipboardText(ReportClipboardText(rows)))
      MessageError(kClipboardMessage);
    l.Pnt1 = table.upperLeft;
    l.Pnt2 = table.lowerRight;
    outcome = old.found ? ReportOutcome::Redrawn : ReportOutcome::Drawn;
    if (!old.found && table.drawn) {
      entity first{};
      host().mode_init(&l.LabelDrag);
      if (host().ent_get(&first, table.first)) host().mode_group(&l.LabelDrag, &first);
    }
  }
  host().lyr_set(startLayer);
  return outcome;
}

}  // namespace

std::string DefaultReportTitle() {
  // The marker tells a title never saved from one saved as empty: an empty first title is kept,
  // and the second setting is read only when the first is missing.
  const std::string title = model::GetSvdStr("QvzrRptTitle", model::kNotStoredText);
  return title != model::kNotStoredText ? title : model::GetSvdStr("zrQVRptTitle", "");
}

ReportOutcome RunReport(MacroLocals& l, const ReportRequest& request) {
  model::SaveInt("QvzrRptSbTot", static_cast<std::int32_t>(request.grouping));
  l.RptSubTotal = static_cast<std::int32_t>(request.grouping);
  Run run;
  // The stored name is cut to the same 78 bytes. A plain 90-character name left whole here would
  // never equal its stored form, and the report would not be found again.
  run.name = std::string(dcal::utf8Cut(request.name, kReportNameMax));
  run.grouping = request.grouping;
  run.title = request.title;
  run.toClipboard = request.toClipboard;
  run.fromSelection = l.ReportSel.mode != report_selection_mode::None;
  run.scope = l.ReportSel.mode;
  return runReport(l, run);
}

ReportOutcome RecalculateReport(MacroLocals& l, std::string_view definitionText) {
  const auto d = ParseDefinitionText(definitionText);
  if (!d) return ReportOutcome::Stopped;
  Run run;
  run.name = d->name;
  // The letters give scope and grouping, but runReport finds the key again by the name.
  run.scope = ScopeOfLetter(d->selection);
  run.grouping = GroupingOfLetter(d->grouping);
  run.title = DefaultReportTitle();
  run.titleFromOldTable = true;
  return runReport(l, run);
}

int RecalculateAllReports(MacroLocals& l) {
  if (!AnyReportDefinition()) return 0;
  const bool undo = HostHasUndo(l);
  if (undo) host().UndoStartTransaction();
  int drawn = 0;
  for (int i = 0; i < kMaxReports; ++i) {
    attrib a{};
    const str12 name = dcal::make<str12>(ReportKey(i));
    if (!host().atr_sysfind(&name, &a)) break;
    const std::string_view text =
        a.atrtype == atr_str ? dcal::view(a.v.str_val) : std::string_view{};
    // Two letters and at least one character of name are needed, so "CN" alone is skipped although
    // ParseDefinitionText accepts it. An attribute of another kind arrives here as empty text.
    if (text.size() < 3) {
      // Left in the drawing as it is: it may be another version's, and is no report of ours.
      ShowErrorBox("The stored report " + ReportKey(i) + " is damaged and was skipped.");
      continue;
    }
    const ReportOutcome o = RecalculateReport(l, text);
    if (o == ReportOutcome::Redrawn || o == ReportOutcome::Drawn) ++drawn;
  }
  if (undo) host().UndoEndTransaction();
  return drawn;
}

void HighlightSpaces(mode_type& scan, bool on) {
  std::vector<lgl_addr> spaces;
  addSpaces(scan, spaces);
  for (const lgl_addr addr : spaces) {
    entity e{};
    if (!host().ent_get(&e, addr)) continue;
    const bool layerOn = host().lyr_ison(e.lyr);
    host().hi_lite(on, &e, 1, on);
    if (layerOn) continue;
    // The colour, line type and spacing change in the local copy only; nothing is written back to
    // the drawing.
    if (on) {
      e.color = kOffLayerColour;
      e.ltype = 3;
      // pixsize can be absent, and then the entity keeps its own spacing. With a pixel size of 0.5
      // the spacing becomes 7.5.
      e.spacing = host().pixsize ? host().pixsize() * 15 : e.spacing;
      host().ent_draw_dl(&e, 1, 1);
    } else {
      host().ent_draw_dl(&e, 0, 1);
    }
  }
  if (!on) {
    // Runs even when the scan found no spaces.
    host().unhilite_all(1, 1, 1);
    host().ssClear(kSelectionSet);
  }
}

}  // namespace arvena::reports
