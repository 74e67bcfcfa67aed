// The reports redrawn after a space is made: the drawing's numbered definitions in order up to
// the first missing number, only those that take new spaces, then those the current layer shows.
#include "macro/reports/report_refresh.h"

#include <gtest/gtest.h>

#include <string>

#include "contract/short_string.hpp"
#include "tests/support/host_fixture.h"

namespace arvena::testing {
namespace {

using reports::ReportsToRefresh;
using Strings = std::vector<std::string>;

class ReportWalk : public HostTest {
 protected:
  static attrib textAttribute(const std::string& name, const std::string& text) {
    attrib a{};
    host().atr_init(&a, atr_str);
    dcal::assign(a.name, name);
    dcal::assign(a.v.str_val, text);
    return a;
  }
  static void addToDrawing(const std::string& name, const std::string& text) {
    attrib a = textAttribute(name, text);
    ASSERT_TRUE(host().atr_add2sys(&a));
  }
  // A report's mark on the current layer: kind 0, the report's index; -1 once the layer left it.
  static void addToLayer(const std::string& name, std::int32_t value = 7) {
    attrib a{};
    host().atr_init(&a, atr_int);
    dcal::assign(a.name, name);
    a.v.int_val = value;
    ASSERT_TRUE(host().atr_add2lyr(host().getlyrcurr(), &a));
  }
};

TEST_F(ReportWalk, NoDefinitionsNothingToRedraw) {
  EXPECT_EQ(ReportsToRefresh(), Strings{});
}

TEST_F(ReportWalk, TakesNumberedDefinitionsInOrderStoppingAtTheFirstMissingNumber) {
  // Added out of order: the walk goes by number, not by the order they were stored.
  addToDrawing("QvzrR002", "A third");
  addToDrawing("QvzrR000", "A first");
  addToDrawing("QvzrR001", "A second");
  addToDrawing("QvzrR004", "A after the gap");
  EXPECT_EQ(ReportsToRefresh(), (Strings{"A first", "A second", "A third"}));
}

TEST_F(ReportWalk, SkipsDefinitionsThatDoNotTakeNewSpacesButWalksOnPastThem) {
  addToDrawing("QvzrR000", "M fixed selection");
  addToDrawing("QvzrR001", "A all spaces");
  attrib number{};
  host().atr_init(&number, atr_int);
  dcal::assign(number.name, "QvzrR002");
  number.v.int_val = 65;
  ASSERT_TRUE(host().atr_add2sys(&number));
  addToDrawing("QvzrR003", "A by category");
  EXPECT_EQ(ReportsToRefresh(), (Strings{"A all spaces", "A by category"}));
}

TEST_F(ReportWalk, ThenTheCurrentLayersReportsThatTheDrawingDefines) {
  addToDrawing("QvzrR000", "A numbered");
  addToDrawing("QvzrR007", "M shown on the layer");
  addToLayer("QvzrR007");
  addToLayer("QvzrR009");  // the drawing has no such definition
  addToLayer("Other");
  EXPECT_EQ(ReportsToRefresh(), (Strings{"A numbered", "M shown on the layer"}));
}

TEST_F(ReportWalk, ALayerThatLeftAReportOrAReportOfAllLayersIsNotListedAgain) {
  addToDrawing("QvzrR000", "ANall layers");
  addToDrawing("QvzrR001", "CNleft this layer");
  addToDrawing("QvzrR002", "ONstill here");
  addToLayer("QvzrR000", 0);
  addToLayer("QvzrR001", -1);
  addToLayer("QvzrR002", 2);
  EXPECT_EQ(ReportsToRefresh(), (Strings{"ANall layers", "ONstill here"}));
}

}  // namespace
}  // namespace arvena::testing
