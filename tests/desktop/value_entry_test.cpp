// Input through the window for each kind of request: typed values read the way the host reads
// them, picks, polylines and function keys, given to a stand-in plug-in that keeps every answer.
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QTest>
#include <numbers>

#include "tests/desktop/desktop_fixture.h"
#include "tests/desktop/stand_in_plugin.h"

namespace arvena::testing {
namespace {

using wb::session::RequestKind;

class ValueEntry : public DesktopTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    // Clears the defaults and answers of the test before; a default for this test must therefore
    // be set after this and before start().
    standIn() = StandInPlugin{};
  }
  // The kind is set before the window opens, because the plug-in's first call already reads it.
  void start(RequestKind kind) {
    standIn().asks = kind;
    openWindow(&StandInMain);
    standIn().answers.clear();  // the sample's start-up is no answer
  }
  void type(const QString& text) {
    QLineEdit* line = window_->valueLine();
    // Selecting all makes the first typed character replace the default shown in the line instead
    // of adding to it.
    line->selectAll();
    QTest::keyClicks(line, text);
    QTest::keyClick(line, Qt::Key_Return);
  }
  QString status() { return window_->statusBar()->currentMessage(); }
  const std::vector<StandInAnswer>& answers() { return standIn().answers; }
};

// Covers the two readings of a length: 12'6 is 150 inches, so 4800 units, while a bare 3.5 counts
// as feet and gives 3.5 * 12 * 32 = 1344. A comma also serves as the decimal sign of a real.
TEST_F(ValueEntry, TypedValuesAreReadAsTheHostReadsThem) {
  struct Case {
    RequestKind kind;
    const char* typed;
    double real;         // distance, angle, real
    std::int32_t whole;  // integer, colour
    const char* text;    // text
  };
  // Lengths are in drawing units, 32 to the inch; angles reach the plug-in in radians.
  const Case cases[] = {
      {RequestKind::Distance, "12'6", 150 * 32.0, 0, ""},
      {RequestKind::Distance, "3.5", 3.5 * 12 * 32, 0, ""},
      {RequestKind::Angle, "45", std::numbers::pi / 4, 0, ""},
      {RequestKind::Real, "1,5", 1.5, 0, ""},
      {RequestKind::Real, "-2.25", -2.25, 0, ""},
      {RequestKind::Integer, "42", 0, 42, ""},
      {RequestKind::Colour, "3", 0, 3, ""},
      {RequestKind::Text, "Room 101", 0, 0, "Room 101"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    start(c.kind);
    EXPECT_TRUE(window_->valueLine()->isEnabled());
    type(c.typed);
    ASSERT_EQ(answers().size(), 1u) << status().toStdString();
    const StandInAnswer& a = answers().front();
    EXPECT_FALSE(a.key);
    // Both numbers are checked for every kind: the one not asked for must still be its default of
    // 0.
    EXPECT_NEAR(a.real, c.real, 1e-9);
    EXPECT_EQ(a.whole, c.whole);
    if (c.kind == RequestKind::Text) {
      EXPECT_EQ(a.text, c.text);
    }
    // The window goes before the host, and both go before the next case opens a new pair.
    window_.reset();
    host_.reset();
  }
}

// A refused text must give no answer, say why in the status bar and leave the request pending, so
// that a good value can follow without asking again.
TEST_F(ValueEntry, TextThatIsNoValueIsRefusedAndTheRequestWaits) {
  struct Case {
    RequestKind kind;
    const char* typed;
    const char* said;
  };
  const Case cases[] = {
      {RequestKind::Distance, "twelve", "is not a distance"},
      {RequestKind::Angle, "north-ish", "is not an angle"},
      {RequestKind::Real, "1e", "is not a number"},
      {RequestKind::Integer, "4.5", "is not a whole number"},
      {RequestKind::Colour, "300", "is not a colour number"},
      {RequestKind::Point, "10 20", "X, Y"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    start(c.kind);
    type(c.typed);
    EXPECT_TRUE(answers().empty());
    EXPECT_TRUE(status().contains(c.said)) << status().toStdString();
    EXPECT_EQ(menu().pending.kind, c.kind);
    // The same request then takes a good value.
    type(c.kind == RequestKind::Point ? "1, 2" : "7");
    EXPECT_EQ(answers().size(), 1u) << status().toStdString();
    window_.reset();
    host_.reset();
  }
}

// The default, 10.666... units, has no exact short text, so reading the shown text back would
// change it.
TEST_F(ValueEntry, EnterOnTheShownValueKeepsItExactly) {
  // One third of an inch is shown rounded; Enter on the text as shown keeps the exact value.
  standIn().realDefault = 32.0 / 3;
  start(RequestKind::Distance);
  EXPECT_FALSE(window_->valueLine()->text().isEmpty());
  QTest::keyClick(window_->valueLine(), Qt::Key_Return);
  ASSERT_EQ(answers().size(), 1u);
  // Compared with EXPECT_EQ, not a tolerance, since a rounded value would be close enough to pass.
  EXPECT_EQ(answers().front().real, 32.0 / 3);
}

TEST_F(ValueEntry, APointIsPickedOrTyped) {
  start(RequestKind::Point);
  const QPoint click(200, 150);
  // Converted before the click, while the view is the one the click will be read in.
  const QPointF at = canvas().toDrawing(click);
  QTest::mouseClick(&canvas(), Qt::LeftButton, {}, click);
  type("8', -2'");
  ASSERT_EQ(answers().size(), 2u);
  EXPECT_NEAR(answers()[0].at.x, at.x(), 1e-6);
  EXPECT_NEAR(answers()[0].at.y, at.y(), 1e-6);
  EXPECT_DOUBLE_EQ(answers()[1].at.x, 8 * 384.0);  // 384 drawing units to the foot
  EXPECT_DOUBLE_EQ(answers()[1].at.y, -2 * 384.0);
}

// Keys come back as answers with `key` set and the key's code in `code`. On the key bar button 1
// gives F1 and button 20 gives S1 + 9, the tenth shifted key.
TEST_F(ValueEntry, FunctionKeysComeFromTheKeyboardAndTheKeyBar) {
  start(RequestKind::Point);
  pressKey(Qt::Key_F3);
  pressKey(Qt::Key_F3, Qt::ShiftModifier);
  pressKey(Qt::Key_Escape);
  QTest::mouseClick(window_->keyBar()->button(20), Qt::LeftButton);
  QTest::mouseClick(window_->keyBar()->button(1), Qt::LeftButton);
  const std::vector<std::int32_t> expected = {DCAL_KEY_F1 + 2, DCAL_KEY_S1 + 2, DCAL_KEY_ESC,
                                              DCAL_KEY_S1 + 9, DCAL_KEY_F1};
  // The sizes must match before the loop, which indexes the answers by the expected codes.
  ASSERT_EQ(answers().size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_TRUE(answers()[i].key);
    EXPECT_EQ(answers()[i].code, expected[i]) << i;
  }
}

// Clicks gather in the host's draft and reach the plug-in as one answer on Enter. Backspace takes
// back only the last vertex, so four clicks leave three.
TEST_F(ValueEntry, APolylineIsClickedAndEndedWithEnter) {
  start(RequestKind::Polyline);
  const QPoint clicks[] = {{100, 100}, {300, 100}, {300, 250}, {120, 260}};
  for (const QPoint& c : clicks) QTest::mouseClick(&canvas(), Qt::LeftButton, {}, c);
  EXPECT_EQ(host_->polylineDraft().size(), 4u);
  pressKey(Qt::Key_Backspace);  // the last click was a slip
  EXPECT_EQ(host_->polylineDraft().size(), 3u);
  EXPECT_TRUE(answers().empty());
  pressKey(Qt::Key_Return);
  ASSERT_EQ(answers().size(), 1u);
  const auto& v = answers().front().vertices;
  ASSERT_EQ(v.size(), 3u);
  // The first three clicks are compared in order; the fourth was taken back.
  for (std::size_t i = 0; i < v.size(); ++i) {
    const QPointF at = canvas().toDrawing(clicks[i]);
    EXPECT_NEAR(v[i].x, at.x(), 1e-6);
    EXPECT_NEAR(v[i].y, at.y(), 1e-6);
  }
  EXPECT_FALSE(answers().front().cancelled);
  EXPECT_TRUE(host_->polylineDraft().empty());

  QTest::mouseClick(&canvas(), Qt::LeftButton, {}, QPoint(50, 50));
  // Escape with one vertex in the draft still answers the request, but as cancelled and with no
  // vertices.
  pressKey(Qt::Key_Escape);
  ASSERT_EQ(answers().size(), 2u);
  EXPECT_TRUE(answers().back().cancelled);
  EXPECT_TRUE(answers().back().vertices.empty());
}

TEST_F(ValueEntry, TheLinesShowWhatTheRequestAsks) {
  const auto caption = [this] {
    const auto* label = window_->findChild<QLabel*>("valueCaption");
    return label ? label->text() : QString("(no caption)");
  };
  // Set before start(), as the default is copied into the block when the request is made.
  standIn().wholeDefault = 7;
  start(RequestKind::Integer);
  EXPECT_EQ(caption(), "Whole number");
  EXPECT_EQ(window_->valueLine()->text(), "7");
  EXPECT_TRUE(window_->valueLine()->isEnabled());
  window_.reset();
  host_.reset();
  start(RequestKind::Polyline);
  EXPECT_FALSE(window_->valueLine()->isEnabled());
  EXPECT_TRUE(caption().startsWith("Polyline")) << caption().toStdString();
}

}  // namespace
}  // namespace arvena::testing
