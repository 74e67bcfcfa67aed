// Adding voids to a space outline: the chain layout with its connectors and marker bits, the
// direction of the void, the hidden flags by display mode, and the failures.
#include "macro/geometry/voids.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "macro/geometry/chain_lengths.h"
#include "macro/host/host_api.h"
#include "macro/host/message_box.h"
#include "macro/host/message_files.h"
#include "tests/outline_geometry/outline_fixture.h"

namespace arvena::testing {
namespace {

using geometry::AddVoid;

constexpr std::uint16_t kSurface = 1u << model::space_flag::AtWallSurface;

class RecordingPresenter : public MessagePresenter {
 public:
  bool present(const MessageBoxRequest& request) override {
    shown.push_back(request);
    return true;
  }
  std::vector<MessageBoxRequest> shown;
};

class VoidsTest : public OutlineTest {
 protected:
  void SetUp() override {
    OutlineTest::SetUp();
    previous_ = SetMessagePresenter(&presenter_);
  }
  void TearDown() override {
    SetMessagePresenter(previous_);
    OutlineTest::TearDown();
  }

  // Checks that chain[at...] holds the void: a connector at s, the void's vertices with
  // alternating heights and the given hidden flag, and the closing vertex. Returns the index
  // after it.
  std::size_t ExpectVoid(const std::vector<pvrec>& chain, std::size_t at, const Point& s,
                         const std::vector<pvrec>& hole, bool hidden) {
    EXPECT_LT(at + hole.size() + 1, chain.size());
    if (at + hole.size() + 1 >= chain.size()) return chain.size();
    const pvrec& connector = chain[at];
    EXPECT_TRUE(NearPoint(connector.pnt, s.x, s.y));
    EXPECT_EQ(connector.shape, 0);
    EXPECT_EQ(Marker(connector), 1);
    EXPECT_EQ(connector.hidden, 1);
    for (std::size_t k = 0; k < hole.size(); ++k) {
      SCOPED_TRACE(k);
      const pvrec& v = chain[at + 1 + k];
      EXPECT_EQ(v.pnt.x, hole[k].pnt.x);
      EXPECT_EQ(v.pnt.y, hole[k].pnt.y);
      EXPECT_EQ(v.pnt.z, k % 2 == 0 ? 12600001.0 : -12600001.0);
      EXPECT_EQ(v.shape, hole[k].shape);
      if (v.shape == 1) {
        EXPECT_EQ(v.bulge, hole[k].bulge);
      }
      EXPECT_EQ(v.hidden != 0, hidden);
    }
    const pvrec& closing = chain[at + 1 + hole.size()];
    EXPECT_TRUE(NearPoint(closing.pnt, hole[0].pnt.x, hole[0].pnt.y));
    EXPECT_EQ(closing.shape, 0);
    EXPECT_EQ(Marker(closing), 2);
    EXPECT_EQ(closing.hidden, 1);
    return at + 2 + hole.size();
  }

