// Text boxes whose value is stored in a fixed-length record field: the field holds a number of
// bytes of UTF-8, not of characters, so a box takes only what the field can keep.
#pragma once

#include <QString>
#include <QValidator>
#include <string>

class QLineEdit;

namespace arvena::ui {

// Keeps a line edit's text within maxBytes bytes of UTF-8. Typing stops at the limit; text pasted,
// dropped or set that would go beyond it is cut on a character boundary, and the box shows a
// notice (its tool tip, shown at once) saying that the rest was left out.
class Utf8ByteLimit : public QValidator {
  Q_OBJECT

 public:
  Utf8ByteLimit(int maxBytes, QLineEdit* edit);

  State validate(QString& input, int& pos) const override;
  int maxBytes() const { return maxBytes_; }

 private:
  void remember(const QString& text) { accepted_ = text; }

  int maxBytes_;
  QLineEdit* edit_;
  mutable QString accepted_;  // the text as it stood before the edit being validated
};

// Limits the box to maxBytes bytes of UTF-8 (and so to at most maxBytes characters).
void LimitToBytes(QLineEdit* edit, int maxBytes);

// The notice shown when text was cut to fit a field of maxBytes bytes.
QString CutNotice(int maxBytes);

// Text arriving from elsewhere for a field of maxBytes bytes, cut on a character boundary; cut is
// set when something was left out.
std::string FitToBytes(const std::string& text, int maxBytes, bool& cut);

}  // namespace arvena::ui
