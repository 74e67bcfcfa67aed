// Host state: folders, the drawing's name, version, clock, the live saved variables and the view.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "tests/support/host_fixture.h"
#include "tests/workbench_kernel/drawing_builders.h"
#include "workbench/api/host_controls.h"
#include "workbench/drawing/document.h"
#include "workbench/files/drawing_file.h"

namespace arvena::testing {
namespace {

using HostStateTest = HostTest;

TEST_F(HostStateTest, FoldersEndWithASeparator) {
  wb::hostSetup().supportDir = "/opt/support";  // given without the separator
  struct Case {
    int32_t kind;
    std::string want;
  };
  const std::vector<Case> cases = {
      {path_macro, dir("macros")},      {path_symbols, dir("symbols")},
      {path_support, "/opt/support/"},  {path_temp, dir("temp")},
      {path_drawings, dir("drawings")}, {path_program, dir("program")},
      {path_excel, dir("excel")},       {999, ""},
  };
  for (const Case& c : cases) {
    str255 p;
    getpath(c.kind, &p);
    EXPECT_EQ(dcal::str(p), c.want) << c.kind;
  }
}

TEST_F(HostStateTest, NameVersionAndClock) {
  str255 n;
  dwgname(&n);
  EXPECT_EQ(dcal::str(n), "Test");
  EXPECT_EQ(host_clock(), 46000.5);
  int32_t v[4] = {0, 0, 0, 0};
  host_version(&v[0], &v[1], &v[2], &v[3]);
  EXPECT_EQ(v[0], 22);
  wb::setHostVersion({21, 0, 1, 0});
  host_version(&v[0], &v[1], &v[2], &v[3]);
  EXPECT_EQ(v[0], 21);
  EXPECT_EQ(v[2], 1);
  host_version(nullptr, nullptr, nullptr, nullptr);
}

// A still clock answers what was set however often it is read; a running one moves on from it
// with the real time, so that things named by the time of their making (link tags) differ.
TEST_F(HostStateTest, ARunningClockMovesOnAndAStillOneStays) {
  wb::HostSetup setup = wb::hostSetup();
  setup.clock = 46000.5;
  wb::resetHost(setup);
  std::this_thread::sleep_for(std::chrono::milliseconds(3));
  EXPECT_EQ(host_clock(), 46000.5);
  setup.clockRuns = true;
  wb::resetHost(setup);
  const double first = host_clock();
  EXPECT_GE(first, 46000.5);
  std::this_thread::sleep_for(std::chrono::milliseconds(3));
  EXPECT_GT(host_clock(), first);
}

TEST_F(HostStateTest, SavedVariablesStayLiveAcrossOpeningADrawing) {
  savevar* sv = PGSavevar();
  EXPECT_EQ(sv->wallwidth, 144.0);
  EXPECT_EQ(sv->scaletype, 0);
  sv->wallwidth = 300;
  std::string err;
  const std::string p = dir("drawings") + "a.adw";
  ASSERT_TRUE(wb::saveDrawing(p, &err)) << err;
  sv->wallwidth = 1;
  ASSERT_TRUE(wb::loadDrawing(p, &err)) << err;
  EXPECT_EQ(PGSavevar(), sv) << "the record keeps its address";
  EXPECT_EQ(sv->wallwidth, 300);
  EXPECT_EQ(dcal::str(sv->sympath), dir("symbols"));
}

TEST_F(HostStateTest, PixelSizeAndViewCentreFollowTheView) {
  wb::View v;
  v.centre = Point{100, 200, 0};
  v.unitsPerPixel = 2.5;
  wb::document().setView(v);
  EXPECT_EQ(pixsize(), 2.5);
  Point c{};
  view_getcurr(&c);
  EXPECT_EQ(c.y, 200);
  v.unitsPerPixel = -1;
  wb::document().setView(v);
  EXPECT_GT(pixsize(), 0) << "a view never has a size of zero or less";
}

}  // namespace
}  // namespace arvena::testing