  RecordingPresenter presenter_;
  MessagePresenter* previous_ = nullptr;
};

TEST_F(VoidsTest, TwoVoidsFollowTheOuterLoop) {
  entity space = AddPolyline(Rectangle(0, 0, 6000, 4000));
  entity first = AddPolyline(Rectangle(500, 500, 1000, 500));
  entity second = AddPolyline(Reversed(Rectangle(3000, 2000, 400, 800)));
  ASSERT_TRUE(AddVoid(space, first, 3));
  ASSERT_TRUE(AddVoid(space, second, 3));
  space = Reload(space);

  const std::vector<pvrec> chain = Chain(space);
  ASSERT_EQ(chain.size(), 4u + 6u + 6u);
  const Point s = chain[0].pnt;
  std::size_t at = ExpectVoid(chain, 4, s, Chain(Reload(first)), false);
  at = ExpectVoid(chain, at, s, Chain(Reload(second)), false);
  EXPECT_EQ(at, chain.size());

  const geometry::OutlineLengths lengths =
      geometry::OutlineAndVoidPerims(space.u.pln.frstvert, space.u.pln.lastvert);
  EXPECT_NEAR(lengths.voids, 3000 + 2400, 1e-9);
  EXPECT_NEAR(lengths.outline, 20000, 1e-9);
  EXPECT_NEAR(Area(space), 24e6 - 0.5e6 - 0.32e6, 1e-6);
}

// Voids run clockwise: a counter-clockwise void is reversed (in the drawing too) before it is
// appended, a clockwise one is appended as drawn.
TEST_F(VoidsTest, VoidsAreAppendedClockwise) {
  struct Case {
    std::string name;
    Outline hole;
    bool reversed;
  };
  const Case cases[] = {
      {"counter-clockwise", Rectangle(1000, 1000, 800, 600), true},
      {"clockwise", Reversed(Rectangle(1000, 1000, 800, 600)), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    entity space = AddPolyline(Rectangle(0, 0, 4000, 3000));
    entity hole = AddPolyline(c.hole);
    const std::vector<pvrec> drawn = Chain(hole);
    ASSERT_TRUE(AddVoid(space, hole, 3));
    const std::vector<pvrec> kept = Chain(Reload(hole));
    EXPECT_LT(Area(Reload(hole)), 0);
    const bool sameOrder = kept[1].pnt.x == drawn[1].pnt.x && kept[1].pnt.y == drawn[1].pnt.y;
    EXPECT_EQ(sameOrder, !c.reversed);
    ExpectVoid(Chain(Reload(space)), 4, {0, 0, 0}, kept, false);
  }
}

// The void's sides are hidden exactly when outlines of the space's kind are hidden: display mode
// bit 0 shows surface outlines, bit 1 centre-line outlines. The connectors are never drawn.
TEST_F(VoidsTest, HiddenSidesFollowTheDisplayModeOfTheSpaceKind) {
  enum Kind { NoSpace, Surface, CentreLine };
  struct Case {
    Kind kind;
    std::uint8_t showPlin;
    bool hidden;
  };
  const Case cases[] = {
      {Surface, 0, true},    {Surface, 1, false},   {Surface, 2, true},     {Surface, 3, false},
      {CentreLine, 0, true}, {CentreLine, 1, true}, {CentreLine, 2, false}, {CentreLine, 3, false},
      {NoSpace, 0, false},   {NoSpace, 1, false},   {NoSpace, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.kind) + " in display mode " + std::to_string(c.showPlin));
    entity space = c.kind == NoSpace ? AddPolyline(Rectangle(0, 0, 4000, 3000))
                                     : AddSpace(Rectangle(0, 0, 4000, 3000), 0, 2700,
                                                c.kind == Surface ? kSurface : 0, 200);
    entity hole = AddPolyline(Reversed(Rectangle(1000, 1000, 500, 500)));
    ASSERT_TRUE(AddVoid(space, hole, c.showPlin));
    ExpectVoid(Chain(Reload(space)), 4, {0, 0, 0}, Chain(Reload(hole)), c.hidden);
  }
}

TEST_F(VoidsTest, DisplayModeComesFromMacroLocals) {
  Locals().ShowPlin = 0;
  entity space = AddSpace(Rectangle(0, 0, 4000, 3000), 0, 2700, kSurface, 200);
  entity hole = AddPolyline(Reversed(Rectangle(1000, 1000, 500, 500)));
  ASSERT_TRUE(AddVoid(space, hole));
  ExpectVoid(Chain(Reload(space)), 4, {0, 0, 0}, Chain(Reload(hole)), true);
}

// A round column: arc sides keep their arcs.
TEST_F(VoidsTest, ArcSidedVoidKeepsItsArcs) {
  entity space = AddPolyline(Rectangle(0, 0, 4000, 3000));
  entity column = AddPolyline({{2300, 1500, 1}, {1700, 1500, 1}});
  ASSERT_TRUE(AddVoid(space, column, 3));
  space = Reload(space);
  const std::vector<pvrec> kept = Chain(Reload(column));
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_EQ(kept[0].shape, 1);
  ExpectVoid(Chain(space), 4, {0, 0, 0}, kept, false);
  EXPECT_NEAR(Area(space), 12e6 - kPi * 300 * 300, 1e-3);
}

// Only a void's outer loop is a hole; voids of the void polyline itself are not carried along.
TEST_F(VoidsTest, OnlyTheOuterLoopOfTheVoidIsTaken) {
  entity space = AddPolyline(Rectangle(0, 0, 4000, 3000));
  entity hole = AddPolyline(Reversed(Rectangle(1000, 1000, 1000, 1000)));
  entity island = AddPolyline(Rectangle(1200, 1200, 100, 100));
  ASSERT_TRUE(AddVoid(hole, island, 3));
  ASSERT_TRUE(AddVoid(space, hole, 3));
  const std::vector<pvrec> chain = Chain(Reload(space));
  EXPECT_EQ(chain.size(), 4u + 6u);
  EXPECT_NEAR(Area(Reload(space)), 12e6 - 1e6, 1e-6);
}

// Nothing that cannot be read is appended: the user is told (message 100) and the space keeps
// its chain.
TEST_F(VoidsTest, UnreadableOutlinesAreRefusedWithAMessage) {
  struct Case {
    std::string name;
    bool emptySpace;
    Outline hole;
  };
  const Case cases[] = {
      {"void without vertices", false, {}},
      {"void of one vertex", false, {{100, 100}}},
      {"space without vertices", true, Reversed(Rectangle(100, 100, 50, 50))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    presenter_.shown.clear();
    entity space{};
    if (c.emptySpace) {
      host().ent_init(&space, entpln);
    } else {
      space = AddPolyline(Rectangle(0, 0, 4000, 3000));
    }
    entity hole{};
    if (c.hole.empty()) {
      host().ent_init(&hole, entpln);
    } else {
      hole = AddPolyline(c.hole);
    }
    const std::size_t before = Chain(space).size();
    EXPECT_FALSE(AddVoid(space, hole, 3));
    EXPECT_EQ(Chain(space).size(), before);
    ASSERT_EQ(presenter_.shown.size(), 1u);
    EXPECT_EQ(presenter_.shown[0].kind, MessageBoxKind::Information);
    EXPECT_EQ(presenter_.shown[0].text, MessageBoxText(100));
  }
}

}  // namespace
}  // namespace arvena::testing
