// The drawing-unit edit controls over the workbench's own conversions: what each kind reads and
// shows, the keystroke filter, the validity colours, and the rules for areas and "/".
#include "macro/ui/dcad_edit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QTest>
#include <cmath>
#include <numbers>
#include <string>

#include "contract/short_string.hpp"
#include "macro/host/host_api.h"
#include "macro/ui/modal.h"
#include "tests/support/host_fixture.h"
#include "workbench/session/menu_state.h"

namespace arvena::ui {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kInch = 32.0;
constexpr double kFoot = 384.0;
constexpr double kMetre = 32.0 / 0.0254;

class DcadEditTest : public testing::HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    ASSERT_TRUE(EnsureApplication());
    sv().scaletype = 0;
    sv().angstyl = 0;
  }
  static savevar& sv() { return *host().PGSavevar(); }
  static int beeps() { return wb::session::menuState().beeps; }
  // The host's own text for a length, as the control must show it.
  static QString hostLength(double d) {
    str255 s{};
    host().tostr(d, &s, 0);
    return QString::fromStdString(std::string(dcal::view(s)));
  }
  static QString hostAngle(double a) {
    str255 s{};
    host().ang2str(a, &s);
    return QString::fromStdString(std::string(dcal::view(s)));
  }
  // Leaving the control for the next one, as a person's Tab does.
  static void leave(QWidget& w) {
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(&w, &out);
  }
  // Types each character as a key press carrying it, as the keyboard sends it.
  static void type(QWidget& w, const QString& text) {
    for (const QChar ch : text) {
      const int key = ch.unicode() < 128 ? ch.toUpper().unicode() : int(Qt::Key_unknown);
      QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(ch));
      QCoreApplication::sendEvent(&w, &press);
      QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(ch));
      QCoreApplication::sendEvent(&w, &release);
    }
  }
  static void enter(QWidget& w) {
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QCoreApplication::sendEvent(&w, &in);
  }
};

struct ParseCase {
  FieldType kind;
  int scaleType;
  double areaUnit;
  const char* text;
  bool valid;
  double value;  // NumValue; 0 where the text is invalid
};

// Text as a person types or pastes it, read through the host's conversions.
TEST_F(DcadEditTest, EachKindReadsItsText) {
  const ParseCase cases[] = {
      {FieldType::Distance, 0, 0, "12'6", true, 12 * kFoot + 6 * kInch},
      {FieldType::Distance, 0, 0, "12'-6 1/2\"", true, 12 * kFoot + 6.5 * kInch},
      {FieldType::Distance, 0, 0, "6 1/2", true, 6.5 * kFoot},
      {FieldType::Distance, 0, 0, "3/4", true, 0.75 * kFoot},
      {FieldType::Distance, 0, 0, "-2'", true, -2 * kFoot},
      {FieldType::Distance, 4, 0, "6 1/2", true, 6.5 * kInch},
      {FieldType::Distance, 4, 0, "6-1/2", true, 6.5 * kInch},
      {FieldType::Distance, 3, 0, "3.5", true, 3.5 * kMetre},
      {FieldType::Distance, 3, 0, "350 cm", true, 3.5 * kMetre},
      {FieldType::Distance, 0, 0, "12a", false, 0},
      {FieldType::Distance, 0, 0, "1/0", false, 0},
      {FieldType::DecDegrees, 0, 0, "90", true, kPi / 2},
      {FieldType::DecDegrees, 0, 0, " -45.5 ", true, -45.5 * kPi / 180},
      {FieldType::DecDegrees, 0, 0, "45d", false, 0},
      {FieldType::DegMinSec, 0, 0, "45d30'", true, 45.5 * kPi / 180},
      {FieldType::DegMinSec, 0, 0, "45 30 36", true, 45.51 * kPi / 180},
      {FieldType::DegMinSec, 0, 0, "12", true, 12 * kPi / 180},
      {FieldType::DegMinSec, 0, 0, "45 61", false, 0},
      {FieldType::IntegerNum, 0, 0, "12", true, 12},
      {FieldType::IntegerNum, 0, 0, "+7", true, 7},
      {FieldType::IntegerNum, 0, 0, "-3", true, -3},
      {FieldType::IntegerNum, 0, 0, "1.5", false, 0},
      {FieldType::IntegerNum, 0, 0, "99999999999", false, 0},
      {FieldType::IntegerNum, 0, 0, "+-3", false, 0},
      {FieldType::DecimalNum, 0, 0, "-2.5", true, -2.5},
      {FieldType::DecimalNum, 0, 0, ".5", true, 0.5},
      {FieldType::DecimalNum, 0, 0, "1e3", true, 1000},
      {FieldType::DecimalNum, 0, 0, "1,5", false, 0},
      {FieldType::DecimalNum, 0, 0, "-", false, 0},
      {FieldType::DecimalNum, 0, 0, "inf", false, 0},
      {FieldType::DecimalNum, 0, 0, "", false, 0},
      {FieldType::Area, 0, 0, "2", true, 2 * kSquareFoot},
      {FieldType::Area, 5, 0, "2", true, 2 * kSquareFoot},
      {FieldType::Area, 3, 0, "1.5", true, 1.5 * kSquareMetre},
      {FieldType::Area, 7, 0, "1", true, kSquareMetre},
      {FieldType::Area, 3, 100, "3", true, 300},
      {FieldType::Area, 3, 0, "1 m", false, 0},
  };
  for (const ParseCase& c : cases) {
    sv().scaletype = c.scaleType;
    TDcadEdit edit;
    edit.SetNumberType(c.kind);
    edit.SetAreaUnitSize(c.areaUnit);
    edit.setText(QString::fromUtf8(c.text));
    const std::string what = std::string("kind ") + std::to_string(static_cast<int>(c.kind)) +
                             " scale type " + std::to_string(c.scaleType) + " \"" + c.text + "\"";
    EXPECT_EQ(edit.valid(), c.valid) << what;
    EXPECT_NEAR(edit.NumValue(), c.value, 1e-9 * std::max(1.0, std::fabs(c.value))) << what;
    if (!c.valid) {
      EXPECT_EQ(edit.IntValue(), 0) << what;
    }
  }
}

