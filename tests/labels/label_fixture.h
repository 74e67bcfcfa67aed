// Spaces with records drawn straight into the drawing, labelled as space creation labels them.
#pragma once

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "contract/short_string.hpp"
#include "macro/geometry/measure_space.h"
#include "macro/host/message_box.h"
#include "macro/labels/label_attributes.h"
#include "macro/labels/space_label.h"
#include "macro/labels/tags/label_patterns.h"
#include "macro/labels/unit_format_store.h"
#include "macro/record/space_record.h"
#include "macro/spaces/space_family.h"
#include "tests/formatting/formatting_host.h"

namespace arvena::testing {

inline constexpr char kTag[] = "zr~LBL000001";
inline constexpr double kTextSize = 100.0;

// Records every box the message facility shows.
class BoxRecorder : public MessagePresenter {
 public:
  bool present(const MessageBoxRequest& r) override {
    texts.push_back(r.text);
    return r.defaultAnswer;
  }
  std::vector<std::string> texts;
};

class LabelTest : public FormattingHost {
 protected:
  void SetUp() override {
    FormattingHost::SetUp();
    labels::LoadUnitFormats();
    locals_.AutoPlace = false;
    locals_.LabelAlign = label_align::Left;
    locals_.Knockout = KnockoutSettings{knockout_type::None, 1, 0.0, 0.0, 0.0};
    for (int n = 1; n <= 5; ++n) model::SaveRl("QvzrSl" + std::to_string(n) + "Siz", kTextSize);
  }

  // Starts over with an empty drawing within one test.
  void fresh() {
    TearDown();
    SetUp();
  }

  static void patterns(const std::array<std::string, 5>& lines) {
    for (int n = 1; n <= 5; ++n) labels::tags::SaveLabelLinePattern(n, lines[n - 1]);
  }

  static entity polyline(double x0, double y0, double x1, double y1) {
    return polyline({{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}});
  }
  static entity polyline(const std::vector<Point>& pts) {
    entity e{};
    host().ent_init(&e, entpln);
    for (const Point& p : pts) {
      pvrec v{};
      host().polyvert_init(&v);
      v.pnt = p;
      host().polyvert_add(&v, &e.u.pln.frstvert, &e.u.pln.lastvert);
    }
    e.u.pln.closed = 1;
    EXPECT_TRUE(host().ent_add(&e));
    return e;
  }

  // A measured space with its record; the options in force (knockout, symbol) go into its flags.
  entity space(double x0, double y0, double x1, double y1, const std::string& tag = kTag) {
    return space(polyline(x0, y0, x1, y1), tag);
  }
  // The polyline made a measured space with its record.
  entity space(entity e, const std::string& tag = kTag) {
    model::SpaceRecordOptions opts;
    opts.knockoutType = locals_.Knockout.type;
    opts.labelFromSymbol = locals_.LabelFromSymbol;
    model::InitStandardAtr(rec_, tag, "Office", 0, 0, e.u.pln.hite - e.u.pln.base,
                           model::CeilingMode::Flat, "Work", "101", opts);
    geometry::MeasureSpace(e, rec_);
    EXPECT_TRUE(model::WriteSpaceAtr(e, rec_));
    return e;
  }

  // Labels the space as space creation does: the label is made and placed (placement moves
  // come between), the count written on the space, the label linked with it.
  template <typename Placement>
  int label(entity& s, Placement placement) {
    locals_.Ent = s;
    std::memset(static_cast<void*>(&locals_.Ent2), 0, sizeof locals_.Ent2);
    EXPECT_TRUE(model::ReadSpaceAtr(s, rec_));
    const int n = labels::CreateSpaceLabel(locals_, rec_);
    placement();
    EXPECT_TRUE(labels::AttachLinkTag(s, dcal::str(rec_.tag), n));
    labels::FinishLabelPlacement(locals_);
    return n;
  }
  int label(entity& s) {
    return label(s, [] {});
  }

  // The entities carrying the tag with values in [lo, hi], in the drawing's order.
  static std::vector<entity> tagged(int lo, int hi, const std::string& tag = kTag) {
    std::vector<entity> out;
    mode_type m{};
    host().mode_init(&m);
    host().mode_lyr(&m, lyr_all);
    const str12 name = dcal::make<str12>(tag);
    host().mode_atr(&m, &name);
    for (lgl_addr a = host().ent_first(&m); !dcal::isNil(a); a = host().ent_next(a, &m)) {
      entity e{};
      attrib at{};
      if (!host().ent_get(&e, a) || !model::FindTagAttribute(e, tag, at)) continue;
      if (at.atrtype == atr_int && at.v.int_val >= lo && at.v.int_val <= hi && !model::IsSpace(e))
        out.push_back(e);
    }
    return out;
  }

  // The label's text lines by sequence number.
  static std::vector<entity> lines(const std::string& tag = kTag) {
    std::vector<entity> out = tagged(1, 99, tag);
    std::erase_if(out, [](const entity& e) { return e.enttype != enttxt; });
    std::sort(out.begin(), out.end(),
              [&](entity& a, entity& b) { return number(a, tag) < number(b, tag); });
    return out;
  }

  static int number(entity& e, const std::string& tag = kTag) {
    attrib at{};
    return model::FindTagAttribute(e, tag, at) ? at.v.int_val : 0;
  }

  static std::string text(const entity& e) { return dcal::str(e.u.txt.str); }

  static Point boxMid(entity& e) {
    Point c[4];
    host().txtbox(&e, c);
    return Point{(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2, 0};
  }

  static void moveVertex(entity& pln, int index, double dx, double dy) {
    lgl_addr a = pln.u.pln.frstvert;
    pvrec v{};
    for (int i = 0; i <= index; ++i) {
      ASSERT_TRUE(host().polyvert_get(&v, a, pln.u.pln.frstvert));
      a = v.next;
    }
    v.pnt.x += dx;
    v.pnt.y += dy;
    ASSERT_TRUE(host().polyvert_update(&v));
  }

  model::StandardAtr rec_{};
};

}  // namespace arvena::testing
