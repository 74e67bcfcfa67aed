/*
 * Lets the user gather spaces by layer or by windows and runs reports over them. The choice is
 * shared through l.ReportSel, whose mode says how spaces are chosen and whose scan says which
 * ones, while the windows add to or take from a host selection set. A point given in a window mode
 * becomes the first corner in l.Pnt1 and the window state supplies the second. A table drawn for
 * the first time is then dragged into place, its entities found through l.LabelDrag and its box
 * through l.Pnt1 and l.Pnt2.
 */
#include "macro/interaction/reports_menu.h"

#include <vector>

#include "contract/short_string.hpp"
#include "macro/host/host_api.h"
#include "macro/host/message_files.h"
#include "macro/host/state_history.h"
#include "macro/interaction/host_keys.h"
#include "macro/interaction/main_menu.h"
#include "macro/interaction/requests.h"
#include "macro/model/space_scan.h"
#include "macro/record/space_record.h"
#include "macro/reports/do_report.h"
#include "macro/reports/report_definitions.h"
#include "macro/ui/dialogs.h"

namespace arvena::interaction {
namespace {

namespace sel = report_selection_mode;

// The void states use and clear the same set number, so what is gathered here can be lost there.
constexpr int kSelectionSet = 10;
constexpr int kLabelExit = 20;
constexpr int kLabelCancel = 15;
constexpr int kLabelHostFlag = 130;

void clearPrompt() {
  if (!host().wrtmsg) return;
  const str255 empty{};
  host().wrtmsg(&empty);
}

void scanSelectionSet(MacroLocals& l) {
  host().mode_init(&l.ReportSel.scan);
  host().mode_ss(&l.ReportSel.scan, kSelectionSet);
}

bool selectionSetEmpty() {
  mode_type m{};
  host().mode_init(&m);
  host().mode_ss(&m, kSelectionSet);
  return dcal::isNil(host().ent_first(&m));
}

// Reads both the mode and the scan, so it has to run before either is changed.
void unhighlight(MacroLocals& l) {
  if (l.ReportSel.mode != sel::None) reports::HighlightSpaces(l.ReportSel.scan, false);
}

// The spaces inside the box from Pnt1 to the point.
std::vector<lgl_addr> spacesInBox(const Point& a, const Point& b) {
  mode_type m{};
  model::InitSpaceScan(m);
  host().mode_lyr(&m, lyr_all);
  host().mode_box(&m, &a, &b);
  std::vector<lgl_addr> out;
  for (lgl_addr x = host().ent_first(&m); !dcal::isNil(x); x = host().ent_next(x, &m)) {
    entity e{};
    if (host().ent_get(&e, x) && model::IsSpace(e)) out.push_back(x);
  }
  return out;
}

// The mode is the key number itself, so pressing the lit key again finds the two equal and turns
// the choice off. For another key the layer mode is key - 1: F1 passes 0, F2 passes 1 and F3
// passes 2.
void layerKey(MacroLocals& l, std::int32_t key) {
  unhighlight(l);
  if (l.ReportSel.mode == key) {
    l.ReportSel.mode = sel::None;
    return;
  }
  l.ReportSel.mode = key;
  host().mode_init(&l.ReportSel.scan);
  host().mode_lyr(&l.ReportSel.scan, key - 1);
  reports::HighlightSpaces(l.ReportSel.scan, true);
}

// Only a table that was drawn leads on to the placing state; with no request or another outcome
// the menu stays.
void makeReport(MacroLocals& l) {
  const auto request = ui::AskReportOptions(l.ReportSel.mode != sel::None,
                                            static_cast<reports::Grouping>(l.RptSubTotal));
  if (!request) return;
  if (reports::RunReport(l, *request) == reports::ReportOutcome::Drawn)
    PushState(l, kPlaceReportState);
}

}  // namespace

std::int32_t ReportsMenu(MacroLocals& l) {
  host().Lblsinit();
  ShowMenuTitle(17);
  clearPrompt();
  for (int k = fkey::F1; k <= fkey::F4; ++k) SetKeyToggle(k, 73 + k, l.ReportSel.mode == k);
  const bool windows = l.ReportSel.mode == sel::WindowAdd || l.ReportSel.mode == sel::WindowRemove;
  if (windows && !selectionSetEmpty())
    SetKeyToggle(fkey::F5, 78, l.ReportSel.mode == sel::WindowRemove);
  else
    scanSelectionSet(l);
  if (l.ReportSel.mode == sel::WindowAdd) SetKeyToggle(fkey::F6, kLabelHostFlag, LayerSearchFlag());
  SetKeyLabel(fkey::F8, 79);
  if (reports::AnyReportDefinition()) SetKeyLabel(fkey::F9, 85);
  SetKeyLabel(fkey::S6, 8);
  SetKeyLabel(fkey::S8, 345);
  SetKeyLabel(fkey::S0, kLabelExit);
  host().lblson(0);
  return RequestPoint(l);
}

// A point means something only in the two window modes, where it opens the box; in the other modes
// it is dropped.
void ReportsMenuInput(MacroLocals& l) {
  if (!l.InputResult.gotkey) {
    if (l.ReportSel.mode == sel::WindowAdd || l.ReportSel.mode == sel::WindowRemove) {
      l.Pnt1 = l.InputResult.pnt;
      PushState(l, kReportWindowState);
    }
    return;
  }
  switch (FunctionKey(l)) {
    case fkey::F1:
    case fkey::F2:
    case fkey::F3:
      layerKey(l, FunctionKey(l));
      return;
    case fkey::F4:
      unhighlight(l);
      // From the remove mode F4 goes back to adding; only when pressed while adding does it end
      // the windows and empty the set.
      if (l.ReportSel.mode != sel::WindowAdd) {
        l.ReportSel.mode = sel::WindowAdd;
        ShowPrompt(80);
      } else {
        l.ReportSel.mode = sel::None;
        host().ssClear(kSelectionSet);
      }
      return;
    case fkey::F5:
      if (l.ReportSel.mode == sel::WindowAdd && !selectionSetEmpty()) {
        l.ReportSel.mode = sel::WindowRemove;
        ShowPrompt(82);
      } else if (l.ReportSel.mode == sel::WindowRemove) {
        l.ReportSel.mode = sel::WindowAdd;
      } else {
        Beep();
      }
      return;
    case fkey::F6:
      if (l.ReportSel.mode == sel::WindowAdd)
        ToggleLayerSearchFlag();
      else
        Beep();
      return;
    case fkey::F8:
      makeReport(l);
      return;
    case fkey::F9:
      if (!reports::AnyReportDefinition()) {
        Beep();
        return;
      }
      unhighlight(l);
      l.ReportSel.mode = sel::None;
      reports::RecalculateAllReports(l);
      // Set again because the run is handed l and could change the mode.
      l.ReportSel.mode = sel::None;
      return;
    case fkey::S6:
      ui::ShowSettingsDialog();
      return;
    case fkey::S8:
      ui::ShowSummary();
      return;
    case fkey::S0:
      // S0 first steps back from removing to adding; a second S0 leaves the menu.
      if (l.ReportSel.mode == sel::WindowRemove) {
        l.ReportSel.mode = sel::WindowAdd;
        return;
      }
      PopState(l);
      scanSelectionSet(l);
      reports::HighlightSpaces(l.ReportSel.scan, false);
      return;
    default:
      Beep();
  }
}

std::int32_t ReportWindowMenu(MacroLocals& l) {
  host().Lblsinit();
  ShowMenuTitle(80);
  SetKeyToggle(fkey::F6, kLabelHostFlag, LayerSearchFlag());
  SetKeyLabel(fkey::S0, kLabelExit);
  host().lblson(0);
  ShowPrompt(l.ReportSel.mode == sel::WindowRemove ? 83 : 81);
  if (host().rubbx_on) host().rubbx_on(&l.Pnt1);
  return RequestPoint(l);
}

void ReportWindowInput(MacroLocals& l) {
  if (l.InputResult.gotkey) {
    switch (FunctionKey(l)) {
      case fkey::F6:
        ToggleLayerSearchFlag();
        return;
      case fkey::S0:
        PopState(l);
        clearPrompt();
        return;
      default:
        Beep();
        return;
    }
  }
  const std::vector<lgl_addr> inBox = spacesInBox(l.Pnt1, l.InputResult.pnt);
  if (l.ReportSel.mode == sel::WindowRemove) {
    // The host keeps no way to take one entity out of a set: the set is made again without them.
    std::vector<lgl_addr> kept;
    mode_type m{};
    host().mode_init(&m);
    host().mode_ss(&m, kSelectionSet);
    // With A, B and C in the set and a box round B and D, kept becomes A and C; the set is
    // emptied, B and D lose their highlight, and A and C go back in.
    for (lgl_addr a = host().ent_first(&m); !dcal::isNil(a); a = host().ent_next(a, &m)) {
      bool leaving = false;
      for (const lgl_addr b : inBox) leaving = leaving || dcal::sameAddr(a, b);
      if (!leaving) kept.push_back(a);
    }
    host().ssClear(kSelectionSet);
    for (const lgl_addr b : inBox) {
      entity e{};
      if (host().ent_get(&e, b)) host().hi_lite(0, &e, 1, 0);
    }
    for (const lgl_addr a : kept) {
      entity e{};
      if (host().ent_get(&e, a)) host().ssAdd(kSelectionSet, &e);
    }
    l.ReportSel.mode = sel::WindowAdd;
  } else {
    for (const lgl_addr b : inBox) {
      entity e{};
      if (host().ent_get(&e, b)) host().ssAdd(kSelectionSet, &e);
    }
  }
  scanSelectionSet(l);
  reports::HighlightSpaces(l.ReportSel.scan, true);
  clearPrompt();
  PopState(l);
}

std::int32_t PlaceReportMenu(MacroLocals& l) {
  host().Lblsinit();
  SetKeyLabel(fkey::S0, kLabelCancel);
  host().lblson(0);
  // The drag is tied to the corner with Pnt1's x and Pnt2's y, and the input step has to measure
  // from the same one: with Pnt1 (10, 20) and Pnt2 (50, 80) that is (10, 80), so a point at (15,
  // 100) moves the table by 5 and 20.
  const Point ref{l.Pnt1.x, l.Pnt2.y, 0.0};
  if (host().setrefpnt) host().setrefpnt(&ref);
  if (host().dragBoxMov) host().dragBoxMov(&l.Pnt1, &l.Pnt2, &ref);
  return RequestPoint(l);
}

void PlaceReportInput(MacroLocals& l) {
  // The entities are copied out before any is deleted or moved, so the walk through the drag mode
  // does not depend on entities that are being changed.
  std::vector<entity> group;
  for (lgl_addr a = host().ent_first(&l.LabelDrag); !dcal::isNil(a);
       a = host().ent_next(a, &l.LabelDrag)) {
    entity e{};
    if (host().ent_get(&e, a)) group.push_back(e);
  }
  if (l.InputResult.gotkey) {
    if (FunctionKey(l) == fkey::S0) {
      // The table goes; its definition stays, so the next run draws it again.
      for (entity& e : group) host().ent_del(&e);
      PopState(l);
      return;
    }
    if (!GlobalKey(l, l.InputResult.key)) Beep();
    return;
  }
  const Point ref{l.Pnt1.x, l.Pnt2.y, 0.0};
  const double dx = l.InputResult.pnt.x - ref.x;
  const double dy = l.InputResult.pnt.y - ref.y;
  for (entity& e : group) {
    host().ent_move(&e, dx, dy, 0.0);
    host().ent_update(&e);
    // On a layer that is switched off the entity is moved but not drawn.
    if (host().lyr_ison(e.lyr)) host().ent_draw(&e, 1);
  }
  PopState(l);
}

}  // namespace arvena::interaction