struct ShowCase {
  FieldType kind;
  int scaleType;
  double value;
  QString shown;
};

TEST_F(DcadEditTest, EachKindShowsItsNumber) {
  sv().scaletype = 0;
  const QString twelveSix = hostLength(12 * kFoot + 6.5 * kInch);
  sv().scaletype = 3;
  const QString metres = hostLength(3.5 * kMetre);
  sv().angstyl = 0;
  const QString dms = hostAngle(45.5 * kPi / 180);
  const ShowCase cases[] = {
      {FieldType::Distance, 0, 12 * kFoot + 6.5 * kInch, twelveSix},
      {FieldType::Distance, 3, 3.5 * kMetre, metres},
      {FieldType::DecDegrees, 0, kPi / 4, "45"},
      {FieldType::DecDegrees, 0, -kPi / 8, "-22.5"},
      {FieldType::DegMinSec, 0, 45.5 * kPi / 180, dms},
      {FieldType::IntegerNum, 0, 2.5, "2"},
      {FieldType::IntegerNum, 0, 3.5, "4"},
      {FieldType::IntegerNum, 0, -0.4, "0"},
      {FieldType::DecimalNum, 0, 0.1 + 0.2, "0.3"},
      {FieldType::DecimalNum, 0, -0.0, "0"},
      {FieldType::Area, 0, 1.5 * kSquareFoot, "1.5"},
      {FieldType::Area, 3, kSquareMetre, "1"},
      {FieldType::Area, 10, 2 * kSquareMetre, "2"},
  };
  for (const ShowCase& c : cases) {
    sv().scaletype = c.scaleType;
    TDcadEdit edit;
    edit.SetNumberType(c.kind);
    edit.SetNumValue(c.value);
    EXPECT_EQ(edit.text(), c.shown) << static_cast<int>(c.kind) << " " << c.value;
    EXPECT_EQ(edit.initialTxt(), edit.text());
  }
  EXPECT_EQ(twelveSix, "12'-6 1/2\"");
  EXPECT_EQ(dms.left(3), "45\u00b0");
}

// Degrees-minutes-seconds are always shown in angle style 0 and the host's own style is put
// back; TDcadEdit also reads them in style 0, TDcadNumericEdit in the host's style.
TEST_F(DcadEditTest, DegMinSecUsesStyleZeroForTheCall) {
  sv().angstyl = 0;
  const QString dms = hostAngle(30.25 * kPi / 180);
  sv().angstyl = 4;  // radians: a bare number would be radians, were it not a degrees box
  TDcadEdit edit;
  edit.SetNumberType(FieldType::DegMinSec);
  edit.SetNumValue(30.25 * kPi / 180);
  EXPECT_EQ(edit.text(), dms);
  EXPECT_EQ(sv().angstyl, 4);
  edit.setText("2");
  EXPECT_NEAR(edit.NumValue(), 2 * kPi / 180, 1e-12);
  EXPECT_EQ(sv().angstyl, 4);

  TDcadNumericEdit numeric;
  numeric.SetNumberType(NumType::DegMinSec);
  numeric.SetNumValue(30.25 * kPi / 180);
  EXPECT_EQ(numeric.text(), dms);
  numeric.setText("30d15'");
  EXPECT_NEAR(numeric.NumValue(), 30.25 * kPi / 180, 1e-12);
  EXPECT_EQ(sv().angstyl, 4);
}

