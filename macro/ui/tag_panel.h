// The tag buttons beside the pattern boxes of the settings dialog: one button per standard tag
// and one per user-defined field, in a panel that scrolls when the window is too short for it.
// A click writes the button's caption into the pattern box left last, at its caret; which
// buttons are enabled follows the kind of pattern box that has the focus.
#pragma once

#include <QPointer>
#include <QScrollArea>
#include <QString>
#include <functional>
#include <map>
#include <vector>

class QLineEdit;
class QPushButton;

namespace arvena::ui {

class DialogBase;

// The kinds of box a tag may go into.
enum class PatternKind { None, LabelLine, ReportData, ReportTotal, SubHeading };

struct FieldButton {
  QString tag;  // without braces
  QString desc;
  bool numeric = false;
};

class TagPanel : public QScrollArea {
 public:
  // prefix names the buttons: "btn" + prefix + "Tag" + k and "btn" + prefix + "Cust" + k.
  TagPanel(DialogBase& dialog, const QString& prefix, QWidget* parent);

  // One button per field, after the standard tags; buttons of earlier calls are removed.
  void SetFields(const std::vector<FieldButton>& fields);
  // Standard tags in capitals or in lower case; with withFields, field tags in capitals or as
  // defined (a field's tag is matched with the letter case it was defined in).
  void SetAllCaps(bool caps, bool withFields);
  // Enables the buttons a box of that kind takes.
  void EnableFor(PatternKind kind);

  // The buttons, standard tags first (tests and scripts find them by name).
  const std::vector<QPushButton*>& tagButtons() const { return tags_; }
  const std::vector<QPushButton*>& fieldButtons() const { return fields_; }

  // Set by the owner: called with a button's caption when it is clicked.
  std::function<void(const QString&)> onTag;

 private:
  DialogBase& dialog_;
  QString prefix_;
  QWidget* inner_ = nullptr;
  std::vector<QPushButton*> tags_;
  std::vector<QPushButton*> fields_;
  std::vector<bool> numeric_;
  std::vector<QString> fieldTags_;  // as defined
  bool caps_ = false;
  bool capsFields_ = false;
  PatternKind kind_ = PatternKind::None;
};

// The pattern boxes of the dialog and the tag panels serving them: remembers the box left last
// and its caret, enables the panels by the kind of box that takes the focus, and inserts tags.
class PatternBoxes : public QObject {
 public:
  explicit PatternBoxes(QWidget& dialog);
  ~PatternBoxes() override;

  void AddPanel(TagPanel* panel);
  void AddBox(QLineEdit* box, PatternKind kind);
  // Writes text into the box left last at its remembered caret, replacing its selection.
  void Insert(const QString& text);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void focusMoved(QWidget* now);
  void enable(PatternKind kind);

  QWidget& dialog_;
  std::vector<TagPanel*> panels_;
  std::map<QLineEdit*, PatternKind> boxes_;
  QPointer<QLineEdit> lastEd_;
  int lastCsr_ = -1;
};

}  // namespace arvena::ui
