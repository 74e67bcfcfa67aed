// Answering the plug-in's pending request: what lands in its variable and input record.
#include "workbench/session/input_answer.h"

#include <gtest/gtest.h>

#include <cstring>

#include "contract/short_string.hpp"
#include "tests/support/host_fixture.h"
#include "workbench/api/host_api.h"
#include "workbench/session/menu_state.h"

namespace arvena::wb::session {
namespace {

class Answers : public arvena::testing::HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    resetMenuState();
    res_ = {};
    res_.curs = Point{7, 8, 0};
  }
  dcal_input res_{};
  std::int32_t want_ = 0;
};

TEST_F(Answers, PointFillsTheInputRecordAndEndsTheRequest) {
  getpointp(&res_, &want_);
  const str255 err = dcal::make<str255>("Nothing found");
  wrterr(&err, 0);
  const Point a{0, 0, 0}, b{5, 5, 0};
  drag2Pt(&a, &b, 1);
  res_.gotkey = 1;
  res_.key = 99;
  EXPECT_EQ(answerPoint(Point{12.5, -3, 1}), "");
  EXPECT_EQ(res_.gotkey, 0);
  EXPECT_EQ(res_.key, 0);
  EXPECT_EQ(res_.pnt.x, 12.5);
  EXPECT_EQ(res_.pnt.y, -3.0);
  EXPECT_EQ(res_.pnt.z, 1.0);
  EXPECT_EQ(menuState().pending.kind, RequestKind::None);
  // The error line belongs to the step that wrote it; the drag to the request it served.
  EXPECT_EQ(menuState().error, "");
  EXPECT_EQ(menuState().feedback.drag, DragKind::None);
}

TEST_F(Answers, KeyEndsAnyValueRequestAndLeavesTheValue) {
  double d = 4.0;
  callDGetDis(&d, &res_, &want_);
  EXPECT_EQ(answerKey(349), "");
  EXPECT_EQ(res_.gotkey, 1);
  EXPECT_EQ(res_.key, 349);
  EXPECT_EQ(d, 4.0);
  EXPECT_EQ(menuState().pending.kind, RequestKind::None);
}

TEST_F(Answers, ValuesLandInTheNamedVariable) {
  std::int32_t i = 0, c = 0;
  double dist = 0, real = 0, ang = 0;
  getint(&i, &res_, &want_);
  EXPECT_EQ(answerInteger(-12), "");
  getclr(&c, &res_, &want_);
  EXPECT_EQ(answerColour(5), "");
  callDGetDis(&dist, &res_, &want_);
  EXPECT_EQ(answerDistance(384.0), "");
  callDGetReal(&real, 4, &res_, &want_);
  EXPECT_EQ(answerReal(0.75), "");
  callGetang(748, &ang, &res_, &want_);
  EXPECT_EQ(answerAngle(1.25), "");
  EXPECT_EQ(i, -12);
  EXPECT_EQ(c, 5);
  EXPECT_EQ(dist, 384.0);
  EXPECT_EQ(real, 0.75);
  EXPECT_EQ(ang, 1.25);
  EXPECT_EQ(res_.gotkey, 0);
}