// The style each reading call sees, and the flags it is given.
int32_t styleSeen = -1;
int32_t flagsSeen = -1;
dcal_bool DCAL_CALL recordingStr2Ang(const str255* text, int32_t flags, double* ang) {
  styleSeen = host().PGSavevar()->angstyl;
  flagsSeen = flags;
  return wb::hostTable().Str2Ang(text, flags, ang);
}

TEST_F(DcadEditTest, DegMinSecReadingStyleByControl) {
  gHost.Str2Ang = recordingStr2Ang;
  sv().angstyl = 2;
  TDcadEdit edit;
  edit.SetNumberType(FieldType::DegMinSec);
  edit.setText("10d");
  EXPECT_TRUE(edit.valid());
  EXPECT_EQ(styleSeen, 0);
  EXPECT_EQ(flagsSeen, 1);
  TDcadNumericEdit numeric;
  numeric.SetNumberType(NumType::DegMinSec);
  numeric.setText("10d");
  EXPECT_TRUE(numeric.valid());
  EXPECT_EQ(styleSeen, 2);
  EXPECT_EQ(flagsSeen, 1);
  EXPECT_EQ(sv().angstyl, 2);
}

// A value set and left untouched comes back exactly, although its text reads back rounded to
// the host's 1/32 inch.
TEST_F(DcadEditTest, UntouchedValueComesBackExactly) {
  TDcadNumericEdit edit;
  edit.SetNumValue(456);
  EXPECT_EQ(edit.NumValue(), 456);
  edit.SetNumValue(456.3);
  const QString shown = edit.text();
  EXPECT_EQ(shown, hostLength(456));
  EXPECT_EQ(edit.NumValue(), 456.3);
  enter(edit);
  leave(edit);
  EXPECT_EQ(edit.NumValue(), 456.3);
  // Other text is read for what it says.
  edit.setText("1'");
  EXPECT_EQ(edit.NumValue(), kFoot);
  TDcadNumericEdit typed;
  typed.setText(shown);
  EXPECT_EQ(typed.NumValue(), 456);
}

TEST_F(DcadEditTest, NegativesRefusedShowTheAbsoluteValue) {
  TDcadEdit edit;
  edit.SetNumberType(FieldType::DecimalNum);
  edit.SetAllowNegative(false);
  edit.SetNumValue(-2.5);
  EXPECT_EQ(edit.text(), "2.5");
  EXPECT_EQ(edit.NumValue(), 2.5);
  EXPECT_EQ(edit.IntValue(), 2);
  // Text with a sign pasted in reads as its absolute value.
  edit.setText("-3.5");
  EXPECT_EQ(edit.NumValue(), 3.5);
  EXPECT_EQ(edit.IntValue(), 4);
  edit.SetIntValue(-7);
  EXPECT_EQ(edit.text(), "7");
  EXPECT_EQ(edit.IntValue(), 7);
}

TEST_F(DcadEditTest, IntValueRoundsHalvesToEven) {
  TDcadEdit edit;
  edit.SetNumberType(FieldType::DecimalNum);
  const std::pair<const char*, int> cases[] = {
      {"2.5", 2}, {"3.5", 4}, {"-2.5", -2}, {"2.51", 3}, {"1e12", 2147483647}};
  for (const auto& [text, rounded] : cases) {
    edit.setText(text);
    EXPECT_EQ(edit.IntValue(), rounded) << text;
  }
  // IntegerNum reads the rounded number as its value.
  TDcadEdit count;
  count.SetNumberType(FieldType::IntegerNum);
  count.SetNumValue(4.5);
  EXPECT_EQ(count.text(), "4");
  EXPECT_EQ(count.NumValue(), 4);
}

// SetIntValue shows the plain kinds as a whole number and the unit kinds in their own form, and
// leaves initialTxt as it was.
TEST_F(DcadEditTest, SetIntValueShowsByKind) {
  struct Case {
    FieldType kind;
    QString shown;
  };
  const Case cases[] = {{FieldType::Distance, hostLength(3)},
                        {FieldType::DecDegrees, "171.887338539247"},
                        {FieldType::IntegerNum, "3"},
                        {FieldType::DecimalNum, "3"},
                        {FieldType::Area, QString::number(3 / kSquareFoot, 'g', 15)}};
  for (const Case& c : cases) {
    TDcadEdit edit;
    edit.SetNumberType(c.kind);
    edit.SetNumValue(1);
    const QString initial = edit.initialTxt();
    edit.SetIntValue(3);
    EXPECT_EQ(edit.text(), c.shown) << static_cast<int>(c.kind);
    EXPECT_EQ(edit.initialTxt(), initial);
    EXPECT_EQ(edit.IntValue(), 3);
  }
}

