// The "User Defined Fields" page of the settings dialog: one row per field definition (tag,
// description, type, default and a delete button that marks the row deleted or restores it),
// and "New Field" to add rows. Rows of existing definitions change only their description and
// default. The page edits its rows; the definitions reach the drawing only through Write.
#pragma once

#include <QWidget>
#include <vector>

#include "macro/model/user_fields.h"
#include "macro/ui/tag_panel.h"

class QComboBox;
class QGridLayout;
class QLineEdit;
class QPushButton;

namespace arvena::ui {

class DialogBase;
class TDcadEdit;

class UserFieldsPage : public QWidget {
 public:
  UserFieldsPage(DialogBase& dialog, QWidget* parent);

  // Shows the definitions, one row each; rows shown before are removed.
  void Load(const model::UserFieldDefList& defs);

  // The checks made when the user leaves the page: a new row with a description but no tag
  // (message 110) or a tag but no description (message 121). False after showing the message,
  // the focus on the box to fill.
  bool CheckRows();
  // The checks made before a save: new rows with a description need a tag (110) of their own
  // (121), and every default must read. False after showing why, the focus on the box.
  bool Validate();

  // The rows as definitions: the existing ones with their new description, default and deleted
  // mark, then the new rows that have a description.
  model::UserFieldDefList Definitions();

  // The fields in use, for the tag buttons.
  std::vector<FieldButton> Buttons() const;

 private:
  struct Row {
    QLineEdit* desc = nullptr;
    QLineEdit* tag = nullptr;
    QComboBox* type = nullptr;
    TDcadEdit* dflt = nullptr;
    QPushButton* del = nullptr;
    bool existing = false;
    bool deleted = false;
    QString loadedDesc;
    QString loadedDefault;
  };

  Row& addRow();
  void clearRows();
  void setDeleted(Row& row, bool deleted);
  void captionDelete(Row& row);
  bool checkNewTag(Row& row);
  void markEdited(QLineEdit& box, const QString& loaded);
  bool eventFilter(QObject* watched, QEvent* event) override;

  DialogBase& dialog_;
  QGridLayout* grid_ = nullptr;
  QPushButton* btnNew_ = nullptr;
  std::vector<Row> rows_;
  model::UserFieldDefList loaded_;
};

}  // namespace arvena::ui
