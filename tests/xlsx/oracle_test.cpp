// The stand-in checked against independent readers and writers: what it writes, openpyxl and
// LibreOffice (headless, converting to CSV) read with the same values; what openpyxl and
// LibreOffice write, it reads with the values they read themselves; and after a save the parts it
// did not change are the bytes those programs wrote.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "tests/xlsx/xlsx_fixture.h"

namespace arvena::testing {
namespace {

using automation::call;
using automation::get;
using automation::put;
using nlohmann::json;

// openpyxl is a Debian package, installed for the system's python.
const std::string kPython = "/usr/bin/python3";
const std::string kTool = std::string(ARVENA_SOURCE_DIR) + "/tests/xlsx/openpyxl_tool.py";

std::string run(const std::string& command) {
  FILE* pipe = ::popen((command + " 2>/dev/null").c_str(), "r");
  if (pipe == nullptr) return {};
  std::string out;
  char buf[4096];
  while (const std::size_t n = std::fread(buf, 1, sizeof buf, pipe)) out.append(buf, n);
  EXPECT_EQ(::pclose(pipe), 0) << command;
  return out;
}

std::string quoted(const std::string& path) {
  return "'" + path + "'";
}

json readWithOpenpyxl(const std::string& file) {
  return json::parse(run(kPython + " " + kTool + " read " + quoted(file)), nullptr, false);
}

// Comma-separated, double quotes, UTF-8.
const std::string kCsvUtf8 = "csv:\"Text - txt - csv (StarCalc)\":44,34,76";

bool haveSoffice() {
  return std::system("command -v soffice >/dev/null 2>&1") == 0;
}

class Oracle : public XlsxTest {
 protected:
  // LibreOffice converts file into the format (csv, xlsx) in the folder out; returns the path.
  std::string convert(const std::string& file, const std::string& format, const std::string& out) {
    std::string profile = "file://" + path("lo-profile");
    run("soffice --headless --norestore -env:UserInstallation=" + profile + " --convert-to " +
        format + " --outdir " + quoted(path(out)) + " " + quoted(file));
    std::string stem = std::filesystem::path(file).stem().string();
    std::string converted = path(out) + "/" + stem + "." + format.substr(0, format.find(':'));
    EXPECT_TRUE(std::filesystem::exists(converted)) << converted;
    return converted;
  }

  // Every cell openpyxl read (sheet by sheet) has the same value in the stand-in, and the stand-in
  // holds no value openpyxl did not see.
  void expectSameValues(const json& sheets, const Object& book) {
    ASSERT_TRUE(sheets.is_array());
    ASSERT_EQ(get(get(book, "Worksheets").asObject(), "Count").asInteger(),
              static_cast<std::int64_t>(sheets.size()));
    for (std::size_t i = 0; i < sheets.size(); ++i) {
      Object data = sheet(book, static_cast<int>(i + 1));
      EXPECT_EQ(get(data, "Name").asText(), sheets[i]["name"].get<std::string>());
      int rows = 1, columns = 1;
      for (const json& c : sheets[i]["cells"]) {
        rows = std::max(rows, c[0].get<int>());
        columns = std::max(columns, c[1].get<int>());
      }
      Array values = block(data, rows + 1, columns + 1);
      std::size_t seen = 0;
      for (std::size_t r = 1; r <= values.rows(); ++r)
        for (std::size_t c = 1; c <= values.columns(); ++c)
          seen += values.at(r, c).isEmpty() ? 0 : 1;
      EXPECT_EQ(seen, sheets[i]["cells"].size()) << sheets[i].dump();
      for (const json& c : sheets[i]["cells"]) {
        SCOPED_TRACE(sheets[i]["name"].get<std::string>() + " " + c.dump());
        const Variant& v = values.at(c[0].get<std::size_t>(), c[1].get<std::size_t>());
        const json& expected = c[2];
        if (expected.is_string()) {
          EXPECT_EQ(v.asText(), expected.get<std::string>());
        } else if (expected.is_number()) {
          EXPECT_EQ(v.asReal(), expected.get<double>());
        } else if (expected.contains("bool")) {
          EXPECT_EQ(v.asBool(), expected["bool"].get<bool>());
        } else {
          // A date: the stand-in gives the day number; 2024-03-01 12:00 is day 45352.5.
          ASSERT_EQ(expected["date"].get<std::string>(), "2024-03-01T12:00:00");
          EXPECT_EQ(v.asReal(), 45352.5);
        }
      }
    }
  }

