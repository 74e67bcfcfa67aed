// Scripted answers to modal dialogs and message boxes shown through the plug-in's modal seam.
#include "workbench/session/dialog_driver.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <memory>

#include "macro/ui/modal.h"

namespace arvena::wb::session {
namespace {

using Op = DialogAction::Op;

// A dialog with one control of each kind the scripts drive.
class TfmSample : public QDialog {
 public:
  TfmSample() {
    setObjectName("TfmSample");
    auto* lay = new QVBoxLayout(this);
    auto add = [&](QWidget* w, const char* objectName) {
      w->setObjectName(objectName);
      lay->addWidget(w);
    };
    add(name = new QLineEdit, "edName");
    add(flag = new QCheckBox("Flag"), "chbA");
    add(kind = new QComboBox, "cbKind");
    kind->addItems({"Office", "Hall", "Store"});
    add(count = new QSpinBox, "spnCount");
    count->setRange(0, 10);
    add(pages = new QTabWidget, "pcPages");
    pages->addTab(new QWidget, "&General");
    pages->addTab(new QWidget, "&Fields");
    add(targets = new QTabBar, "tcTargets");
    for (const char* t : {"Labels", "Reports"}) targets->addTab(t);
    add(layers = new QTreeWidget, "tvLayers");
    for (const char* l : {"Layer 1", "Layer 2"}) {
      auto* item = new QTreeWidgetItem(layers, QStringList{l});
      item->setCheckState(0, Qt::Unchecked);
    }
    add(info = new QLabel("Ready"), "lblInfo");
    add(disabled = new QPushButton("Never"), "btnNever");
    disabled->setEnabled(false);
    add(ask = new QPushButton("Ask"), "btnAsk");
    add(ok = new QPushButton("OK"), "btnOK");
    add(cancel = new QPushButton("Cancel"), "btnCancel");
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(name, &QLineEdit::editingFinished, this, [this] { ++finished; });
    connect(name, &QLineEdit::textEdited, this, [this] { ++edited; });
    connect(ask, &QPushButton::clicked, this, [this] {
      QMessageBox box(QMessageBox::Question, "Confirm", "Really?\r\nSure?",
                      QMessageBox::Yes | QMessageBox::No, this);
      asked = ui::ShowModal(box);
    });
  }
  QLineEdit* name;
  QCheckBox* flag;
  QComboBox* kind;
  QSpinBox* count;
  QTabWidget* pages;
  QTabBar* targets;
  QTreeWidget* layers;
  QLabel* info;
  QPushButton *disabled, *ask, *ok, *cancel;
  int finished = 0, edited = 0, asked = -1;
};

class DialogDriver : public ::testing::Test {
 protected:
  void SetUp() override {
    ensureApplication();
    driver = std::make_unique<ScriptedDialogDriver>();
  }
  static DialogAnswer answer(std::vector<DialogAction> actions, std::string dialog = "TfmSample") {
    return DialogAnswer{std::move(dialog), std::move(actions)};
  }
  std::unique_ptr<ScriptedDialogDriver> driver;
};

TEST_F(DialogDriver, ActionsSetTheControlsAsAPersonWould) {
  TfmSample dlg;
  driver->queue({{3, answer({{Op::Set, "edName", "Room 1"},
                             {Op::Check, "chbA", ""},
                             {Op::Select, "cbKind", "Hall"},
                             {Op::Set, "spnCount", "7"},
                             {Op::Select, "pcPages", "Fields"},
                             {Op::Select, "tcTargets", "Reports"},
                             {Op::Expect, "tcTargets", "Reports"},
                             {Op::Check, "tvLayers", "Layer 2"},
                             {Op::Expect, "lblInfo", "Ready"},
                             {Op::Expect, "cbKind", "Hall"},
                             {Op::Expect, "chbA", "checked"},
                             {Op::Press, "btnOK", ""}})}});
  EXPECT_EQ(ui::ShowModal(dlg), QDialog::Accepted);
  EXPECT_TRUE(driver->takeErrors().empty());
  EXPECT_EQ(dlg.name->text(), "Room 1");
  EXPECT_EQ(dlg.finished, 1);
  EXPECT_GE(dlg.edited, 1);
  EXPECT_TRUE(dlg.flag->isChecked());
  EXPECT_EQ(dlg.kind->currentIndex(), 1);
  EXPECT_EQ(dlg.count->value(), 7);
  EXPECT_EQ(dlg.pages->currentIndex(), 1);
  EXPECT_EQ(dlg.targets->currentIndex(), 1);
  EXPECT_EQ(dlg.layers->topLevelItem(1)->checkState(0), Qt::Checked);
  EXPECT_EQ(dlg.layers->topLevelItem(0)->checkState(0), Qt::Unchecked);
}

TEST_F(DialogDriver, ItemsByPosition) {
  TfmSample dlg;
  driver->queue({{1, answer({{Op::Select, "cbKind", "#3"}, {Op::Press, "btnOK", ""}})}});
  EXPECT_EQ(ui::ShowModal(dlg), QDialog::Accepted);
  EXPECT_EQ(dlg.kind->currentText(), "Store");
}

TEST_F(DialogDriver, CancelRejects) {
  TfmSample dlg;
  driver->queue({{1, answer({{Op::Set, "edName", "x"}, {Op::Press, "btnCancel", ""}})}});
  EXPECT_EQ(ui::ShowModal(dlg), QDialog::Rejected);
  EXPECT_TRUE(driver->takeErrors().empty());
}

TEST_F(DialogDriver, AWindowOpenedByAnActionTakesTheNextAnswer) {
  TfmSample dlg;
  driver->queue({{1, answer({{Op::Press, "btnAsk", ""}, {Op::Press, "btnOK", ""}})},
                 {2, MessageAnswer{BoxButton::Yes}}});
  EXPECT_EQ(ui::ShowModal(dlg), QDialog::Accepted);
  EXPECT_TRUE(driver->takeErrors().empty());
  EXPECT_EQ(dlg.asked, QMessageBox::Yes);
  ASSERT_EQ(driver->messages().size(), 1u);
  EXPECT_EQ(driver->messages()[0].title, "Confirm");
  EXPECT_EQ(driver->messages()[0].text, "Really?\nSure?");
}

struct BadAction {
  DialogAction action;
  const char* says;
};

class DialogDriverErrors : public DialogDriver, public ::testing::WithParamInterface<BadAction> {};

TEST_P(DialogDriverErrors, FailTheStepAndCloseTheDialog) {
  TfmSample dlg;
  driver->queue({{9, answer({GetParam().action, {Op::Press, "btnOK", ""}})}});
  EXPECT_EQ(ui::ShowModal(dlg), QDialog::Rejected);
  const auto errors = driver->takeErrors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].line, 9);
  EXPECT_NE(errors[0].message.find(GetParam().says), std::string::npos) << errors[0].message;
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, DialogDriverErrors,
    ::testing::Values(BadAction{{Op::Press, "btnMissing", ""}, "no control btnMissing"},
                      BadAction{{Op::Press, "btnNever", ""}, "btnNever is disabled"},
                      BadAction{{Op::Set, "spnCount", "11"}, "from 0 to 10"},
                      BadAction{{Op::Set, "spnCount", "many"}, "from 0 to 10"},
                      BadAction{{Op::Select, "cbKind", "Garage"}, "no item \"Garage\""},
                      BadAction{{Op::Select, "cbKind", "#4"}, "no item \"#4\""},
                      BadAction{{Op::Select, "pcPages", "Other"}, "no tab \"Other\""},
                      BadAction{{Op::Select, "tcTargets", "Other"}, "no tab \"Other\""},
                      BadAction{{Op::Check, "tvLayers", "Layer 9"}, "no item \"Layer 9\""},
                      BadAction{{Op::Check, "lblInfo", ""}, "cannot be checked"},
                      BadAction{{Op::Set, "lblInfo", "x"}, "cannot take a typed value"},
                      BadAction{{Op::Expect, "edName", "Room"}, "expected \"Room\", got \"\""}));

