/*
 * Makes spaces in the rooms found inside a window picked by two corners. AllRoomsMenu and
 * AllRoomsCornerMenu each ask for a point, and the matching Input functions take the reply from
 * InputResult; the first corner waits in Pnt1 between the two states. The second corner starts
 * MakeAllRooms, which settles wall thickness and largest opening, finds the rooms, drops those
 * already holding a space, asks once for properties and builds the spaces one by one through Ent.
 * A stop on the way removes the spaces made so far, and measured settings are stored only once a
 * space exists.
 */
#include "macro/interaction/all_rooms.h"

#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "macro/geometry/boundary_search.h"
#include "macro/host/host_api.h"
#include "macro/host/host_version.h"
#include "macro/host/message_files.h"
#include "macro/host/state_history.h"
#include "macro/interaction/create_space.h"
#include "macro/interaction/host_keys.h"
#include "macro/interaction/requests.h"
#include "macro/model/next_number.h"
#include "macro/model/settings.h"
#include "macro/model/space_scan.h"
#include "macro/record/space_record.h"
#include "macro/reports/report_refresh.h"
#include "macro/spaces/space_family.h"
#include "macro/ui/dialogs.h"

namespace arvena::interaction {

namespace {

constexpr int kTitleLabel = 368;
constexpr int kBackLabel = 15;
constexpr int kMsgFirstCorner = 187;
constexpr int kMsgSecondCorner = 188;
constexpr int kMsgNoRoom = 189;
constexpr int kMsgRoomsFound = 190;
constexpr int kMsgMaking = 191;
constexpr int kMsgStopped = 192;
constexpr int kMsgMade = 193;

constexpr const char* kThicknessSetting = "QvzrWllThick";
constexpr const char* kOpeningSetting = "QvzrMaxOpeng";

// The prompt line is rewritten about this many times while the spaces are made.
constexpr int kPromptSteps = 100;

// Ten significant digits keep larger areas out of exponent form: 1234567 is written in full, where
// the stream's default of six would give 1.23457e+06.
std::string figure(double v) {
  std::ostringstream out;
  out.precision(10);
  out << v;
  return out.str();
}

// The space polylines of the drawing, every layer.
std::vector<entity> allSpaces() {
  std::vector<entity> spaces;
  mode_type mode = model::AllLayersSpaceScan();
  for (lgl_addr a = host().ent_first(&mode); !dcal::isNil(a); a = host().ent_next(a, &mode)) {
    entity e{};
    if (host().ent_get(&e, a) && model::IsSpace(e)) spaces.push_back(e);
  }
  return spaces;
}

// Leaves out the rooms that hold a space already; the number left out.
std::size_t dropRoomsWithSpaces(std::vector<geometry::PlanFace>& rooms) {
  std::vector<geometry::PlanXY> centres;
  for (entity& space : allSpaces()) {
    model::StandardAtr rec{};
    // A space whose record cannot be read gives no centre, so it does not keep its room from being
    // filled again.
    if (model::ReadSpaceAtr(space, rec)) centres.push_back({rec.centroid_x, rec.centroid_y});
  }
  const std::size_t before = rooms.size();
  std::erase_if(rooms, [&](const geometry::PlanFace& room) {
    for (const geometry::PlanXY& c : centres)
      if (geometry::InsideRoom(room, c)) return true;
    return false;
  });
  return before - rooms.size();
}

// Signed area of a closed loop: the shoelace sum over the chords plus, for each bulged edge, the
// circle segment between chord and arc. A bulge is the tangent of a quarter of the arc's angle, so
// chord 2 with bulge 1 gives theta = pi and r = 2 * 2 / 4 = 1, which adds pi to twice, a half disc
// of pi / 2. Counterclockwise loops come out positive, and edges past the end of bulges are
// straight.
double loopArea(const std::vector<geometry::PlanXY>& pts, const std::vector<double>& bulges) {
  double twice = 0;
  for (std::size_t i = 0; i < pts.size(); ++i) {
    const geometry::PlanXY a = pts[i], b = pts[(i + 1) % pts.size()];
    twice += a.x * b.y - a.y * b.x;
    const double bulge = i < bulges.size() ? bulges[i] : 0;
    if (bulge == 0) continue;
    const double theta = 4 * std::atan(std::abs(bulge));
    const double r = std::hypot(b.x - a.x, b.y - a.y) * (1 + bulge * bulge) / (4 * std::abs(bulge));
    twice += (bulge > 0 ? 1 : -1) * r * r * (theta - std::sin(theta));
  }
  return twice / 2;
}

// The room's net area: the outer loop less its voids.
double netArea(const geometry::PlanFace& room) {
  // Dropping the sign makes the result independent of the direction in which a loop runs.
  double a = std::abs(loopArea(room.outer, room.outerBulges));
  for (std::size_t i = 0; i < room.voids.size(); ++i)
    a -= std::abs(loopArea(
        room.voids[i], i < room.voidBulges.size() ? room.voidBulges[i] : std::vector<double>()));
  return a;
}

// Takes a space made here away again with its companion and labels.
void takeAway(entity& space) {
  std::string tag;
  std::vector<entity> members;
  // The members are looked up through the space, so it is deleted last.
  if (model::FindSpaceEntities(space, tag, members))
    for (entity& m : members) host().ent_del(&m);
  host().ent_del(&space);
}

// Whether a setting was ever stored (in the drawing or the settings file).
bool stored(const char* name) {
  // NaN serves as the fallback because no usable stored value can be mistaken for it, not even 0.
  return !std::isnan(model::GetSvdRl(name, std::numeric_limits<double>::quiet_NaN()));
}

// The panel shows the values in use, so that leaving one of its boxes keeps nothing else.
void showInPanel(const MacroLocals& l, const MeasuredSettings& measured) {
  if (!measured.thickness && !measured.opening) return;
  ui::LoadContourPanelValues(l);
}

}  // namespace

MeasuredSettings SettleContourSettings(MacroLocals& l, const geometry::PlanWindow& window) {
  // Copied before the panel is read, since a typed value is recognised only by its difference from
  // these.
  const double thickBefore = l.ContourThick, openingBefore = l.MaxOpening;
  ui::TakeContourPanelValues(l);
  MeasuredSettings out;
  // A value typed into the panel counts as stored.
  const bool thick = stored(kThicknessSetting) || l.ContourThick != thickBefore;
  const bool opening = stored(kOpeningSetting) || l.MaxOpening != openingBefore;
  if (thick && opening) return out;
  // One measurement serves both values, but each is taken over only where the user has none: with
  // a stored thickness and no stored opening, only MaxOpening changes. A value the walls do not
  // yield stays as it was.
  const geometry::WallSettings measured = geometry::MeasureWallsIn(window);
  if (!thick && measured.thickness) {
    l.ContourThick = *measured.thickness;
    out.thickness = true;
  }
  if (!opening && measured.opening) {
    l.MaxOpening = *measured.opening;
    out.opening = true;
  }
  showInPanel(l, out);
  return out;
}

void StoreMeasuredSettings(const MacroLocals& l, const MeasuredSettings& measured) {
  // In the drawing only: another drawing measures its own walls.
  if (measured.thickness) model::SaveRl(kThicknessSetting, l.ContourThick, false);
  if (measured.opening) model::SaveRl(kOpeningSetting, l.MaxOpening, false);
}

int MakeAllRooms(MacroLocals& l, const Point& a, const Point& b) {
  const geometry::PlanWindow window = geometry::PlanWindow::Of(a, b);
  // Asked once, so that the start here and the end in finish match; each return below goes through
  // finish.
  const bool undo = HostHasUndo(l);
  if (undo) host().UndoStartTransaction();
  const double thickBefore = l.ContourThick, openingBefore = l.MaxOpening;
  const MeasuredSettings measured = SettleContourSettings(l, window);
  // Nothing made: the values measured for this window are not kept.
  const auto forget = [&] {
    l.ContourThick = thickBefore;
    l.MaxOpening = openingBefore;
    showInPanel(l, measured);
  };
  std::vector<geometry::PlanFace> rooms;
  std::size_t holding = 0;
  // Without a wall layer in the window rooms stays empty, which ends in the same message as a
  // window whose rooms all hold spaces.
  if (const std::optional<lgl_addr> layer = geometry::WallLayerIn(window)) {
    rooms = geometry::RoomsInWindow(*layer, window, l.MaxOpening, l.ContourThick);
    holding = dropRoomsWithSpaces(rooms);
  }
  const auto finish = [&](int made) {
    if (undo) host().UndoEndTransaction();
    return made;
  };
  if (rooms.empty()) {
    forget();
    ShowErrorLine(kMsgNoRoom);
    return finish(0);
  }
  const int total = static_cast<int>(rooms.size());
  ShowPrompt(kMsgRoomsFound, {std::to_string(total), std::to_string(holding)});
  std::optional<model::SpacePropertyValues> v = ui::AskNewSpaceProperties(false);
  if (!v) {
    forget();
    return finish(0);
  }
  const std::unique_ptr<ui::Progress> progress =
      ui::ShowProgress(MessageText(kMsgMaking, {"0", figure(total)}), total);
  std::vector<entity> made;
  made.reserve(rooms.size());
  double area = 0;
  std::string last = v->number;
  bool stopped = false;
  for (int i = 0; i < total && !stopped; ++i) {
    host().stopgroup();
    entity outline{};
    if (geometry::AddPlanFace(rooms[i], outline)) {
      l.Ent = outline;
      host().setnil(&l.Ent2.addr);
      if (CreateSpaceFromValues(l, *v, SheetRow{}, false)) {
        // Ent is read back after the call instead of using outline, so the list holds the entity
        // as the creation left it.
        made.push_back(l.Ent);
        area += netArea(rooms[i]);
        last = v->number;
        // The number moves on only after a success, so a room that fails leaves no gap in the
        // numbering.
        v->number = model::NumberAfter(v->number, l.NumInc);
      } else {
        host().ent_del(&outline);
      }
    }
    // With 250 rooms the step is 250 / 100 = 2, giving 125 rewrites; below 100 rooms the division
    // gives 0 and max raises it to 1. The last room is shown whatever the step.
    if ((i + 1) % std::max(1, total / kPromptSteps) == 0 || i + 1 == total)
      ShowPrompt(kMsgMaking, {std::to_string(i + 1), std::to_string(total)});
    // Checked after the room is finished, so a stop during the last room still takes everything
    // away.
    stopped = !progress->Advance(i + 1);
  }
  if (stopped) {
    for (auto it = made.rbegin(); it != made.rend(); ++it) takeAway(*it);
    forget();
    ShowErrorLine(kMsgStopped);
    return finish(0);
  }
  if (!made.empty()) {
    StoreMeasuredSettings(l, measured);
    // By now v->number is already one step past the last space made, which is why last is kept
    // separately.
    dcal::assign(l.NextNum, last);
    if (l.AddToReports) reports::RefreshReports();
  }
  ShowErrorLine(kMsgMade, {std::to_string(made.size()), figure(area), figure(l.ContourThick),
                           figure(l.MaxOpening)});
  return finish(static_cast<int>(made.size()));
}

std::int32_t AllRoomsMenu(MacroLocals& l) {
  host().Lblsinit();
  ShowMenuTitle(kTitleLabel);
  SetKeyLabel(fkey::S0, kBackLabel);
  host().lblson(0);
  ShowPrompt(kMsgFirstCorner);
  return RequestPoint(l);
}

void AllRoomsInput(MacroLocals& l) {
  if (l.InputResult.gotkey) {
    if (GlobalKey(l, l.InputResult.key)) return;
    if (FunctionKey(l) == fkey::S0)
      PopState(l);
    else
      Beep();
    return;
  }
  l.Pnt1 = l.InputResult.pnt;
  PushState(l, kAllRoomsCornerState);
}

std::int32_t AllRoomsCornerMenu(MacroLocals& l) {
  host().Lblsinit();
  ShowMenuTitle(kTitleLabel);
  SetKeyLabel(fkey::S0, kBackLabel);
  host().lblson(0);
  ShowPrompt(kMsgSecondCorner);
  host().rubbx_on(&l.Pnt1);
  return RequestPoint(l);
}

void AllRoomsCornerInput(MacroLocals& l) {
  if (l.InputResult.gotkey) {
    if (GlobalKey(l, l.InputResult.key)) return;
    if (FunctionKey(l) == fkey::S0) {
      host().rubbx_off();
      // One pop leads back to the first corner, not out of the command.
      PopState(l);
    } else {
      Beep();
    }
    return;
  }
  host().rubbx_off();
  MakeAllRooms(l, l.Pnt1, l.InputResult.pnt);
  // Back to the main menu, which goes on in contour mode.
  PopState(l);
  PopState(l);
}

}  // namespace arvena::interaction
