// A spreadsheet application stand-in and a scratch folder for each test, with the late-bound
// calls the tests make written once.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "contract/automation.h"
#include "fileio/read_file.h"
#include "xlsxauto/excel_server.h"
#include "xlsxauto/zip_package.h"

namespace arvena::testing {

using automation::Array;
using automation::AutomationError;
using automation::Object;
using automation::Variant;
using automation::VariantKind;

class XlsxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    namespace fs = std::filesystem;
    static int counter = 0;
    root_ = fs::temp_directory_path() /
            ("arvena-xlsx-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }

  std::string path(const std::string& name) const { return (root_ / name).string(); }

  // A new hidden application, as the plug-in gets when none is running.
  Object newApplication() { return server_.createObject("Excel.Application"); }
  static Object workbooks(const Object& app) { return automation::getObject(app, "Workbooks"); }
  static Object sheet(const Object& book, Variant index) {
    return automation::getObject(book, "Worksheets", {std::move(index)});
  }
  static Object cell(const Object& sheet, int row, int column) {
    return automation::getObject(sheet, "Cells", {row, column});
  }
  static Variant valueAt(const Object& sheet, int row, int column) {
    return automation::get(cell(sheet, row, column), "Value");
  }
  // Writes one row from column 1, as the export does: a range of the row, one array.
  static void writeRow(const Object& sheet, int row, std::vector<Variant> values) {
    int columns = static_cast<int>(values.size());
    Object range =
        automation::getObject(sheet, "Range", {cell(sheet, row, 1), cell(sheet, row, columns)});
    automation::put(range, "Value", Array::row(std::move(values)));
  }
  // The value block of rows x columns from A1, as the import reads it.
  static Array block(const Object& sheet, int rows, int columns) {
    Object range =
        automation::getObject(sheet, "Range", {cell(sheet, 1, 1), cell(sheet, rows, columns)});
    return automation::get(range, "Value").asArray();
  }

  // The parts of a workbook file by name.
  static std::vector<xlsx::PackagePart> partsOf(const std::string& file) {
    std::string bytes, error;
    EXPECT_TRUE(fileio::readRegularFile(file, bytes, &error)) << error;
    std::vector<xlsx::PackagePart> parts;
    EXPECT_TRUE(xlsx::readPackage(bytes, {}, parts, error)) << error;
    return parts;
  }
  static std::string partOf(const std::string& file, const std::string& name) {
    for (auto& p : partsOf(file))
      if (p.name == name) return p.bytes;
    ADD_FAILURE() << file << " has no part " << name;
    return {};
  }

  xlsx::ExcelServer server_;
  std::filesystem::path root_;
};

// The text of the AutomationError a call throws, or "no error".
template <typename F>
std::string errorOf(F&& f) {
  try {
    f();
  } catch (const AutomationError& e) {
    return e.what();
  }
  return "no error";
}

}  // namespace arvena::testing
