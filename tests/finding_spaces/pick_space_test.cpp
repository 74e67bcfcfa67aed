/*
 * Checks how PickSpace turns a point into a space, with the outline option, the inside option or
 * neither. Its two flags are passed in that order. When several spaces qualify, it hands their
 * addresses to the installed SpaceChooser, which is a scripted fake in most tests and the real
 * TSpaceSelect dialog in one. That dialog is worked by a modal driver that clicks its buttons, so
 * no test waits for a person.
 */
#include "macro/spaces/pick_space.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QVariant>

#include "contract/modal_driver.h"
#include "macro/ui/modal.h"
#include "macro/ui/space_select_dialog.h"
#include "tests/finding_spaces/family_fixture.h"

namespace arvena::testing {
namespace {

using model::PickSpace;

// Answers the chooser by position, or cancels; remembers what it was offered.
class FakeChooser : public model::SpaceChooser {
 public:
  // Keeps the list before answering. The list stays empty when PickSpace settles on a space by
  // itself, which is how the tests see that no question was asked, provided they clear it first.
  std::optional<std::size_t> choose(const std::vector<lgl_addr>& c) override {
    offered = c;
    return answer;
  }
  std::optional<std::size_t> answer = 0;
  std::vector<lgl_addr> offered;
};

class Pick : public FamilyTest {
 protected:
  void SetUp() override {
    FamilyTest::SetUp();
    previousChooser_ = model::SetSpaceChooser(&chooser);
    // Fixed here so that distances do not depend on the host's defaults. The outline test repeats
    // the 6 to work out its aperture.
    host().PGSavevar()->pickradius = 8;
    host().PGSavevar()->pickaper = 6;
  }
  void TearDown() override {
    // The fake chooser is a member of this fixture, so it is taken out before it is destroyed.
    // This also undoes a chooser that a test installed itself.
    model::SetSpaceChooser(previousChooser_);
    FamilyTest::TearDown();
  }
  // Walks the same entities twice, the second time with mode_ignore on, and returns how many
  // dropped out. Zero after a pick means that it left no marks in the drawing.
  static int marked() {
    mode_type m{};
    host().mode_init(&m);
    host().mode_lyr(&m, 2);
    int all = 0;
    for (lgl_addr a = host().ent_first(&m); !dcal::isNil(a); a = host().ent_next(a, &m)) ++all;
    host().mode_ignore(&m, true);
    int unmarked = 0;
    for (lgl_addr a = host().ent_first(&m); !dcal::isNil(a); a = host().ent_next(a, &m)) ++unmarked;
    return all - unmarked;
  }
  FakeChooser chooser;
  model::SpaceChooser* previousChooser_ = nullptr;
};

TEST_F(Pick, NestedSpacesWithTheInsideOptionAskTheChooser) {
  // The point 3000, 3000 used below lies in both rectangles, since the inner one runs from 2000 to
  // 5000 each way.
  entity outer = space(rect(0, 0, 10000, 8000), "1", "zr~AAAAAA001", 0);
  entity inner = space(rect(2000, 2000, 5000, 5000), "2", "zr~AAAAAA002", 0);
  struct Case {
    std::optional<std::size_t> answer;
    bool found;
  };
  // The first candidate, the second, and a cancelled choice, which has to come back as nothing
  // found.
  for (const Case& c : {Case{0, true}, Case{1, true}, Case{std::nullopt, false}}) {
    chooser.answer = c.answer;
    chooser.offered.clear();
    std::string tag;
    entity got{};
    EXPECT_EQ(PickSpace({3000, 3000, 0}, false, true, tag, got), c.found);
    ASSERT_EQ(chooser.offered.size(), 2u);
    // The order of the candidates is not part of the contract, so either is accepted.
    const bool bothOffered =
        (SameAddr(chooser.offered[0], outer.addr) && SameAddr(chooser.offered[1], inner.addr)) ||
        (SameAddr(chooser.offered[1], outer.addr) && SameAddr(chooser.offered[0], inner.addr));
    EXPECT_TRUE(bothOffered);
    if (c.found) {
      // The answer is a position in the offered list, so the result is compared with that list and
      // not with a fixed space.
      EXPECT_TRUE(SameAddr(got.addr, chooser.offered[*c.answer]));
      EXPECT_EQ(tag, SameAddr(got.addr, outer.addr) ? "zr~AAAAAA001" : "zr~AAAAAA002");
    }
    EXPECT_EQ(marked(), 0);
  }
  // Outside the inner space only the outer one holds the point: no question.
  chooser.offered.clear();
  std::string tag;
  entity got{};
  ASSERT_TRUE(PickSpace({8000, 7000, 0}, false, true, tag, got));
  EXPECT_TRUE(chooser.offered.empty());
  EXPECT_TRUE(SameAddr(got.addr, outer.addr));
}

TEST_F(Pick, OnOutlineKeepsSpacesWithASideNearThePoint) {
  entity outer = space(rect(0, 0, 10000, 8000), "1", "zr~AAAAAA001", 0);
  entity inner = space(rect(2000, 2000, 5000, 5000), "2", "zr~AAAAAA002", 0);
  // The aperture is set in pixels, and pixsize turns it into drawing units.
  const double aperture = 6 * host().pixsize();
  struct Case {
    Point p;
    const entity* expected;  // nullptr: nothing
  };
  // Half an aperture from the inner left side at 2000 finds the inner space, and half an aperture
  // from the outer right side at 10000 finds the outer one. The third point lies inside both but
  // 1500 from the nearest side, and the fourth is two apertures off, so neither counts.
  const Case cases[] = {
      {{2000 + aperture / 2, 3000, 0}, &inner},
      {{10000 - aperture / 2, 3000, 0}, &outer},
      {{3500, 3500, 0}, nullptr},
      {{2000 - 2 * aperture, 3000, 0}, nullptr},
  };
  for (const Case& c : cases) {
    chooser.offered.clear();
    std::string tag;
    entity got{};
    const bool found = PickSpace(c.p, true, false, tag, got);
    EXPECT_EQ(found, c.expected != nullptr) << c.p.x;
    if (found && c.expected) {
      EXPECT_TRUE(SameAddr(got.addr, c.expected->addr)) << c.p.x;
    }
    EXPECT_TRUE(chooser.offered.empty());
  }
}

TEST_F(Pick, WithoutOptionsTheNearestMemberLeadsToItsSpace) {
  const std::string tag1 = "zr~AAAAAA001";
  entity a = space(rect(0, 0, 4000, 3000), "1", tag1, 1);
  // A second space of the same tag far away (a hand copy): the one holding the point wins.
  entity copy = space(rect(50000, 0, 54000, 3000), "1", tag1, 1);
  // Its label has been dragged outside, beyond the pick radius of the space polylines.
  text({20000, 1500}, "1", tag1, 1);
  std::string tag;
  entity got{};
  // The point is about 22 units from the label, which gives the tag. Of the two spaces with that
  // tag, the first ends at 4000, some 16010 away, and the other starts at 50000, some 29990 away,
  // so the first is taken.
  ASSERT_TRUE(PickSpace({20010, 1520, 0}, false, false, tag, got));
  EXPECT_EQ(tag, tag1);
  // Neither holds the point: the nearer outline wins.
  EXPECT_TRUE(SameAddr(got.addr, a.addr));
  // With an option the label does not count.
  EXPECT_FALSE(PickSpace({20010, 1520, 0}, false, true, tag, got));
  // A point far from everything finds nothing.
  EXPECT_FALSE(PickSpace({900000, 900000, 0}, false, false, tag, got));
  (void)copy;
}

TEST_F(Pick, NoChooserTakesTheFirst) {
  model::SetSpaceChooser(nullptr);
  space(rect(0, 0, 10000, 8000), "1", "zr~AAAAAA001", 0);
  space(rect(2000, 2000, 5000, 5000), "2", "zr~AAAAAA002", 0);
  std::string tag;
  entity got{};
  // Both spaces hold the point, yet the pick succeeds without a question. Which of the two comes
  // first is left open.
  EXPECT_TRUE(PickSpace({3000, 3000, 0}, false, true, tag, got));
  EXPECT_FALSE(tag.empty());
}

// Answers TSpaceSelect by checking a radio button and pressing a button, as a person would.
class SelectDriver : public dcal::ModalDriver {
 public:
  // Runs in place of the dialog's own loop. The captions are read before anything is clicked, and
  // a missing button counts as a cancelled dialog.
  int runModal(QDialog& dialog) override {
    title = dialog.windowTitle().toStdString();
    name = dialog.objectName().toStdString();
    captions.clear();
    for (auto* rb : dialog.findChildren<QRadioButton*>())
      captions.push_back(rb->objectName().toStdString() + "=" + rb->text().toStdString());
    if (auto* rb = dialog.findChild<QRadioButton*>(QString::fromStdString(check))) rb->click();
    auto* button = dialog.findChild<QPushButton*>(QString::fromStdString(press));
    if (!button) return QDialog::Rejected;
    // The click goes through the dialog's own handlers, so the result returned below is the one
    // the dialog set.
    button->click();
    return dialog.result();
  }
  std::string check, press = "btnOK", title, name;
  std::vector<std::string> captions;
};

TEST_F(Pick, SpaceSelectDialogChoosesByRadioButton) {
  // Qt widgets cannot be created before the application object exists.
  ASSERT_TRUE(ui::EnsureApplication());
  SelectDriver driver;
  // The modal code finds the driver through this property, which holds a plain pointer to the
  // local object above.
  qApp->setProperty(dcal::kModalDriverProperty, QVariant::fromValue<void*>(&driver));
  // Replaces the fake chooser for the rest of the test; TearDown puts the earlier one back.
  ui::InstallSpaceChooser();
  entity outer = space(rect(0, 0, 10000, 8000), "101", "zr~AAAAAA001", 0);
  entity inner = space(rect(2000, 2000, 5000, 5000), "102", "zr~AAAAAA002", 0);
  struct Case {
    const char* check;
    const char* press;
    bool found;
  };
  // The last case checks a button and then cancels, to show that a selection alone does not count.
  const Case cases[] = {
      {"rbSpace1", "btnOK", true}, {"rbSpace2", "btnOK", true}, {"rbSpace2", "btnCancel", false}};
  std::vector<lgl_addr> chosen;
  for (const Case& c : cases) {
    driver.check = c.check;
    driver.press = c.press;
    std::string tag;
    entity got{};
    EXPECT_EQ(PickSpace({3000, 3000, 0}, false, true, tag, got), c.found) << c.check;
    EXPECT_EQ(driver.name, "TSpaceSelect");
    EXPECT_EQ(driver.title, "Select Space to Process");
    ASSERT_EQ(driver.captions.size(), 2u);
    // Only the two accepted cases add an address, one for each radio button.
    if (c.found) chosen.push_back(got.addr);
  }
  // The driver is local to this test, so its pointer must not stay on the application object.
  qApp->setProperty(dcal::kModalDriverProperty, QVariant());
  // The two buttons lead to the two spaces, each captioned with its number and name.
  ASSERT_EQ(chosen.size(), 2u);
  EXPECT_FALSE(SameAddr(chosen[0], chosen[1]));
  for (const auto& caption : driver.captions)
    EXPECT_TRUE(caption == "rbSpace1=101 - Room 101" || caption == "rbSpace2=101 - Room 101" ||
                caption == "rbSpace1=102 - Room 102" || caption == "rbSpace2=102 - Room 102")
        << caption;
  (void)outer;
  (void)inner;
}

TEST_F(Pick, UnreadableRecordIsCaptionedError) {
  ASSERT_TRUE(ui::EnsureApplication());
  entity plain = polyline(rect(0, 0, 10, 10));
  entity s = space(rect(0, 0, 100, 100), "7", "zr~AAAAAA001", 0);
  ui::TSpaceSelect dlg;
  // A polyline without a space record comes first. It still gets a button, which keeps the button
  // positions in step with the addresses passed in.
  dlg.SetOptions({plain.addr, s.addr});
  auto* first = dlg.findChild<QRadioButton*>("rbSpace1");
  auto* second = dlg.findChild<QRadioButton*>("rbSpace2");
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->text().toStdString(), "error");
  EXPECT_EQ(second->text().toStdString(), "7 - Room 7");
  second->setChecked(true);
  // Button names count from 1 but Selected counts from 0, so rbSpace2 gives 1.
  EXPECT_EQ(dlg.Selected(), 1);
}

}  // namespace
}  // namespace arvena::testing
