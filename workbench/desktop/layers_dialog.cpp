/*
 * Lists the drawing's layers with ticks and switches those whose tick differs from their present
 * state. The constructor fills list_ and layers_ side by side, and apply pairs them again by row
 * number, so the list must not be sorted or edited in between. Nothing changes until the caller
 * runs apply after the dialog was accepted.
 */
#include "workbench/desktop/layers_dialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "contract/short_string.hpp"
#include "workbench/api/host_api.h"

namespace arvena::wb::desktop {

LayersDialog::LayersDialog(QWidget* parent) : QDialog(parent), list_(new QListWidget(this)) {
  setObjectName("LayersDialog");
  setWindowTitle("Layers");
  list_->setObjectName("layers");
  const lgl_addr current = getlyrcurr();
  for (lgl_addr a = lyr_first(); !dcal::isNil(a); a = lyr_next(a)) {
    layer l{};
    // A layer that cannot be read is skipped before either list grows, which keeps row i and
    // layers_[i] the same layer.
    if (!lyr_get(a, &l)) continue;
    auto* item = new QListWidgetItem(QString::fromStdString(dcal::str(l.name)), list_);
    const bool isCurrent = dcal::sameAddr(a, current);
    // Without the checkable flag the current layer's tick cannot be removed.
    item->setFlags(isCurrent ? Qt::ItemIsEnabled : Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    item->setCheckState(l.on || isCurrent ? Qt::Checked : Qt::Unchecked);
    if (isCurrent) item->setToolTip("The current layer is always on");
    layers_.push_back(a);
  }
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setObjectName("btnOK");
  buttons->button(QDialogButtonBox::Cancel)->setObjectName("btnCancel");
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel("Layers shown (ticked) and hidden:", this));
  layout->addWidget(list_);
  layout->addWidget(buttons);
}

bool LayersDialog::apply() const {
  bool changed = false;
  for (int i = 0; i < list_->count(); ++i) {
    const lgl_addr a = layers_[static_cast<std::size_t>(i)];
    const bool on = list_->item(i)->checkState() == Qt::Checked;
    // Untouched layers are passed over, so the result is true only if some layer was switched.
    if ((lyr_ison(a) != 0) == on) continue;
    lyr_seton(a, on, true);
    changed = true;
  }
  return changed;
}

}  // namespace arvena::wb::desktop
