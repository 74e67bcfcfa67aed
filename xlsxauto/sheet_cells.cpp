/*
 * Turns a worksheet's sheetData into a map of rows and cells, and that map back into row elements.
 * Reading resolves shared strings, dates and truth values into plain cell values and keeps each
 * formula as raw XML. An edit changes the map and has to mark the cell as written, because saving
 * copies an unmarked cell from its original element and builds the others from their values. That
 * copying relies on OriginalCells numbering rows and columns the way readSheetCells does. Damaged
 * input ends the reading with an exception instead of a partial sheet.
 */
#include "xlsxauto/sheet_cells.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

#include "xlsxauto/xml_text.h"

namespace arvena::xlsx {
namespace {

// The std::runtime_error thrown here is caught by the workbook's load, which puts the sheet's name
// in front of the text.
[[noreturn]] void damaged(const std::string& what) {
  throw std::runtime_error(what);
}

double parseNumber(std::string_view text, const std::string& where) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  // std::from_chars takes a leading minus but no plus, so a plus has to go first.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  double value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be consumed, so "12abc" fails although 12 was parsed. The isfinite test is
  // needed because from_chars accepts "inf" and "nan".
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() ||
      !std::isfinite(value))
    damaged("cell " + where + " holds \"" + std::string(text.substr(0, 40)) + "\", not a number");
  return value;
}

// Parses a 1-based index up to and including limit. A number too large for int fails through ec,
// so it never reaches the range test as a wrapped value.
int parseIndex(std::string_view text, int limit, const char* what) {
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value < 1 || value > limit)
    damaged(std::string(what) + " \"" + std::string(text.substr(0, 40)) + "\" is not on the sheet");
  return value;
}

// Days since 1899-12-30 (the spreadsheet's day 0, in whose count 1900 has a 29 February) for an
// ISO date and time as "2024-03-01T12:00:00".
double isoDateSerial(std::string_view text, const std::string& where) {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0;
  double second = 0;
  // Reads a fixed-width field and reports false when the text is too short or the field is not all
  // number, so "3-" in a two-character field is refused.
  auto number = [&](std::size_t at, std::size_t length, int& out) {
    if (at + length > text.size()) return false;
    auto [end, ec] = std::from_chars(text.data() + at, text.data() + at + length, out);
    return ec == std::errc() && end == text.data() + at + length;
  };
  // The length test stands before text[4] and text[7] are read; a shorter text stops the chain
  // there.
  bool ok = number(0, 4, year) && text.size() >= 10 && text[4] == '-' && number(5, 2, month) &&
            text[7] == '-' && number(8, 2, day) && month >= 1 && month <= 12 && day >= 1 &&
            day <= 31;
  if (ok && text.size() > 10) {
    ok = text[10] == 'T' && number(11, 2, hour) && text.size() >= 19 && text[13] == ':' &&
         number(14, 2, minute) && text[16] == ':' && hour < 24 && minute < 60;
    if (ok) {
      // What follows the second colon is parsed as a double, so "00.25" keeps its fraction.
      // Trailing Z marks are dropped without any time zone shift, and 60 is let through as a leap
      // second.
      std::string_view rest = text.substr(17);
      while (!rest.empty() && (rest.back() == 'Z')) rest.remove_suffix(1);
      auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), second);
      ok = ec == std::errc() && end == rest.data() + rest.size() && second >= 0 && second < 61;
    }
  }
  if (!ok)
    damaged("cell " + where + " holds \"" + std::string(text.substr(0, 40)) + "\", not a date");
  // Days from 1970-01-01 of the civil date (proleptic Gregorian).
  int y = month <= 2 ? year - 1 : year;
  // Eras are blocks of 400 years with 146097 days each. For 2024-03-01, y is 2024, era 5 and
  // yearOfEra 24. Subtracting 399 first makes negative years round down instead of towards zero.
  int era = (y >= 0 ? y : y - 399) / 400;
  int yearOfEra = y - era * 400;
  // Years are counted from 1 March, so a leap day falls at the end: 1 March gives 0 and 1 January
  // gives 306. In the example dayOfEra is 24 * 365 + 6 = 8766, days is 19783 and serial is 45352.
  int dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  double days = era * 146097.0 + dayOfEra - 719468.0;
  double serial = days + 25569.0;  // 1970-01-01 is day 25569
  // 1900-02-28 comes out as 60 and becomes 59, while 1900-03-01 is 61 and stays, which leaves 60
  // for the day that never existed.
  if (serial < 61) serial -= 1;    // before the 29 February 1900 the count never had
  // The time is a fraction of a day: 12:00:00 adds 0.5, so 2024-03-01T12:00:00 is 45352.5.
  return serial + (hour * 3600 + minute * 60 + second) / 86400.0;
}

