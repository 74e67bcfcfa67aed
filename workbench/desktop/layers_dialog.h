// The host's layer menu: every ordinary layer of the drawing with a tick for on, applied when the
// person presses OK (lyr_seton). The current layer stays on.
#pragma once

#include <QDialog>
#include <vector>

#include "contract/dcal.h"

class QListWidget;

namespace arvena::wb::desktop {

class LayersDialog : public QDialog {
  Q_OBJECT

 public:
  explicit LayersDialog(QWidget* parent = nullptr);

  // Switches the layers as ticked; true when any layer changed.
  bool apply() const;

  QListWidget* list() const { return list_; }

 private:
  QListWidget* list_;
  std::vector<lgl_addr> layers_;
};

}  // namespace arvena::wb::desktop
