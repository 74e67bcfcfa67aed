// The layout check every dialog picture goes through: the dialog is shown, every named control that
// is shown lies inside the window and no two boxes overlap. With ARVENA_PICTURES_DIR set, the
// window is also rendered to a PNG of the given name there (docs/pictures/ holds the ones the
// documentation shows), through the atomic writer.
#pragma once

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <string>
#include <vector>

#include "tests/support/picture_file.h"

namespace arvena::testing {

inline void CheckDialogPicture(QDialog& dialog, const std::string& file) {
  dialog.show();
  const QRect inside = dialog.rect();
  std::vector<QWidget*> boxes;
  for (QWidget* w : dialog.findChildren<QWidget*>()) {
    if (!w->isVisible() || w->objectName().isEmpty() || w->isWindow()) continue;
    const QRect r(w->mapTo(&dialog, QPoint(0, 0)), w->size());
    EXPECT_TRUE(inside.contains(r)) << file << ": " << w->objectName().toStdString();
    if (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QSpinBox*>(w) ||
        qobject_cast<QCheckBox*>(w) || qobject_cast<QLabel*>(w))
      boxes.push_back(w);
  }
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    for (std::size_t j = i + 1; j < boxes.size(); ++j) {
      if (boxes[i]->isAncestorOf(boxes[j]) || boxes[j]->isAncestorOf(boxes[i])) continue;
      const QRect a(boxes[i]->mapTo(&dialog, QPoint(0, 0)), boxes[i]->size());
      const QRect b(boxes[j]->mapTo(&dialog, QPoint(0, 0)), boxes[j]->size());
      EXPECT_FALSE(a.intersects(b)) << file << ": " << boxes[i]->objectName().toStdString()
                                    << " and " << boxes[j]->objectName().toStdString();
    }
  }
  const QImage image = dialog.grab().toImage();
  ASSERT_EQ(image.size(), dialog.size() * dialog.devicePixelRatio());
  SavePictureIfAsked(image, file);
  dialog.hide();
}

}  // namespace arvena::testing
