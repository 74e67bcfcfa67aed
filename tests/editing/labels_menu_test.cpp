// The labels menu on Office 1 of the sample plan: after the space's name changed behind the
// label's back, each way of bringing labels up to date shows the new name where it reaches the
// space and leaves the old one where it does not; the outline switches hide and show outlines.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "macro/geometry/vertex_chain.h"
#include "tests/space_creation/creation_fixture.h"

namespace arvena::testing {
namespace {

const std::string kOffice = "F1\npoint 96 96\npoint 6304 6432\n" + kOfficeDialog;

struct RelabelCase {
  const char* name;
  std::string keys;
  const char* firstLine;  // the label's first line afterwards
};

std::ostream& operator<<(std::ostream& os, const RelabelCase& c) {
  return os << c.name;
}

class Relabel : public SampleRun, public ::testing::WithParamInterface<RelabelCase> {};

TEST_P(Relabel, ReachesTheSpacesItShould) {
  const RelabelCase& c = GetParam();
  play(kOffice);
  entity space = spaces()[0];
  model::StandardAtr rec = record(space);
  dcal::assign(rec.Name, "Lab");
  ASSERT_TRUE(model::WriteSpaceAtr(space, rec));
  session_ = std::make_unique<wb::session::PluginSession>(&InProcessMain);
  wb::session::resetMenuState();
  play("F10\nassert state 51\nassert title Labels\nassert prompt Choose a label option\n" + c.keys +
       "assert state 51\nS0\nassert state 1\n");
  const std::vector<entity> texts = labelTexts(dcal::str(rec.tag));
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(dcal::str(texts[0].u.txt.str), c.firstLine);
}

INSTANTIATE_TEST_SUITE_P(
    SampleOffice, Relabel,
    ::testing::Values(
        RelabelCase{"UpdateAll", "F1\n", "101 Lab"}, RelabelCase{"RelabelAll", "F3\n", "101 Lab"},
        RelabelCase{"Window",
                    "F4\nassert state 52\npoint -1000 -1000\nassert state 53\npoint 8000 8000\n"
                    "assert state 52\nS0\n",
                    "101 Lab"},
        RelabelCase{"WindowMissingIt", "F4\npoint 20000 20000\npoint 30000 30000\nS0\n",
                    "101 Office"},
        RelabelCase{"WindowCancelled", "F4\npoint -1000 -1000\nS0\nS0\n", "101 Office"},
        RelabelCase{"One", "F5\nassert state 54\npoint 3200 3264\nS0\n", "101 Lab"},
        RelabelCase{"OneMissing",
                    "F5\npoint -30000 -30000\nassert error No space found at that point\n"
                    "assert beeps 1\nS0\n",
                    "101 Office"}),
    [](const ::testing::TestParamInfo<RelabelCase>& p) { return std::string(p.param.name); });

using OutlineSwitch = SampleRun;

TEST_F(OutlineSwitch, HidesAndShowsTheSurfaceOutlines) {
  play(kOffice);
  const auto sidesHidden = [] {
    for (const pvrec& v : geometry::ReadOuterLoop(spaces()[0]))
      if (!v.hidden) return false;
    return true;
  };
  ASSERT_FALSE(sidesHidden());
  session_ = std::make_unique<wb::session::PluginSession>(&InProcessMain);
  wb::session::resetMenuState();
  play("F10\nassert mark S1 on\nS1\nassert mark S1 off\nassert setting QvzrShowPlin 0\nS0\n");
  EXPECT_TRUE(sidesHidden());
  session_ = std::make_unique<wb::session::PluginSession>(&InProcessMain);
  wb::session::resetMenuState();
  play("F10\nassert mark S1 off\nS1\nassert mark S1 on\nassert setting QvzrShowPlin 1\nS0\n");
  EXPECT_FALSE(sidesHidden());
}

}  // namespace
}  // namespace arvena::testing
