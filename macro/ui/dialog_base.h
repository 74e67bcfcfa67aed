// What every dialog of the plug-in shares: it is shown through the modal seam at the place the
// user last left it (kept in the maker ini file, moved back onto a screen when that place is on
// none), its captions and hints come from the label file by number, and each control is
// registered under its name, which is its object name. A person, a session script and a test
// therefore find and drive the same widgets by the same names.
#pragma once

#include <QDialog>
#include <QDialogButtonBox>
#include <QList>
#include <QRect>
#include <QString>
#include <vector>

namespace arvena::ui {

class DialogBase : public QDialog {
 public:
  // formName is the dialog's object name: scripts address the dialog by it and its position is
  // stored under it.
  explicit DialogBase(const QString& formName, QWidget* parent = nullptr);

  // Registers a control of this dialog under name (which becomes its object name). A button,
  // label or group box without a caption of its own is captioned with its name. A
  // control that is not yet inside the dialog is made its child. Two controls of one name are a
  // programming error: std::logic_error.
  template <typename W>
  W* AddControl(W* control, const QString& name) {
    registerControl(control, name);
    return control;
  }

  // The registered control of that name, or nullptr.
  QWidget* Control(const QString& name) const;

  // Sets the caption of a control (or of the dialog itself) to line labelNumber of the label file,
  // split at its first "|" into caption and hint; buttons and labels show a hint that is not
  // empty. When the label file has no such line the control keeps the caption it has.
  void CaptionFromLabel(QWidget* control, int labelNumber);

  // The items of a combo box or the tabs of a tab bar or tab widget from the label file, one line
  // per item in order, each its whole caption up to a "|". A combo box or tab bar with fewer
  // items gets more (a new item whose line is missing shows "***"); an item whose line is
  // missing keeps its text.
  void ItemCaptionsFromLabels(QWidget* control, const std::vector<int>& labelNumbers);

  // The OK and Cancel buttons, registered as "btnOK" and "btnCancel", in a button box whose OK
  // accepts (through the dialog's own accept) and Cancel rejects; the caller places the box.
  QDialogButtonBox* AddOkCancel();

  // Shows the dialog through the modal seam: first at its stored position and size (kept on a
  // screen), storing them again when it closes. Returns what ShowModal returns.
  int RunModal();

  // Puts the dialog at its stored position and size (kept on a screen), and stores them: what
  // RunModal does around a modal dialog, for a window that stays open beside the drawing.
  void RestorePosition();
  void StorePosition();

 private:
  void registerControl(QWidget* control, const QString& name);
};

// Where a window of geometry wanted is shown: unchanged when it overlaps one of the screens'
// rectangles, otherwise moved (not resized) to the nearest place inside the first screen.
QRect KeptOnScreen(const QRect& wanted, const QList<QRect>& screens);

}  // namespace arvena::ui
