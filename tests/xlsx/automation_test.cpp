// The automation contract's values and calls, and the stand-in's application: its states, the
// running-object table and the lifetime of instances it starts.
#include "tests/xlsx/xlsx_fixture.h"

namespace arvena::testing {
namespace {

using automation::call;
using automation::get;
using automation::getObject;
using automation::put;

TEST(AutomationVariant, KindsAndConversions) {
  EXPECT_EQ(Variant().kind(), VariantKind::Empty);
  EXPECT_EQ(Variant::missing().kind(), VariantKind::Missing);
  // An argument left out is a kind of its own, so code that tests for an empty value does not take
  // it for one.
  EXPECT_FALSE(Variant::missing().isEmpty());
  EXPECT_EQ(Variant::null().kind(), VariantKind::Null);
  EXPECT_EQ(Variant(true).kind(), VariantKind::Bool);
  EXPECT_EQ(Variant(3).kind(), VariantKind::Integer);
  EXPECT_EQ(Variant(2.5).kind(), VariantKind::Real);
  EXPECT_EQ(Variant("a").kind(), VariantKind::Text);  // not a truth value
  EXPECT_EQ(Variant::cellError(automation::kCellErrorNotAvailable).asCellError(), 2042);
  EXPECT_EQ(Variant(Array(1, 1)).kind(), VariantKind::ArrayValue);
  // A reference to nothing still has the object kind. The failure comes only when asObject is
  // asked for the object, as the last check of this test shows.
  EXPECT_EQ(Variant(Object{}).kind(), VariantKind::ObjectValue);

  EXPECT_EQ(Variant(3).asReal(), 3.0);
  // A real converts to an integer only when it is whole: 4.0 gives 4, while 4.5 throws instead of
  // being rounded. Text is not parsed either, so "4" is refused as a number.
  EXPECT_EQ(Variant(4.0).asInteger(), 4);
  EXPECT_THROW(Variant(4.5).asInteger(), AutomationError);
  EXPECT_THROW(Variant("4").asReal(), AutomationError);
  EXPECT_THROW(Variant().asText(), AutomationError);
  EXPECT_THROW(Variant(Object{}).asObject(), AutomationError);  // Nothing
}

TEST(AutomationVariant, ArraysAreIndexedFromOneAndChecked) {
  Array grid(2, 3);
  grid.at(2, 3) = "last";
  EXPECT_EQ(grid.at(2, 3).asText(), "last");
  EXPECT_TRUE(grid.at(1, 1).isEmpty());
  // With 2 rows and 3 columns, row 0 lies below the first index, row 3 is past the last row and
  // column 4 is past the last column.
  EXPECT_THROW(grid.at(0, 1), AutomationError);
  EXPECT_THROW(grid.at(3, 1), AutomationError);
  EXPECT_THROW(grid.at(1, 4), AutomationError);
  Array row = Array::row({1, "b"});
  // A row has one dimension but is still read with two indexes, the first being 1.
  EXPECT_EQ(row.dimensions(), 1);
  EXPECT_EQ(row.columns(), 2u);
  EXPECT_EQ(row.at(1, 2).asText(), "b");
}

TEST(AutomationVariant, CallsOnNothingFail) {
  // Reading, writing and calling each report an empty reference as an AutomationError, so callers
  // can handle it like other automation failures.
  EXPECT_THROW(get(Object{}, "Visible"), AutomationError);
  EXPECT_THROW(put(Object{}, "Visible", true), AutomationError);
  EXPECT_THROW(call(Object{}, "Open", {"x.xlsx"}), AutomationError);
}

class Application : public XlsxTest {};

TEST_F(Application, StatesReadBackAndMembersAnyCase) {
  Object app = newApplication();
  EXPECT_TRUE(get(app, "DisplayAlerts").asBool());
  EXPECT_FALSE(get(app, "Visible").asBool());
  EXPECT_TRUE(get(app, "ScreenUpdating").asBool());
  EXPECT_EQ(get(app, "WindowState").asInteger(), -4143);
  // Written in one letter case and read back below in another, so the checks hold only if both
  // spellings reach the same member.
  put(app, "displayalerts", false);
  put(app, "VISIBLE", true);
  put(app, "ScreenUpdating", false);
  put(app, "WindowState", -4140);
  EXPECT_FALSE(get(app, "DisplayAlerts").asBool());
  EXPECT_TRUE(get(app, "Visible").asBool());
  EXPECT_FALSE(get(app, "ScreenUpdating").asBool());
  EXPECT_EQ(get(app, "WindowState").asInteger(), -4140);
}

TEST_F(Application, RefusalsAreAutomationErrorsWithText) {
  Object app = newApplication();
  // The refusal of 3 has to name -4143, a value the member does hold, so the text tells the caller
  // more than that the write failed.
  EXPECT_NE(errorOf([&] { put(app, "WindowState", 3); }).find("-4143"), std::string::npos);
  EXPECT_NE(errorOf([&] { get(app, "Quux"); }).find("Quux"), std::string::npos);
  EXPECT_NE(errorOf([&] { put(app, "Visible", "yes"); }), "no error");
  EXPECT_NE(errorOf([&] { put(app, "Workbooks", 1); }), "no error");
  // Repeats the read because errorOf hands back only the text, while the error code has to be
  // taken from the exception itself.
  try {
    get(app, "Quux");
  } catch (const AutomationError& e) {
    EXPECT_EQ(e.code(), AutomationError::kUnknownMember);
  }
}

TEST_F(Application, RunningObjectTable) {
  // Nothing running: the table has nothing, a new instance is hidden and not registered.
  EXPECT_NE(errorOf([&] { server_.activeObject("Excel.Application"); }).find("not running"),
            std::string::npos);
  // Held in a variable so the instance is alive during the lookup below. That lookup then fails
  // because the instance is not registered, not because it has ended.
  Object started = newApplication();
  EXPECT_FALSE(get(started, "Visible").asBool());
  EXPECT_THROW(server_.activeObject("Excel.Application"), AutomationError);

  // Running and visible with a workbook open: found with its workbook, by identifier in any case.
  Object running = server_.startRunning(true);
  call(workbooks(running), "Add");
  Object found = server_.activeObject("excel.application");
  EXPECT_EQ(found, running);
  EXPECT_TRUE(get(found, "Visible").asBool());
  EXPECT_EQ(get(workbooks(found), "Count").asInteger(), 1);

  // The variables running and found still refer to the instance here, so the lookup that follows
  // shows that stopping it clears the table even while references remain.
  server_.stopRunning();
  EXPECT_THROW(server_.activeObject("Excel.Application"), AutomationError);
  EXPECT_THROW(server_.activeObject("Word.Application"), AutomationError);
  EXPECT_THROW(server_.createObject("Word.Application"), AutomationError);
}

TEST_F(Application, StartedInstanceEndsWithItsLastReference) {
  Object app = newApplication();
  // Kept as a second reference. The count stays at 1 when app is reset and falls to 0 only when
  // books is reset too.
  Object books = workbooks(app);
  EXPECT_EQ(server_.liveStartedInstances(), 1u);
  app.reset();
  EXPECT_EQ(server_.liveStartedInstances(), 1u);  // the collection still refers to it
  books.reset();
  EXPECT_EQ(server_.liveStartedInstances(), 0u);
}

TEST_F(Application, NotInstalled) {
  // Has to come before newApplication, since the refusal is expected at the moment of creation.
  server_.setCanCreate(false);
  EXPECT_NE(errorOf([&] { newApplication(); }).find("not installed"), std::string::npos);
}

}  // namespace
}  // namespace arvena::testing