  // Writes the oracle workbook through the stand-in: two sheets, rows written as the export does.
  void writeWithStandIn(const std::string& file) {
    Object app = newApplication();
    Object book = call(workbooks(app), "Add").asObject();
    Object rooms = sheet(book, 1);
    put(rooms, "Name", "Rooms & halls");
    writeRow(rooms, 1, {"nbr", "name", "hdim", "vdim", "done"});
    writeRow(rooms, 2, {"'0101", "Küche, groß", 4.25, 3.5, true});
    writeRow(rooms, 3, {102, "Hall <north> \"A\"", 12, -0.125, false});
    writeRow(rooms, 5, {Variant(), "  spaced  ", 1e-7, 123456789.5, Variant()});
    Object sheets = get(book, "Worksheets").asObject();
    Object notes = call(sheets, "Add", {}, {{"After", rooms}}).asObject();
    put(cell(notes, 2, 3), "Value", "second sheet");
    call(book, "SaveAs", {file});
    call(book, "Close");
  }
};

TEST_F(Oracle, WhatTheStandInWritesOpenpyxlReads) {
  writeWithStandIn(path("standin.xlsx"));
  json expected = json::parse(R"([
    {"name": "Rooms & halls", "cells": [
      [1, 1, "nbr"], [1, 2, "name"], [1, 3, "hdim"], [1, 4, "vdim"], [1, 5, "done"],
      [2, 1, "0101"], [2, 2, "Küche, groß"], [2, 3, 4.25], [2, 4, 3.5], [2, 5, {"bool": true}],
      [3, 1, 102.0], [3, 2, "Hall <north> \"A\""], [3, 3, 12.0], [3, 4, -0.125], [3, 5, {"bool": false}],
      [5, 2, "  spaced  "], [5, 3, 1e-07], [5, 4, 123456789.5]]},
    {"name": "Sheet1", "cells": [[2, 3, "second sheet"]]}])");
  EXPECT_EQ(readWithOpenpyxl(path("standin.xlsx")), expected);
}

TEST_F(Oracle, WhatTheStandInWritesLibreOfficeReads) {
  if (!haveSoffice()) GTEST_SKIP() << "soffice is not installed (scripts/setup.sh installs it)";
  writeWithStandIn(path("standin.xlsx"));
  std::string csv;
  ASSERT_TRUE(
      fileio::readRegularFile(convert(path("standin.xlsx"), kCsvUtf8, "csv"), csv, nullptr));
  EXPECT_EQ(csv,
            "nbr,name,hdim,vdim,done\n"
            "0101,\"Küche, groß\",4.25,3.5,TRUE\n"
            "102,\"Hall <north> \"\"A\"\"\",12,-0.125,FALSE\n"
            ",,,,\n"
            ",  spaced  ,0.0000001,123456789.5,\n");
}

TEST_F(Oracle, WhatOpenpyxlAndLibreOfficeWriteIsRead) {
  run(kPython + " " + kTool + " write " + quoted(path("openpyxl.xlsx")));
  Object app = newApplication();
  Object fromOpenpyxl = call(workbooks(app), "Open", {path("openpyxl.xlsx")}).asObject();
  expectSameValues(readWithOpenpyxl(path("openpyxl.xlsx")), fromOpenpyxl);
  // openpyxl writes formulas without a computed value: the cell reads empty.
  EXPECT_TRUE(valueAt(sheet(fromOpenpyxl, "Notes"), 5, 3).isEmpty());
  call(fromOpenpyxl, "Close");  // the converted file has the same name

  if (!haveSoffice()) GTEST_SKIP() << "soffice is not installed (scripts/setup.sh installs it)";
  // LibreOffice writes shared strings and the formula's computed value.
  std::string converted = convert(path("openpyxl.xlsx"), "xlsx:\"Calc MS Excel 2007 XML\"", "lo");
  EXPECT_NE(partOf(converted, "xl/sharedStrings.xml"), "");
  Object fromLibreOffice = call(workbooks(app), "Open", {converted}).asObject();
  json read = readWithOpenpyxl(converted);
  expectSameValues(read, fromLibreOffice);
  EXPECT_EQ(valueAt(sheet(fromLibreOffice, "Notes"), 5, 3).asReal(), 8.5);
}

TEST_F(Oracle, PartsNotChangedComeBackAsTheyWereWritten) {
  run(kPython + " " + kTool + " write " + quoted(path("openpyxl.xlsx")));
  std::vector<std::string> files = {path("openpyxl.xlsx")};
  if (haveSoffice())
    files.push_back(convert(path("openpyxl.xlsx"), "xlsx:\"Calc MS Excel 2007 XML\"", "lo"));
  for (const std::string& file : files) {
    SCOPED_TRACE(file);
    std::vector<xlsx::PackagePart> before = partsOf(file);
    Object app = newApplication();
    Object book = call(workbooks(app), "Open", {file}).asObject();
    put(cell(sheet(book, "Notes"), 7, 1), "Value", "added");
    call(book, "Save");
    call(book, "Close");
    std::vector<xlsx::PackagePart> after = partsOf(file);
    ASSERT_EQ(after.size(), before.size());
    std::string notesPart = "xl/worksheets/sheet2.xml";
    for (std::size_t i = 0; i < before.size(); ++i) {
      EXPECT_EQ(after[i].name, before[i].name);
      if (before[i].name != notesPart)
        EXPECT_EQ(after[i].bytes, before[i].bytes) << before[i].name << " changed";
      else
        EXPECT_NE(after[i].bytes, before[i].bytes);
    }
    json read = readWithOpenpyxl(file);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[1]["cells"].back(), json::parse(R"([7, 1, "added"])"));
  }
}

}  // namespace
}  // namespace arvena::testing
