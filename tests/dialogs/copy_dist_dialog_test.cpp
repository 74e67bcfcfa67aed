// "Copy Distance": the box the copy-menu key names has the focus when the dialog opens, and OK
// with a box that does not read keeps the dialog open with the focus on the first such box.
#include "macro/ui/copy_dist_dialog.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>
#include <numbers>

#include "macro/ui/dcad_edit.h"
#include "tests/dialogs/space_dialog_fixture.h"

namespace arvena::testing {
namespace {

using ui::CopyDistFocus;

class CopyDistDialogTest : public SpaceDialogTest {};

// Whether the focus of the dialog lies in the control of that name (an editable combo box hands
// it to its edit line).
bool focusIn(ui::TfmCopyDist& dlg, const char* name) {
  QWidget* control = dlg.Control(QString::fromLatin1(name));
  QWidget* focus = dlg.focusWidget();
  return control && focus && (focus == control || control->isAncestorOf(focus));
}

TEST_F(CopyDistDialogTest, TheKeysBoxHasTheFocusWhenTheDialogOpens) {
  const struct {
    CopyDistFocus focus;
    const char* control;
  } cases[] = {{CopyDistFocus::Layer, "cbLayer"}, {CopyDistFocus::X, "dceX"},
               {CopyDistFocus::Y, "dceY"},        {CopyDistFocus::Z, "dceZ"},
               {CopyDistFocus::Length, "dceD"},   {CopyDistFocus::Direction, "dceA"}};
  for (const auto& c : cases) {
    ui::TfmCopyDist dlg(ui::CopyDistance{{3 * kMetre, 4 * kMetre, 0}, ""}, "<Original Layers>",
                        {"Walls", "Text"}, c.focus);
    dlg.show();
    EXPECT_TRUE(focusIn(dlg, c.control)) << c.control;
    dlg.hide();
  }
}

TEST_F(CopyDistDialogTest, ShowsTheDisplacementAsLengthAndDirection) {
  ui::TfmCopyDist dlg(ui::CopyDistance{{3 * kMetre, -4 * kMetre, 2 * kMetre}, "Text"},
                      "<Original Layers>", {"Walls", "Text"}, CopyDistFocus::X);
  auto* length = static_cast<ui::TDcadNumericEdit*>(dlg.Control("dceD"));
  auto* direction = static_cast<ui::TDcadNumericEdit*>(dlg.Control("dceA"));
  EXPECT_NEAR(length->NumValue(), 5 * kMetre, 1e-9);
  EXPECT_NEAR(direction->NumValue(), 2 * std::numbers::pi - std::atan2(4.0, 3.0), 1e-9);
  EXPECT_EQ(static_cast<QComboBox*>(dlg.Control("cbLayer"))->currentText(), "Text");
  EXPECT_EQ(static_cast<QComboBox*>(dlg.Control("cbLayer"))->count(), 3);
  const ui::CopyDistance r = dlg.Result();
  EXPECT_NEAR(r.displacement.x, 3 * kMetre, 1e-9);
  EXPECT_NEAR(r.displacement.y, -4 * kMetre, 1e-9);
  EXPECT_NEAR(r.displacement.z, 2 * kMetre, 1e-9);
  EXPECT_EQ(r.layer, "Text");
}

TEST_F(CopyDistDialogTest, OkWithAnUnreadableBoxKeepsTheDialogOpenAtThatBox) {
  ui::TfmCopyDist dlg(ui::CopyDistance{}, "<Original Layers>", {}, CopyDistFocus::X);
  dlg.show();
  static_cast<QLineEdit*>(dlg.Control("dceZ"))->setText("1,2,3");
  static_cast<QLineEdit*>(dlg.Control("dceA"))->setText("north");
  static_cast<QPushButton*>(dlg.Control("btnOK"))->click();
  EXPECT_TRUE(dlg.isVisible());
  EXPECT_EQ(dlg.result(), QDialog::Rejected);
  EXPECT_TRUE(focusIn(dlg, "dceZ"));
  dlg.hide();
}

}  // namespace
}  // namespace arvena::testing