void appendCellText(std::string& out, std::string_view text) {
  // Without xml:space="preserve" a reader may trim or collapse white space, so the attribute is
  // set for outer blanks, tabs, line breaks and double blanks.
  bool keepSpace = !text.empty() && (text.front() == ' ' || text.back() == ' ' ||
                                     text.find_first_of("\t\n\r") != std::string_view::npos ||
                                     text.find("  ") != std::string_view::npos);
  out += keepSpace ? "<t xml:space=\"preserve\">" : "<t>";
  appendEscaped(out, text);
  out += "</t>";
}

}  // namespace

// A lookup must not use operator[] here: that would create empty rows and cells, which would then
// be saved and widen the used area.
const Cell* SheetCells::find(int row, int column) const {
  auto r = rows.find(row);
  if (r == rows.end()) return nullptr;
  auto c = r->second.cells.find(column);
  return c == r->second.cells.end() ? nullptr : &c->second;
}

// The reference stays valid while other cells are added, since std::map does not move its
// elements. A new cell starts as Empty with written false, so the caller sets its value and mark.
Cell& SheetCells::at(int row, int column) {
  return rows[row].cells[column];
}

// A cell without a formula returns at once and is not marked as written; a caller that changes its
// value has to mark it itself.
void SheetCells::dropFormula(Cell& cell) {
  if (cell.formula.empty()) return;
  if (cell.sharedMaster && cell.sharedGroup >= 0) {
    // The group number is copied because the loop also reaches the cell itself and resets its
    // sharedGroup to -1. Comparing with the member after that would match every cell without a
    // group.
    int group = cell.sharedGroup;
    for (auto& [row, sheetRow] : rows)
      for (auto& [column, other] : sheetRow.cells)
        if (other.sharedGroup == group) {
          other.formula.clear();
          other.sharedGroup = -1;
          other.sharedMaster = false;
          other.written = true;
        }
  }
  cell.formula.clear();
  cell.sharedGroup = -1;
  cell.sharedMaster = false;
  cell.written = true;
  // WorkbookDocument::write reads this flag to decide whether the calculation chain can stay.
  formulaDropped = true;
}

std::string columnLetters(int column) {
  std::string letters;
  // There is no digit for zero in this base 26, hence the column - 1. For 28, 27 % 26 gives B and
  // 27 / 26 leaves 1, which gives A: "AB". A column of 0 or less gives an empty text.
  while (column > 0) {
    letters.insert(letters.begin(), static_cast<char>('A' + (column - 1) % 26));
    column = (column - 1) / 26;
  }
  return letters;
}

bool parseCellReference(std::string_view text, int& row, int& column) {
  std::size_t i = 0;
  if (i < text.size() && text[i] == '$') ++i;
  int col = 0;
  std::size_t letters = 0;
  while (i < text.size() &&
         ((text[i] >= 'A' && text[i] <= 'Z') || (text[i] >= 'a' && text[i] <= 'z'))) {
    // Clearing bit 0x20 turns a lower-case letter into upper case. "XFD" runs 24, 630, 16384,
    // which is just kMaxColumns; "XFE" is refused below.
    col = col * 26 + ((text[i] & ~0x20) - 'A' + 1);
    // Stopping at the fourth letter also keeps col from overflowing on a long run of letters.
    if (++letters > 3) return false;
    ++i;
  }
  if (i < text.size() && text[i] == '$') ++i;
  if (letters == 0 || col > kMaxColumns || i == text.size()) return false;
  int r = 0;
  auto [end, ec] = std::from_chars(text.data() + i, text.data() + text.size(), r);
  if (ec != std::errc() || end != text.data() + text.size() || r < 1 || r > kMaxRows ||
      text[i] == '+' || text[i] == '-')
    return false;
  // The outputs are assigned only on success, so after a false result the caller's row and column
  // still hold their earlier values.
  row = r;
  column = col;
  return true;
}

