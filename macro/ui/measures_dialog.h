// "Space Details": a read-only window with everything measured and stored about one space: its
// number, name and category, area, perimeter, volume and wall area (each with its gross and void
// or outline and void parts when the space has voids), width, depth and direction, wall
// thickness, floor level and ceiling height, its user-field values and its Excel link.
#pragma once

#include <QString>
#include <vector>

#include "contract/dcal.h"
#include "macro/record/space_record.h"
#include "macro/ui/dialog_base.h"
#include "macro/ui/dialogs.h"

class QGridLayout;
class QLineEdit;

namespace arvena::ui {

class TMeasures : public DialogBase {
 public:
  explicit TMeasures(QWidget* parent = nullptr);

  // Fills the boxes from the space polyline, its measured record and its main direction (radians).
  // Called once per window: the user-field and Excel rows are added here.
  void Fill(entity& polyline, const model::StandardAtr& record, double direction);

  // The text of a box by its name ("" when there is no such box).
  QString Text(const QString& name) const;

 private:
  QLineEdit* box(const QString& name, const QString& caption, int row, int column);
  void setPair(const QString& name, const std::string& text);
  void setRow(const QString& name, const QString& text);

  QGridLayout* grid_ = nullptr;
  QGridLayout* custom_ = nullptr;
  QGridLayout* excel_ = nullptr;
};

}  // namespace arvena::ui