TEST_F(Answers, TextIsCutToTheRequestsLengthOnACharacterBoundary) {
  struct Case {
    std::int32_t maxlen;
    const char* typed;
    const char* stored;
  };
  const Case cases[] = {{9, "Büro-Nord-1", "Büro-Nor"},  // "ü" is two bytes
                        {4, "aaaü", "aaa"},              // "ü" would need bytes 4 and 5
                        {9, "101", "101"},
                        {0, "no limit given", "no limit given"},
                        {300, "x", "x"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    str255 v = dcal::make<str255>("old");
    callDGetstr255(&v, c.maxlen, &res_, &want_);
    EXPECT_EQ(answerText(c.typed), "");
    EXPECT_EQ(dcal::str(v), c.stored);
  }
  str255 v{};
  callDGetstr255(&v, 255, &res_, &want_);
  EXPECT_EQ(answerText(std::string(400, 'z')), "");
  EXPECT_EQ(v.len, 255);
}

TEST_F(Answers, AnswerOfTheWrongKindLeavesTheRequestWaiting) {
  double d = 1.0;
  callDGetDis(&d, &res_, &want_);
  struct Case {
    const char* what;
    std::string error;
  };
  const Case cases[] = {{"point", answerPoint(Point{})},  {"integer", answerInteger(3)},
                        {"real", answerReal(3)},          {"angle", answerAngle(3)},
                        {"colour", answerColour(3)},      {"text", answerText("3")},
                        {"polyline", answerPolyline({})}, {"cancel", cancelPolyline()},
                        {"host menu", finishHostMenu()}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_NE(c.error.find("asks for a distance"), std::string::npos) << c.error;
  }
  EXPECT_EQ(menuState().pending.kind, RequestKind::Distance);
  EXPECT_EQ(d, 1.0);
}

TEST_F(Answers, NothingToAnswerWithoutARequest) {
  EXPECT_NE(answerKey(315), "");
  EXPECT_NE(answerPoint(Point{}), "");
  EXPECT_NE(acceptDefault(), "");
}

TEST_F(Answers, AcceptingTheDefaultKeepsTheValue) {
  double d = 96.0;
  callDGetDis(&d, &res_, &want_);
  res_.gotkey = 1;
  EXPECT_EQ(acceptDefault(), "");
  EXPECT_EQ(d, 96.0);
  EXPECT_EQ(res_.gotkey, 0);
  getpointp(&res_, &want_);
  EXPECT_NE(acceptDefault(), "");
}

TEST_F(Answers, HostMenusTakeNoKeyAndAreFinishedByTheHost) {
  callGlobalesc(27, &res_, &want_);
  EXPECT_TRUE(pendingIsHostMenu());
  EXPECT_NE(answerKey(27), "");
  EXPECT_EQ(finishHostMenu(), "");
  ASSERT_EQ(menuState().hostKeys.size(), 1u);
  EXPECT_EQ(menuState().hostKeys[0], 27);
  menuTangents(&res_, &want_);
  EXPECT_TRUE(pendingIsHostMenu());
  EXPECT_EQ(finishHostMenu(), "");
  EXPECT_EQ(menuState().tangentMenus, 1);
  EXPECT_FALSE(pendingIsHostMenu());
}

class PolylineAnswers : public Answers {
 protected:
  // A polyline with its first vertex, as the plug-in prepares it before the host's input.
  void SetUp() override {
    Answers::SetUp();
    ent_init(&pln_, entpln);
    pvrec v{};
    polyvert_init(&v);
    v.pnt = Point{0, 0, 0};
    ASSERT_TRUE(polyvert_add(&v, &pln_.u.pln.frstvert, &pln_.u.pln.lastvert));
  }

  std::vector<pvrec> chain() {
    std::vector<pvrec> out;
    lgl_addr a = pln_.u.pln.frstvert;
    while (!dcal::isNil(a) && out.size() < 100) {
      pvrec v{};
      if (!polyvert_get(&v, a, pln_.u.pln.frstvert)) break;
      out.push_back(v);
      a = v.next;
    }
    return out;
  }

  void requestPolyline() {
    callGetPlin(1078, 0, 1, 1, 0, 0, &pln_.u.pln.frstvert, &pln_.u.pln.lastvert, 0, 0, 1, &res_,
                &want_);
  }

  entity pln_{};
};

TEST_F(PolylineAnswers, VerticesJoinTheChainInOrder) {
  requestPolyline();
  EXPECT_EQ(answerPolyline({{Point{100, 0, 0}, 0.5}, {Point{100, 50, 0}, 0.0}}), "");
  const auto v = chain();
  ASSERT_EQ(v.size(), 3u);
  EXPECT_EQ(v[1].pnt.x, 100.0);
  EXPECT_EQ(v[1].shape, 1);
  EXPECT_EQ(v[1].bulge, 0.5);
  EXPECT_EQ(v[2].pnt.y, 50.0);
  EXPECT_EQ(v[2].shape, 0);
  EXPECT_TRUE(dcal::sameAddr(pln_.u.pln.lastvert, v[2].addr));
  EXPECT_EQ(res_.cancelled, 0);
}

TEST_F(PolylineAnswers, CancelAddsNothingAndSaysSo) {
  requestPolyline();
  EXPECT_EQ(cancelPolyline(), "");
  EXPECT_EQ(res_.cancelled, 1);
  EXPECT_EQ(chain().size(), 1u);
  EXPECT_EQ(menuState().pending.kind, RequestKind::None);
}

}  // namespace
}  // namespace arvena::wb::session
