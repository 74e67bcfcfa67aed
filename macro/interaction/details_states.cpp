/*
 * Lets the user pick a space, highlights its family and shows its measurements on the function
 * keys, the error line and along its sides. A pick leaves the space in l.Ent and its detail lines
 * and record in l.Details, which the menu then reads each time it is drawn. The first successful
 * pick swaps the pick state for the show state; further picks there replace the data without a
 * change of state. DetailsShown carries one request for the dialog from a pick to the next menu.
 */
#include "macro/interaction/details_states.h"

#include <cmath>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

#include "contract/short_string.hpp"
#include "macro/geometry/measure_space.h"
#include "macro/geometry/vertex_chain.h"
#include "macro/host/host_api.h"
#include "macro/host/message_files.h"
#include "macro/host/state_history.h"
#include "macro/interaction/host_keys.h"
#include "macro/interaction/main_menu.h"
#include "macro/interaction/requests.h"
#include "macro/labels/space_details.h"
#include "macro/model/settings.h"
#include "macro/platform/clipboard.h"
#include "macro/record/space_record.h"
#include "macro/spaces/copy_family.h"
#include "macro/spaces/pick_space.h"
#include "macro/spaces/space_family.h"
#include "macro/ui/dialogs.h"

namespace arvena::interaction {

namespace {

constexpr int kMsgNoSpace = 29;
constexpr const char* kDetailsDialogSetting = "QvzrMsgDlg";
constexpr std::int32_t kSideTextPixels = 12;
constexpr std::uint8_t kCentredJust = 4;

// The key, its label and the detail line it shows.
struct DetailKey {
  std::int32_t key;
  int label;
};
constexpr DetailKey kDetailKeys[kDetailLineCount] = {
    {fkey::F1, 172}, {fkey::F2, 173}, {fkey::F3, 177}, {fkey::F4, 171},
    {fkey::F5, 175}, {fkey::F6, 174}, {fkey::F7, 176}, {fkey::F8, 176}};

// False when the entity has no attribute of the old name or the update fails; highlight renames
// back only after a true result.
bool renameAttribute(entity& e, const char* from, const char* to) {
  attrib a{};
  const str12 name = dcal::make<str12>(from);
  if (!host().atr_entfind(&e, &name, &a)) return false;
  dcal::assign(a.name, to);
  return host().atr_update(&a) != 0;
}

// Highlights a member; a filled polyline's fill is parked meanwhile, so that the highlight shows
// its outline.
void highlight(entity& e) {
  const bool filled = e.enttype == entpln && renameAttribute(e, "DC_FILL", "ZR_FILL");
  host().hi_lite(true, &e, true, true);
  if (filled) renameAttribute(e, "ZR_FILL", "DC_FILL");
}

// Empties the family set along with the highlighting. Each pick starts with this, so after a
// failed pick the previous space is no longer highlighted.
void clearHighlight() {
  host().unhilite_all(0, 1, 0);
  host().ssClear(model::kFamilySet);
}

// The length of each side of the outer loop, written along the side at its middle and shown on
// the screen only.
void showSideLengths(const entity& space) {
  for (const pvrec& v : geometry::ReadOuterLoop(space)) {
    double length = host().distance(&v.pnt, &v.nextpnt);
    Point middle{};
    double direction = host().angle(&v.pnt, &v.nextpnt);
    host().meanpnt(&v.pnt, &v.nextpnt, &middle);
    if (geometry::IsArcVertex(v)) {
      Point centre{};
      double radius = 0, start = 0, end = 0;
      dcal_bool ccw = 0;
      host().bulge_to_arc(&v.pnt, &v.nextpnt, v.bulge, &centre, &radius, &start, &end, &ccw);
      // The bulge is the tangent of a quarter of the sweep: a bulge of 1 gives 4 * atan(1) = pi, a
      // half circle, and with radius 2 a length of about 6.28.
      const double sweep = 4 * std::atan(std::abs(v.bulge));
      length = radius * sweep;
      // Half the sweep from the side's first point, counterclockwise for a positive bulge and
      // clockwise for a negative one, gives the middle of the arc. The text keeps the chord's
      // direction, which is parallel to the arc there.
      const double mid = host().angle(&centre, &v.pnt) + (v.bulge > 0 ? sweep : -sweep) / 2;
      Point offset{};
      host().cylind_cart(radius, mid, 0, &offset);
      host().addpnt(&centre, &offset, &middle);
    }
    direction = host().angnormalize(direction);
    // Turns text that would stand upside down by half a turn: 135 degrees becomes -45 and 270
    // becomes 90, while exactly 90 stays.
    if (direction > std::numbers::pi / 2 && direction <= 3 * std::numbers::pi / 2)
      direction -= std::numbers::pi;
    entity t{};
    host().ent_init(&t, enttxt);
    str255 text{};
    host().cvdisst(length, &text);
    t.u.txt.str = text;
    t.u.txt.pnt = middle;
    t.u.txt.ang = direction;
    // Pixels times the size of a pixel, so the text height on the screen does not depend on the
    // zoom in force when it is drawn.
    t.u.txt.size = kSideTextPixels * host().pixsize();
    t.u.txt.just = kCentredJust;
    host().ent_draw_dl(&t, 1, true);
  }
}

// Picks the space for the details and measures it: its family highlighted, its detail lines and
// its record kept. False when no space lies at the point (message 29 on the error line).
bool pickForDetails(MacroLocals& l, const Point& p) {
  clearHighlight();
  std::string tag;
  if (!model::PickSpace(p, false, false, tag, l.Ent)) {
    ShowErrorLine(kMsgNoSpace);
    return false;
  }
  std::vector<entity> members;
  // When the family cannot be found, the picked space is still highlighted by itself.
  if (!model::FindSpaceEntities(l.Ent, tag, members)) members = {l.Ent};
  for (entity& m : members) highlight(m);
  model::StandardAtr rec{};
  model::ReadSpaceAtr(l.Ent, rec);
  // Measured again after reading, so that the detail lines follow the outline as it now stands.
  geometry::MeasureSpace(l.Ent, rec);
  const labels::SpaceDetailTexts texts = labels::SpaceDetails(rec);
  for (int i = 0; i < kDetailLineCount; ++i) dcal::assign(l.Details.lines[i], texts.lines[i]);
  // Kept as raw bytes and copied back the same way in DetailsMenu, so both sides must use the same
  // record type and the buffer must hold all of it.
  std::memcpy(l.Details.spaceRecord, &rec, sizeof rec);
  return true;
}

// The line's number and its unit, for the error line's summary.
std::pair<std::string, std::string> numberAndUnit(const std::string& line) {
  // Splits at the first blank: "12.5 m2" gives "12.5" and "m2"; a line without a blank is all
  // number with an empty unit.
  const auto blank = line.find(' ');
  if (blank == std::string::npos) return {line, ""};
  return {line.substr(0, blank), line.substr(blank + 1)};
}

void showTitle(const model::StandardAtr& rec) {
  // The number is cut to 9 characters and the whole title to 35, which leaves at least 25 for the
  // name.
  std::string number = dcal::str(rec.Num).substr(0, 9);
  std::string title = (number + " " + dcal::str(rec.Name)).substr(0, 35);
  const str255 text = dcal::make<str255>(title);
  host().wrtlvl(&text);
}

void copyToClipboard(const std::string& text) {
  platform::WriteClipboardText(text);
}

}  // namespace

std::int32_t DetailsPickMenu(MacroLocals& l) {
  host().Lblsinit();
  SetKeyToggle(fkey::F6, 130, LayerSearchFlag());
  SetKeyLabel(fkey::S0, 20);
  host().lblson(0);
  ShowPrompt(105);
  return RequestPoint(l);
}

void DetailsPickInput(MacroLocals& l) {
  if (l.InputResult.gotkey) {
    if (GlobalKey(l, l.InputResult.key)) return;
    const std::int32_t fn = FunctionKey(l);
    if (fn == fkey::F6) ToggleLayerSearchFlag();
    if (fn == fkey::S0) {
      PopState(l);
      clearHighlight();
    }
    return;
  }
  if (!pickForDetails(l, l.InputResult.pnt)) {
    Beep();
    return;
  }
  // Popping first replaces the pick state instead of stacking on it, so S0 in the details goes
  // back to the menu before the pick.
  PopState(l);
  PushState(l, details_state::Show);
  l.DetailsShown = true;
}

std::int32_t DetailsMenu(MacroLocals& l) {
  model::StandardAtr rec{};
  std::memcpy(&rec, l.Details.spaceRecord, sizeof rec);
  host().Lblsinit();
  showTitle(rec);
  for (int i = 0; i < kDetailLineCount; ++i) {
    const std::string line = dcal::str(l.Details.lines[i]);
    // A key whose line is empty gets no label, and DetailsInput copies nothing for it.
    if (!line.empty()) SetKeyLabel(kDetailKeys[i].key, kDetailKeys[i].label, {line});
  }
  SetKeyToggle(fkey::S8, 178, l.DetailsDlg);
  SetKeyLabel(fkey::S0, 20);
  host().lblson(0);
  const auto area = numberAndUnit(dcal::str(l.Details.lines[0]));
  const auto perimeter = numberAndUnit(dcal::str(l.Details.lines[1]));
  const auto volume = numberAndUnit(dcal::str(l.Details.lines[4]));
  ShowErrorLine(106, {area.first, area.second, perimeter.first, perimeter.second, volume.first,
                      volume.second});
  if (l.DetailsDlg && l.DetailsShown) ui::ShowSpaceDetails(l.Ent);
  // Cleared once used, so that redrawing the menu after a key press does not open the dialog again
  // for the same pick.
  l.DetailsShown = false;
  showSideLengths(l.Ent);
  return RequestPoint(l);
}

void DetailsInput(MacroLocals& l) {
  if (l.InputResult.gotkey) {
    if (GlobalKey(l, l.InputResult.key)) return;
    const std::int32_t fn = FunctionKey(l);
    for (int i = 0; i < kDetailLineCount; ++i) {
      if (kDetailKeys[i].key != fn) continue;
      const std::string line = dcal::str(l.Details.lines[i]);
      if (!line.empty()) copyToClipboard(line);
      return;
    }
    if (fn == fkey::S8) {
      l.DetailsDlg = !l.DetailsDlg;
      model::SaveBln(kDetailsDialogSetting, l.DetailsDlg);
      // Opened here because the menu has already cleared DetailsShown and would not show the
      // dialog for the current space.
      if (l.DetailsDlg) ui::ShowSpaceDetails(l.Ent);
    } else if (fn == fkey::S0) {
      PopState(l);
      clearHighlight();
    }
    return;
  }
  if (pickForDetails(l, l.InputResult.pnt)) {
    l.DetailsShown = true;
  } else {
    Beep();
  }
}

}  // namespace arvena::interaction
