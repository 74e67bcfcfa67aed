#include "macro/ui/byte_limit.h"

#include <QLineEdit>
#include <QToolTip>
#include <algorithm>

#include "contract/short_string.hpp"

namespace arvena::ui {

namespace {

// The longest prefix of s that fits in maxBytes bytes of UTF-8.
QString cutToBytes(const QString& s, int maxBytes) {
  const QByteArray bytes = s.toUtf8();
  if (bytes.size() <= maxBytes) return s;
  const std::string_view view(bytes.constData(), static_cast<std::size_t>(bytes.size()));
  const std::string_view kept =
      dcal::utf8Cut(view, static_cast<std::size_t>(std::max(maxBytes, 0)));
  return QString::fromUtf8(kept.data(), static_cast<qsizetype>(kept.size()));
}

}  // namespace

Utf8ByteLimit::Utf8ByteLimit(int maxBytes, QLineEdit* edit)
    : QValidator(edit), maxBytes_(maxBytes), edit_(edit), accepted_(edit->text()) {
  connect(edit, &QLineEdit::textChanged, this, [this](const QString& t) { remember(t); });
}

QValidator::State Utf8ByteLimit::validate(QString& input, int& pos) const {
  if (input.toUtf8().size() <= maxBytes_) return Acceptable;
  // What the edit put in: the text between the part it left alone at the front and at the end.
  const QString& before = accepted_;
  qsizetype front = 0;
  const qsizetype shorter = std::min(before.size(), input.size());
  while (front < shorter && before[front] == input[front]) ++front;
  qsizetype back = 0;
  while (back < shorter - front &&
         before[before.size() - 1 - back] == input[input.size() - 1 - back])
    ++back;
  // Never split a character made of two UTF-16 units.
  if (front > 0 && input[front - 1].isHighSurrogate()) --front;
  if (back > 0 && input[input.size() - back].isLowSurrogate()) --back;
  QString kept = before.left(front) + before.right(back);
  const QString inserted = input.mid(front, input.size() - front - back);
  const int room = maxBytes_ - static_cast<int>(kept.toUtf8().size());
  QString fitted = room > 0 ? cutToBytes(inserted, room) : QString();
  if (room < 0) {
    // The text before the edit was itself too long (set from elsewhere): cut the whole text.
    input = cutToBytes(input, maxBytes_);
  } else {
    input = before.left(front) + fitted + before.right(back);
  }
  pos = static_cast<int>(std::min<qsizetype>(front + fitted.size(), input.size()));
  // A key typed at the limit just does not go in, as at any box's limit; text pasted, dropped or
  // set that was cut gets the notice.
  const bool typed =
      inserted.size() == 1 || (inserted.size() == 2 && inserted[0].isHighSurrogate());
  if (edit_ && !typed) {
    edit_->setToolTip(CutNotice(maxBytes_));
    if (edit_->isVisible())
      QToolTip::showText(edit_->mapToGlobal(edit_->rect().bottomLeft()), edit_->toolTip(), edit_);
  }
  return Acceptable;
}

void LimitToBytes(QLineEdit* edit, int maxBytes) {
  if (!edit) return;
  // A character takes at least one byte: the character limit follows from the byte limit.
  edit->setMaxLength(maxBytes);
  edit->setValidator(new Utf8ByteLimit(maxBytes, edit));
  // Text already in the box is held to the limit as well.
  const QString text = edit->text();
  if (text.toUtf8().size() > maxBytes) edit->setText(cutToBytes(text, maxBytes));
}

QString CutNotice(int maxBytes) {
  return QStringLiteral("Only %1 bytes are stored here; the rest of the text was left out.")
      .arg(maxBytes);
}

std::string FitToBytes(const std::string& text, int maxBytes, bool& cut) {
  const std::string_view kept =
      dcal::utf8Cut(text, static_cast<std::size_t>(std::max(maxBytes, 0)));
  cut = kept.size() < text.size();
  return std::string(kept);
}

}  // namespace arvena::ui
