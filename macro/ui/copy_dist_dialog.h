// "Copy Distance": the copy menu's displacement typed as x, y and z or as a horizontal length and
// direction (each pair follows the other as it is typed), and the layer the copies go to.
#pragma once

#include <string>
#include <vector>

#include "contract/dcal.h"
#include "macro/ui/dialog_base.h"
#include "macro/ui/dialogs.h"

class QComboBox;

namespace arvena::ui {

class TDcadNumericEdit;

class TfmCopyDist : public DialogBase {
 public:
  // noLayer is the first entry of the layer list, which keeps the copies on their own layers;
  // layers are the names listed after it; value.layer, when not empty, is shown as chosen.
  TfmCopyDist(const CopyDistance& value, const std::string& noLayer,
              const std::vector<std::string>& layers, CopyDistFocus focus,
              QWidget* parent = nullptr);

  // The displacement and layer name as the controls now hold them.
  CopyDistance Result() const;

 private:
  // OK closes the dialog only when x, y, z, length and direction all read; the first that does
  // not gets the focus.
  void accept() override;
  void showEvent(QShowEvent* event) override;
  void lengthAndDirectionFromXY();
  void xyFromLengthAndDirection();

  QComboBox* layer_ = nullptr;
  TDcadNumericEdit* x_ = nullptr;
  TDcadNumericEdit* y_ = nullptr;
  TDcadNumericEdit* z_ = nullptr;
  TDcadNumericEdit* length_ = nullptr;
  TDcadNumericEdit* direction_ = nullptr;
  QWidget* firstFocus_ = nullptr;
  bool shown_ = false;
  bool recomputing_ = false;  // one pair is being set from the other
};

}  // namespace arvena::ui
