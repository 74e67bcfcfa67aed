// A drawing with rooms (the report fixture), the shipped message and label files, the spreadsheet
// stand-in handed to the plug-in as a host hands it over, message boxes recorded, and dialogs
// answered by the scripted driver as a session script answers them.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QVariant>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "contract/automation.h"
#include "macro/host/message_box.h"
#include "macro/host/message_files.h"
#include "macro/ui/modal.h"
#include "tests/reports/report_fixture.h"
#include "workbench/session/dialog_driver.h"
#include "xlsxauto/excel_server.h"

namespace arvena::testing {

class RecordedBoxes : public MessagePresenter {
 public:
  bool present(const MessageBoxRequest& request) override {
    shown.push_back(request);
    return true;
  }
  std::vector<MessageBoxRequest> shown;
};

class ExportDialogTest : public ReportTest {
 protected:
  void SetUp() override {
    ReportTest::SetUp();
    const std::string support = dir("support") + "mervane/";
    for (const char* file : {"Arvena.msg", "Arvena.lbl"})
      std::filesystem::copy_file(std::string(ARVENA_SOURCE_DIR) + "/support/" + file,
                                 support + file);
    ASSERT_TRUE(LoadMessageFiles("Arvena", true));
    ASSERT_TRUE(ui::EnsureApplication());
    qApp->setProperty(automation::kObjectSourceProperty,
                      QVariant::fromValue(static_cast<void*>(&server_)));
    previous_ = SetMessagePresenter(&boxes_);
    driver_ = std::make_unique<wb::session::ScriptedDialogDriver>();
  }
  void TearDown() override {
    driver_.reset();
    SetMessagePresenter(previous_);
    qApp->setProperty(automation::kObjectSourceProperty, QVariant());
    ReportTest::TearDown();
  }

  // Queues the answers of the next dialogs, in the order they will be shown.
  void answer(std::vector<wb::session::DialogAnswer> dialogs) {
    std::vector<wb::session::ModalStep> steps;
    int line = 1;
    for (auto& d : dialogs) steps.push_back({line++, std::move(d)});
    driver_->queue(std::move(steps));
  }
  // Every problem the driver met and every answer no dialog used, as failures.
  void expectAnswersUsed() {
    for (const auto& e : driver_->takeErrors())
      ADD_FAILURE() << "answer " << e.line << ": " << e.message;
    EXPECT_TRUE(driver_->unused().empty()) << driver_->unused().size() << " answers unused";
  }

  xlsx::ExcelServer server_;
  RecordedBoxes boxes_;
  MessagePresenter* previous_ = nullptr;
  std::unique_ptr<wb::session::ScriptedDialogDriver> driver_;
};

}  // namespace arvena::testing