TEST_F(DcadEditTest, TextIsAlwaysValidAndNeverRewritten) {
  TDcadEdit edit;
  edit.SetNumberType(FieldType::TextStr);
  edit.SetNumValue(5);
  for (const char* text : {"Room 12a", "", "12'6"}) {
    edit.setText(text);
    EXPECT_TRUE(edit.valid()) << text;
    leave(edit);
    EXPECT_EQ(edit.text(), text);
    EXPECT_EQ(edit.NumValue(), 5) << text;
  }
  // Any key is typed.
  const int before = beeps();
  edit.clear();
  QTest::keyClicks(&edit, "a/b.-c");
  EXPECT_EQ(edit.text(), "a/b.-c");
  EXPECT_EQ(beeps(), before);
}

// While the user is in the control its text stays as typed; entering takes the text as
// initialTxt, leaving rewrites valid text in the host's form.
TEST_F(DcadEditTest, TextIsRewrittenOnlyWithoutTheFocus) {
  QWidget window;
  auto* edit = new TDcadNumericEdit(&window);
  auto* next = new QLineEdit(&window);
  edit->setText("1'");
  window.show();
  QApplication::setActiveWindow(&window);
  edit->setFocus(Qt::TabFocusReason);
  ASSERT_TRUE(edit->hasFocus());
  EXPECT_EQ(edit->initialTxt(), "1'");
  edit->setText("12'6");
  EXPECT_TRUE(edit->valid());
  EXPECT_EQ(edit->text(), "12'6");
  // Another window for a while is neither leaving nor entering.
  QWidget other;
  other.show();
  QApplication::setActiveWindow(&other);
  QApplication::setActiveWindow(&window);
  ASSERT_TRUE(edit->hasFocus());
  EXPECT_EQ(edit->text(), "12'6");
  EXPECT_EQ(edit->initialTxt(), "1'");
  next->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(edit->text(), hostLength(12 * kFoot + 6 * kInch));
  EXPECT_EQ(edit->initialTxt(), "1'");
  EXPECT_EQ(edit->NumValue(), 12 * kFoot + 6 * kInch);
}

// TypedValue reads the text as valid() does (the untouched text gives back its exact number) but
// leaves the text as typed, even without the focus.
TEST_F(DcadEditTest, TypedValueLeavesTheTextAsTyped) {
  TDcadNumericEdit edit;
  edit.SetNumValue(kFoot / 3);
  EXPECT_EQ(edit.TypedValue(), kFoot / 3);
  edit.setText("12'6");
  EXPECT_EQ(edit.TypedValue(), 12 * kFoot + 6 * kInch);
  EXPECT_EQ(edit.text(), "12'6");
  edit.setText("-2'");
  edit.SetAllowNegative(false);
  EXPECT_EQ(edit.TypedValue(), 2 * kFoot);
  edit.setText("12'x");
  EXPECT_FALSE(edit.TypedValue());
  EXPECT_EQ(edit.text(), "12'x");
}

// Leaving the control reads it: valid text takes the host's form, invalid text turns the box red
// and its value 0.
TEST_F(DcadEditTest, LeavingPaintsValidity) {
  TDcadNumericEdit edit;
  const QColor normal = edit.ValidColor();
  edit.SetNumValue(kFoot);
  enter(edit);
  edit.setText("12'6");
  leave(edit);
  EXPECT_EQ(edit.text(), hostLength(12 * kFoot + 6 * kInch));
  EXPECT_EQ(edit.Background(), normal);
  edit.setText("12a");
  leave(edit);
  EXPECT_EQ(edit.text(), "12a");
  EXPECT_EQ(edit.Background(), QColor(255, 0, 0));
  EXPECT_EQ(edit.palette().color(QPalette::Text), QColor(Qt::white));
  EXPECT_FALSE(edit.valid());
  EXPECT_EQ(edit.NumValue(), 0);
  EXPECT_EQ(edit.IntValue(), 0);
  // Another error colour, light enough for black text; setting a number makes the box valid.
  edit.SetColorError(QColor(255, 255, 0));
  leave(edit);
  EXPECT_EQ(edit.Background(), QColor(255, 255, 0));
  EXPECT_EQ(edit.palette().color(QPalette::Text), QColor(Qt::black));
  edit.SetNumValue(2 * kFoot);
  EXPECT_EQ(edit.Background(), normal);
  // A disabled box keeps the style's greyed look, also while its text does not read.
  edit.setText("12a");
  leave(edit);
  edit.setEnabled(false);
  EXPECT_EQ(edit.palette().color(QPalette::Disabled, QPalette::Base),
            QApplication::palette(&edit).color(QPalette::Disabled, QPalette::Base));
  EXPECT_EQ(edit.Background(), QColor(255, 255, 0));
}

