/*
 * Runs the labels menu: refreshing or remaking labels for the whole drawing, a window or one
 * picked space, and showing or hiding the two kinds of outline. The window and pick operations are
 * states of their own, pushed from the menu and left by S0. Remaking goes through relabel in each
 * case; for a window or the whole drawing, a scan mode first gives the list of spaces. The corner
 * in Pnt1 carries the window from its first state to its second.
 */
#include "macro/interaction/labels_menu.h"

#include <string>
#include <vector>

#include "contract/short_string.hpp"
#include "macro/host/host_api.h"
#include "macro/host/host_version.h"
#include "macro/host/message_files.h"
#include "macro/host/state_history.h"
#include "macro/interaction/host_keys.h"
#include "macro/interaction/main_menu.h"
#include "macro/interaction/requests.h"
#include "macro/labels/label_refresh.h"
#include "macro/model/settings.h"
#include "macro/model/space_scan.h"
#include "macro/record/space_record.h"
#include "macro/spaces/outline_visibility.h"
#include "macro/spaces/pick_space.h"

namespace arvena::interaction {

namespace {

constexpr const char* kShowPlinSetting = "QvzrShowPlin";
constexpr int kMsgNoSpace = 29;
constexpr std::uint8_t kShowSurface = 1;
constexpr std::uint8_t kShowCentre = 2;

// The spaces a scan returns, read before any is changed: making a label again adds entities,
// which a scan still running could meet.
std::vector<entity> spacesOf(mode_type& mode) {
  std::vector<entity> out;
  for (lgl_addr a = host().ent_first(&mode); !dcal::isNil(a); a = host().ent_next(a, &mode)) {
    entity e{};
    if (host().ent_get(&e, a) && model::IsSpace(e)) out.push_back(e);
  }
  return out;
}

// Makes the space's label again; twice, as the second pass places the label by the size the
// first one gave it.
void relabel(MacroLocals& l, entity& space) {
  for (int pass = 0; pass < 2; ++pass) {
    labels::RelabelSpace(l, space);
    // Reads the space back from the drawing, so the second pass starts from what the first one
    // left there and the caller ends with the current entity.
    host().ent_get(&space, space.addr);
  }
}

void relabelAll(MacroLocals& l, mode_type mode) {
  for (entity& space : spacesOf(mode)) relabel(l, space);
}

// Switches one kind of outline on or off: bit is kShowSurface or kShowCentre of ShowPlin.
void toggleOutlines(MacroLocals& l, std::uint8_t bit) {
  const bool undo = HostHasUndo(l);
  if (undo) host().UndoStartTransaction();
  // Flips one bit and leaves the other: with ShowPlin at 3, the surface bit gives 2, which hides
  // the surface outlines and keeps the centre ones shown. The value for hide must be worked out
  // after the flip.
  l.ShowPlin ^= bit;
  const bool hide = (l.ShowPlin & bit) == 0;
  if (bit == kShowSurface) {
    model::SetSurfaceOutlinesHidden(hide);
  } else {
    model::SetCentreOutlinesHidden(hide);
  }
  model::SaveInt(kShowPlinSetting, l.ShowPlin);
  if (undo) host().UndoEndTransaction();
}

void labelsKey(MacroLocals& l) {
  switch (FunctionKey(l)) {
    case fkey::F1:
      labels::RefreshAllSpaces(l, false);
      return;
    case fkey::F3:
      relabelAll(l, model::AllLayersSpaceScan());
      return;
    case fkey::F4:
      PushState(l, labels_state::WindowFirst);
      return;
    case fkey::F5:
      PushState(l, labels_state::PickSpace);
      return;
    case fkey::S1:
      toggleOutlines(l, kShowSurface);
      return;
    case fkey::S2:
      toggleOutlines(l, kShowCentre);
      return;
    case fkey::S0:
      PopState(l);
      return;
    default:
      return;
  }
}

}  // namespace

std::int32_t LabelsMenu(MacroLocals& l) {
  host().Lblsinit();
  ShowMenuTitle(32);
  SetKeyLabel(fkey::F1, 69);
  SetKeyLabel(fkey::F3, 70);
  SetKeyLabel(fkey::F4, 72);
  SetKeyLabel(fkey::F5, 71);
  SetKeyToggle(fkey::S1, 139, (l.ShowPlin & kShowSurface) != 0);
  SetKeyToggle(fkey::S2, 140, (l.ShowPlin & kShowCentre) != 0);
  SetKeyLabel(fkey::S0, 20);
  host().lblson(0);
  ShowPrompt(74);
  return RequestPoint(l);
}

void LabelsMenuInput(MacroLocals& l) {
  if (!l.InputResult.gotkey) return;
  if (!GlobalKey(l, l.InputResult.key)) labelsKey(l);
}

std::int32_t LabelsWindowMenu(MacroLocals& l) {
  host().Lblsinit();
  ShowMenuTitle(72);
  SetKeyToggle(fkey::F6, 130, LayerSearchFlag());
  SetKeyLabel(fkey::S0, 20);
  host().lblson(0);
  // One menu serves both corners, and the state alone tells them apart. The rubber box needs its
  // first corner, so it is switched on only for the second.
  const bool second = l.State == labels_state::WindowSecond;
  ShowPrompt(second ? 76 : 75);
  if (second) host().rubbx_on(&l.Pnt1);
  return RequestPoint(l);
}

void LabelsWindowInput(MacroLocals& l) {
  const bool second = l.State == labels_state::WindowSecond;
  if (l.InputResult.gotkey) {
    if (GlobalKey(l, l.InputResult.key)) return;
    const std::int32_t fn = FunctionKey(l);
    if (fn == fkey::F6) ToggleLayerSearchFlag();
    if (fn == fkey::S0) {
      // Only the second corner has a rubber box to take down, and this must happen before the
      // state that tells so is popped.
      if (second) host().rubbx_off();
      PopState(l);
    }
    return;
  }
  if (!second) {
    l.Pnt1 = l.InputResult.pnt;
    // Pushed on top of the first corner's state, so the pop after the labels are remade, or on S0,
    // leads back to picking a first corner and another window can follow.
    PushState(l, labels_state::WindowSecond);
    return;
  }
  host().rubbx_off();
  mode_type mode{};
  model::InitSpaceScan(mode);
  // The window takes in spaces on all layers, whatever the layer search toggle shows.
  host().mode_lyr(&mode, lyr_all);
  host().mode_box(&mode, &l.Pnt1, &l.InputResult.pnt);
  relabelAll(l, mode);
  PopState(l);
}

std::int32_t LabelsPickMenu(MacroLocals& l) {
  host().Lblsinit();
  ShowMenuTitle(71);
  SetKeyLabel(fkey::S0, 20);
  host().lblson(0);
  ShowPrompt(73);
  return RequestPoint(l);
}

void LabelsPickInput(MacroLocals& l) {
  if (l.InputResult.gotkey) {
    if (!GlobalKey(l, l.InputResult.key) && FunctionKey(l) == fkey::S0) PopState(l);
    return;
  }
  std::string tag;
  entity space{};
  // A miss leaves the state as it is, and so does a hit, so the user can pick one space after
  // another until S0.
  if (!model::PickSpace(l.InputResult.pnt, false, false, tag, space)) {
    ShowErrorLine(kMsgNoSpace);
    Beep();
    return;
  }
  relabel(l, space);
}

}  // namespace arvena::interaction
