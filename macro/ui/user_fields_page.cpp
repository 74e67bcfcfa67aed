/*
 * Runs the page as rows of edit boxes over a list of field definitions. Load builds one row per
 * definition, and "New Field" appends blank ones, so the rows of existing definitions come first
 * and keep the index of their item in loaded_. While the user types, an event filter refuses some
 * characters in a tag, marks edited boxes bold and checks a new tag when its box loses the focus.
 * Definitions builds a fresh list from loaded_ and the rows without checking anything, so Validate
 * has to pass before its result is used.
 */
#include "macro/ui/user_fields_page.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QVBoxLayout>

#include "contract/short_string.hpp"
#include "macro/host/message_box.h"
#include "macro/host/message_files.h"
#include "macro/labels/tags/tag_table.h"
#include "macro/platform/beep.h"
#include "macro/ui/byte_limit.h"
#include "macro/ui/dcad_edit.h"
#include "macro/ui/dialog_base.h"
#include "macro/ui/field_edit.h"

namespace arvena::ui {
namespace {

using model::UserFieldType;

constexpr int kDuplicateTagMessage = 6;
constexpr int kStandardTagMessage = 8;
// The first of six consecutive messages that name the types, 14 to 19: the type with value 2 is
// named by message 16.
constexpr int kFirstTypeMessage = 14;
constexpr int kTagMissingMessage = 110;
constexpr int kRowIncompleteMessage = 121;
constexpr int kDeleteLabel = 11;
constexpr int kUndeleteLabel = 12;
// In bytes, as LimitToBytes counts, so accented letters use up more than one.
constexpr int kDefaultMax = 25;

QString qs(const std::string& s) {
  return QString::fromStdString(s);
}

std::string cut(const QString& text, std::size_t max) {
  return std::string(dcal::utf8Cut(text.toStdString(), max));
}

// checkNewTag puts the tag between braces to look it up among the standard tags, so the tag itself
// can hold none.
bool refusedInTag(const QString& text) {
  return text.contains(QLatin1Char('&')) || text.contains(QLatin1Char('{')) ||
         text.contains(QLatin1Char('}'));
}

// Changes one attribute in a copy of the widget's font, so a box already bold from an edit stays
// bold when it is struck out, and again when it is restored.
void setStruckOut(QWidget& w, bool on) {
  QFont f = w.font();
  f.setStrikeOut(on);
  w.setFont(f);
}

void setBold(QWidget& w, bool on) {
  QFont f = w.font();
  f.setBold(on);
  w.setFont(f);
}

}  // namespace

UserFieldsPage::UserFieldsPage(DialogBase& dialog, QWidget* parent)
    : QWidget(parent), dialog_(dialog) {
  auto* scroll = dialog.AddControl(new QScrollArea(this), QStringLiteral("sbCustom"));
  scroll->setWidgetResizable(true);
  auto* inner = new QWidget(scroll);
  grid_ = new QGridLayout(inner);
  grid_->setVerticalSpacing(2);
  // The order here gives the grid columns 0 to 3 and must match the columns addRow uses; the
  // delete button in column 4 has no heading.
  const std::pair<const char*, std::pair<const char*, int>> heads[] = {
      {"lblUniqueTag", {"Unique Tag", 287}},
      {"lblDescription", {"Description", 286}},
      {"lblFormat", {"Type", 288}},
      {"lblDefault", {"Default", 289}}};
  int column = 0;
  for (const auto& [name, what] : heads) {
    auto* l = dialog.AddControl(new QLabel(QString::fromLatin1(what.first), inner),
                                QString::fromLatin1(name));
    dialog.CaptionFromLabel(l, what.second);
    grid_->addWidget(l, 0, column++);
  }
  grid_->setColumnStretch(1, 1);
  btnNew_ = dialog.AddControl(new QPushButton(QStringLiteral("New Field"), inner),
                              QStringLiteral("btnNewCustField"));
  grid_->addWidget(btnNew_, 1, 0);
  // An empty row far below the fields takes the spare height, which keeps the rows together at the
  // top.
  grid_->setRowStretch(1000, 1);
  scroll->setWidget(inner);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->addWidget(scroll);

  connect(btnNew_, &QPushButton::clicked, this, [this] {
    Row& row = addRow();
    // Bold marks content that is not in the loaded definitions; in a new row that holds from the
    // start, so markEdited handles existing rows only.
    for (QLineEdit* e : {row.desc, row.tag, static_cast<QLineEdit*>(row.dflt)}) setBold(*e, true);
    row.desc->setFocus();
  });
}

// Appends a blank new row and moves the "New Field" button below it. The reference returned points
// into rows_, so it holds only until the next addRow or clearRows. With two rows present n is 2:
// the boxes go to grid row 3, since row 0 holds the headings, and the button to row 4.
UserFieldsPage::Row& UserFieldsPage::addRow() {
  const int n = static_cast<int>(rows_.size());
  QWidget* inner = btnNew_->parentWidget();
  Row row;
  row.desc = dialog_.AddControl(new QLineEdit(inner), QStringLiteral("CustomDesc%1").arg(n));
  LimitToBytes(row.desc, static_cast<int>(model::kFieldDescMax));
  row.tag = dialog_.AddControl(new QLineEdit(inner), QStringLiteral("CustomTag%1").arg(n));
  LimitToBytes(row.tag, static_cast<int>(model::kFieldTagMax));
  row.tag->setMaximumWidth(90);
  // The validator also covers pasted text; typed characters are caught earlier by eventFilter,
  // which beeps.
  row.tag->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^&{}]*")), row.tag));
  row.type = dialog_.AddControl(new QComboBox(inner), QStringLiteral("CustomNum%1").arg(n));
  // The item index is the UserFieldType value: Load and Definitions cast between the two, so the
  // messages must stay in the order of the type's values.
  for (int m = 0; m < 6; ++m) row.type->addItem(qs(MessageText(kFirstTypeMessage + m)));
  row.type->setMinimumContentsLength(10);
  row.dflt = dialog_.AddControl(new TDcadEdit(inner), QStringLiteral("CustomDflt%1").arg(n));
  LimitToBytes(row.dflt, kDefaultMax);
  row.dflt->SetAllowNegative(false);
  // Matches the combo box, which stands at its first item, text; that selection was made before
  // the handler below is connected, so the kind is set here.
  row.dflt->SetNumberType(FieldType::TextStr);
  row.del = dialog_.AddControl(new QPushButton(inner), QStringLiteral("CustomDel%1").arg(n));
  grid_->addWidget(row.tag, n + 1, 0);
  grid_->addWidget(row.desc, n + 1, 1);
  grid_->addWidget(row.type, n + 1, 2);
  grid_->addWidget(row.dflt, n + 1, 3);
  grid_->addWidget(row.del, n + 1, 4);
  grid_->addWidget(btnNew_, n + 2, 0);
  // A row added while the page is shown appears at once, not at the next layout pass.
  for (QWidget* w : std::initializer_list<QWidget*>{row.tag, row.desc, row.type, row.dflt, row.del})
    w->show();
  row.tag->installEventFilter(this);
  row.desc->installEventFilter(this);
  row.dflt->installEventFilter(this);
  rows_.push_back(row);
  Row& added = rows_.back();
  captionDelete(added);