TEST_F(DcadEditTest, TextColourFollowsBrightness) {
  const std::pair<QColor, QColor> cases[] = {
      {QColor(255, 255, 255), Qt::black}, {QColor(0, 0, 0), Qt::white},
      {QColor(255, 0, 0), Qt::white},     {QColor(0, 255, 0), Qt::black},
      {QColor(0, 0, 255), Qt::white},     {QColor(128, 128, 128), Qt::black},
      {QColor(127, 127, 127), Qt::white}, {QColor(255, 255, 0), Qt::black}};
  for (const auto& [background, text] : cases)
    EXPECT_EQ(TextColourOn(background), text) << background.name().toStdString();
}

struct KeyCase {
  FieldType kind;
  int scaleType;
  bool allowNeg;
  const char* typed;
  const char* kept;
  int beeps;
};

// Keystrokes that cannot belong to the number are dropped with one beep each.
TEST_F(DcadEditTest, KeystrokeFilter) {
  const KeyCase cases[] = {
      {FieldType::IntegerNum, 0, true, "12a", "12", 1},
      {FieldType::IntegerNum, 0, true, "1.5", "15", 1},
      {FieldType::IntegerNum, 0, true, "-4", "-4", 0},
      {FieldType::IntegerNum, 0, false, "-4", "4", 1},
      {FieldType::DecimalNum, 0, true, "-2.5", "-2.5", 0},
      {FieldType::DecimalNum, 0, true, "2,5 x", "25", 3},
      {FieldType::Distance, 0, true, "6 1/2", "61/2", 1},
      {FieldType::Distance, 0, true, "12'6\"", "126", 2},
      {FieldType::Area, 0, true, "1/2", "12", 1},
      {FieldType::DecDegrees, 0, true, "4\u00b05", "45", 1},
      {FieldType::DecDegrees, 0, true, "4\u20ac5", "45", 1},
  };
  for (const KeyCase& c : cases) {
    sv().scaletype = c.scaleType;
    TDcadEdit edit;
    edit.SetNumberType(c.kind);
    edit.SetAllowNegative(c.allowNeg);
    const int before = beeps();
    type(edit, QString::fromUtf8(c.typed));
    EXPECT_EQ(edit.text(), c.kept) << c.typed;
    EXPECT_EQ(beeps() - before, c.beeps) << c.typed;
  }
}

// "/" belongs only to lengths in feet-inch-fractions (0) and inch-fractions (4).
TEST_F(DcadEditTest, SlashOnlyInFractionScaleTypes) {
  for (int st = 0; st <= 10; ++st) {
    sv().scaletype = st;
    for (FieldType kind : {FieldType::Distance, FieldType::DecimalNum, FieldType::Area}) {
      TDcadEdit edit;
      edit.SetNumberType(kind);
      const int before = beeps();
      QTest::keyClick(&edit, '/');
      const bool takes = kind == FieldType::Distance && (st == 0 || st == 4);
      EXPECT_EQ(edit.text(), takes ? "/" : "") << "scale type " << st;
      EXPECT_EQ(beeps() - before, takes ? 0 : 1) << "scale type " << st;
    }
  }
}

// Editing keys, copy and paste pass; Tab and Escape are the dialog's.
TEST_F(DcadEditTest, EditingKeysPass) {
  TDcadNumericEdit edit;
  edit.SetNumberType(NumType::IntegerNum);
  const int before = beeps();
  QTest::keyClicks(&edit, "123");
  QTest::keyClick(&edit, Qt::Key_Backspace);
  QTest::keyClick(&edit, Qt::Key_Left);
  QTest::keyClick(&edit, Qt::Key_Delete);
  EXPECT_EQ(edit.text(), "1");
  QTest::keyClick(&edit, Qt::Key_A, Qt::ControlModifier);  // select-all is not a number key
  EXPECT_EQ(beeps() - before, 1);
  QTest::keyClick(&edit, Qt::Key_Tab);
  QTest::keyClick(&edit, Qt::Key_Escape);
  EXPECT_EQ(beeps() - before, 1);
}

}  // namespace
}  // namespace arvena::ui
