// A fresh drawing with the shipped messages and settings, the spreadsheet stand-in handed to the
// plug-in as a host hands it over, and the message boxes recorded.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QVariant>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "contract/automation.h"
#include "contract/short_string.hpp"
#include "macro/host/host_api.h"
#include "macro/host/message_box.h"
#include "macro/host/message_files.h"
#include "macro/model/settings_files.h"
#include "macro/ui/modal.h"
#include "tests/support/host_fixture.h"
#include "xlsxauto/excel_server.h"

namespace arvena::testing {

// Keeps every request and returns true at once, so a test can read what would have been shown and
// never waits for a user.
class BoxRecorder : public MessagePresenter {
 public:
  bool present(const MessageBoxRequest& request) override {
    shown.push_back(request);
    return true;
  }
  std::vector<MessageBoxRequest> shown;
};

class ExcelTest : public HostTest {
 protected:
  void SetUp() override {
    // The base setup comes first: the folders and the host used below belong to it.
    HostTest::SetUp();
    const std::string support = dir("support") + "mervane/";
    std::filesystem::create_directories(support);
    // Copying throws if the target already exists, so each test needs a fresh support folder. The
    // copy must precede LoadMessageFiles, which reads it.
    std::filesystem::copy_file(std::string(ARVENA_SOURCE_DIR) + "/support/Arvena.msg",
                               support + "Arvena.msg");
    ASSERT_TRUE(LoadMessageFiles("Arvena", false));
    ASSERT_TRUE(model::InitSettings("Arvena"));
    ASSERT_TRUE(ui::EnsureApplication());
    // The property holds a bare pointer to server_ and needs the application made just above.
    // TearDown clears it before server_ is destroyed.
    qApp->setProperty(automation::kObjectSourceProperty,
                      QVariant::fromValue(static_cast<void*>(&server_)));
    previous_ = SetMessagePresenter(&boxes_);
  }
  void TearDown() override {
    // The earlier presenter goes back before boxes_ is destroyed, so no pointer to it remains in
    // use.
    SetMessagePresenter(previous_);
    qApp->setProperty(automation::kObjectSourceProperty, QVariant());
    HostTest::TearDown();
  }

  // A system attribute stored directly, as another program or an older version might.
  template <typename Fill>
  void putAttribute(std::string_view name, std::int32_t kind, Fill fill) {
    // Zeroed first, then initialised for its kind; the name and value follow, so atr_init cannot
    // overwrite them.
    attrib a{};
    host().atr_init(&a, kind);
    a.name = dcal::make<str12>(name);
    fill(a);
    ASSERT_TRUE(host().atr_add2sys(&a));
  }
  void putLongText(std::string_view name, std::string_view text) {
    putAttribute(name, atr_str255, [&](attrib& a) {
      // The first byte holds the length and the characters follow it, so the text may have at most
      // 255 characters.
      a.v.long_val[0] = static_cast<std::uint8_t>(text.size());
      std::memcpy(a.v.long_val + 1, text.data(), text.size());
    });
  }
  std::optional<attrib> attribute(std::string_view name) {
    const str12 n = dcal::make<str12>(name);
    attrib a{};
    if (!host().atr_sysfind(&n, &a)) return std::nullopt;
    return a;
  }
  std::optional<std::string> longText(std::string_view name) {
    const auto a = attribute(name);
    // A missing attribute and one of another kind both give no text. A test that an attribute is
    // gone therefore asks attribute() instead.
    if (!a || a->atrtype != atr_str255) return std::nullopt;
    return std::string(reinterpret_cast<const char*>(a->v.long_val + 1), a->v.long_val[0]);
  }

  // A workbook file with the given sheets, written by the stand-in.
  std::string makeWorkbook(const std::string& name, const std::vector<std::string>& sheetNames) {
    automation::Object app = server_.createObject("Excel.Application");
    automation::Object book =
        automation::call(automation::getObject(app, "Workbooks"), "Add").asObject();
    automation::Object sheets = automation::getObject(book, "Worksheets");
    for (std::size_t i = 0; i < sheetNames.size(); ++i) {
      // A new workbook already has its first sheet, which is just renamed. Each later one is added
      // after the last: for the second name i is 1, so it goes after sheet 1 and becomes sheet 2.
      if (i > 0) {
        automation::Object last = automation::getObject(book, "Worksheets", {static_cast<int>(i)});
        automation::call(sheets, "Add", {}, {{"After", last}});
      }
      automation::put(automation::getObject(book, "Worksheets", {static_cast<int>(i + 1)}), "Name",
                      sheetNames[i]);
    }
    const std::string file = dir("books") + name;
    automation::call(book, "SaveAs", {file});
    automation::call(book, "Close");
    return file;
  }

  std::size_t boxCount(MessageBoxKind kind) const {
    std::size_t n = 0;
    // The comparison adds one for a match and zero otherwise.
    for (const auto& b : boxes_.shown) n += b.kind == kind;
    return n;
  }

  xlsx::ExcelServer server_;
  BoxRecorder boxes_;
  MessagePresenter* previous_ = nullptr;
};

}  // namespace arvena::testing