  // The handlers know their row by its description box, because a reference to the Row would
  // dangle once rows_ grows and moves its elements.
  QLineEdit* desc = added.desc;
  connect(added.del, &QPushButton::clicked, this, [this, desc] {
    for (Row& r : rows_)
      if (r.desc == desc) setDeleted(r, !r.deleted);
  });
  connect(added.desc, &QLineEdit::textChanged, this, [this, desc] {
    for (Row& r : rows_)
      if (r.desc == desc) captionDelete(r);
  });
  connect(added.type, &QComboBox::currentIndexChanged, this, [this, desc](int i) {
    // Existing rows are left out: their type is fixed, and Load sets the kind of their default box
    // itself.
    for (Row& r : rows_)
      if (r.desc == desc && !r.existing)
        r.dflt->SetNumberType(FieldEditKind(static_cast<UserFieldType>(i)));
  });
  return added;
}

void UserFieldsPage::clearRows() {
  // The rows leave the list before their boxes go: a box losing the focus as it is deleted must
  // not find itself among the rows.
  std::vector<Row> gone;
  gone.swap(rows_);
  for (Row& r : gone)
    for (QWidget* w : std::initializer_list<QWidget*>{r.desc, r.tag, r.type, r.dflt, r.del}) {
      w->removeEventFilter(this);
      delete w;
    }
  // addRow moves the button as rows are added, but with an empty list nothing else would bring it
  // back under the headings.
  grid_->addWidget(btnNew_, 1, 0);
}