std::string stringItemText(const pugi::xml_node& item) {
  std::string text;
  for (pugi::xml_node child = item.first_child(); child; child = child.next_sibling()) {
    // Phonetic runs are rPh elements and match neither name, which is how their text stays out.
    std::string_view name = localName(child);
    if (name == "t") {
      text += child.text().get();
    } else if (name == "r") {
      if (pugi::xml_node t = childNamed(child, "t")) text += t.text().get();
    }
  }
  return unescapeSpreadsheetText(text);
}

void appendNumber(std::string& out, double value) {
  // The shortest form of a double takes at most 24 characters, as in -2.2250738585072014e-308, so
  // 32 are enough. std::to_chars writes no terminator; the append goes by the end pointer.
  char buffer[32];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, end);
}

SheetCells readSheetCells(const pugi::xml_node& sheetData,
                          const std::vector<std::string>& sharedStrings) {
  SheetCells cells;
  int row = 0;
  for (pugi::xml_node rowNode = sheetData.first_child(); rowNode;
       rowNode = rowNode.next_sibling()) {
    if (rowNode.type() != pugi::node_element || localName(rowNode) != "row") continue;
    pugi::xml_attribute r = attributeNamed(rowNode, "r");
    // A row without r follows the one before it. parseIndex has checked an explicit number, but
    // the implied one can pass the limit after row 1048576, so it is tested separately below.
    int rowNumber = r ? parseIndex(r.value(), kMaxRows, "row") : row + 1;
    if (rowNumber > kMaxRows) damaged("a row lies beyond the sheet's last row");
    row = rowNumber;
    SheetRow& sheetRow = cells.rows[row];
    // If a row number occurs twice, both elements share one SheetRow: the later attributes replace
    // the earlier ones and the cells are merged.
    sheetRow.attributes.clear();
    for (pugi::xml_attribute a = rowNode.first_attribute(); a; a = a.next_attribute()) {
      std::string_view name = a.name();
      // r is written anew from the map key, and spans would go stale once cells are added outside
      // it.
      if (name != "r" && name != "spans") sheetRow.attributes.emplace_back(a.name(), a.value());
    }
    int column = 0;
    for (pugi::xml_node c = rowNode.first_child(); c; c = c.next_sibling()) {
      if (c.type() != pugi::node_element || localName(c) != "c") continue;
      // A reference sets column outright, and a cell without one continues from there: after C5 an
      // unnamed cell is D5.
      if (pugi::xml_attribute ref = attributeNamed(c, "r")) {
        int refRow = 0;
        if (!parseCellReference(ref.value(), refRow, column) || refRow != row)
          damaged(std::string("cell reference \"") + std::string(ref.value()).substr(0, 40) +
                  "\" does not lie in row " + std::to_string(row));
      } else if (++column > kMaxColumns) {
        damaged("a cell lies beyond the sheet's last column");
      }
      std::string where = columnLetters(column) + std::to_string(row);
      Cell cell;
      cell.style = attributeNamed(c, "s").value();
      std::string_view type = attributeNamed(c, "t").value();
      pugi::xml_node v = childNamed(c, "v");
      if (pugi::xml_node f = childNamed(c, "f")) {
        // The element is kept as XML text, already escaped, so that saving can insert it
        // unchanged.
        appendNode(cell.formula, f);
        if (std::string_view(f.attribute("t").value()) == "shared" && f.attribute("si")) {
          // A si that is not a number falls back to -1 or 0 as pugixml converts it; dropFormula
          // treats negative numbers as no group.
          cell.sharedGroup = f.attribute("si").as_int(-1);
          cell.sharedMaster = f.attribute("ref") && f.text().get()[0] != '\0';
        }
      }
      std::string_view value = v.text().get();
      // A value element without text is no value (openpyxl writes formulas so).
      if (value.empty() && type != "str" && type != "inlineStr") v = pugi::xml_node();
      if (type == "s") {
        if (v) {
          std::size_t index = 0;
          auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), index);
          // The index is 0-based, so with three shared strings 0 to 2 are accepted. A minus sign
          // fails too, since the type is unsigned.
          if (ec != std::errc() || end != value.data() + value.size() ||
              index >= sharedStrings.size())
            damaged("cell " + where + " names shared string \"" + std::string(value.substr(0, 40)) +
                    "\", which the workbook does not have");
          cell.kind = Cell::Kind::Text;
          cell.text = sharedStrings[index];
        }
      } else if (type == "inlineStr") {
        if (pugi::xml_node is = childNamed(c, "is")) {
          cell.kind = Cell::Kind::Text;
          cell.text = stringItemText(is);
        } else if (v) {
          cell.kind = Cell::Kind::Text;
          cell.text = unescapeSpreadsheetText(value);
        }
      } else if (type == "str") {
        if (v) {
          cell.kind = Cell::Kind::Text;
          cell.text = unescapeSpreadsheetText(value);
        }
      } else if (type == "b") {
        if (v) {
          if (value != "0" && value != "1")
            damaged("cell " + where + " holds \"" + std::string(value.substr(0, 40)) +
                    "\", not a truth value");
          cell.kind = Cell::Kind::Bool;
          cell.number = value == "1" ? 1 : 0;
        }
      } else if (type == "e") {
        if (v) {
          cell.kind = Cell::Kind::Error;
          cell.text = value;
        }
      } else if (type == "d") {
        if (v) {
          cell.kind = Cell::Kind::Number;
          // The date becomes an ordinary Number. If the cell is later rebuilt, it is saved as its
          // serial and no longer as type d.
          cell.number = isoDateSerial(value, where);
        }
      } else if (type.empty() || type == "n") {
        if (v) {
          cell.kind = Cell::Kind::Number;
          cell.number = parseNumber(value, where);
        }
      } else {
        damaged("cell " + where + " has the unknown type \"" + std::string(type.substr(0, 20)) +
                "\"");
      }
      // Should two elements name the same place, the last one wins, as it does in OriginalCells.
      sheetRow.cells[column] = std::move(cell);
    }
  }
  return cells;
}

