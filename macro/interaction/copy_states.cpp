#include "macro/interaction/copy_states.h"

#include <cmath>
#include <string>
#include <vector>

#include "contract/short_string.hpp"
#include "macro/host/host_api.h"
#include "macro/host/message_files.h"
#include "macro/host/state_history.h"
#include "macro/interaction/edit_states.h"
#include "macro/interaction/host_keys.h"
#include "macro/interaction/main_menu.h"
#include "macro/interaction/requests.h"
#include "macro/model/copy_family.h"
#include "macro/model/pick_space.h"
#include "macro/model/settings.h"
#include "macro/model/space_record.h"
#include "macro/model/space_scan.h"

namespace arvena::interaction {

namespace {

constexpr const char* kCopySelSetting = "QvzrCpySel";
constexpr std::uint8_t kCopySingle = 1;
constexpr std::uint8_t kCopyWindow = 2;
constexpr int kMsgNoSpace = 29;
constexpr int kMsgLockedParts = 128;
constexpr int kMsgCopied = 99;
constexpr double kNoDisplacement = 1e-12;

bool displacementSet(const MacroLocals& l) {
  return std::abs(l.Pnt2.x) > kNoDisplacement || std::abs(l.Pnt2.y) > kNoDisplacement ||
         std::abs(l.Pnt2.z) > kNoDisplacement || !dcal::isNil(l.PickedVertex);
}

Point lastDisplacement() {
  const savevar* sv = host().PGSavevar();
  return sv ? sv->copydisp : Point{};
}

std::string distanceText(double d) {
  str255 text{};
  host().cvdisst(d, &text);
  return dcal::str(text);
}

std::string pointText(const Point& p) {
  return distanceText(p.x) + ", " + distanceText(p.y) + ", " + distanceText(p.z);
}

bool onOrdinaryLayer(const entity& e) {
  layer lyr{};
  return !host().lyr_get(e.lyr, &lyr) || lyr.lyrkind == -1;
}

// Copies the space's family and moves the copies by Pnt2; parts on layers that are not ordinary
// stay where they are (skipped is set). The copy is recalculated. False when nothing was copied.
bool copySpace(MacroLocals& l, entity space, bool& skipped) {
  entity companion{};
  if (!model::CopySpaceFamily(space, model::FamilyCopy::SameLayer, false, false, companion, false))
    return false;
  for (entity& e : FamilySetMembers()) {
    if (!onOrdinaryLayer(e)) {
      skipped = true;
      continue;
    }
    host().ent_draw(&e, 0);
    host().ent_move(&e, l.Pnt2.x, l.Pnt2.y, l.Pnt2.z);
    host().ent_update(&e);
    host().ent_draw(&e, 1);
  }
  host().ssClear(model::kFamilySet);
  RecalculateSpace(l, space);
  return true;
}

void copyPicked(MacroLocals& l, const Point& p) {
  std::string tag;
  entity space{};
  if (!model::PickSpace(p, false, false, tag, space)) {
    ShowErrorLine(kMsgNoSpace);
    return;
  }
  if (savevar* sv = host().PGSavevar()) sv->copydisp = l.Pnt2;
  model::SaveInt(kCopySelSetting, l.CopySel);
  l.Pnt1 = p;
  bool skipped = false;
  copySpace(l, space, skipped);
  PopState(l);
  if (skipped) MessageInformation(kMsgLockedParts);
}

// Copies every space inside the window; the spaces are collected first, so that copies landing
// inside the window are not copied again.
void copyWindow(MacroLocals& l, const Point& corner) {
  mode_type mode{};
  model::InitSpaceScan(mode);
  host().mode_lyr(&mode, lyr_all);
  host().mode_box(&mode, &l.Pnt1, &corner);
  std::vector<entity> found;
  for (lgl_addr a = host().ent_first(&mode); !dcal::isNil(a); a = host().ent_next(a, &mode)) {
    entity e{};
    if (host().ent_get(&e, a) && model::IsSpace(e)) found.push_back(e);
  }
  int copied = 0;
  bool skipped = false;
  for (const entity& space : found) copied += copySpace(l, space, skipped) ? 1 : 0;
  if (copied == 0) {
    ShowErrorLine(kMsgCopied, {"No"});
    Beep();
  } else {
    ShowErrorLine(kMsgCopied, {std::to_string(copied)});
  }
  if (skipped) MessageInformation(kMsgLockedParts);
}

void copyMenuKey(MacroLocals& l) {
  const bool set = displacementSet(l);
  switch (FunctionKey(l)) {
    case fkey::F1:
      if (set) l.CopySel = kCopySingle;
      return;
    case fkey::F2:
      if (set) l.CopySel = kCopyWindow;
      return;
    case fkey::F5:
      l.Pnt2 = lastDisplacement();
      return;
    case fkey::F6:
      if (set) ToggleLayerSearchFlag();
      return;
    case fkey::F8:
      l.Pnt2 = Point{0, 0, 0};
      l.PickedVertex = dcal::nilAddr();
      return;
    case fkey::F9:
      l.Pnt2.x = -l.Pnt2.x;
      l.Pnt2.y = -l.Pnt2.y;
      return;
    case fkey::F10:
      l.Pnt2 = Point{-l.Pnt2.y, l.Pnt2.x, l.Pnt2.z};
      return;
    case fkey::S0:
      PopState(l);
      return;
    default:
      return;
  }
}

}  // namespace

std::int32_t CopyMenu(MacroLocals& l) {
  const bool set = displacementSet(l);
  host().Lblsinit();
  ShowMenuTitle(86);
  if (set) {
    SetKeyToggle(fkey::F1, 87, l.CopySel == kCopySingle);
    SetKeyToggle(fkey::F2, 88, l.CopySel == kCopyWindow);
    SetKeyToggle(fkey::F6, 130, LayerSearchFlag());
    SetKeyLabel(fkey::F8, 91);
    SetKeyLabel(fkey::F9, 92);
    SetKeyLabel(fkey::F10, 93);
  }
  SetKeyLabel(fkey::F5, 90, {pointText(lastDisplacement())});
  SetKeyLabel(fkey::S0, 20);
  host().lblson(0);
  ShowPrompt(!set ? 88 : l.CopySel == kCopyWindow ? 94 : 92);
  host().rubln_off();
  return RequestPoint(l);
}

void CopyMenuInput(MacroLocals& l) {
  if (l.InputResult.gotkey) {
    if (!GlobalKey(l, l.InputResult.key)) copyMenuKey(l);
    return;
  }
  const Point p = l.InputResult.pnt;
  if (!displacementSet(l)) {
    l.Pnt1 = p;
    PushState(l, copy_state::Displacement);
  } else if (l.CopySel == kCopyWindow) {
    l.Pnt1 = p;
    PushState(l, copy_state::Window);
  } else {
    copyPicked(l, p);
  }
}

std::int32_t CopyDisplacementMenu(MacroLocals& l) {
  host().Lblsinit();
  ShowMenuTitle(86);
  SetKeyLabel(fkey::F5, 90, {pointText(lastDisplacement())});
  SetKeyLabel(fkey::S0, 15);
  host().lblson(0);
  ShowPrompt(89);
  host().rubln_on(&l.Pnt1);
  return RequestPoint(l);
}

void CopyDisplacementInput(MacroLocals& l) {
  if (l.InputResult.gotkey) {
    if (GlobalKey(l, l.InputResult.key)) return;
    const std::int32_t fn = FunctionKey(l);
    if (fn == fkey::F5) l.Pnt2 = lastDisplacement();
    if (fn == fkey::F5 || fn == fkey::S0) {
      host().rubln_off();
      PopState(l);
    }
    return;
  }
  const Point p = l.InputResult.pnt;
  l.Pnt2 = Point{p.x - l.Pnt1.x, p.y - l.Pnt1.y, p.z - l.Pnt1.z};
  host().rubln_off();
  PopState(l);
}

std::int32_t CopyWindowMenu(MacroLocals& l) {
  host().Lblsinit();
  ShowMenuTitle(86);
  SetKeyLabel(fkey::S0, 15);
  host().lblson(0);
  ShowPrompt(98);
  host().rubbx_on(&l.Pnt1);
  return RequestPoint(l);
}

void CopyWindowInput(MacroLocals& l) {
  if (l.InputResult.gotkey) {
    if (GlobalKey(l, l.InputResult.key)) return;
    if (FunctionKey(l) == fkey::S0) {
      host().rubbx_off();
      PopState(l);
    } else {
      Beep();
    }
    return;
  }
  host().rubbx_off();
  copyWindow(l, l.InputResult.pnt);
  PopState(l);
}

}  // namespace arvena::interaction