void UserFieldsPage::Load(const model::UserFieldDefList& defs) {
  clearRows();
  loaded_ = defs;
  for (const model::UserFieldDef& def : defs.items) {
    Row& row = addRow();
    // Set before the type is chosen, so that the handler for a changed type skips this row.
    row.existing = true;
    row.desc->setText(qs(def.desc));
    row.tag->setText(qs(def.tag));
    row.type->setCurrentIndex(static_cast<int>(def.numeric));
    // The kind of number comes before the value, so the default is shown in a box already set up
    // for its type.
    row.dflt->SetNumberType(FieldEditKind(def.numeric));
    ShowFieldValue(*row.dflt, model::DefaultValueOf(def));
    // An existing field keeps its tag and type: a label or a space may already use them.
    row.tag->setReadOnly(true);
    row.tag->setFocusPolicy(Qt::NoFocus);
    row.type->setEnabled(false);
    // Read back from the boxes rather than taken from def, so that the limits or formatting of a
    // box do not count as an edit by the user.
    row.loadedDesc = row.desc->text();
    row.loadedDefault = row.dflt->text();
    if (def.deleted) setDeleted(row, true);
  }
}

// The caption depends on both the deleted mark and the description, so it is renewed whenever
// either changes.
void UserFieldsPage::captionDelete(Row& row) {
  const LabelEntry e =
      LabelText(row.deleted ? kUndeleteLabel : kDeleteLabel, {row.desc->text().toStdString()});
  row.del->setText(qs(e.label));
  row.del->setToolTip(qs(e.hint));
}

// Only marks the row; it stays in rows_, so a second click restores it and the indexes into
// loaded_ still fit.
void UserFieldsPage::setDeleted(Row& row, bool deleted) {
  row.deleted = deleted;
  row.desc->setEnabled(!deleted);
  row.tag->setEnabled(!deleted);
  // Restoring an existing field must not unlock its type.
  row.type->setEnabled(!deleted && !row.existing);
  row.dflt->setEnabled(!deleted);
  row.desc->setStyleSheet(deleted ? QStringLiteral("QLineEdit { color: red; }") : QString());
  setStruckOut(*row.tag, deleted);
  setStruckOut(*row.dflt, deleted);
  captionDelete(row);
}

// Bold is only ever switched on: typing the loaded text back leaves the box bold.
void UserFieldsPage::markEdited(QLineEdit& box, const QString& loaded) {
  if (box.text() != loaded) setBold(box, true);
}

bool UserFieldsPage::eventFilter(QObject* watched, QEvent* event) {
  auto* box = qobject_cast<QLineEdit*>(watched);
  if (!box) return QWidget::eventFilter(watched, event);
  for (Row& row : rows_) {
    if (event->type() == QEvent::KeyPress && box == row.tag) {
      if (refusedInTag(static_cast<QKeyEvent*>(event)->text())) {
        platform::SystemBeep();
        // Returning true swallows the key, so the box never sees it.
        return true;
      }
    }
    if (event->type() != QEvent::FocusOut) continue;
    // Leaving towards "Cancel & Exit" checks nothing.
    QWidget* next = QApplication::focusWidget();
    if (next && next->objectName() == QStringLiteral("btnCancel")) continue;
    if (box == row.desc && row.existing) markEdited(*row.desc, row.loadedDesc);
    if (box == row.dflt && row.existing) markEdited(*row.dflt, row.loadedDefault);
    // After a refused tag the focus has been set back to the box and the remaining rows need no
    // look; the event itself still goes on to the box.
    if (box == row.tag && !row.existing && !row.deleted && !checkNewTag(row)) break;
  }
  return QWidget::eventFilter(watched, event);
}