// The stored handles point into the caller's XML document, which must outlive this object. Rows
// and columns are counted as in readSheetCells; a difference would copy a wrong element into a
// cell's place.
OriginalCells::OriginalCells(const pugi::xml_node& sheetData) {
  int row = 0;
  for (pugi::xml_node rowNode = sheetData.first_child(); rowNode;
       rowNode = rowNode.next_sibling()) {
    if (rowNode.type() != pugi::node_element || localName(rowNode) != "row") continue;
    pugi::xml_attribute r = attributeNamed(rowNode, "r");
    row = r ? r.as_int() : row + 1;
    int column = 0;
    for (pugi::xml_node c = rowNode.first_child(); c; c = c.next_sibling()) {
      if (c.type() != pugi::node_element || localName(c) != "c") continue;
      int refRow = 0;
      if (pugi::xml_attribute ref = attributeNamed(c, "r")) {
        if (!parseCellReference(ref.value(), refRow, column)) continue;
      } else {
        ++column;
      }
      cells_[{row, column}] = c;
    }
  }
}

pugi::xml_node OriginalCells::find(int row, int column) const {
  auto it = cells_.find({row, column});
  return it == cells_.end() ? pugi::xml_node() : it->second;
}

void appendSheetRows(std::string& out, const SheetCells& cells, const OriginalCells* original) {
  for (const auto& [row, sheetRow] : cells.rows) {
    // A row without cells is still written if it has attributes, because a height or a hidden mark
    // lives there.
    if (sheetRow.cells.empty() && sheetRow.attributes.empty()) continue;
    std::string rowText = std::to_string(row);
    out += "<row r=\"";
    out += rowText;
    out += '"';
    for (const auto& [name, value] : sheetRow.attributes) {
      out += ' ';
      out += name;
      out += "=\"";
      appendAttributeValue(out, value);
      out += '"';
    }
    if (sheetRow.cells.empty()) {
      out += "/>";
      continue;
    }
    out += '>';
    for (const auto& [column, cell] : sheetRow.cells) {
      // A cell that is not marked but has no original element, such as one just made by at(),
      // falls through and is built from its value.
      if (pugi::xml_node kept =
              cell.written || !original ? pugi::xml_node() : original->find(row, column)) {
        // An element without r takes its place from its neighbours, and cells may have been added
        // before it. The attribute goes into the tree behind the handle, not into a copy.
        if (!attributeNamed(kept, "r"))
          kept.prepend_attribute("r").set_value((columnLetters(column) + rowText).c_str());
        appendNode(out, kept);
        continue;
      }
      out += "<c r=\"";
      out += columnLetters(column);
      out += rowText;
      out += '"';
      if (!cell.style.empty()) {
        out += " s=\"";
        appendAttributeValue(out, cell.style);
        out += '"';
      }
      bool hasFormula = !cell.formula.empty();
      switch (cell.kind) {
        case Cell::Kind::Empty:
          if (hasFormula) {
            out += '>';
            // The formula goes out unescaped because it is already XML; escaping it again would
            // change its text.
            out += cell.formula;
            out += "</c>";
          } else {
            out += "/>";
          }
          break;
        case Cell::Kind::Number:
          out += '>';
          out += cell.formula;
          out += "<v>";
          appendNumber(out, cell.number);
          out += "</v></c>";
          break;
        case Cell::Kind::Bool:
          out += " t=\"b\">";
          out += cell.formula;
          out += cell.number != 0 ? "<v>1</v></c>" : "<v>0</v></c>";
          break;
        case Cell::Kind::Error:
          out += " t=\"e\">";
          out += cell.formula;
          out += "<v>";
          appendAttributeValue(out, cell.text);
          out += "</v></c>";
          break;
        case Cell::Kind::Text:
          // A formula's text result uses type str with a v element, while a plain text goes into
          // an is element.
          if (hasFormula) {
            out += " t=\"str\">";
            out += cell.formula;
            out += "<v>";
            appendEscaped(out, cell.text);
            out += "</v></c>";
          } else {
            out += " t=\"inlineStr\"><is>";
            appendCellText(out, cell.text);
            out += "</is></c>";
          }
          break;
      }
    }
    out += "</row>";
  }
}

std::string usedArea(const SheetCells& cells) {
  // Zero means not found yet, which works because rows and columns start at 1.
  int firstRow = 0, lastRow = 0, firstColumn = 0, lastColumn = 0;
  for (const auto& [row, sheetRow] : cells.rows) {
    if (sheetRow.cells.empty()) continue;
    if (!firstRow) firstRow = row;
    lastRow = row;
    // The map is sorted, so its ends are the row's outermost columns. They still have to be
    // compared across rows: B2 together with D5 and A7 gives "A2:D7".
    int first = sheetRow.cells.begin()->first, last = sheetRow.cells.rbegin()->first;
    if (!firstColumn || first < firstColumn) firstColumn = first;
    if (last > lastColumn) lastColumn = last;
  }
  if (!firstRow) return "A1";
  std::string area = columnLetters(firstColumn) + std::to_string(firstRow);
  if (firstRow != lastRow || firstColumn != lastColumn)
    area += ":" + columnLetters(lastColumn) + std::to_string(lastRow);
  return area;
}

}  // namespace arvena::xlsx
