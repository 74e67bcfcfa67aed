#include "macro/interaction/create_space.h"

#include <optional>

#include "contract/short_string.hpp"
#include "macro/geometry/measure_space.h"
#include "macro/geometry/wall_outlines.h"
#include "macro/host/current_layer.h"
#include "macro/host/host_api.h"
#include "macro/host/message_files.h"
#include "macro/host/state_history.h"
#include "macro/interaction/label_placement.h"
#include "macro/labels/label_attributes.h"
#include "macro/labels/label_symbol.h"
#include "macro/labels/space_label.h"
#include "macro/model/space_properties.h"
#include "macro/model/space_tag.h"
#include "macro/record/space_record.h"
#include "macro/reports/report_refresh.h"
#include "macro/spaces/outline_visibility.h"
#include "macro/ui/dialogs.h"

namespace arvena::interaction {

namespace {

constexpr std::int32_t kOrdinaryLayer = -1;

bool currentLayerIsOrdinary() {
  layer lyr{};
  return ReadCurrentLayer(lyr) && lyr.lyrkind == kOrdinaryLayer;
}

// The new space's record: identity and ceiling from the dialog, the sheet row it came from, the
// options in force, measured on the outline as it now stands.
bool storeRecord(entity& space, const model::SpacePropertyValues& v, const std::string& tag,
                 const SheetRow& row, model::StandardAtr& rec) {
  const bool fromModel = v.ceiling.type == model::CeilingTypes::Custom;
  model::SpaceRecordOptions options = model::CurrentRecordOptions();
  options.wallWidth = v.wallWidth;
  options.createAtSurface = v.createAtSurface;
  model::InitStandardAtr(rec, tag, v.name, row.row, row.link, v.ceiling.height,
                         fromModel ? model::CeilingMode::FromModel : model::CeilingMode::Flat,
                         v.category, v.number, options);
  rec.Flags = model::SetFlag(rec.Flags, model::space_flag::AtWallSurface, v.atWallSurface);
  if (!model::WriteSpaceAtr(space, rec)) return false;
  // The floor level, height, fill and user fields as an edited space takes them.
  if (!model::ApplySpaceProperties(space, v) || !model::ReadSpaceAtr(space, rec)) return false;
  geometry::MeasureSpace(space, rec);
  return model::WriteSpaceAtr(space, rec);
}

// Outlines hidden by the display mode: bit 0 shows surface outlines, bit 1 centre-line ones.
void hideByDisplayMode(MacroLocals& l, const model::SpacePropertyValues& v) {
  const bool s = v.atWallSurface, ws = v.createAtSurface;
  if (s && (l.ShowPlin == 0 || l.ShowPlin == 2)) model::SetOutlineHidden(l.Ent, true);
  if (ws && !s && l.ShowPlin < 2) model::SetOutlineHidden(l.Ent, true);
  if (ws && s && l.ShowPlin < 2 && !dcal::isNil(l.Ent2.addr)) model::SetOutlineHidden(l.Ent2, true);
}

// Back to the main menu from the outline states that led to the creation.
void returnToMainMenu(MacroLocals& l) {
  for (int i = 0; i < kStateHistoryDepth && l.State != kMainMenuState; ++i) PopState(l);
}

// The new space's label, placed automatically or handed to the placement state. The space
// carries the number of its label entities under its tag. A label placed now leaves the states
// as they are (the menu that made the space goes on).
void labelSpace(MacroLocals& l, const model::StandardAtr& rec, const std::string& tag,
                bool placeNow) {
  const int n = labels::CreateSpaceLabel(l, rec);
  labels::AttachLinkTag(l.Ent, tag, n);
  if (placeNow) {
    labels::FinishLabelPlacement(l);
    return;
  }
  returnToMainMenu(l);
  if (l.AutoPlace || n == 0)
    labels::FinishLabelPlacement(l);
  else
    l.State = kLabelPlacementState;
}

// A symbol label needs its symbol: checked before anything is made, so that a missing or
// damaged symbol file leaves the drawing as it was.
bool labelSymbolReadable(const MacroLocals& l) {
  lgl_addr symbol{};
  return !l.LabelFromSymbol || labels::ReadLabelSymbol(symbol);
}

// Makes the space from the values: the outline in l.Ent along the chosen wall line, its record,
// companion, visibility and label. The wall options of MacroLocals are those of the values while
// the outline is built and are put back afterwards.
bool makeFromValues(MacroLocals& l, const model::SpacePropertyValues& v, bool drawnHere,
                    const SheetRow& row, bool placeLabelNow) {
  const bool defCntr = l.DefCntr, crtSurf = l.CrtSurf, crtCent = l.CrtCent;
  l.DefCntr = !v.atWallSurface;
  l.CrtSurf = v.createAtSurface;
  l.CrtCent = v.createAtCentre;
  const geometry::WallLineChoice choice{v.atWallSurface, v.createAtSurface, v.createAtCentre,
                                        v.wallWidth};
  bool made = geometry::BuildWallOutlines(l.Ent, l.Ent2, choice, drawnHere);
  if (!made) {
    MessageError(kMsgRoomTooSmall);
  } else {
    const std::string tag = model::NewSpaceTag();
    model::StandardAtr rec{};
    made = storeRecord(l.Ent, v, tag, row, rec);
    if (made) {
      if (!dcal::isNil(l.Ent2.addr)) model::AttachCompanionTag(l.Ent2, tag);
      hideByDisplayMode(l, v);
      labelSpace(l, rec, tag, placeLabelNow);
    }
  }
  l.DefCntr = defCntr;
  l.CrtSurf = crtSurf;
  l.CrtCent = crtCent;
  return made;
}

bool makeSpace(MacroLocals& l, bool drawnHere, bool proposeAsIs) {
  if (!currentLayerIsOrdinary()) {
    MessageInformation(kMsgNotOrdinaryLayer);
    return false;
  }
  const std::optional<model::SpacePropertyValues> v = ui::AskNewSpaceProperties(proposeAsIs);
  if (!v || !labelSymbolReadable(l)) return false;
  return makeFromValues(l, *v, drawnHere, SheetRow{}, false);
}

}  // namespace

bool CreateSpace(MacroLocals& l, bool drawnHere, bool proposeAsIs) {
  const bool made = makeSpace(l, drawnHere, proposeAsIs);
  if (l.AddToReports) reports::RefreshReports();
  return made;
}

bool CreateSpaceFromValues(MacroLocals& l, const model::SpacePropertyValues& v, const SheetRow& row,
                           bool drawnHere) {
  if (!currentLayerIsOrdinary()) {
    MessageInformation(kMsgNotOrdinaryLayer);
    return false;
  }
  if (!labelSymbolReadable(l)) return false;
  return makeFromValues(l, v, drawnHere, row, true);
}

bool UpdateSpace(MacroLocals& l) {
  model::StandardAtr rec{};
  if (!model::ReadSpaceAtr(l.Ent, rec)) return false;
  labels::UpdateSpaceLabels(l, l.Ent, rec, false);
  return true;
}

}  // namespace arvena::interaction
