#include "macro/interaction/copy_states.h"

#include <cmath>
#include <string>
#include <vector>

#include "contract/short_string.hpp"
#include "macro/host/case_fold.h"
#include "macro/host/host_api.h"
#include "macro/host/message_files.h"
#include "macro/host/state_history.h"
#include "macro/interaction/edit_states.h"
#include "macro/interaction/host_keys.h"
#include "macro/interaction/main_menu.h"
#include "macro/interaction/requests.h"
#include "macro/model/settings.h"
#include "macro/model/space_scan.h"
#include "macro/record/space_record.h"
#include "macro/spaces/copy_family.h"
#include "macro/spaces/pick_space.h"
#include "macro/ui/dialogs.h"

namespace arvena::interaction {

namespace {

constexpr const char* kCopySelSetting = "QvzrCpySel";
constexpr std::uint8_t kCopySingle = 1;
constexpr std::uint8_t kCopyWindow = 2;
constexpr int kMsgNoSpace = 29;
constexpr int kMsgLockedParts = 128;
constexpr int kMsgCopied = 99;
constexpr int kMsgCreateLayer = 95;
constexpr int kMsgNoLayer = 96;
constexpr double kNoDisplacement = 1e-12;

// A component of the displacement counts only beyond 1e-12: a length and direction typed in the
// dialog leave rounding residues in the other component.
bool nonZero(double v) {
  return std::abs(v) > kNoDisplacement;
}

bool displacementSet(const MacroLocals& l) {
  return nonZero(l.Pnt2.x) || nonZero(l.Pnt2.y) || nonZero(l.Pnt2.z) ||
         !dcal::isNil(l.PickedVertex);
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

bool hasDestination(const MacroLocals& l) {
  return !dcal::isNil(l.PickedVertex);
}

// The current layer while copies are made: the destination layer (in PickedVertex) when one is
// set, so that the copies are made on it. Afterwards the layer that was current is made so again
// and a destination layer that was off (making it current may switch it on) is switched off.
class CopyLayer {
 public:
  explicit CopyLayer(const MacroLocals& l)
      : destination_(l.PickedVertex), previous_(host().getlyrcurr()) {
    if (!set()) return;
    wasOn_ = host().lyr_ison(destination_);
    host().lyr_set(destination_);
  }
  ~CopyLayer() {
    host().lyr_set(previous_);
    if (set() && !wasOn_) host().lyr_seton(destination_, 0, 0);
  }
  CopyLayer(const CopyLayer&) = delete;
  CopyLayer& operator=(const CopyLayer&) = delete;

  bool set() const { return !dcal::isNil(destination_); }
  // Copies are drawn unless they went to a layer that is off.
  bool drawCopies() const { return !set() || wasOn_; }

 private:
  lgl_addr destination_;
  lgl_addr previous_;
  bool wasOn_ = true;
};

// Copies the space's family and moves the copies by Pnt2. Without a destination layer each copy
// stays on its original's layer and parts on layers that are not ordinary stay where they are
// (skipped is set); with one, every copy is made on it. The copy is recalculated. False when
// nothing was copied.
bool copySpace(MacroLocals& l, const CopyLayer& layers, entity space, bool& skipped) {
  entity companion{};
  const auto mode = layers.set() ? model::FamilyCopy::CurrentLayer : model::FamilyCopy::SameLayer;
  if (!model::CopySpaceFamily(space, mode, false, false, companion, false)) return false;
  for (entity& e : FamilySetMembers()) {
    if (!layers.set() && !onOrdinaryLayer(e)) {
      skipped = true;
      continue;
    }
    host().ent_draw(&e, 0);
    host().ent_move(&e, l.Pnt2.x, l.Pnt2.y, l.Pnt2.z);
    host().ent_update(&e);
    if (layers.drawCopies()) host().ent_draw(&e, 1);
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
  bool skipped = false;
  {
    const CopyLayer layers(l);
    if (savevar* sv = host().PGSavevar()) sv->copydisp = l.Pnt2;
    model::SaveInt(kCopySelSetting, l.CopySel);
    l.Pnt1 = p;
    copySpace(l, layers, space, skipped);
    PopState(l);
  }
  if (skipped) MessageInformation(kMsgLockedParts);
}

// Copies every space inside the window; the spaces are collected first, so that copies landing
// inside the window are not copied again.
void copyWindow(MacroLocals& l, const Point& corner) {
  int copied = 0;
  bool skipped = false;
  {
    const CopyLayer layers(l);
    mode_type mode{};
    model::InitSpaceScan(mode);
    host().mode_lyr(&mode, lyr_all);
    host().mode_box(&mode, &l.Pnt1, &corner);
    std::vector<entity> found;
    for (lgl_addr a = host().ent_first(&mode); !dcal::isNil(a); a = host().ent_next(a, &mode)) {
      entity e{};
      if (host().ent_get(&e, a) && model::IsSpace(e)) found.push_back(e);
    }
    for (const entity& space : found) copied += copySpace(l, layers, space, skipped) ? 1 : 0;
  }
  if (copied == 0) {
    ShowErrorLine(kMsgCopied, {"No"});
    Beep();
  } else {
    ShowErrorLine(kMsgCopied, {std::to_string(copied)});
  }
  if (skipped) MessageInformation(kMsgLockedParts);
}

// The layer named in the dialog: none when the name is blank or the entry for no layer; a layer
// that does not exist is made when the user agrees. Nil when there is none.
lgl_addr destinationLayer(const std::string& name) {
  const bool blank = name.find_first_not_of(" \t") == std::string::npos;
  if (blank || equalsIgnoringCase(name, MessageText(kMsgNoLayer))) return dcal::nilAddr();
  const str255 wanted = dcal::make<str255>(name);
  lgl_addr found = dcal::nilAddr();
  if (host().lyr_find(&wanted, &found)) return found;
  if (!MessageQuestion(kMsgCreateLayer)) return dcal::nilAddr();
  if (!host().lyr_create(&wanted, &found)) return dcal::nilAddr();
  if (!host().lyr_find(&wanted, &found)) return dcal::nilAddr();
  return found;
}

std::string layerName(lgl_addr lyr) {
  str255 name{};
  if (!dcal::isNil(lyr)) host().getLongLayerName(lyr, &name);
  return dcal::str(name);
}

// The "Copy Distance" dialog: on OK the typed displacement and destination layer are taken.
void askCopyDistance(MacroLocals& l, ui::CopyDistFocus focus) {
  ui::CopyDistance value{l.Pnt2, layerName(l.PickedVertex)};
  if (!ui::AskCopyDistance(value, focus)) return;
  l.Pnt2 = value.displacement;
  l.PickedVertex = destinationLayer(value.layer);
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
    case fkey::S1:
      askCopyDistance(l, ui::CopyDistFocus::Layer);
      return;
    case fkey::S3:
      askCopyDistance(l, ui::CopyDistFocus::X);
      return;
    case fkey::S4:
      askCopyDistance(l, ui::CopyDistFocus::Y);
      return;
    case fkey::S5:
      askCopyDistance(l, ui::CopyDistFocus::Z);
      return;
    case fkey::S6:
      askCopyDistance(l, ui::CopyDistFocus::Length);
      return;
    case fkey::S7:
      askCopyDistance(l, ui::CopyDistFocus::Direction);
      return;
    case fkey::S0:
      PopState(l);
      return;
    default:
      return;
  }
}

double horizontalLength(const Point& p) {
  return std::hypot(p.x, p.y);
}

// The direction of the displacement in the host's angle form.
std::string directionText(const Point& d) {
  const Point origin{};
  str255 text{};
  host().cvangst(host().angle(&origin, &d), &text);
  return dcal::str(text);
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
  SetKeyToggle(fkey::S1, 94, hasDestination(l));
  const Point& d = l.Pnt2;
  SetKeyToggle(fkey::S3, 95, nonZero(d.x), {distanceText(d.x)});
  SetKeyToggle(fkey::S4, 96, nonZero(d.y), {distanceText(d.y)});
  SetKeyToggle(fkey::S5, 97, nonZero(d.z), {distanceText(d.z)});
  SetKeyToggle(fkey::S6, 98, nonZero(d.x) || nonZero(d.y), {distanceText(horizontalLength(d))});
  SetKeyLabel(fkey::S7, 99, {directionText(d)});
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
