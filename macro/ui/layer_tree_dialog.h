// "Select Layers": the drawing's layers in a tree with check boxes, those that are on under one
// node and those that are off under another, all under a root. Ticking a node ticks everything
// below it; OK gives the ticked layers, the ones that are on first, each group in the drawing's
// layer order.
#pragma once

#include <optional>
#include <vector>

#include "contract/dcal.h"
#include "macro/ui/dialog_base.h"

class QTreeWidget;
class QTreeWidgetItem;

namespace arvena::ui {

class TfmLayerTree : public DialogBase {
 public:
  explicit TfmLayerTree(QWidget* parent = nullptr);

  // The ticked layers; filled when OK is pressed.
  const std::vector<lgl_addr>& SelectedLayers() const { return selected_; }

  void accept() override;

 private:
  void tickBelow(QTreeWidgetItem* node);

  QTreeWidget* tree_ = nullptr;
  QTreeWidgetItem* root_ = nullptr;
  QTreeWidgetItem* nodeOn_ = nullptr;
  QTreeWidgetItem* nodeOff_ = nullptr;  // none when every layer is on
  std::vector<lgl_addr> onItems_;       // entry i belongs to child i of nodeOn_
  std::vector<lgl_addr> offItems_;
  std::vector<lgl_addr> selected_;
};

// Shows the dialog; the chosen layers, or nothing when it is cancelled.
std::optional<std::vector<lgl_addr>> ChooseLayers(QWidget* parent = nullptr);

}  // namespace arvena::ui
