/*
 * Shows the drawing's layers as a tree of check boxes and returns the addresses of the ticked
 * ones. The constructor reads the layers once and puts each address into onItems_ or offItems_ at
 * the moment its tree item is made, so position links the two. tickBelow() passes a tick down the
 * tree, and accept() turns the ticked items back into addresses for ChooseLayers().
 */
#include "macro/ui/layer_tree_dialog.h"

#include <QFont>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <string>

#include "contract/short_string.hpp"
#include "macro/host/host_api.h"

namespace arvena::ui {

namespace {

constexpr int kCaptionLabel = 318;
constexpr int kOkLabel = 101;
constexpr int kCancelLabel = 102;

QTreeWidgetItem* node(QTreeWidgetItem* parent, const QString& text) {
  auto* item = new QTreeWidgetItem(parent, {text});
  item->setCheckState(0, Qt::Unchecked);
  return item;
}

QString layerText(lgl_addr address) {
  str255 name{};
  host().getLongLayerName(address, &name);
  return QString::fromStdString(dcal::str(name)).trimmed();
}

}  // namespace

TfmLayerTree::TfmLayerTree(QWidget* parent) : DialogBase(QStringLiteral("TfmLayerTree"), parent) {
  setWindowTitle(QStringLiteral("Select Layers"));
  CaptionFromLabel(this, kCaptionLabel);
  tree_ = AddControl(new QTreeWidget(this), QStringLiteral("tvLayers"));
  tree_->setHeaderHidden(true);
  QDialogButtonBox* buttons = AddOkCancel();
  CaptionFromLabel(Control(QStringLiteral("btnOK")), kOkLabel);
  CaptionFromLabel(Control(QStringLiteral("btnCancel")), kCancelLabel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(tree_);
  layout->addWidget(buttons);
  resize(300, 400);

  // Painting is held back while the items are added one by one, and allowed again after the tree
  // is expanded.
  tree_->setUpdatesEnabled(false);
  root_ = new QTreeWidgetItem(tree_, {QStringLiteral("All Layers")});
  root_->setCheckState(0, Qt::Unchecked);
  nodeOn_ = node(root_, QStringLiteral("ON layers"));
  const lgl_addr current = host().getlyrcurr();
  for (lgl_addr a = host().lyr_first(); !dcal::isNil(a); a = host().lyr_next(a)) {
    layer l{};
    // A layer that can not be read gets neither an item nor an address, so the positions still
    // match.
    if (!host().lyr_get(a, &l)) continue;
    if (l.on) {
      onItems_.push_back(a);
      QTreeWidgetItem* item = node(nodeOn_, layerText(a));
      if (dcal::sameAddr(a, current)) {
        // Bold marks the current layer, here in the ON group only.
        QFont bold = item->font(0);
        bold.setBold(true);
        item->setFont(0, bold);
      }
    } else {
      // The OFF node is made with the first layer that is off, so accept() has to expect a null
      // nodeOff_.
      if (!nodeOff_) nodeOff_ = node(root_, QStringLiteral("OFF layers"));
      offItems_.push_back(a);
      node(nodeOff_, layerText(a));
    }
  }
  tree_->expandAll();
  tree_->setUpdatesEnabled(true);
  // Connected after the tree is filled; otherwise setting the first check states would already
  // call tickBelow().
  connect(tree_, &QTreeWidget::itemChanged, this,
          [this](QTreeWidgetItem* item, int) { tickBelow(item); });
}

// Gives everything below the item its state, using a list of pending items instead of recursion.
// It works downwards only: unticking one layer leaves its group and the root ticked.
void TfmLayerTree::tickBelow(QTreeWidgetItem* item) {
  const Qt::CheckState state = item->checkState(0);
  // Without this each setCheckState() would emit itemChanged and start tickBelow() again for the
  // child.
  const QSignalBlocker quiet(tree_);
  std::vector<QTreeWidgetItem*> pending{item};
  while (!pending.empty()) {
    QTreeWidgetItem* n = pending.back();
    pending.pop_back();
    for (int i = 0; i < n->childCount(); ++i) {
      n->child(i)->setCheckState(0, state);
      pending.push_back(n->child(i));
    }
  }
  tree_->viewport()->update();
}

void TfmLayerTree::accept() {
  selected_.clear();
  const auto collect = [this](const QTreeWidgetItem* group, const std::vector<lgl_addr>& layers) {
    // Only the layer items count, not the ticks of the group or the root. Child i is looked up as
    // layers[i], so the items must never be sorted or moved.
    for (int i = 0; i < group->childCount(); ++i)
      if (group->child(i)->checkState(0) == Qt::Checked)
        selected_.push_back(layers[static_cast<std::size_t>(i)]);
  };
  collect(nodeOn_, onItems_);
  if (nodeOff_) collect(nodeOff_, offItems_);
  DialogBase::accept();
}

std::optional<std::vector<lgl_addr>> ChooseLayers(QWidget* parent) {
  TfmLayerTree dialog(parent);
  if (dialog.RunModal() != QDialog::Accepted) return std::nullopt;
  return dialog.SelectedLayers();
}

}  // namespace arvena::ui