// Tags are compared trimmed and without regard to case, so " area" clashes with "AREA". Deleted
// rows count too, since they can be restored. An empty tag passes here; CheckRows and Validate
// report it where a description is present.
bool UserFieldsPage::checkNewTag(Row& row) {
  const QString tag = row.tag->text().trimmed();
  if (tag.isEmpty()) return true;
  for (const Row& other : rows_) {
    if (&other == &row || other.tag->text().trimmed().compare(tag, Qt::CaseInsensitive) != 0)
      continue;
    MessageError(kDuplicateTagMessage, {tag.toStdString()});
    row.tag->setFocus();
    return false;
  }
  const std::string braced = "{" + tag.toStdString() + "}";
  if (const auto standard = labels::tags::FindTag(braced)) {
    MessageError(kStandardTagMessage,
                 {tag.toStdString(), std::string(labels::tags::EntryOf(*standard).description)});
    row.tag->setFocus();
    return false;
  }
  return true;
}

bool UserFieldsPage::CheckRows() {
  for (Row& row : rows_) {
    // A row with both boxes blank passes as well, as Definitions leaves it out.
    if (row.existing || row.deleted) continue;
    const bool noTag = row.tag->text().trimmed().isEmpty();
    const bool noDesc = row.desc->text().trimmed().isEmpty();
    if (noTag && !noDesc) {
      MessageError(kTagMissingMessage);
      row.desc->setFocus();
      return false;
    }
    if (noDesc && !noTag) {
      MessageError(kRowIncompleteMessage);
      row.tag->setFocus();
      return false;
    }
  }
  return true;
}

bool UserFieldsPage::Validate() {
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    Row& row = rows_[i];
    if (row.deleted) continue;
    if (!row.existing && !row.desc->text().trimmed().isEmpty()) {
      const QString tag = row.tag->text().trimmed().toUpper();
      // Looks only at the rows above; a clash with a row further down is found by checkNewTag. If
      // new rows 3 and 4 share a tag, the check stops at row 3 with the duplicate message.
      const bool taken =
          std::any_of(rows_.begin(), rows_.begin() + static_cast<long>(i),
                      [&](const Row& r) { return r.tag->text().trimmed().toUpper() == tag; });
      if (tag.isEmpty() || taken) {
        MessageError(tag.isEmpty() ? kTagMissingMessage : kRowIncompleteMessage);
        row.tag->setFocus();
        return false;
      }
      if (!checkNewTag(row)) return false;
    }
    // Reached by existing rows and by new rows without a description too, so an unreadable default
    // stops the save even in a row that would be dropped.
    if (!row.dflt->valid()) {
      ShowErrorBox("\"" + row.dflt->text().toStdString() +
                   "\" is not a valid value for the default of " + row.desc->text().toStdString() +
                   ".");
      row.dflt->setFocus();
      return false;
    }
  }
  return true;
}

model::UserFieldDefList UserFieldsPage::Definitions() {
  // Starting from the loaded list keeps the tag, the type and whatever else a definition holds
  // that the page does not edit.
  model::UserFieldDefList out = loaded_;
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    Row& row = rows_[i];
    if (row.existing) {
      // Valid because Load made the existing rows first and in list order, and no row is ever
      // removed singly.
      model::UserFieldDef& def = out.items[i];
      def.desc = cut(row.desc->text(), model::kFieldDescMax);
      def.defaultValue = FieldValueOf(*row.dflt, def).value;
      def.deleted = row.deleted;
      continue;
    }
    if (row.deleted || row.desc->text().trimmed().isEmpty()) continue;
    model::UserFieldDef def;
    def.tag = cut(row.tag->text().trimmed(), model::kFieldTagMax);
    def.desc = cut(row.desc->text(), model::kFieldDescMax);
    // The type is set before the default is read, because FieldValueOf is given the definition.
    def.numeric = static_cast<UserFieldType>(row.type->currentIndex());
    def.defaultValue = FieldValueOf(*row.dflt, def).value;
    out.items.push_back(def);
  }
  return out;
}

std::vector<FieldButton> UserFieldsPage::Buttons() const {
  std::vector<FieldButton> out;
  for (const Row& row : rows_) {
    const QString tag = row.tag->text().trimmed();
    // New rows count as soon as they have a tag, even before a description is entered.
    if (row.deleted || tag.isEmpty()) continue;
    out.push_back({tag, row.desc->text(), row.type->currentIndex() > 0});
  }
  return out;
}

}  // namespace arvena::ui
