// The host's side of a plug-in run: the size request, the block, one call per answer, the host's
// own menus, the last call, and plug-ins that break the protocol.
#include "workbench/session/plugin_session.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/host_fixture.h"
#include "workbench/api/host_api.h"
#include "workbench/session/input_answer.h"
#include "workbench/session/menu_state.h"

namespace arvena::wb::session {
namespace {

// A stand-in plug-in whose behaviour each test sets.
struct Fake {
  std::int32_t size = 64;  // asked for by the size request; 0: not asked
  bool wrongWant = false;  // returns a want code of another request
  bool hostMenusForever = false;
  int endAfterAnswers = -1;  // returns 0 after this many answers
  std::vector<std::int32_t> actions;
  std::vector<void*> blocks;
  int answers = 0;
  dcal_input res{};
};
Fake fake;

std::int32_t DCAL_CALL FakeMain(std::int32_t state, std::int32_t action, void* block, void*) {
  fake.actions.push_back(action);
  fake.blocks.push_back(block);
  if (state != kHostState) return 0;
  std::int32_t want = 0;
  switch (action) {
    case 3:
      if (fake.size != 0) SetLocalSize(fake.size);
      return 1;
    case 1:
      return 0;
    case 2:
      ++fake.answers;
      if (fake.answers == fake.endAfterAnswers) return 0;
      break;
    default:
      break;
  }
  if (fake.hostMenusForever) {
    callGlobalesc(27, &fake.res, &want);
    return want;
  }
  getpointp(&fake.res, &want);
  return fake.wrongWant ? want + 1 : want;
}

class PluginSessionTest : public arvena::testing::HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    resetMenuState();
    fake = Fake{};
  }
};

TEST_F(PluginSessionTest, ARunFromSizeRequestToLastCall) {
  std::string error;
  {
    PluginSession s(&FakeMain);
    ASSERT_TRUE(s.start(&error)) << error;
    EXPECT_TRUE(s.running());
    EXPECT_EQ(s.blockSize(), 64u);
    // The block the host keeps is zeroed.
    const auto* b = static_cast<const unsigned char*>(s.block());
    for (std::size_t i = 0; i < s.blockSize(); ++i) ASSERT_EQ(b[i], 0) << i;
    EXPECT_EQ(answerPoint(Point{1, 2, 0}), "");
    ASSERT_TRUE(s.resume(&error)) << error;
    s.finish();
    EXPECT_FALSE(s.running());
    s.finish();
  }
  EXPECT_EQ(fake.actions, (std::vector<std::int32_t>{3, 0, 2, 1}));
  // The size request gets scratch memory, every later call the block.
  EXPECT_NE(fake.blocks[0], nullptr);
  EXPECT_NE(fake.blocks[0], fake.blocks[1]);
  EXPECT_EQ(fake.blocks[1], fake.blocks[2]);
  EXPECT_EQ(fake.blocks[2], fake.blocks[3]);
}

TEST_F(PluginSessionTest, AHostStillRunningThePluginEndsItWhenItGoes) {
  std::string error;
  {
    PluginSession s(&FakeMain);
    ASSERT_TRUE(s.start(&error)) << error;
  }
  EXPECT_EQ(fake.actions.back(), 1);
}

TEST_F(PluginSessionTest, APluginThatEndsGetsNoLastCall) {
  fake.endAfterAnswers = 1;
  std::string error;
  {
    PluginSession s(&FakeMain);
    ASSERT_TRUE(s.start(&error)) << error;
    EXPECT_EQ(answerPoint(Point{}), "");
    ASSERT_TRUE(s.resume(&error)) << error;
    EXPECT_FALSE(s.running());
    EXPECT_EQ(s.lastWant(), 0);
    EXPECT_FALSE(s.resume(&error));
    EXPECT_NE(error.find("has ended"), std::string::npos);
  }
  EXPECT_EQ(fake.actions, (std::vector<std::int32_t>{3, 0, 2}));
}

TEST_F(PluginSessionTest, ProtocolFaultsAreReported) {
  struct Case {
    const char* name;
    void (*setup)();
    const char* says;
  };
  const Case cases[] = {
      {"no size", [] { fake.size = 0; }, "did not ask for its state block"},
      {"negative size", [] { fake.size = -5; }, "did not ask for its state block"},
      {"huge size", [] { fake.size = 1 << 30; }, "state block of 1073741824 bytes"},
      {"wrong want", [] { fake.wrongWant = true; }, "returned want code 2 but waits for a point"},
      {"host menus forever", [] { fake.hostMenusForever = true; },
       "keeps entering the host's menus"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fake = Fake{};
    resetMenuState();
    c.setup();
    PluginSession s(&FakeMain);
    std::string error;
    EXPECT_FALSE(s.start(&error));
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
}

TEST_F(PluginSessionTest, StartsOnce) {
  PluginSession s(&FakeMain);
  std::string error;
  ASSERT_TRUE(s.start(&error));
  EXPECT_FALSE(s.start(&error));
  EXPECT_NE(error.find("already"), std::string::npos);
}

}  // namespace
}  // namespace arvena::wb::session
