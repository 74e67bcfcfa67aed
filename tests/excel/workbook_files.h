// Reading workbook files back in the Excel tests: as openpyxl, the independent reader, reads them
// (tests/xlsx/openpyxl_tool.py), and byte for byte, to show that a file was left as it was.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "macro/excel/column_map.h"

namespace arvena::testing {

// openpyxl's reading of every sheet: [{"name": ..., "cells": [[row, column, value], ...]}, ...].
inline nlohmann::json OpenpyxlRead(const std::string& file) {
  const std::string command = "/usr/bin/python3 " + std::string(ARVENA_SOURCE_DIR) +
                              "/tests/xlsx/openpyxl_tool.py read '" + file + "' 2>/dev/null";
  FILE* pipe = ::popen(command.c_str(), "r");
  std::string out;
  char buf[4096];
  while (pipe != nullptr) {
    const std::size_t n = std::fread(buf, 1, sizeof buf, pipe);
    if (n == 0) break;
    out.append(buf, n);
  }
  if (pipe == nullptr || ::pclose(pipe) != 0) {
    ADD_FAILURE() << command;
    return nlohmann::json::array();
  }
  return nlohmann::json::parse(out);
}

// The sheet names openpyxl reads in a workbook file.
inline std::vector<std::string> OpenpyxlSheets(const std::string& file) {
  std::vector<std::string> names;
  for (const nlohmann::json& s : OpenpyxlRead(file)) names.push_back(s["name"].get<std::string>());
  return names;
}

// openpyxl's reading of one sheet: "B3" -> value.
inline std::map<std::string, nlohmann::json> OpenpyxlCells(const std::string& file,
                                                           const std::string& sheet) {
  std::map<std::string, nlohmann::json> cells;
  for (const nlohmann::json& s : OpenpyxlRead(file))
    if (s["name"] == sheet)
      for (const nlohmann::json& c : s["cells"])
        cells[excel::ColumnLetters(c[1].get<int>()) + std::to_string(c[0].get<int>())] = c[2];
  return cells;
}

inline std::string FileBytes(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace arvena::testing
