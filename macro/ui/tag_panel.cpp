/*
 * Offers tag buttons whose captions are inserted into pattern boxes at the caret. A TagPanel holds
 * the fixed tags and the user fields, enables those a PatternKind takes, and reports a click
 * through onTag. PatternBoxes connects panels and boxes: it follows the focus to enable the right
 * buttons, remembers the box left last and its caret, and puts the clicked text there. Panels and
 * boxes have to be registered with AddPanel and AddBox before they take part.
 */
#include "macro/ui/tag_panel.h"

#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "macro/labels/tags/tag_table.h"
#include "macro/ui/dialog_base.h"

namespace arvena::ui {
namespace {

using labels::tags::Tag;
using labels::tags::TagTable;

// Standard tags a box of each kind refuses.
bool tagRefused(PatternKind kind, Tag t) {
  switch (kind) {
    case PatternKind::LabelLine:
      return t == Tag::rareaPct || t == Tag::dareaPct || t == Tag::grp || t == Tag::count;
    case PatternKind::ReportData:
      return t == Tag::grp || t == Tag::count;
    case PatternKind::ReportTotal:
      return t == Tag::nbr || t == Tag::name || t == Tag::lyr || t == Tag::cat || t == Tag::fllvl ||
             t == Tag::ceilng;
    case PatternKind::SubHeading:
      // The reverse of the other kinds: a sub-heading takes the group tag and nothing else.
      return t != Tag::grp;
    case PatternKind::None:
      break;
  }
  // Reached for None, where each standard tag is refused.
  return true;
}

// Tells whether a box of this kind takes a user field; a total line takes numeric ones only, and
// None and sub-headings take none.
bool fieldTaken(PatternKind kind, bool numeric) {
  switch (kind) {
    case PatternKind::LabelLine:
    case PatternKind::ReportData:
      return true;
    case PatternKind::ReportTotal:
      return numeric;
    default:
      return false;
  }
}

QPushButton* tagButton(DialogBase& dialog, QWidget* parent, const QString& name,
                       const QString& hint) {
  auto* b = dialog.AddControl(new QPushButton(parent), name);
  b->setToolTip(hint);
  // Clicking a tag must leave the focus with the pattern box.
  b->setFocusPolicy(Qt::NoFocus);
  return b;
}

QString caption(const QString& tag, bool caps) {
  return caps ? tag.toUpper() : tag.toLower();
}

// Without caps the field's tag keeps its own case, unlike a standard tag: Rent gives {Rent}, or
// {RENT} with caps.
QString fieldCaption(const QString& tag, bool caps) {
  return QLatin1Char('{') + (caps ? tag.toUpper() : tag) + QLatin1Char('}');
}

}  // namespace

TagPanel::TagPanel(DialogBase& dialog, const QString& prefix, QWidget* parent)
    : QScrollArea(parent), dialog_(dialog), prefix_(prefix) {
  inner_ = new QWidget(this);
  auto* column = new QVBoxLayout(inner_);
  column->setContentsMargins(2, 2, 2, 2);
  column->setSpacing(1);
  // The table index k becomes the position in tags_, which EnableFor casts to Tag, so TagTable
  // must keep the order of that enum.
  for (std::size_t k = 0; k < TagTable.size(); ++k) {
    auto* b = tagButton(dialog, inner_, QStringLiteral("btn%1Tag%2").arg(prefix).arg(k + 1),
                        QString::fromUtf8(TagTable[k].description.data(),
                                          static_cast<int>(TagTable[k].description.size())));
    b->setText(QString::fromUtf8(TagTable[k].tag.data(), static_cast<int>(TagTable[k].tag.size())));
    connect(b, &QPushButton::clicked, this, [this, b] {
      // The caption is read at the click, so the inserted text follows the case SetAllCaps set
      // last.
      if (onTag) onTag(b->text());
    });
    column->addWidget(b);
    tags_.push_back(b);
  }
  column->addStretch();
  setWidget(inner_);
  setWidgetResizable(true);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setMinimumWidth(inner_->sizeHint().width() + 20);
  EnableFor(PatternKind::None);
}

void TagPanel::SetFields(const std::vector<FieldButton>& fields) {
  for (QPushButton* b : fields_) {
    delete b;
  }
  fields_.clear();
  numeric_.clear();
  fieldTags_.clear();
  auto* column = static_cast<QVBoxLayout*>(inner_->layout());
  for (std::size_t k = 0; k < fields.size(); ++k) {
    auto* b = tagButton(dialog_, inner_, QStringLiteral("btn%1Cust%2").arg(prefix_).arg(k + 1),
                        fields[k].desc);
    b->setText(fieldCaption(fields[k].tag, caps_ && capsFields_));
    connect(b, &QPushButton::clicked, this, [this, b] {
      if (onTag) onTag(b->text());
    });
    // The last layout item is the stretch, so each new button goes just before it, below the
    // earlier ones.
    column->insertWidget(column->count() - 1, b);
    // A child added to a parent that is already visible stays hidden until it is shown.
    b->show();
    fields_.push_back(b);
    numeric_.push_back(fields[k].numeric);
    fieldTags_.push_back(fields[k].tag);
  }
  // New buttons start enabled, so the current kind is applied again.
  EnableFor(kind_);
}

void TagPanel::SetAllCaps(bool caps, bool withFields) {
  caps_ = caps;
  capsFields_ = withFields;
  for (QPushButton* b : tags_) b->setText(caption(b->text(), caps));
  // Rebuilt from the stored tags, because a caption once in capitals no longer tells its original
  // case.
  if (withFields)
    for (std::size_t k = 0; k < fields_.size(); ++k)
      fields_[k]->setText(fieldCaption(fieldTags_[k], caps));
}

void TagPanel::EnableFor(PatternKind kind) {
  kind_ = kind;
  for (std::size_t k = 0; k < tags_.size(); ++k)
    tags_[k]->setEnabled(!tagRefused(kind, static_cast<Tag>(k)));
  for (std::size_t k = 0; k < fields_.size(); ++k)
    fields_[k]->setEnabled(fieldTaken(kind, numeric_[k]));
}

PatternBoxes::PatternBoxes(QWidget& dialog) : QObject(&dialog), dialog_(dialog) {
  // Qt emits this signal after both widgets have had their focus events, so focusMoved has the
  // last word over what eventFilter enabled.
  connect(qApp, &QApplication::focusChanged, this,
          [this](QWidget*, QWidget* now) { focusMoved(now); });
}

PatternBoxes::~PatternBoxes() = default;

void PatternBoxes::AddPanel(TagPanel* panel) {
  panels_.push_back(panel);
  panel->onTag = [this](const QString& text) { Insert(text); };
}

void PatternBoxes::AddBox(QLineEdit* box, PatternKind kind) {
  boxes_[box] = kind;
  box->installEventFilter(this);
}

bool PatternBoxes::eventFilter(QObject* watched, QEvent* event) {
  auto* box = qobject_cast<QLineEdit*>(watched);
  // A watched object that is no line edit gives a null key, which is never in the map.
  const auto at = boxes_.find(box);
  if (at != boxes_.end()) {
    if (event->type() == QEvent::FocusIn) {
      enable(at->second);
      if (box == lastEd_ && lastCsr_ >= 0) box->setCursorPosition(lastCsr_);
    } else if (event->type() == QEvent::FocusOut) {
      // The box left last takes the tags: its buttons stay enabled until the focus settles on
      // another control of the dialog.
      enable(at->second);
      lastEd_ = box;
      // With a selection the start is kept, so a later tag goes in front of the text that was
      // selected.
      lastCsr_ = box->hasSelectedText() ? box->selectionStart() : box->cursorPosition();
    }
  }
  return QObject::eventFilter(watched, event);
}

void PatternBoxes::focusMoved(QWidget* now) {
  // No focus widget, or one in another window, leaves the buttons as they are; only a move to a
  // non-pattern control of this dialog disables them.
  if (!now || !dialog_.isAncestorOf(now)) return;
  auto* box = qobject_cast<QLineEdit*>(now);
  if (!box || boxes_.find(box) == boxes_.end()) enable(PatternKind::None);
}

void PatternBoxes::enable(PatternKind kind) {
  for (TagPanel* p : panels_) p->EnableFor(kind);
}

void PatternBoxes::Insert(const QString& text) {
  // The buttons take no focus: a box that still has it is the one the tag is for, at its caret.
  auto* focused = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  if (focused && boxes_.count(focused)) {
    lastEd_ = focused;
    lastCsr_ = focused->cursorPosition();
  }
  // No registered box has had the focus yet, so there is nowhere to insert.
  if (!lastEd_ || lastCsr_ < 0) return;
  QString content = lastEd_->text();
  // The text may have become shorter since the caret was stored.
  int at = std::min(lastCsr_, static_cast<int>(content.size()));
  if (lastEd_->hasSelectedText()) {
    at = lastEd_->selectionStart();
    content.remove(at, static_cast<int>(lastEd_->selectedText().size()));
  }
  content.insert(at, text);
  lastEd_->setText(content);
  // Tag {x} put into A-B at caret 2 gives A-{x}B and a new caret of 5, so the next tag follows
  // this one. It is set again because setText moves the caret to the end, and stored before
  // setFocus because the FocusIn branch restores it.
  lastCsr_ = at + static_cast<int>(text.size());
  lastEd_->setCursorPosition(lastCsr_);
  lastEd_->setFocus();
}

}  // namespace arvena::ui
