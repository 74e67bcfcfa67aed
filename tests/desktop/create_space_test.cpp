// Spaces made in the window as a person makes them: two corners clicked on the plan, or one click
// inside a room in contour mode, and the Space Properties dialog answered by clicks and OK.
#include <QAbstractButton>
#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <cmath>

#include "macro/record/space_record.h"
#include "tests/desktop/desktop_fixture.h"

namespace arvena::testing {
namespace {

class CreateSpace : public DesktopTest {
 protected:
  // Answers Space Properties the way the demo does, by clicking: the outline at the wall
  // surface and nowhere else, the number typed, then OK.
  void answerSpaceProperties(const QString& number) {
    answerNextWindow([this, number](QWidget& w) {
      dialogName_ = w.objectName();
      auto* edit = w.findChild<QLineEdit*>("edNumber");
      ASSERT_NE(edit, nullptr);
      edit->selectAll();
      QTest::keyClicks(edit, number);
      clickInto(w, "rbWallSurface", true);
      clickInto(w, "chbWallSurface", true);
      clickInto(w, "chbWallCenter", false);
      clickButton(w, "btnOK");
    });
  }

  // Clicks the check box or radio button when it is not yet in the state wanted.
  static void clickInto(QWidget& w, const char* name, bool wanted) {
    auto* b = w.findChild<QAbstractButton*>(name);
    ASSERT_NE(b, nullptr) << name;
    if (b->isChecked() != wanted) QTest::mouseClick(b, Qt::LeftButton);
    EXPECT_EQ(b->isChecked(), wanted) << name;
  }

  void clickAt(QPointF drawing) {
    QTest::mouseClick(&canvas(), Qt::LeftButton, {}, canvas().toPixel(drawing).toPoint());
  }

  static std::vector<entity> spaces() {
    std::vector<entity> out;
    mode_type m{};
    mode_init(&m);
    mode_lyr(&m, lyr_all);
    mode_enttype(&m, entpln);
    for (lgl_addr a = ent_first(&m); !dcal::isNil(a); a = ent_next(a, &m)) {
      entity e{};
      if (ent_get(&e, a) && model::IsSpace(e)) out.push_back(e);
    }
    return out;
  }

  QString dialogName_;
};

TEST_F(CreateSpace, TwoCornersClickedAndOkMakeASpace) {
  openWindow();
  // Office 1 of the sample lies between (96, 96) and (6304, 6432); two corners inside it.
  const QPoint first = canvas().toPixel(QPointF(600, 500)).toPoint();
  const QPoint second = canvas().toPixel(QPointF(5000, 6000)).toPoint();
  const QPointF a = canvas().toDrawing(first), b = canvas().toDrawing(second);
  QTest::mouseClick(&canvas(), Qt::LeftButton, {}, first);
  // The second corner is asked for with a rubber box from the first.
  ASSERT_TRUE(menu().feedback.rubberBoxCorner.has_value());
  EXPECT_NEAR(menu().feedback.rubberBoxCorner->x, a.x(), 1e-6);
  answerSpaceProperties("101");
  QTest::mouseClick(&canvas(), Qt::LeftButton, {}, second);

  EXPECT_EQ(dialogName_, "TfmSpaceProperties");
  const auto made = spaces();
  ASSERT_EQ(made.size(), 1u);
  EXPECT_NEAR(std::fabs(pline_area(made[0].u.pln.frstvert, made[0].u.pln.lastvert)),
              std::fabs((b.x() - a.x()) * (b.y() - a.y())), 1e-6);
  EXPECT_TRUE(host_->modified());
  EXPECT_EQ(menu().title, "Arvena");
  EXPECT_EQ(menu().pending.kind, wb::session::RequestKind::Point);
}

TEST_F(CreateSpace, OneClickInContourModeTracesTheRoom) {
  openWindow();
  pressKey(Qt::Key_F4);
  ASSERT_TRUE(window_->keyBar()->button(4)->isChecked());
  answerSpaceProperties("102");
  clickAt(QPointF(3200, 3264));

  EXPECT_EQ(dialogName_, "TfmSpaceProperties");
  const auto made = spaces();
  ASSERT_EQ(made.size(), 1u);
  // The inside of Office 1: 194 by 198 inches, 32 drawing units to the inch.
  EXPECT_NEAR(std::fabs(pline_area(made[0].u.pln.frstvert, made[0].u.pln.lastvert)),
              194.0 * 198.0 * 1024.0, 1e-3);
  EXPECT_EQ(menu().pending.kind, wb::session::RequestKind::Point);
}

}  // namespace
}  // namespace arvena::testing
