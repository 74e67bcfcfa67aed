// The host's menu, prompt and request functions as the plug-in calls them.
#include <gtest/gtest.h>

#include <set>

#include "contract/short_string.hpp"
#include "tests/support/host_fixture.h"
#include "workbench/api/host_api.h"
#include "workbench/session/menu_state.h"

namespace arvena::wb::session {
namespace {

class MenuFunctions : public arvena::testing::HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    resetMenuState();
  }
  static str255 s(const char* t) { return dcal::make<str255>(t); }
};

TEST_F(MenuFunctions, FunctionKeyNumbers) {
  struct Case {
    std::int32_t key;
    std::int32_t number;
  };
  const Case cases[] = {{315, 1},  {324, 10}, {340, 11}, {349, 20}, {314, -1}, {325, -1},
                        {339, -1}, {350, -1}, {27, -1},  {0, -1},   {-315, -1}};
  for (const auto& c : cases) EXPECT_EQ(FnKeyConv(c.key), c.number) << c.key;
}

TEST_F(MenuFunctions, LabelsHintsAndMarks) {
  const str255 a = s("Rectangle"), b = s("Polyline"), hint = s("Draw it");
  Lblset(1, &a);
  LblMsg(1, &hint);
  Lblsett(20, &b, 1);
  Lblsett(2, &b, 0);
  EXPECT_EQ(menuState().keys[0].text, "Rectangle");
  EXPECT_EQ(menuState().keys[0].hint, "Draw it");
  EXPECT_FALSE(menuState().keys[0].toggle);
  EXPECT_TRUE(menuState().keys[19].toggle);
  EXPECT_TRUE(menuState().keys[19].on);
  EXPECT_TRUE(menuState().keys[1].toggle);
  EXPECT_FALSE(menuState().keys[1].on);
  // A plain label replaces a toggle and its mark.
  Lblset(20, &a);
  EXPECT_FALSE(menuState().keys[19].toggle);
  EXPECT_FALSE(menuState().keys[19].on);
  // Keys outside 1..20 are not keys.
  Lblset(0, &a);
  Lblset(21, &a);
  Lblsett(-1, &a, 1);
  LblMsg(21, &hint);
  for (int k = 2; k < 19; ++k) EXPECT_EQ(menuState().keys[static_cast<std::size_t>(k)].text, "");
  lblson(0);
  EXPECT_TRUE(menuState().labelsShown);
  Lblsinit();
  EXPECT_FALSE(menuState().labelsShown);
  for (const auto& k : menuState().keys) {
    EXPECT_EQ(k.text, "");
    EXPECT_EQ(k.hint, "");
    EXPECT_FALSE(k.toggle);
  }
}

TEST_F(MenuFunctions, TitlePromptAndErrorLines) {
  const str255 t = s("Arvena"), p = s("Pick a point"), e = s("Arvena - Version 1");
  wrtlvl(&t);
  wrtmsg(&p);
  wrterr(&e, 1);
  EXPECT_EQ(menuState().title, "Arvena");
  EXPECT_EQ(menuState().prompt, "Pick a point");
  EXPECT_EQ(menuState().error, "Arvena - Version 1");
  EXPECT_TRUE(menuState().errorFlag);
  MessageBeep(0);
  MessageBeep(0);
  EXPECT_EQ(menuState().beeps, 2);
}

