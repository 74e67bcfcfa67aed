#include "macro/ui/dcad_edit.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QPalette>
#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <numbers>
#include <string>

#include "contract/short_string.hpp"
#include "macro/host/host_api.h"
#include "macro/platform/beep.h"

namespace arvena::ui {

namespace {

constexpr double kDegreesPerRadian = 180.0 / std::numbers::pi;

savevar* savedVariables() {
  return host().PGSavevar ? host().PGSavevar() : nullptr;
}

int scaleType() {
  const savevar* sv = savedVariables();
  return sv ? sv->scaletype : 0;
}

// Square feet in the imperial scale types, square metres in the others.
double defaultAreaUnit() {
  switch (scaleType()) {
    case 0:
    case 1:
    case 2:
    case 4:
    case 5:
      return kSquareFoot;
    default:
      return kSquareMetre;
  }
}

// Puts the host's angle style to 0 (degrees, minutes and seconds) for one conversion and back.
class AngleStyleZero {
 public:
  explicit AngleStyleZero(bool active) : sv_(active ? savedVariables() : nullptr) {
    if (sv_) {
      previous_ = sv_->angstyl;
      sv_->angstyl = 0;
    }
  }
  ~AngleStyleZero() {
    if (sv_) sv_->angstyl = previous_;
  }
  AngleStyleZero(const AngleStyleZero&) = delete;
  AngleStyleZero& operator=(const AngleStyleZero&) = delete;

 private:
  savevar* sv_;
  int32_t previous_ = 0;
};

QChar decimalSeparator() {
  const QString s = QLocale::system().decimalPoint();
  return s.isEmpty() ? QLatin1Char('.') : s.front();
}

// A real as typed: blanks around it, one optional sign, digits with the system's decimal
// separator and an optional exponent. Nothing else, and nothing that is not finite.
std::optional<double> readReal(const QString& text) {
  QString t = text.trimmed();
  const QChar sep = decimalSeparator();
  if (sep != QLatin1Char('.')) {
    if (t.contains(QLatin1Char('.'))) return std::nullopt;
    t.replace(sep, QLatin1Char('.'));
  }
  std::string s = t.toStdString();
  bool negative = false;
  if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
    negative = s[0] == '-';
    s.erase(0, 1);
  }
  if (s.empty() || !(std::isdigit(static_cast<unsigned char>(s[0])) || s[0] == '.'))
    return std::nullopt;
  double v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
  return negative ? -v : v;
}

// A whole number as typed: blanks around it, one optional sign, decimal digits, within 32 bits.
std::optional<double> readInteger(const QString& text) {
  std::string s = text.trimmed().toStdString();
  if (!s.empty() && s[0] == '+') {
    s.erase(0, 1);
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) return std::nullopt;
  }
  if (s.empty()) return std::nullopt;
  std::int32_t v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return v;
}

// A real in its shortest general form (15 significant digits) with the system's decimal
// separator.
QString plainReal(double v) {
  if (v == 0) v = 0;  // no "-0"
  QString s = QString::number(v, 'g', 15);
  const QChar sep = decimalSeparator();
  if (sep != QLatin1Char('.')) s.replace(QLatin1Char('.'), sep);
  return s;
}

// The nearest integer, halves to the even neighbour.
double roundHalfEven(double v) {
  return std::nearbyint(v);
}

// The number rounded, as a whole number ("0", never "-0").
QString wholeNumber(double v) {
  double r = roundHalfEven(v);
  if (r == 0) r = 0;
  return QString::number(r, 'f', 0);
}

int clampToInt(double v) {
  if (!(v >= INT_MIN)) return INT_MIN;
  if (v > INT_MAX) return INT_MAX;
  return static_cast<int>(v);
}

