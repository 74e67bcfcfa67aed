/*
 * Writes edited property values to an existing space: the polyline heights first, then the record,
 * the fill and the user fields. It works on a freshly read copy and hands that back through space
 * at the end, so a failed read leaves space unchanged.
 */
#include "macro/model/space_properties.h"

#include "contract/short_string.hpp"
#include "macro/host/host_api.h"
#include "macro/model/space_fill.h"
#include "macro/model/space_flags.h"
#include "macro/record/space_record.h"

namespace arvena::model {

bool ApplySpaceProperties(entity& space, const SpacePropertyValues& v) {
  entity e{};
  if (!host().ent_get(&e, space.addr)) return false;
  e.u.pln.base = v.floorZ;
  e.u.pln.hite = v.floorZ + v.ceiling.height;
  host().ent_update(&e);
  StandardAtr rec{};
  if (ReadSpaceAtr(e, rec)) {
    dcal::assign(rec.Name, v.name);
    dcal::assign(rec.Num, v.number);
    dcal::assign(rec.Category, v.category);
    rec.WallThick = v.wallWidth;
    const bool fromModel = v.ceiling.type == CeilingTypes::Custom;
    rec.Flags = SetFlag(rec.Flags, space_flag::AtWallSurface, v.atWallSurface);
    rec.Flags = SetFlag(rec.Flags, space_flag::CeilingFromModel, fromModel);
    // A ceiling taken from the model stores height 0 here, while the polyline's top above still
    // uses the given height.
    rec.Height1 = fromModel ? 0.0 : v.ceiling.height;
    WriteSpaceAtr(e, rec);
  }
  if (v.fill)
    AttachSpaceFill(e, {v.colour, v.outline, OpacityFromPercent(v.opacityPercent)});
  else
    RemoveSpaceFill(e);
  for (const UserFieldValue& f : v.fields) WriteSpaceFieldValue(e, f);
  space = e;
  return true;
}

}  // namespace arvena::model