// Every request records itself with its own non-zero want code.
TEST_F(MenuFunctions, RequestsRecordWhatIsAskedAndWriteDistinctWantCodes) {
  dcal_input res{};
  std::int32_t i = 0;
  double d = 0;
  str255 text{};
  lgl_addr first{}, last{};
  struct Case {
    const char* name;
    std::function<void(std::int32_t*)> call;
    RequestKind kind;
    void* value;
    std::int32_t option;
  };
  const Case cases[] = {
      {"getpointp", [&](std::int32_t* w) { getpointp(&res, w); }, RequestKind::Point, nullptr, 0},
      {"getint", [&](std::int32_t* w) { getint(&i, &res, w); }, RequestKind::Integer, &i, 0},
      {"getang", [&](std::int32_t* w) { getang(&d, &res, w); }, RequestKind::Angle, &d, 0},
      {"callGetang", [&](std::int32_t* w) { callGetang(748, &d, &res, w); }, RequestKind::Angle, &d,
       748},
      {"getclr", [&](std::int32_t* w) { getclr(&i, &res, w); }, RequestKind::Colour, &i, 0},
      {"callDGetDis", [&](std::int32_t* w) { callDGetDis(&d, &res, w); }, RequestKind::Distance, &d,
       0},
      {"callDGetReal", [&](std::int32_t* w) { callDGetReal(&d, 4, &res, w); }, RequestKind::Real,
       &d, 4},
      {"callDGetstr255", [&](std::int32_t* w) { callDGetstr255(&text, 9, &res, w); },
       RequestKind::Text, &text, 9},
      {"callGetPlin",
       [&](std::int32_t* w) { callGetPlin(1078, 0, 1, 1, 0, 0, &first, &last, 0, 0, 1, &res, w); },
       RequestKind::Polyline, nullptr, 1078},
      {"callGlobalesc", [&](std::int32_t* w) { callGlobalesc(27, &res, w); }, RequestKind::HostKey,
       nullptr, 27},
      {"menuTangents", [&](std::int32_t* w) { menuTangents(&res, w); }, RequestKind::Tangents,
       nullptr, 0},
  };
  std::set<RequestKind> kinds;
  std::set<std::int32_t> codes;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::int32_t want = 0;
    c.call(&want);
    const auto& p = menuState().pending;
    EXPECT_EQ(p.kind, c.kind);
    EXPECT_EQ(p.result, &res);
    EXPECT_EQ(p.want, &want);
    EXPECT_EQ(p.value, c.value);
    EXPECT_EQ(p.option, c.option);
    EXPECT_NE(want, 0);
    EXPECT_EQ(want, static_cast<std::int32_t>(c.kind));
    kinds.insert(c.kind);
    codes.insert(want);
  }
  EXPECT_EQ(codes.size(), kinds.size());
  EXPECT_EQ(menuState().pending.first, nullptr);
  callGetPlin(1078, 0, 1, 1, 0, 0, &first, &last, 0, 0, 1, &res, &i);
  EXPECT_EQ(menuState().pending.first, &first);
  EXPECT_EQ(menuState().pending.last, &last);
}

TEST_F(MenuFunctions, ColourChooserTakesQueuedAnswersThenAsksThenKeepsTheStart) {
  menuState().colourAnswers = {5, 7};
  EXPECT_EQ(GetColorIndex(1), 5);
  EXPECT_EQ(GetColorIndex(1), 7);
  EXPECT_EQ(GetColorIndex(3), 3);
  menuState().colourChooser = [](std::int32_t start) { return start + 100; };
  EXPECT_EQ(GetColorIndex(3), 103);
}

TEST_F(MenuFunctions, FeedbackRubberBandsDragsAndMarks) {
  const Point a{1, 2, 0}, b{3, 4, 0};
  rubln_on(&a);
  rubbx_on(&b);
  setrefpnt(&b);
  ASSERT_TRUE(menuState().feedback.rubberLineFrom.has_value());
  EXPECT_EQ(menuState().feedback.rubberLineFrom->x, 1.0);
  EXPECT_EQ(menuState().feedback.rubberBoxCorner->y, 4.0);
  EXPECT_EQ(menuState().feedback.refPoint->x, 3.0);
  rubln_off();
  rubbx_off();
  EXPECT_FALSE(menuState().feedback.rubberLineFrom.has_value());
  EXPECT_FALSE(menuState().feedback.rubberBoxCorner.has_value());

  const Point poly[3] = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}};
  dragPly(3, poly, &a, 4);
  EXPECT_EQ(menuState().feedback.drag, DragKind::Polygon);
  EXPECT_EQ(menuState().feedback.dragPoints.size(), 3u);
  EXPECT_EQ(menuState().feedback.dragColor, 4);
  drag2Pt(&a, &b, 2);
  EXPECT_EQ(menuState().feedback.drag, DragKind::TwoPoints);
  EXPECT_EQ(menuState().feedback.dragPoints.size(), 2u);
  dragPly(-1, poly, &a, 4);
  EXPECT_TRUE(menuState().feedback.dragPoints.empty());
  mode_type m{};
  m.data[0] = 42;
  dragModeRot(&m, &b);
  EXPECT_EQ(menuState().feedback.drag, DragKind::RotateSelection);
  EXPECT_EQ(menuState().feedback.dragMode.data[0], 42);
  EXPECT_EQ(menuState().feedback.dragRef.x, 3.0);

  mark_pnt(&a, 5, 1);
  mark_pnt(&b, 5, 2);
  EXPECT_EQ(menuState().feedback.marks.size(), 2u);
  mark_clear();
  EXPECT_TRUE(menuState().feedback.marks.empty());
}

TEST_F(MenuFunctions, SizeRequestIsRemembered) {
  SetLocalSize(4096);
  EXPECT_EQ(menuState().localSize, 4096);
}

}  // namespace
}  // namespace arvena::wb::session
