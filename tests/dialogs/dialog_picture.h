// The layout check every dialog picture goes through: the dialog is shown, every named control that
// is shown lies inside the window and no two boxes overlap (of a control in a scroll area, the
// part its viewport shows). With ARVENA_PICTURES_DIR set, the
// window is also rendered to a PNG of the given name there (docs/pictures/ holds the ones the
// documentation shows), through the atomic writer.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/picture_file.h"

namespace arvena::testing {

// The part of a control the window shows: its rectangle in the dialog, cut to the viewport of
// every scroll area it lies in (a control scrolled away shows nothing).
inline QRect ShownRect(QWidget& dialog, QWidget& w) {
  QRect r(w.mapTo(&dialog, QPoint(0, 0)), w.size());
  for (QWidget* p = w.parentWidget(); p && p != &dialog; p = p->parentWidget()) {
    if (auto* area = qobject_cast<QAbstractScrollArea*>(p->parentWidget());
        area && area->viewport() == p)
      r &= QRect(p->mapTo(&dialog, QPoint(0, 0)), p->size());
  }
  return r;
}

inline void CheckDialogPicture(QDialog& dialog, const std::string& file) {
  dialog.show();
  // The layout passes the window system would run before the window is seen (scroll areas fit
  // their content to the viewport in them).
  QCoreApplication::sendPostedEvents();
  const QRect inside = dialog.rect();
  std::vector<std::pair<QWidget*, QRect>> boxes;
  for (QWidget* w : dialog.findChildren<QWidget*>()) {
    if (!w->isVisible() || w->objectName().isEmpty() || w->isWindow()) continue;
    const QRect r = ShownRect(dialog, *w);
    if (r.isEmpty()) continue;
    EXPECT_TRUE(inside.contains(r)) << file << ": " << w->objectName().toStdString();
    if (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QSpinBox*>(w) ||
        qobject_cast<QCheckBox*>(w) || qobject_cast<QLabel*>(w))
      boxes.emplace_back(w, r);
  }
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    for (std::size_t j = i + 1; j < boxes.size(); ++j) {
      QWidget* a = boxes[i].first;
      QWidget* b = boxes[j].first;
      if (a->isAncestorOf(b) || b->isAncestorOf(a)) continue;
      EXPECT_FALSE(boxes[i].second.intersects(boxes[j].second))
          << file << ": " << a->objectName().toStdString() << " and "
          << b->objectName().toStdString();
    }
  }
  const QImage image = dialog.grab().toImage();
  ASSERT_EQ(image.size(), dialog.size() * dialog.devicePixelRatio());
  SavePictureIfAsked(image, file);
  dialog.hide();
}

}  // namespace arvena::testing
