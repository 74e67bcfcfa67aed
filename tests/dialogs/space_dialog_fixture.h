// A drawing with started MacroLocals, metric units and an off-screen application, for the dialogs
// that show or change a space's data: spaces with their records and voids, and a snapshot of
// every attribute in the drawing to show that a dialog changed nothing.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "contract/short_string.hpp"
#include "macro/geometry/voids.h"
#include "macro/host/host_api.h"
#include "macro/host/process_state.h"
#include "macro/labels/unit_format_store.h"
#include "macro/record/space_record.h"
#include "macro/ui/modal.h"
#include "tests/space_model/space_model_fixture.h"

namespace arvena::testing {

// One metre in drawing units.
inline constexpr double kMetre = 1259.8425196850394;

struct AttributeState {
  std::string owner;  // "system" or the entity's position in scan order
  std::string name;
  std::int32_t kind;
  std::vector<std::uint8_t> value;
  bool operator==(const AttributeState&) const = default;
};

class SpaceDialogTest : public model::SpaceModelTest {
 protected:
  void SetUp() override {
    SpaceModelTest::SetUp();
    ASSERT_TRUE(ui::EnsureApplication());
    host().PGSavevar()->scaletype = 3;  // metres
    processState().labelLines.clear();
    labels::LoadUnitFormats();
    // Lengths in metres and volumes in cubic metres, each with its unit; areas are in square
    // metres by default. The clipboard formats follow these.
    UnitFormat& length =
        locals_.NumFormats[unitFormatIndex(QuantityKind::Dimension, FormatTarget::Labels)];
    length.Type = dimension_type::Meters;
    dcal::assign(length.UntDp, "m");
    UnitFormat& volume =
        locals_.NumFormats[unitFormatIndex(QuantityKind::Volume, FormatTarget::Labels)];
    volume.Type = volume_type::CubicMeters;
    dcal::assign(volume.UntDp, "m3");
  }

  // A closed rectangle from (x0, y0) to (x1, y1) in metres, its base and top in metres.
  static entity Rect(double x0, double y0, double x1, double y1, double base = 0, double top = 0) {
    entity e{};
    host().ent_init(&e, entpln);
    const Point corners[] = {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}};
    for (const Point& p : corners) {
      pvrec v{};
      host().polyvert_init(&v);
      v.pnt = Point{p.x * kMetre, p.y * kMetre, 0};
      EXPECT_TRUE(host().polyvert_add(&v, &e.u.pln.frstvert, &e.u.pln.lastvert));
    }
    e.u.pln.closed = 1;
    e.u.pln.base = base * kMetre;
    e.u.pln.hite = top * kMetre;
    EXPECT_TRUE(host().ent_add(&e));
    return e;
  }

  // A space on that rectangle with its record, the ceiling flat at top - base.
  static entity Space(double x0, double y0, double x1, double y1, double base, double top,
                      const std::string& number, const std::string& name,
                      const std::string& category, double wallThick = 0) {
    entity e = Rect(x0, y0, x1, y1, base, top);
    model::StandardAtr rec{};
    model::SpaceRecordOptions opts;
    opts.wallWidth = wallThick;
    opts.createAtSurface = true;
    model::InitStandardAtr(rec, "zr~TEST00001", name, 0, 0, (top - base) * kMetre,
                           model::CeilingMode::Flat, category, number, opts);
    EXPECT_TRUE(model::WriteSpaceAtr(e, rec));
    return Reloaded(e);
  }

  static void AddVoidTo(entity& space, double x0, double y0, double x1, double y1) {
    entity v = Rect(x0, y0, x1, y1);
    ASSERT_TRUE(geometry::AddVoid(space, v, 3));
    space = Reloaded(space);
  }

  static entity Reloaded(const entity& e) {
    entity r{};
    EXPECT_TRUE(host().ent_get(&r, e.addr));
    return r;
  }

  // Every attribute of the drawing: the system's and every entity's, in scan order.
  static std::vector<AttributeState> DrawingAttributes() {
    std::vector<AttributeState> out;
    const auto collect = [&out](const std::string& owner, lgl_addr first) {
      for (lgl_addr p = first; !dcal::isNil(p);) {
        attrib a{};
        if (!host().atr_get(&a, p)) break;
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(&a.v);
        out.push_back({owner, dcal::str(a.name), a.atrtype, {bytes, bytes + sizeof a.v}});
        p = host().atr_next(&a);
      }
    };
    collect("system", host().atr_sysfirst());
    mode_type m{};
    host().mode_init(&m);
    host().mode_lyr(&m, 2);
    int n = 0;
    for (lgl_addr a = host().ent_first(&m); !dcal::isNil(a); a = host().ent_next(a, &m)) {
      entity e{};
      if (host().ent_get(&e, a)) collect(std::to_string(++n), host().atr_entfirst(&e));
    }
    return out;
  }
};

}  // namespace arvena::testing
