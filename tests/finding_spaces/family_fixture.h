// Spaces and their families drawn straight into the drawing for the finding tests.
#pragma once

#include <string>
#include <vector>

#include "contract/short_string.hpp"
#include "macro/host/host_api.h"
#include "macro/host/message_box.h"
#include "macro/record/space_record.h"
#include "tests/support/host_fixture.h"

namespace arvena::testing {

struct XY {
  double x, y;
};

// Records every box the message facility shows.
class BoxRecorder : public MessagePresenter {
 public:
  // Answers with the request's own default, so code that asks a question carries on without a
  // person at the screen.
  bool present(const MessageBoxRequest& r) override {
    texts.push_back(r.text);
    return r.defaultAnswer;
  }
  std::vector<std::string> texts;
};

// Its helpers return entities by value, as they stood when added. After the code under test has
// changed the drawing, fetch them again by address before reading their fields.
class FamilyTest : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    previous_ = SetMessagePresenter(&boxes);
  }
  void TearDown() override {
    // boxes is a member of the fixture and dies with it, so the presenter must not keep pointing
    // to it.
    SetMessagePresenter(previous_);
    HostTest::TearDown();
  }

  // Starts over with an empty drawing within one test.
  void fresh() {
    // Only the base class is set up again. Running FamilyTest::SetUp a second time would store the
    // recorder itself in previous_, and TearDown would then put back a pointer to a dead object.
    // Texts recorded earlier stay in boxes.
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
    HostTest::SetUp();
  }

  static entity polyline(const std::vector<XY>& pts) {
    entity e{};
    host().ent_init(&e, entpln);
    for (const XY& p : pts) {
      pvrec v{};
      host().polyvert_init(&v);
      v.pnt = Point{p.x, p.y, 0};
      host().polyvert_add(&v, &e.u.pln.frstvert, &e.u.pln.lastvert);
    }
    // Joins the last vertex to the first, so callers do not repeat the starting point.
    e.u.pln.closed = 1;
    EXPECT_TRUE(host().ent_add(&e));
    return e;
  }

  static std::vector<XY> rect(double x0, double y0, double x1, double y1) {
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
  }

  // The tag is the attribute's name and the value says what the member is: 0 for a companion, the
  // slot for a label, the label count for the space. With atr_str the value is ignored and a fixed
  // text is stored.
  static void tagAttribute(entity& e, const std::string& tag, int kind, int value) {
    attrib a{};
    host().atr_init(&a, kind);
    a.name = dcal::make<str12>(tag);
    if (kind == atr_int)
      a.v.int_val = value;
    else
      dcal::assign(a.v.str_val, "extra");
    ASSERT_TRUE(host().atr_add2ent(&e, &a));
  }

  // A space with its record (number, tag, surface flag) and its own tag attribute holding labels.
  static entity space(const std::vector<XY>& pts, const std::string& number, const std::string& tag,
                      int labels, bool atSurface = false, double wallThick = 0) {
    // The polyline must be in the drawing before the record and the tag attribute can be attached
    // to it.
    entity e = polyline(pts);
    model::StandardAtr rec{};
    model::SpaceRecordOptions opts;
    opts.wallWidth = wallThick;
    opts.createAtSurface = atSurface;
    model::InitStandardAtr(rec, tag, "Room " + number, 0, 0, 2400, model::CeilingMode::Flat,
                           "Office", number, opts);
    // Written again after InitStandardAtr, so the record holds exactly the wall thickness and
    // surface flag the test asked for.
    rec.WallThick = wallThick;
    rec.Flags = model::SetFlag(rec.Flags, model::space_flag::AtWallSurface, atSurface);
    EXPECT_TRUE(model::WriteSpaceAtr(e, rec));
    tagAttribute(e, tag, atr_int, labels);
    return e;
  }

  static entity text(XY at, const std::string& s, const std::string& tag, int slot) {
    entity e{};
    host().ent_init(&e, enttxt);
    e.u.txt.pnt = Point{at.x, at.y, 0};
    e.u.txt.size = 100;
    e.u.txt.aspect = 1;
    dcal::assign(e.u.txt.str, s);
    EXPECT_TRUE(host().ent_add(&e));
    tagAttribute(e, tag, atr_int, slot);
    return e;
  }

  static lgl_addr newLayer(const std::string& name) {
    lgl_addr l{};
    const str255 n = dcal::make<str255>(name);
    EXPECT_TRUE(host().lyr_create(&n, &l));
    return l;
  }

  static std::vector<lgl_addr> inSet(int set) {
    std::vector<lgl_addr> out;
    mode_type m{};
    host().mode_init(&m);
    host().mode_ss(&m, set);
    for (lgl_addr a = host().ent_first(&m); !dcal::isNil(a); a = host().ent_next(a, &m))
      out.push_back(a);
    return out;
  }

  // Counts entities of one type across the drawing; tests compare it before and after a call to
  // detect copies added or left over.
  static int count(int type) {
    mode_type m{};
    host().mode_init(&m);
    host().mode_lyr(&m, 2);
    host().mode_enttype(&m, type);
    int n = 0;
    for (lgl_addr a = host().ent_first(&m); !dcal::isNil(a); a = host().ent_next(a, &m)) ++n;
    return n;
  }

  BoxRecorder boxes;
  MessagePresenter* previous_ = nullptr;
};

inline bool SameAddr(lgl_addr a, lgl_addr b) {
  return dcal::sameAddr(a, b);
}

}  // namespace arvena::testing