// The character a key types: Ctrl with a letter gives its control code (3 copy, 22 paste); -1
// for a key that types nothing (arrows, Home, function keys).
int typedCharacter(const QKeyEvent& e) {
  const bool control = e.modifiers() & Qt::ControlModifier;
  if (control && e.key() >= Qt::Key_A && e.key() <= Qt::Key_Z) return e.key() - Qt::Key_A + 1;
  const QString t = e.text();
  if (t.isEmpty()) return -1;
  return t.front().unicode();
}

// Tab and Escape move between controls and close the dialog; they never reach an edit control's
// own typing.
bool isDialogKey(int c) {
  return c == '\t' || c == 27;
}

QString hostText(const str255& s) {
  return QString::fromStdString(std::string(dcal::view(s)));
}

}  // namespace

QColor TextColourOn(const QColor& background) {
  const double r = background.red(), g = background.green(), b = background.blue();
  const double brightness = std::sqrt(0.241 * r * r + 0.691 * g * g + 0.068 * b * b);
  return brightness > 127 ? QColor(Qt::black) : QColor(Qt::white);
}

DcadEditBase::DcadEditBase(FieldType kind, bool dmsUnderStyleZero, QWidget* parent)
    : QLineEdit(parent),
      kind_(kind),
      dmsUnderStyleZero_(dmsUnderStyleZero),
      validClr_(palette().color(QPalette::Base)) {}

std::optional<double> DcadEditBase::parse(const QString& text) const {
  try {
    switch (kind_) {
      case FieldType::Distance: {
        if (!host().todis) return std::nullopt;
        const str255 s = dcal::make<str255>(text.toStdString());
        double d = number_;
        if (!host().todis(&s, &d)) return std::nullopt;
        return d;
      }
      case FieldType::DecDegrees: {
        const auto v = readReal(text);
        if (!v) return std::nullopt;
        return *v / kDegreesPerRadian;
      }
      case FieldType::DegMinSec: {
        if (!host().Str2Ang) return std::nullopt;
        const str255 s = dcal::make<str255>(text.toStdString());
        double a = number_;
        const AngleStyleZero style(dmsUnderStyleZero_);
        if (!host().Str2Ang(&s, 1, &a)) return std::nullopt;
        return a;
      }
      case FieldType::IntegerNum:
        return readInteger(text);
      case FieldType::DecimalNum:
        return readReal(text);
      case FieldType::TextStr:
        return number_;
      case FieldType::Area: {
        const auto v = readReal(text);
        if (!v) return std::nullopt;
        return *v * (areaUnit_ > 0 ? areaUnit_ : defaultAreaUnit());
      }
    }
  } catch (...) {
    // A conversion that fails in any way leaves the text invalid.
  }
  return std::nullopt;
}

QString DcadEditBase::format(double number) const {
  switch (kind_) {
    case FieldType::Distance: {
      str255 s{};
      if (host().tostr) host().tostr(number, &s, 0);
      return hostText(s);
    }
    case FieldType::DecDegrees:
      return plainReal(number * kDegreesPerRadian);
    case FieldType::DegMinSec: {
      str255 s{};
      const AngleStyleZero style(true);
      if (host().ang2str) host().ang2str(number, &s);
      return hostText(s);
    }
    case FieldType::IntegerNum:
      return wholeNumber(number);
    case FieldType::DecimalNum:
    case FieldType::TextStr:
      return plainReal(number);
    case FieldType::Area:
      return plainReal(number / (areaUnit_ > 0 ? areaUnit_ : defaultAreaUnit()));
  }
  return {};
}

bool DcadEditBase::validate(bool focused) {
  const double before = number_;
  const QString t = text();
  const std::optional<double> parsed = parse(t);
  if (!parsed) return false;
  number_ = t == initialTxt_ ? before : *parsed;
  if (kind_ != FieldType::TextStr && !focused) {
    const QString shown = format(number_);
    if (shown != t) setText(shown);
  }
  return true;
}

bool DcadEditBase::valid() {
  return validate(hasFocus());
}

