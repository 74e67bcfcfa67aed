// The single-line edit controls through which every dialog takes lengths, angles, areas and counts
// in the host's units. A control holds a number in the host's internal form (lengths in drawing
// units, 32 to the inch; angles in radians; areas in square drawing units), shows it as the text
// the user expects (the host's own length and angle forms, degrees, or a plain number), drops
// keystrokes that cannot belong to a number (with the system beep), and shows by its background
// whether its text is valid. Dialog code reads and writes numbers, never text.
//
// TDcadNumericEdit takes lengths, angles, integers and reals; TDcadEdit adds free text and areas.
#pragma once

#include <QColor>
#include <QLineEdit>
#include <QString>
#include <optional>

namespace arvena::ui {

// What the number of a control is. The first five are the kinds of TDcadNumericEdit.
enum class FieldType {
  Distance,    // a length: the host's length text in the current scale type
  DecDegrees,  // an angle typed and shown in decimal degrees
  DegMinSec,   // an angle as the host's degrees-minutes-seconds text
  IntegerNum,  // a whole number
  DecimalNum,  // a real number
  TextStr,     // free text: always valid, number untouched, no keystroke filter
  Area,        // an area in square feet or square metres (or in AreaUnitSize)
};

enum class NumType { Distance, DecDegrees, DegMinSec, IntegerNum, DecimalNum };

// 147456 square drawing units are one square foot (384 squared); 1587203.174406349 one square
// metre (1259.8425196850394 squared).
inline constexpr double kSquareFoot = 147456.0;
inline constexpr double kSquareMetre = 1587203.174406349;

// The colour a control's text takes on a background: black when the background's perceived
// brightness sqrt(0.241 R² + 0.691 G² + 0.068 B²) is above 127, white otherwise.
QColor TextColourOn(const QColor& background);

// What the two controls share. Not used on its own: a dialog places a TDcadNumericEdit or a
// TDcadEdit.
class DcadEditBase : public QLineEdit {
 public:
  // Whether the text parses (and then, when the control does not have the focus, rewrites it from
  // the number). Text equal to initialTxt keeps the number it was set from, so a value set and
  // left untouched comes back exactly even when its text would read back rounded.
  bool valid();

  // The number: 0 while the text is not valid; rounded for IntegerNum; its absolute value when
  // negatives are not allowed.
  double NumValue();
  // Sets the number (made absolute when negatives are not allowed) and shows it; the text becomes
  // initialTxt and the background the valid colour.
  void SetNumValue(double value);

  // The number the text reads as now, as NumValue gives it, but without rewriting the text: for
  // following a control while it is typed in. Nothing while the text is not valid.
  std::optional<double> TypedValue() const;

  // The number rounded to the nearest integer (halves to the even neighbour); 0 while not valid;
  // its absolute value when negatives are not allowed.
  int IntValue();
  // Sets the number as SetNumValue does, but shows it as a rounded integer for the plain kinds
  // and leaves initialTxt as it was.
  void SetIntValue(int value);

  bool AllowNegative() const { return allowNeg_; }
  void SetAllowNegative(bool allow) { allowNeg_ = allow; }

  // Background for valid text: the control's base colour when it was made.
  QColor ValidColor() const { return validClr_; }
  // Background for invalid text; pure red unless set.
  QColor ColorError() const { return errorClr_; }
  void SetColorError(const QColor& colour) { errorClr_ = colour; }

  // The text when the control was last entered or last set from a number.
  const QString& initialTxt() const { return initialTxt_; }

  // The background the control shows now (the valid or the error colour).
  QColor Background() const;

 protected:
  // dmsUnderStyleZero: degrees-minutes-seconds text is read with the host's angle style set to 0
  // (TDcadEdit); otherwise under the current style (TDcadNumericEdit).
  DcadEditBase(FieldType kind, bool dmsUnderStyleZero, QWidget* parent);

  FieldType kind() const { return kind_; }
  void setKind(FieldType kind) { kind_ = kind; }
  double areaUnit() const { return areaUnit_; }
  void setAreaUnit(double unit) { areaUnit_ = unit; }

  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  std::optional<double> parse(const QString& text) const;
  QString format(double number) const;
  bool accepts(int character) const;
  bool validate(bool focused);
  void paintValidity(bool ok);

  FieldType kind_;
  bool dmsUnderStyleZero_;
  double number_ = 0;
  double areaUnit_ = 0;
  bool allowNeg_ = true;
  QColor validClr_;
  QColor errorClr_{255, 0, 0};
  QString initialTxt_;
  bool leftWithWindow_ = false;  // the focus went away with the window, not to a control
};

class TDcadNumericEdit : public DcadEditBase {
 public:
  explicit TDcadNumericEdit(QWidget* parent = nullptr);

  NumType NumberType() const { return static_cast<NumType>(kind()); }
  void SetNumberType(NumType type) { setKind(static_cast<FieldType>(type)); }
};

class TDcadEdit : public DcadEditBase {
 public:
  explicit TDcadEdit(QWidget* parent = nullptr);

  FieldType NumberType() const { return kind(); }
  void SetNumberType(FieldType type) { setKind(type); }

  // The size of one area unit in square drawing units; 0 (the default) means square feet or
  // square metres by the host's scale type.
  double AreaUnitSize() const { return areaUnit(); }
  void SetAreaUnitSize(double unit) { setAreaUnit(unit); }
};

}  // namespace arvena::ui