TEST_F(DialogDriver, AnotherDialogThanScriptedIsNotRun) {
  TfmSample dlg;
  driver->queue({{4, answer({{Op::Press, "btnOK", ""}}, "TfmOther")}});
  EXPECT_EQ(ui::ShowModal(dlg), QDialog::Rejected);
  const auto errors = driver->takeErrors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].line, 4);
  EXPECT_NE(errors[0].message.find("TfmSample came where the script answers TfmOther"),
            std::string::npos);
}

TEST_F(DialogDriver, DialogLeftOpenByItsActionsIsClosed) {
  TfmSample dlg;
  driver->queue({{2, answer({{Op::Set, "edName", "x"}})}});
  EXPECT_EQ(ui::ShowModal(dlg), QDialog::Rejected);
  const auto errors = driver->takeErrors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].message.find("still open"), std::string::npos);
}

TEST_F(DialogDriver, UnscriptedWindowsAreCancelledAndReported) {
  TfmSample dlg;
  EXPECT_EQ(ui::ShowModal(dlg), QDialog::Rejected);
  QMessageBox box(QMessageBox::Information, "Arvena", "Hello", QMessageBox::Ok);
  EXPECT_EQ(ui::ShowModal(box), QDialog::Rejected);
  const auto errors = driver->takeErrors();
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0].line, 0);
  EXPECT_NE(errors[0].message.find("a dialog nobody answers: TfmSample"), std::string::npos);
  EXPECT_NE(errors[1].message.find("a message box nobody answers: \"Hello\""), std::string::npos);
  ASSERT_EQ(driver->messages().size(), 1u);
}

TEST_F(DialogDriver, MessageBoxButtons) {
  struct Case {
    BoxButton answer;
    QMessageBox::StandardButtons buttons;
    int result;  // what the box returns, or -1 when the button is missing
  };
  const Case cases[] = {
      {BoxButton::Yes, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes},
      {BoxButton::No, QMessageBox::Yes | QMessageBox::No, QMessageBox::No},
      {BoxButton::Ok, QMessageBox::Ok, QMessageBox::Ok},
      {BoxButton::Cancel, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel},
      {BoxButton::Yes, QMessageBox::Ok, -1}};
  for (const auto& c : cases) {
    QMessageBox box(QMessageBox::Question, "Q", "Text", c.buttons);
    driver->queue({{5, MessageAnswer{c.answer}}});
    const int r = ui::ShowModal(box);
    const auto errors = driver->takeErrors();
    if (c.result < 0) {
      EXPECT_EQ(r, QDialog::Rejected);
      ASSERT_EQ(errors.size(), 1u);
      EXPECT_NE(errors[0].message.find("has no Yes button"), std::string::npos);
    } else {
      EXPECT_EQ(r, c.result);
      EXPECT_TRUE(errors.empty());
    }
  }
}

TEST_F(DialogDriver, WithoutADriverNobodyCanAnswerOffScreen) {
  driver.reset();
  TfmSample dlg;
  EXPECT_EQ(ui::ShowModal(dlg), QDialog::Rejected);
  EXPECT_FALSE(dlg.isVisible());
}

}  // namespace
}  // namespace arvena::wb::session
