// The two space dialogs as they are laid out: every control that is shown lies inside the window
// and no two boxes overlap. With ARVENA_PICTURES_DIR set, each window is also rendered to a PNG
// there (docs/pictures/ holds the ones the documentation shows).
#include <gtest/gtest.h>

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QSpinBox>
#include <cstdlib>
#include <string>

#include "macro/geometry/measure_space.h"
#include "macro/model/catalogue_store.h"
#include "macro/model/new_category_prompt.h"
#include "macro/platform/file_io.h"
#include "macro/ui/measures_dialog.h"
#include "macro/ui/new_category_dialog.h"
#include "tests/dialogs/space_dialog_fixture.h"

namespace arvena::testing {
namespace {

using model::UserFieldType;

class DialogPictures : public SpaceDialogTest {
 protected:
  // Checks the layout of the shown dialog, renders it, and writes the picture when asked to.
  void check(QDialog& dialog, const std::string& file) {
    dialog.show();
    const QRect inside = dialog.rect();
    std::vector<QWidget*> boxes;
    for (QWidget* w : dialog.findChildren<QWidget*>()) {
      if (!w->isVisible() || w->objectName().isEmpty()) continue;
      const QRect r(w->mapTo(&dialog, QPoint(0, 0)), w->size());
      EXPECT_TRUE(inside.contains(r)) << file << ": " << w->objectName().toStdString();
      if (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) ||
          qobject_cast<QSpinBox*>(w) || qobject_cast<QCheckBox*>(w) || qobject_cast<QLabel*>(w))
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
    const char* folder = std::getenv("ARVENA_PICTURES_DIR");
    if (folder && *folder) {
      QByteArray png;
      QBuffer buffer(&png);
      buffer.open(QIODevice::WriteOnly);
      ASSERT_TRUE(image.save(&buffer, "PNG"));
      std::string error;
      EXPECT_TRUE(platform::writeFileAtomically(
          std::string(folder) + "/" + file, std::string_view(png.constData(), png.size()), &error))
          << error;
    }
    dialog.hide();
  }

  void fields() {
    AddFieldDef(Field("FIN", UserFieldType::str, {"Carpet", 0, 0}));
    AddFieldDef(Field("OCC", UserFieldType::integer, {"", 2, 0}));
    AddFieldDef(Field("SILL", UserFieldType::dis, {"", 0, 0.9 * kMetre}));
    model::LoadCategories();
  }
};

TEST_F(DialogPictures, SpaceDetails) {
  fields();
  entity space = Space(0, 0, 10, 8, 0.5, 3.2, "101", "Meeting", "Office", 0.2 * kMetre);
  AddVoidTo(space, 4, 3, 6, 4);
  const std::string link = "|pathxls|rooms.xlsx|Level 1";
  std::vector<std::uint8_t> bytes(256, 0);
  bytes[0] = static_cast<std::uint8_t>(link.size());
  std::copy(link.begin(), link.end(), bytes.begin() + 1);
  AddSystem("QvzrXL1", atr_str255, bytes);
  model::StandardAtr rec{};
  ASSERT_TRUE(model::ReadSpaceAtr(space, rec));
  ASSERT_TRUE(geometry::MeasureSpace(space, rec));
  rec.ExcelNdx = 1;
  rec.ExcelRow = 14;
  ui::TMeasures withVoid;
  withVoid.Fill(space, rec, 0);
  check(withVoid, "space-details.png");

  entity plain = Space(20, 0, 25, 4, 0, 2.5, "7", "Store", "Storage");
  ASSERT_TRUE(model::ReadSpaceAtr(plain, rec));
  ASSERT_TRUE(geometry::MeasureSpace(plain, rec));
  ui::TMeasures withoutVoid;
  withoutVoid.Fill(plain, rec, 0);
  check(withoutVoid, "space-details-no-voids.png");
}

TEST_F(DialogPictures, NewCategory) {
  fields();
  model::NewCategoryForm form;
  form.name = "Atrium";
  form.ceiling = {model::CeilingTypes::flat, 0, true};
  for (const model::UserFieldDef& def : Fields().items) {
    model::NewCategoryForm::FieldRow row;
    row.def = def;
    row.value = model::DefaultValueOf(def);
    form.rows.push_back(row);
  }
  form.rows[1].useDefault = false;
  form.rows[1].value.value.integer = 40;
  ui::TfNewCategory dialog(form);
  check(dialog, "new-category.png");
}

}  // namespace
}  // namespace arvena::testing