double DcadEditBase::NumValue() {
  if (!valid()) return 0;
  double v = number_;
  if (kind_ == FieldType::IntegerNum) v = roundHalfEven(v);
  return allowNeg_ ? v : std::fabs(v);
}

std::optional<double> DcadEditBase::TypedValue() const {
  const QString t = text();
  const std::optional<double> parsed = parse(t);
  if (!parsed) return std::nullopt;
  double v = t == initialTxt_ ? number_ : *parsed;
  if (kind_ == FieldType::IntegerNum) v = roundHalfEven(v);
  return allowNeg_ ? v : std::fabs(v);
}

int DcadEditBase::IntValue() {
  if (!valid()) return 0;
  const double v = roundHalfEven(number_);
  return clampToInt(allowNeg_ ? v : std::fabs(v));
}

void DcadEditBase::SetNumValue(double value) {
  number_ = allowNeg_ ? value : std::fabs(value);
  setText(format(number_));
  initialTxt_ = text();
  paintValidity(true);
}

void DcadEditBase::SetIntValue(int value) {
  number_ = allowNeg_ ? value : std::fabs(static_cast<double>(value));
  switch (kind_) {
    case FieldType::Distance:
    case FieldType::DecDegrees:
    case FieldType::DegMinSec:
    case FieldType::Area:
      setText(format(number_));
      break;
    default:
      setText(wholeNumber(number_));
  }
  paintValidity(true);
}

QColor DcadEditBase::Background() const {
  return palette().color(QPalette::Active, QPalette::Base);
}

void DcadEditBase::paintValidity(bool ok) {
  const QColor background = ok ? validClr_ : errorClr_;
  // Only the enabled groups: a disabled box keeps the style's greyed look.
  QPalette p = palette();
  for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
    p.setColor(group, QPalette::Base, background);
    p.setColor(group, QPalette::Text, TextColourOn(background));
  }
  setPalette(p);
}

bool DcadEditBase::accepts(int c) const {
  if (c > 255) return false;
  switch (c) {
    case 3:    // copy
    case 8:    // backspace
    case 13:   // enter
    case 22:   // paste
    case 127:  // delete
      return true;
    default:
      break;
  }
  if (c >= '0' && c <= '9') return true;
  if (c == '-') return allowNeg_;
  if (c == '/') {
    const int st = scaleType();
    return kind_ == FieldType::Distance && (st == 0 || st == 4);
  }
  if (c == decimalSeparator().unicode()) return kind_ != FieldType::IntegerNum;
  return false;
}

void DcadEditBase::keyPressEvent(QKeyEvent* event) {
  const int c = typedCharacter(*event);
  if (kind_ == FieldType::TextStr || c < 0 || isDialogKey(c) || accepts(c)) {
    QLineEdit::keyPressEvent(event);
    return;
  }
  event->accept();
  platform::SystemBeep();
}

// Entering and leaving are moves of the focus between controls: the focus a popup menu takes
// and gives back is neither, nor is the focus the window takes along when the user switches to
// another window and back. A window's first activation enters its focused control.
void DcadEditBase::focusInEvent(QFocusEvent* event) {
  const auto r = event->reason();
  const bool returning =
      r == Qt::PopupFocusReason || (r == Qt::ActiveWindowFocusReason && leftWithWindow_);
  leftWithWindow_ = false;
  if (!returning) initialTxt_ = text();
  QLineEdit::focusInEvent(event);
}

void DcadEditBase::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  const auto r = event->reason();
  leftWithWindow_ = r == Qt::ActiveWindowFocusReason;
  if (r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason) paintValidity(validate(false));
}

TDcadNumericEdit::TDcadNumericEdit(QWidget* parent)
    : DcadEditBase(FieldType::Distance, false, parent) {}

TDcadEdit::TDcadEdit(QWidget* parent) : DcadEditBase(FieldType::Distance, true, parent) {}

}  // namespace arvena::ui
