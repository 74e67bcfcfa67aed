// The application's objects: Application, Workbooks, Workbook, Worksheets, Worksheet and Range,
// each answering its members by name.
#include <charconv>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <stdexcept>

#include "fileio/atomic_write.h"
#include "fileio/read_file.h"
#include "xlsxauto/excel_server.h"
#include "xlsxauto/workbook_document.h"

namespace arvena::xlsx {

using automation::Array;
using automation::AutomationError;
using automation::Invocation;
using automation::NamedArgument;
using automation::Object;
using automation::Variant;
using automation::VariantKind;

// One open workbook, owned jointly by the application's list and by the objects handed out for it.
// Closing sets closed and takes it off the list, but a Workbook, Worksheet or Range still held by
// a caller keeps the struct and its document alive, so a later call can be refused with an error
// instead of reaching freed memory.
struct OpenWorkbook {
  std::unique_ptr<WorkbookDocument> document;
  std::string name;      // "Book1" or the file's name
  std::string fullName;  // the file's absolute path; empty until saved
  // True suits a workbook just read from its file. Workbooks.Add sets it to false, as do cell
  // writes, sheet renames and added sheets; a successful Save or SaveAs sets it back.
  bool saved = true;
  bool closed = false;
};

// The state of one application instance. The objects below hold it by shared_ptr and nothing in it
// points back at them, so there is no ownership cycle: the instance ends when the last object that
// refers to it is released.
struct ApplicationState {
  bool displayAlerts = true;
  bool visible = false;
  bool screenUpdating = true;
  int windowState = -4143;           // normal
  // Holds the last number tried for each base name and is not lowered when a workbook closes: once
  // Book1 has been made and closed, the next blank workbook is Book2.
  std::map<std::string, int> added;  // numbers "Book1", "Book2", ... and "report1" by name
  std::vector<std::shared_ptr<OpenWorkbook>> workbooks;
};

namespace {

// These codes have the top bit set and do not fit a signed 32-bit literal, so they are written
// unsigned and cast, which gives negative values.
constexpr std::int32_t kDisconnected = static_cast<std::int32_t>(0x80010108u);
constexpr std::int32_t kOutOfMemory = static_cast<std::int32_t>(0x8007000Eu);
constexpr int kWindowNormal = -4143;
constexpr int kWindowMinimized = -4140;
constexpr int kWindowMaximized = -4137;
constexpr std::size_t kMaxValueCells = 4'000'000;  // the most cells one Value read returns
constexpr std::size_t kMaxCellText = 32'767;       // the most characters a cell holds

// Changes A to Z alone, whatever the locale, so the bytes of multi-byte UTF-8 characters pass
// through untouched.
char asciiLower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
// The comparison used for member, parameter, sheet and workbook names. It ignores the case of
// ASCII letters only: "value2" equals "Value2", but an accented capital differs from its small
// letter. The sizes are compared first because std::equal takes its length from a alone and would
// otherwise read past a shorter b.
bool sameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return asciiLower(x) == asciiLower(y);
         });
}

// Being [[noreturn]], it lets functions that return a value, such as truthOf, finish a branch with
// a call to it and no return statement.
[[noreturn]] void fail(const std::string& text,
                       std::int32_t code = AutomationError::kGeneralFailure) {
  throw AutomationError(text, code);
}
[[noreturn]] void unknownMember(std::string_view object, std::string_view member) {
  fail(std::string(object) + " has no member \"" + std::string(member) + "\"",
       AutomationError::kUnknownMember);
}

// The arguments of one call, positional or named, by the member's parameter names.
class Arguments {
 public:
  // Checks the whole call up front, so a member that has built its Arguments can read them by
  // position without counting them again. Members with no parameters pass an empty list, which
  // makes any argument an error.
  Arguments(std::string_view member, Invocation how, const std::vector<Variant>& args,
            const std::vector<NamedArgument>& named, std::vector<std::string_view> parameters)
      : args_(args), named_(named), parameters_(std::move(parameters)) {
    if (how == Invocation::Put) {
      if (args_.empty())
        fail("No value given for " + std::string(member), AutomationError::kBadArgumentCount);
      // A Put carries the assigned value as its last positional argument. It is taken off before
      // the count below: with arguments (10, 5) the value is 5 and only 10 is matched to a
      // parameter. args_ is a copy, so the caller's list keeps its value.
      value_ = args_.back();
      args_.pop_back();
    }
    if (args_.size() > parameters_.size())
      fail(std::string(member) + " takes at most " + std::to_string(parameters_.size()) +
               " arguments",
           AutomationError::kBadArgumentCount);
    // A named argument that matches no parameter is refused instead of being dropped, so a
    // misspelt name cannot quietly leave a default in force.
    for (const NamedArgument& n : named_) {
      bool known = false;
      for (std::string_view p : parameters_) known = known || sameName(p, n.name);
      if (!known)
        fail(std::string(member) + " has no parameter named " + n.name,
             AutomationError::kUnknownMember);
    }
  }
  // The argument for the parameter at position, Missing when it was not given.
  Variant operator[](std::size_t position) const {
    // Positional arguments are looked at first, then the named ones. The position must be below
    // the number of parameters given to the constructor, because parameters_ is indexed with it
    // unchecked.
    if (position < args_.size()) return args_[position];
    for (const NamedArgument& n : named_)
      if (sameName(parameters_[position], n.name)) return n.value;
    return Variant::missing();
  }
  // An Empty value counts as not given, like an omitted one, so the member falls back to its
  // default. False, 0 and an empty text do count as given.
  bool given(std::size_t position) const {
    Variant v = (*this)[position];
    return !v.isMissing() && !v.isEmpty();
  }
  const Variant& value() const { return value_; }

 private:
  std::vector<Variant> args_;
  // A reference to the caller's list, so an Arguments must not outlive the invoke call that built
  // it.
  const std::vector<NamedArgument>& named_;
  std::vector<std::string_view> parameters_;
  Variant value_;
};

// Takes truth values and numbers, where anything but 0 is true: -1 and 0.5 both give true. Texts
// are refused, so "True" raises a type mismatch.
bool truthOf(const Variant& v) {
  switch (v.kind()) {
    case VariantKind::Bool:
      return v.asBool();
    case VariantKind::Integer:
    case VariantKind::Real:
      return v.asReal() != 0;
    default:
      fail("A truth value was expected", AutomationError::kTypeMismatch);
  }
}

// Reals are rounded to the nearest whole number, with halves going away from zero: 2.5 gives 3 and
// -2.5 gives -3. Scripts often pass row numbers and options as reals, and this lets them serve as
// integers.
std::int64_t integerOf(const Variant& v) {
  if (v.kind() == VariantKind::Real) return static_cast<std::int64_t>(std::llround(v.asReal()));
  return v.asInteger();
}

// Strict on purpose of the callers that need a name or path: a number is not turned into text but
// raises a type mismatch.
std::string textOf(const Variant& v) {
  if (v.kind() != VariantKind::Text) fail("A text was expected", AutomationError::kTypeMismatch);
  return v.asText();
}

// ---- Cell values ----

Variant variantOfCell(const Cell* cell) {
  if (!cell) return {};
  switch (cell->kind) {
    case Cell::Kind::Empty:
      return {};
    case Cell::Kind::Number:
      return cell->number;
    case Cell::Kind::Text:
      return cell->text;
    case Cell::Kind::Bool:
      // A truth value is kept in number as 1 or 0, the form that assignCell writes.
      return cell->number != 0;
    case Cell::Kind::Error: {
      static const std::pair<std::string_view, std::int32_t> kCodes[] = {
          {"#NULL!", automation::kCellErrorNull},
          {"#DIV/0!", automation::kCellErrorDivideByZero},
          {"#VALUE!", automation::kCellErrorValue},
          {"#REF!", automation::kCellErrorReference},
          {"#NAME?", automation::kCellErrorName},
          {"#NUM!", automation::kCellErrorNumber},
          {"#N/A", automation::kCellErrorNotAvailable}};
      for (const auto& [text, code] : kCodes)
        if (cell->text == text) return Variant::cellError(code);
      // An error text outside the table still reads as an error value, so the script does not
      // mistake it for ordinary text.
      return Variant::cellError(automation::kCellErrorValue);
    }
  }
  return {};
}

// The reverse of the table in variantOfCell, used when an error value is written to a cell. Codes
// not listed become #VALUE!, the same fallback as for reading.
std::string errorTextOf(std::int32_t code) {
  switch (code) {
    case automation::kCellErrorNull:
      return "#NULL!";
    case automation::kCellErrorDivideByZero:
      return "#DIV/0!";
    case automation::kCellErrorReference:
      return "#REF!";
    case automation::kCellErrorName:
      return "#NAME?";
    case automation::kCellErrorNumber:
      return "#NUM!";
    case automation::kCellErrorNotAvailable:
      return "#N/A";
    default:
      return "#VALUE!";
  }
}

// A decimal number the way a typed entry is recognised: optional blanks and sign, digits with
// at most one decimal point, an optional exponent.
bool parseTypedNumber(std::string_view text, double& value) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  // Blanks alone are no number, so a cell assigned "  " keeps them as text.
  if (text.empty()) return false;
  bool negative = false;
  // The sign is taken off by hand because std::from_chars does not accept a leading plus.
  if (text.front() == '+' || text.front() == '-') {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // After the sign a digit or a point must follow. This turns away a second sign, as in "--5", and
  // the words "inf" and "nan", which std::from_chars would accept.
  if (text.empty() ||
      !(std::isdigit(static_cast<unsigned char>(text.front())) || text.front() == '.'))
    return false;
  double parsed = 0;
  auto [end, ec] =
      std::from_chars(text.data(), text.data() + text.size(), parsed, std::chars_format::general);
  // The number must use up the whole text, so "12 kg" and "1,5" are not numbers. "1e999" is out of
  // range for a double and is refused too. On each refusal value is left as it was, and assignCell
  // goes on to its other readings of the text.
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(parsed)) return false;
  value = negative ? -parsed : parsed;
  return true;
}

// Writes a value into a cell as the application takes a value assigned to a range: numbers and
// truth values as they are; a text that reads as a number becomes the number, "TRUE" and "FALSE"
// (any case) truth values, and a leading apostrophe keeps the rest as text.
void assignCell(SheetCells& cells, int row, int column, const Variant& value) {
  // The cell is looked up without creating it, so that clearing a large unused range leaves no
  // empty entries behind.
  Cell* existing = nullptr;
  if (auto r = cells.rows.find(row); r != cells.rows.end()) {
    if (auto c = r->second.cells.find(column); c != r->second.cells.end()) existing = &c->second;
  }
  if (!existing && (value.isEmpty() || value.isMissing() || value.kind() == VariantKind::Null))
    return;
  Cell& cell = existing ? *existing : cells.at(row, column);
  // An assigned value replaces a formula, so the formula is dropped before the old text and number
  // are cleared and the new kind is set.
  cells.dropFormula(cell);
  cell.written = true;
  cell.text.clear();
  cell.number = 0;
  switch (value.kind()) {
    case VariantKind::Empty:
    case VariantKind::Missing:
    case VariantKind::Null:
      cell.kind = Cell::Kind::Empty;
      break;
    case VariantKind::Bool:
      cell.kind = Cell::Kind::Bool;
      cell.number = value.asBool() ? 1 : 0;
      break;
    case VariantKind::Integer:
    case VariantKind::Real:
      // A cell number must be finite, so an infinity or a NaN is stored as the error #NUM!
      // instead.
      if (std::isfinite(value.asReal())) {
        cell.kind = Cell::Kind::Number;
        cell.number = value.asReal();
      } else {
        cell.kind = Cell::Kind::Error;
        cell.text = "#NUM!";
      }
      break;
    case VariantKind::Error:
      cell.kind = Cell::Kind::Error;
      cell.text = errorTextOf(value.asCellError());
      break;
    case VariantKind::Text: {
      const std::string& text = value.asText();
      if (text.size() > kMaxCellText * 4)
        fail("A cell holds at most 32767 characters", AutomationError::kGeneralFailure);
      double number = 0;
      // The apostrophe is tested before the other readings, since it is there to prevent them:
      // "'12" is stored as the text 12, whereas "12" becomes a number. The apostrophe itself is
      // not stored.
      if (!text.empty() && text.front() == '\'') {
        cell.kind = Cell::Kind::Text;
        cell.text = text.substr(1);
      } else if (parseTypedNumber(text, number)) {
        cell.kind = Cell::Kind::Number;
        cell.number = number;
      } else if (sameName(text, "TRUE") || sameName(text, "FALSE")) {
        cell.kind = Cell::Kind::Bool;
        cell.number = sameName(text, "TRUE") ? 1 : 0;
      } else {
        // An empty text empties the cell, so reading it back gives Empty and not a text of length
        // zero.
        cell.kind = text.empty() ? Cell::Kind::Empty : Cell::Kind::Text;
        cell.text = text;
      }
      break;
    }
    case VariantKind::ArrayValue:
    case VariantKind::ObjectValue:
      fail("A cell cannot hold an array or an object", AutomationError::kTypeMismatch);
  }
  // A cell left with no value, style or formula is removed from the map; one with a style stays,
  // so clearing a value keeps its formatting. The erase destroys the object that cell refers to,
  // so nothing may use cell after this point.
  if (cell.kind == Cell::Kind::Empty && cell.style.empty() && cell.formula.empty())
    cells.rows[row].cells.erase(column);
}

// A cell's value as text, for Find.
std::string cellText(const Cell& cell) {
  switch (cell.kind) {
    case Cell::Kind::Number: {
      std::string out;
      appendNumber(out, cell.number);
      return out;
    }
    case Cell::Kind::Bool:
      return cell.number != 0 ? "TRUE" : "FALSE";
    default:
      return cell.text;
  }
}

// Wildcard match as Find does it: * any run, ? any one character, ~ takes the next literally.
bool wildcardMatch(std::string_view pattern, std::string_view text, bool matchCase) {
  auto eq = [&](char a, char b) { return matchCase ? a == b : asciiLower(a) == asciiLower(b); };
  std::size_t p = 0, t = 0, starP = std::string_view::npos, starT = 0;
  while (t < text.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      starP = ++p;
      starT = t;
    } else if (p < pattern.size() && pattern[p] == '~' && p + 1 < pattern.size() &&
               eq(pattern[p + 1], text[t])) {
      p += 2;
      ++t;
    } else if (p < pattern.size() && (pattern[p] == '?' || eq(pattern[p], text[t]))) {
      ++p;
      ++t;
    } else if (starP != std::string_view::npos) {
      p = starP;
      t = ++starT;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  // The text has run out. The pattern must be used up as well, apart from trailing stars: "ab"
  // does not match the text "a", while "a*" does.
  return p == pattern.size();
}

// ---- Objects ----

class WorkbookObject;

// Called first by each object tied to a workbook. Such objects can outlive the workbook's closing,
// and without this check they would go on reading and changing a document the application no
// longer lists.
std::shared_ptr<OpenWorkbook> requireOpen(const std::shared_ptr<OpenWorkbook>& book) {
  if (book->closed) fail("The workbook " + book->name + " has been closed", kDisconnected);
  return book;
}

// A rectangle of cells on one sheet, with rows and columns counted from 1 and both corners
// included. The constructor checks nothing: callers must pass top <= bottom and left <= right, as
// Worksheet's members do by checking and ordering their corners. The sheet is a plain pointer into
// the document, which book_ keeps alive.
class RangeObject final : public automation::Dispatch {
 public:
  RangeObject(std::shared_ptr<ApplicationState> app, std::shared_ptr<OpenWorkbook> book,
              Worksheet* sheet, int top, int left, int bottom, int right)
      : app_(std::move(app)),
        book_(std::move(book)),
        sheet_(sheet),
        top_(top),
        left_(left),
        bottom_(bottom),
        right_(right) {}

  int top() const { return top_; }
  int left() const { return left_; }
  int bottom() const { return bottom_; }
  int right() const { return right_; }
  const Worksheet* sheet() const { return sheet_; }

  Variant invoke(std::string_view member, Invocation how, const std::vector<Variant>& args,
                 const std::vector<NamedArgument>& named) override {
    requireOpen(book_);
    if (sameName(member, "Value") || sameName(member, "Value2")) {
      if (how == Invocation::Put) {
        Arguments a(member, how, args, named, {"RangeValueDataType"});
        writeValue(a.value());
        return {};
      }
      // Built only for its checks: a call with too many arguments or an unknown name fails here.
      // The argument itself does not change what is read.
      Arguments a(member, how, args, named, {"RangeValueDataType"});
      return readValue();
    }
    if (how == Invocation::Put) unknownMember("Range", member);
    if (sameName(member, "HasFormula")) return hasFormula();
    if (sameName(member, "Row")) return top_;
    if (sameName(member, "Column")) return left_;
    // Widened to 64 bits before multiplying, because a whole sheet can have more cells than an int
    // holds. For B2:C4 it is 3 * 2 = 6.
    if (sameName(member, "Count"))
      return static_cast<std::int64_t>(bottom_ - top_ + 1) * (right_ - left_ + 1);
    // The address is absolute, with a second corner only for more than one cell: "$B$2" for B2 and
    // "$B$2:$C$4" for B2:C4.
    if (sameName(member, "Address")) {
      std::string address = "$" + columnLetters(left_) + "$" + std::to_string(top_);
      if (bottom_ != top_ || right_ != left_)
        address += ":$" + columnLetters(right_) + "$" + std::to_string(bottom_);
      return address;
    }
    if (sameName(member, "Find")) {
      Arguments a(member, how, args, named,
                  {"What", "After", "LookIn", "LookAt", "SearchOrder", "SearchDirection",
                   "MatchCase", "MatchByte", "SearchFormat"});
      return find(a);
    }
    unknownMember("Range", member);
  }

 private:
  // One cell gives a plain value, and a larger range a two-dimensional array counted from 1. Just
  // the stored cells are visited, so a sparse range costs little time, though the array is still
  // allocated in full. The limit is therefore checked first: 2000 by 2000 cells is exactly
  // 4,000,000 and passes.
  Variant readValue() const {
    const SheetCells& cells = sheet_->cells;
    if (top_ == bottom_ && left_ == right_) return variantOfCell(cells.find(top_, left_));
    std::size_t rows = static_cast<std::size_t>(bottom_ - top_ + 1);
    std::size_t columns = static_cast<std::size_t>(right_ - left_ + 1);
    if (rows * columns > kMaxValueCells)
      fail("Not enough memory to read the values of " + std::to_string(rows * columns) + " cells",
           kOutOfMemory);
    Array array(rows, columns);
    for (auto r = cells.rows.lower_bound(top_); r != cells.rows.end() && r->first <= bottom_; ++r) {
      const auto& rowCells = r->second.cells;
      // Sheet positions are turned into positions in the array: in the range B2:C4, cell C3 goes
      // to row 3 - 2 + 1 = 2 and column 3 - 2 + 1 = 2.
      for (auto c = rowCells.lower_bound(left_); c != rowCells.end() && c->first <= right_; ++c)
        array.at(static_cast<std::size_t>(r->first - top_ + 1),
                 static_cast<std::size_t>(c->first - left_ + 1)) = variantOfCell(&c->second);
    }
    return array;
  }

  // True when every cell of the range holds a formula, false when none does, null when some do.
  Variant hasFormula() const {
    // Cells the sheet does not store are never counted, so they weigh as cells without a formula:
    // three cells of which two are stored with formulas give 2 against 3, hence null.
    std::int64_t withFormula = 0;
    for (auto r = sheet_->cells.rows.lower_bound(top_);
         r != sheet_->cells.rows.end() && r->first <= bottom_; ++r) {
      const auto& rowCells = r->second.cells;
      for (auto c = rowCells.lower_bound(left_); c != rowCells.end() && c->first <= right_; ++c)
        if (!c->second.formula.empty()) ++withFormula;
    }
    if (withFormula == 0) return false;
    const std::int64_t all = static_cast<std::int64_t>(bottom_ - top_ + 1) * (right_ - left_ + 1);
    return withFormula == all ? Variant(true) : Variant::null();
  }

  // Fills the range from a single value or from an array. valueAt hides the difference, so the
  // loop at the end asks for each cell's value by its position in the range, counted from 1.
  void writeValue(const Variant& value) {
    std::size_t rows = static_cast<std::size_t>(bottom_ - top_ + 1);
    std::size_t columns = static_cast<std::size_t>(right_ - left_ + 1);
    if (rows * columns > kMaxValueCells)
      fail("Not enough memory to write " + std::to_string(rows * columns) + " cells", kOutOfMemory);
    // Every value is checked before the first cell changes, so a refused write changes nothing.
    std::function<Variant(std::size_t, std::size_t)> valueAt;
    if (value.kind() == VariantKind::ArrayValue) {
      const Array& array = value.asArray();
      for (std::size_t r = 1; r <= array.rows(); ++r)
        for (std::size_t c = 1; c <= array.columns(); ++c) {
          VariantKind k = array.at(r, c).kind();
          if (k == VariantKind::ArrayValue || k == VariantKind::ObjectValue)
            fail("A cell cannot hold an array or an object", AutomationError::kTypeMismatch);
        }
      // A one-dimensional array is a row; a dimension of one repeats; beyond the array is #N/A.
      valueAt = [&array](std::size_t r, std::size_t c) -> Variant {
        // Writing the one-dimensional array (1, 2, 3) to A1:D2 puts 1, 2, 3 in both rows and #N/A
        // in column D. A 3 by 1 array written to A1:B3 repeats its column in A and B. The column
        // repeats only for a two-dimensional array.
        std::size_t ar = array.dimensions() == 1 || array.rows() == 1 ? 1 : r;
        std::size_t ac = array.columns() == 1 && array.dimensions() == 2 ? 1 : c;
        if (ar > array.rows() || ac > array.columns())
          return Variant::cellError(automation::kCellErrorNotAvailable);
        return array.at(ar, ac);
      };
    } else {
      if (value.kind() == VariantKind::ObjectValue)
        fail("A cell cannot hold an object", AutomationError::kTypeMismatch);
      // The lambdas refer to value and its array instead of copying them. That holds because
      // valueAt is used only within this call.
      valueAt = [&value](std::size_t, std::size_t) { return value; };
    }
    for (std::size_t r = 1; r <= rows; ++r)
      for (std::size_t c = 1; c <= columns; ++c)
        assignCell(sheet_->cells, top_ + static_cast<int>(r) - 1, left_ + static_cast<int>(c) - 1,
                   valueAt(r, c));
    // The sheet's flag tells the document that this sheet was altered, and the workbook's flag
    // makes Close with SaveChanges write the file.
    sheet_->changed = true;
    book_->saved = false;
  }

  // The cells in search order (by rows or by columns), from the one after the start onwards or
  // backwards, coming round once; returns the first whose text matches.
  Variant find(const Arguments& a) const {
    if (!a.given(0)) fail("Find needs a value to look for", AutomationError::kBadArgumentCount);
    Variant whatValue = a[0];
    // A value that is not text is put through cellText as a number cell, so it is written exactly
    // as the cells it is compared with.
    std::string what = whatValue.kind() == VariantKind::Text ? whatValue.asText() : [&] {
      Cell c;
      c.kind = Cell::Kind::Number;
      c.number = whatValue.asReal();
      return cellText(c);
    }();
    // Without After the search starts from the top left cell, which is then looked at last: in
    // A1:A3 the order is A2, A3, A1.
    int startRow = top_, startColumn = left_;
    if (a.given(1)) {
      // After must lie within this range on this same sheet; pointers are compared, so an equally
      // named sheet elsewhere does not pass. If it spans several cells, its top left one counts.
      auto after = std::dynamic_pointer_cast<RangeObject>(a[1].asObject());
      if (!after || after->sheet() != sheet_ || after->top() < top_ || after->top() > bottom_ ||
          after->left() < left_ || after->left() > right_)
        fail("After must be a cell of the range searched");
      startRow = after->top();
      startColumn = after->left();
    }
    bool wholeCell = a.given(3) && integerOf(a[3]) == 1;  // xlWhole
    bool byColumns = a.given(4) && integerOf(a[4]) == 2;  // xlByColumns
    bool backwards = a.given(5) && integerOf(a[5]) == 2;  // xlPrevious
    bool matchCase = a.given(6) && truthOf(a[6]);
    // A partial match is a whole match with a star on either side: looking for "ab" becomes
    // "*ab*". Wildcards in the sought text work in both modes.
    std::string pattern = wholeCell ? what : "*" + what + "*";

    // Order keys: (major, minor) with major the row by rows, the column by columns.
    using Key = std::pair<long, long>;
    // Pairs compare by their first part and then by their second, so one comparison serves both
    // orders. By columns, the cell in row 5 and column 2 has the key (2, 5) and comes before row 1
    // of column 3.
    auto keyOf = [byColumns](int row, int column) {
      return byColumns ? Key{column, row} : Key{row, column};
    };
    Key start = keyOf(startRow, startColumn);
    bool found = false, foundBeyond = false;
    Key best{}, bestBeyond{};
    // The map runs by rows, which need not be the search order, so the loop does not stop at the
    // first match. It visits the stored cells of the range and keeps the best key on each side of
    // the start.
    for (auto r = sheet_->cells.rows.lower_bound(top_);
         r != sheet_->cells.rows.end() && r->first <= bottom_; ++r) {
      const auto& rowCells = r->second.cells;
      for (auto c = rowCells.lower_bound(left_); c != rowCells.end() && c->first <= right_; ++c) {
        if (c->second.kind == Cell::Kind::Empty) continue;
        if (!wildcardMatch(pattern, cellText(c->second), matchCase)) continue;
        Key key = keyOf(r->first, c->first);
        // Forwards: the first key after the start, else (coming round) the first of all.
        // Backwards: the last key before the start, else the last of all.
        bool onTheWay = backwards ? key < start : start < key;
        if (onTheWay) {
          if (!found || (backwards ? best < key : key < best)) best = key, found = true;
        } else if (!foundBeyond || (backwards ? bestBeyond < key : key < bestBeyond)) {
          bestBeyond = key, foundBeyond = true;
        }
      }
    }
    if (!found && !foundBeyond) return Object{};  // Nothing
    // A match beyond the start matters only if there is none on the way. With matches in A1 and A3
    // and the start at A2, a forward search returns A3 and a backward one A1.
    Key hit = found ? best : bestBeyond;
    // Undoes keyOf: by columns the row is the second part of the key.
    int row = static_cast<int>(byColumns ? hit.second : hit.first);
    int column = static_cast<int>(byColumns ? hit.first : hit.second);
    return Object(std::make_shared<RangeObject>(app_, book_, sheet_, row, column, row, column));
  }

  std::shared_ptr<ApplicationState> app_;
  std::shared_ptr<OpenWorkbook> book_;
  Worksheet* sheet_;
  int top_, left_, bottom_, right_;
};

// Checks the range in 64 bits before narrowing, so a huge number is refused instead of wrapping
// round to a valid row.
int rowNumber(const Variant& v) {
  std::int64_t row = integerOf(v);
  if (row < 1 || row > kMaxRows) fail("Row " + std::to_string(row) + " is not on the sheet");
  return static_cast<int>(row);
}
int columnNumber(const Variant& v) {
  std::int64_t column = 0;
  if (v.kind() == VariantKind::Text) {
    int row = 0, c = 0;
    // The letters are parsed as a reference to row 1: "C" becomes "C1" and gives column 3. The row
    // is not used.
    if (!parseCellReference(v.asText() + "1", row, c))
      fail("\"" + v.asText() + "\" is not a column");
    column = c;
  } else {
    column = integerOf(v);
  }
  if (column < 1 || column > kMaxColumns)
    fail("Column " + std::to_string(column) + " is not on the sheet");
  return static_cast<int>(column);
}

// One sheet of an open workbook. It makes Range objects, and it passes its own state, book and
// sheet pointer on to them, so a Range stays usable after the Worksheet object has been released.
class WorksheetObject final : public automation::Dispatch {
 public:
  WorksheetObject(std::shared_ptr<ApplicationState> app, std::shared_ptr<OpenWorkbook> book,
                  Worksheet* sheet)
      : app_(std::move(app)), book_(std::move(book)), sheet_(sheet) {}

  const OpenWorkbook* book() const { return book_.get(); }
  const Worksheet* sheet() const { return sheet_; }

  Variant invoke(std::string_view member, Invocation how, const std::vector<Variant>& args,
                 const std::vector<NamedArgument>& named) override {
    requireOpen(book_);
    if (sameName(member, "Name")) {
      Arguments a(member, how, args, named, {});
      if (how != Invocation::Put) return sheet_->name;
      std::string name = textOf(a.value());
      try {
        // The document decides whether a name is allowed. Its invalid_argument is turned into an
        // AutomationError, and saved is cleared only after the rename has succeeded.
        book_->document->renameSheet(*sheet_, name);
      } catch (const std::invalid_argument& e) {
        fail("The sheet cannot be named \"" + name + "\": " + e.what());
      }
      book_->saved = false;
      return {};
    }
    if (how == Invocation::Put) unknownMember("Worksheet", member);
    if (sameName(member, "Index")) {
      Arguments a(member, how, args, named, {});
      // The document counts sheets from 0 and scripts from 1, so the first sheet answers 1.
      return static_cast<std::int64_t>(book_->document->indexOf(*sheet_) + 1);
    }
    if (sameName(member, "Cells")) {
      Arguments a(member, how, args, named, {"RowIndex", "ColumnIndex"});
      // Cells without arguments is the whole sheet. One argument alone is refused, so a single
      // running cell number is not supported.
      if (!a.given(0) && !a.given(1)) return range(1, 1, kMaxRows, kMaxColumns);
      if (!a.given(0) || !a.given(1))
        fail("Cells takes a row and a column", AutomationError::kBadArgumentCount);
      int row = rowNumber(a[0]), column = columnNumber(a[1]);
      return range(row, column, row, column);
    }
    if (sameName(member, "Range")) {
      Arguments a(member, how, args, named, {"Cell1", "Cell2"});
      if (!a.given(0)) fail("Range needs a cell", AutomationError::kBadArgumentCount);
      int t1, l1, b1, r1;
      corners(a[0], t1, l1, b1, r1);
      // Two corners give the smallest rectangle that holds both, in whichever order they come: B5
      // and D2 give B2:D5. A corner may itself be a range of several cells.
      if (a.given(1)) {
        int t2, l2, b2, r2;
        corners(a[1], t2, l2, b2, r2);
        t1 = std::min(t1, t2), l1 = std::min(l1, l2), b1 = std::max(b1, b2), r1 = std::max(r1, r2);
      }
      return range(t1, l1, b1, r1);
    }
    unknownMember("Worksheet", member);
  }

 private:
  Variant range(int top, int left, int bottom, int right) const {
    return Object(std::make_shared<RangeObject>(app_, book_, sheet_, top, left, bottom, right));
  }

  // The corners of a range given as an object of this sheet or as text ("B2", "A1:C3").
  void corners(const Variant& v, int& top, int& left, int& bottom, int& right) const {
    if (v.kind() == VariantKind::ObjectValue) {
      auto r = std::dynamic_pointer_cast<RangeObject>(v.asObject());
      // A range from another sheet is refused, since only its numbers would be used and they would
      // silently mean cells of this sheet.
      if (!r || r->sheet() != sheet_) fail("The range's corners must be cells of this sheet");
      top = r->top(), left = r->left(), bottom = r->bottom(), right = r->right();
      return;
    }
    std::string text = textOf(v);
    std::size_t colon = text.find(':');
    std::string first = text.substr(0, colon);
    // Without a colon the one reference serves as both corners, so "B2" gives a single cell.
    std::string second = colon == std::string::npos ? first : text.substr(colon + 1);
    int r2, c2;
    if (!parseCellReference(first, top, left) || !parseCellReference(second, r2, c2))
      fail("\"" + text + "\" is not a range");
    // Bottom and right are worked out first because they need the first corner, which the next
    // line overwrites. For "C3:A1", top and left start as 3; bottom and right become 3, then top
    // and left become 1.
    bottom = std::max(top, r2), right = std::max(left, c2);
    top = std::min(top, r2), left = std::min(left, c2);
  }

  std::shared_ptr<ApplicationState> app_;
  std::shared_ptr<OpenWorkbook> book_;
  Worksheet* sheet_;
};

// Finds a sheet by name or by number, for both Worksheets(x) and Worksheets.Item(x). The kind of
// the index decides: the text "2" is looked up as a name, while the number 2 is the second sheet.
Object sheetObject(const std::shared_ptr<ApplicationState>& app,
                   const std::shared_ptr<OpenWorkbook>& book, const Variant& index) {
  WorkbookDocument& document = *book->document;
  if (index.kind() == VariantKind::Text) {
    for (std::size_t i = 0; i < document.sheetCount(); ++i)
      if (sameName(document.sheet(i).name, index.asText()))
        return std::make_shared<WorksheetObject>(app, book, &document.sheet(i));
    fail("The workbook has no sheet named \"" + index.asText() + "\"",
         static_cast<std::int32_t>(0x8002000Bu));
  }
  std::int64_t n = integerOf(index);
  if (n < 1 || static_cast<std::size_t>(n) > document.sheetCount())
    fail("The workbook has no sheet " + std::to_string(n), static_cast<std::int32_t>(0x8002000Bu));
  return std::make_shared<WorksheetObject>(app, book,
                                           &document.sheet(static_cast<std::size_t>(n - 1)));
}

// The collection of a workbook's sheets. It keeps no list of its own but asks the document on each
// call, so sheets added later are seen through an object obtained earlier.
class WorksheetsObject final : public automation::Dispatch {
 public:
  WorksheetsObject(std::shared_ptr<ApplicationState> app, std::shared_ptr<OpenWorkbook> book)
      : app_(std::move(app)), book_(std::move(book)) {}

  Variant invoke(std::string_view member, Invocation how, const std::vector<Variant>& args,
                 const std::vector<NamedArgument>& named) override {
    requireOpen(book_);
    if (how == Invocation::Put) unknownMember("Worksheets", member);
    WorkbookDocument& document = *book_->document;
    if (sameName(member, "Count")) {
      Arguments a(member, how, args, named, {});
      return static_cast<std::int64_t>(document.sheetCount());
    }
    if (sameName(member, "Item")) {
      Arguments a(member, how, args, named, {"Index"});
      if (!a.given(0)) fail("Item needs an index or a name", AutomationError::kBadArgumentCount);
      return sheetObject(app_, book_, a[0]);
    }
    if (sameName(member, "Add")) {
      Arguments a(member, how, args, named, {"Before", "After", "Count", "Type"});
      std::size_t position = 0;  // before the first sheet unless told otherwise
      if (a.given(0) && a.given(1)) fail("Add takes Before or After, not both");
      if (a.given(0) || a.given(1)) {
        bool after = a.given(1);
        auto sheet = std::dynamic_pointer_cast<WorksheetObject>(a[after ? 1 : 0].asObject());
        // The sheet must belong to this very workbook, because its index would mean nothing in
        // another one.
        if (!sheet || sheet->book() != book_.get())
          fail("Before and After must be sheets of this workbook");
        // With three sheets, After the third gives 2 + 1 = 3, which is past the last sheet, and
        // Before the third gives 2.
        std::size_t index = document.indexOf(*sheet->sheet());
        position = after ? index + 1 : index;
      }
      std::int64_t count = a.given(2) ? integerOf(a[2]) : 1;
      if (count < 1 || count > 255) fail("Add adds 1 to 255 sheets");
      Worksheet* added = nullptr;
      // Each new sheet is added at the same position, and the one added last is returned.
      for (std::int64_t i = 0; i < count; ++i) added = &document.addSheet(position);
      book_->saved = false;
      return Object(std::make_shared<WorksheetObject>(app_, book_, added));
    }
    unknownMember("Worksheets", member);
  }

 private:
  std::shared_ptr<ApplicationState> app_;
  std::shared_ptr<OpenWorkbook> book_;
};

// Makes a path absolute and removes "." and ".." by its text alone, without following symbolic
// links. Open compares these texts to recognise a file that is already open. If the current
// directory cannot be used, the path is returned as given.
std::string absolutePath(const std::string& path) {
  std::error_code ec;
  std::filesystem::path absolute = std::filesystem::absolute(path, ec);
  return ec ? path : absolute.lexically_normal().string();
}

std::string fileNameOf(const std::string& path) {
  return std::filesystem::path(path).filename().string();
}

// Returns the extension with its dot and in small letters, so "Report.XLSX" gives ".xlsx".
std::string extensionOf(const std::string& path) {
  std::string extension = std::filesystem::path(path).extension().string();
  for (char& c : extension) c = asciiLower(c);
  return extension;
}

// The workbook in the file at path; the error's text says why it cannot be opened.
std::unique_ptr<WorkbookDocument> readWorkbookFile(const std::string& path) {
  std::string bytes;
  std::string error;
  if (!fileio::readRegularFile(path, bytes, &error)) fail("Cannot open \"" + path + "\": " + error);
  try {
    return WorkbookDocument::read(bytes);
  } catch (const std::exception& e) {
    fail("Cannot open \"" + path + "\": the file format or extension is not valid (" + e.what() +
         ")");
  }
}

// Writes the workbook to path through the atomic writer: a failed save leaves the old file whole.
void saveWorkbook(OpenWorkbook& book, const std::string& path) {
  std::string extension = extensionOf(path);
  if (extension != ".xlsx" && extension != ".xlsm" && extension != ".xltx")
    fail("Cannot save \"" + path + "\": only .xlsx, .xlsm and .xltx workbooks can be written");
  // Only .xlsx is marked; for .xlsm and .xltx the document is written as it stands.
  if (extension == ".xlsx") book.document->markAsWorkbook();
  std::string bytes;
  try {
    bytes = book.document->write();
  } catch (const std::exception& e) {
    fail("Cannot save \"" + path + "\": " + e.what());
  }
  std::string error;
  if (!fileio::writeFileAtomically(path, bytes, &error))
    fail("Cannot save \"" + path + "\": " + error);
}

void closeWorkbook(ApplicationState& app, OpenWorkbook& book) {
  // The flag is set before the entry is erased: the list may hold the last reference, and then the
  // erase destroys book.
  book.closed = true;
  std::erase_if(app.workbooks, [&](const auto& b) { return b.get() == &book; });
}

// The object for one open workbook. Several may exist for the same one; they share its
// OpenWorkbook, so a save, a new name or a close made through one is seen by the others.
class WorkbookObject final : public automation::Dispatch {
 public:
  WorkbookObject(std::shared_ptr<ApplicationState> app, std::shared_ptr<OpenWorkbook> book)
      : app_(std::move(app)), book_(std::move(book)) {}

  Variant invoke(std::string_view member, Invocation how, const std::vector<Variant>& args,
                 const std::vector<NamedArgument>& named) override {
    requireOpen(book_);
    if (how == Invocation::Put) unknownMember("Workbook", member);
    if (sameName(member, "Name")) return book_->name;
    // Until the first save the full name is just the name, such as "Book1", and Path is an empty
    // text.
    if (sameName(member, "FullName"))
      return book_->fullName.empty() ? book_->name : book_->fullName;
    if (sameName(member, "Path"))
      return book_->fullName.empty()
                 ? std::string()
                 : std::filesystem::path(book_->fullName).parent_path().string();
    if (sameName(member, "Saved")) return book_->saved;
    if (sameName(member, "Worksheets") || sameName(member, "Sheets")) {
      Arguments a(member, how, args, named, {"Index"});
      // Worksheets(1) gives the sheet directly, and Worksheets without an index gives the
      // collection.
      if (a.given(0)) return sheetObject(app_, book_, a[0]);
      return Object(std::make_shared<WorksheetsObject>(app_, book_));
    }
    if (sameName(member, "Save")) {
      Arguments a(member, how, args, named, {});
      if (book_->fullName.empty())
        fail("The workbook " + book_->name + " has no file yet; it is saved with SaveAs");
      saveWorkbook(*book_, book_->fullName);
      book_->saved = true;
      return {};
    }
    if (sameName(member, "SaveAs")) {
      Arguments a(member, how, args, named, {"Filename", "FileFormat"});
      if (!a.given(0)) fail("SaveAs needs a file name", AutomationError::kBadArgumentCount);
      saveAs(textOf(a[0]));
      return {};
    }
    if (sameName(member, "Close")) {
      Arguments a(member, how, args, named, {"SaveChanges", "Filename"});
      // With SaveChanges true, a given Filename saves under that name even if nothing changed;
      // otherwise only unsaved changes are written. If saving fails, as Save does for a workbook
      // without a file, the error leaves before closeWorkbook and the workbook stays open. With
      // SaveChanges false or left out, changes are discarded.
      if (a.given(0) && truthOf(a[0])) {
        if (a.given(1))
          saveAs(textOf(a[1]));
        else if (!book_->saved)
          invoke("Save", Invocation::Call, {}, {});
      }
      closeWorkbook(*app_, *book_);
      return {};
    }
    unknownMember("Workbook", member);
  }

 private:
  void saveAs(const std::string& givenPath) {
    std::string path = absolutePath(givenPath);
    // Two open workbooks may not share a name, whatever their folders, because Workbooks.Item
    // finds them by name. The check comes before the write, so a refused SaveAs creates no file.
    // The workbook itself is passed over, so saving under its own name is allowed.
    for (const auto& other : app_->workbooks)
      if (other != book_ && sameName(other->name, fileNameOf(path)))
        fail("Cannot save as \"" + path + "\": a workbook named " + other->name + " is open");
    saveWorkbook(*book_, path);
    // Reached only after the write has succeeded; a failed SaveAs keeps the old name, path and
    // saved flag.
    book_->fullName = path;
    book_->name = fileNameOf(path);
    book_->saved = true;
  }

  std::shared_ptr<ApplicationState> app_;
  std::shared_ptr<OpenWorkbook> book_;
};

// The collection of open workbooks, in the order in which they were opened or added. It reads the
// application's list on each call, so all such objects of one instance agree.
class WorkbooksObject final : public automation::Dispatch {
 public:
  explicit WorkbooksObject(std::shared_ptr<ApplicationState> app) : app_(std::move(app)) {}

  Variant invoke(std::string_view member, Invocation how, const std::vector<Variant>& args,
                 const std::vector<NamedArgument>& named) override {
    if (how == Invocation::Put) unknownMember("Workbooks", member);
    if (sameName(member, "Count")) {
      Arguments a(member, how, args, named, {});
      return static_cast<std::int64_t>(app_->workbooks.size());
    }
    if (sameName(member, "Item")) {
      Arguments a(member, how, args, named, {"Index"});
      if (!a.given(0)) fail("Item needs an index or a name", AutomationError::kBadArgumentCount);
      return wrap(item(a[0]));
    }
    if (sameName(member, "Open")) {
      Arguments a(member, how, args, named, {"Filename", "UpdateLinks", "ReadOnly"});
      if (!a.given(0)) fail("Open needs a file name", AutomationError::kBadArgumentCount);
      return wrap(open(textOf(a[0])));
    }
    if (sameName(member, "Add")) {
      Arguments a(member, how, args, named, {"Template"});
      auto book = std::make_shared<OpenWorkbook>();
      if (a.given(0)) {
        std::string path = absolutePath(textOf(a[0]));
        // The template is read before a name is chosen, so a failed read uses up no number.
        // "report.xltx" gives "report1", and fullName stays empty, so the template's own file is
        // not overwritten by Save.
        book->document = readWorkbookFile(path);
        book->name = uniqueName(std::filesystem::path(path).stem().string());
      } else {
        book->document = WorkbookDocument::blank();
        book->name = uniqueName("Book");
      }
      book->saved = false;
      app_->workbooks.push_back(book);
      return wrap(book);
    }
    // Closes all workbooks without saving them.
    if (sameName(member, "Close")) {
      Arguments a(member, how, args, named, {});
      while (!app_->workbooks.empty()) closeWorkbook(*app_, *app_->workbooks.back());
      return {};
    }
    unknownMember("Workbooks", member);
  }

 private:
  Variant wrap(std::shared_ptr<OpenWorkbook> book) const {
    return Object(std::make_shared<WorkbookObject>(app_, std::move(book)));
  }

  std::shared_ptr<OpenWorkbook> item(const Variant& index) const {
    if (index.kind() == VariantKind::Text) {
      for (const auto& book : app_->workbooks)
        if (sameName(book->name, index.asText())) return book;
      fail("No open workbook is named \"" + index.asText() + "\"",
           static_cast<std::int32_t>(0x8002000Bu));
    }
    // Numbers count from 1 and follow the list, so they shift when a workbook closes: if the first
    // of three closes, the old number 2 becomes 1.
    std::int64_t n = integerOf(index);
    if (n < 1 || static_cast<std::size_t>(n) > app_->workbooks.size())
      fail("There is no open workbook " + std::to_string(n),
           static_cast<std::int32_t>(0x8002000Bu));
    return app_->workbooks[static_cast<std::size_t>(n - 1)];
  }

  std::shared_ptr<OpenWorkbook> open(const std::string& givenPath) {
    std::string path = absolutePath(givenPath);
    std::string name = fileNameOf(path);
    for (const auto& book : app_->workbooks) {
      // Opening the same path again returns the workbook as it is in memory, unsaved changes
      // included, without reading the file again.
      if (book->fullName == path) return book;  // already open: the same workbook
      if (sameName(book->name, name))
        fail("Cannot open \"" + path + "\": a workbook named " + book->name + " is already open");
    }
    auto book = std::make_shared<OpenWorkbook>();
    book->document = readWorkbookFile(path);
    book->name = name;
    book->fullName = path;
    // Listed only once it has been read, so a file that cannot be read leaves no half-made entry.
    app_->workbooks.push_back(book);
    return book;
  }

  // base followed by the first number that makes a name no open workbook has.
  std::string uniqueName(const std::string& base) {
    for (;;) {
      // The counter moves on with each try, and operator[] starts a new base at 0, so the first
      // name ends in 1. If a file named "Book1" is open, the first try is taken and the result is
      // "Book2".
      std::string name = base + std::to_string(++app_->added[base]);
      bool taken = false;
      for (const auto& book : app_->workbooks) taken = taken || sameName(book->name, name);
      if (!taken) return name;
    }
  }

  std::shared_ptr<ApplicationState> app_;
};

// The root object of one instance, from which a script reaches the others through Workbooks.
class ApplicationObject final : public automation::Dispatch {
 public:
  explicit ApplicationObject(std::shared_ptr<ApplicationState> state) : state_(std::move(state)) {}

  Variant invoke(std::string_view member, Invocation how, const std::vector<Variant>& args,
                 const std::vector<NamedArgument>& named) override {
    // None of these members takes arguments, so one check serves them all, and it runs before the
    // member's name is looked at.
    Arguments a(member, how, args, named, {});
    // Serves both directions of a truth-valued property: a Put stores the value in the field, and
    // any other call returns the field.
    auto flag = [&](bool& field) -> Variant {
      if (how != Invocation::Put) return field;
      field = truthOf(a.value());
      return {};
    };
    if (sameName(member, "DisplayAlerts")) return flag(state_->displayAlerts);
    if (sameName(member, "Visible")) return flag(state_->visible);
    if (sameName(member, "ScreenUpdating")) return flag(state_->screenUpdating);
    if (sameName(member, "WindowState")) {
      if (how != Invocation::Put) return state_->windowState;
      std::int64_t state = integerOf(a.value());
      if (state != kWindowNormal && state != kWindowMinimized && state != kWindowMaximized)
        fail("WindowState is -4143 (normal), -4140 (minimized) or -4137 (maximized)");
      state_->windowState = static_cast<int>(state);
      return {};
    }
    if (how == Invocation::Put) unknownMember("Application", member);
    if (sameName(member, "Workbooks")) return Object(std::make_shared<WorkbooksObject>(state_));
    unknownMember("Application", member);
  }

 private:
  std::shared_ptr<ApplicationState> state_;
};

}  // namespace

ExcelServer::ExcelServer() = default;
ExcelServer::~ExcelServer() = default;

// Makes the instance that activeObject hands out. It is held by running_ and not entered in
// started_, so liveStartedInstances does not count it. A second call replaces the first instance
// with a fresh one.
Object ExcelServer::startRunning(bool visible) {
  auto state = std::make_shared<ApplicationState>();
  state->visible = visible;
  running_ = std::make_shared<ApplicationObject>(state);
  return running_;
}

// Drops the server's own reference only. Objects that scripts still hold keep their state and go
// on working, but activeObject no longer finds the instance.
void ExcelServer::stopRunning() {
  running_.reset();
}

// Counts the instances from createObject whose state is still in use. Any object can keep one
// alive, even a single Range held after its Application was released.
std::size_t ExcelServer::liveStartedInstances() const {
  std::size_t live = 0;
  for (const auto& instance : started_) live += instance.expired() ? 0 : 1;
  return live;
}

// Returns the same running object on each call, so scripts that attach to it share its workbooks.
// An unknown name and an application that is not running give the same code and differ only in the
// text.
Object ExcelServer::activeObject(std::string_view progId) {
  if (!sameName(progId, kExcelProgId))
    fail("No object is registered as " + std::string(progId),
         static_cast<std::int32_t>(0x800401E3u));
  if (!running_)
    fail("Operation unavailable: " + std::string(kExcelProgId) + " is not running",
         static_cast<std::int32_t>(0x800401E3u));
  return running_;
}

// Each call starts an instance of its own, with no workbooks and not visible.
Object ExcelServer::createObject(std::string_view progId) {
  if (!sameName(progId, kExcelProgId))
    fail("Invalid class string: " + std::string(progId), static_cast<std::int32_t>(0x800401F3u));
  if (!canCreate_)
    fail("Cannot create " + std::string(kExcelProgId) + ": the application is not installed",
         static_cast<std::int32_t>(0x80040154u));
  auto state = std::make_shared<ApplicationState>();
  // Entries whose instance has ended are cleared here, so the list does not grow with each script
  // that has come and gone.
  std::erase_if(started_, [](const auto& s) { return s.expired(); });
  // The entry does not own the state. The object returned below is its owner, so the instance ends
  // once the caller releases everything obtained from it.
  started_.push_back(state);
  return std::make_shared<ApplicationObject>(state);
}

}  // namespace arvena::xlsx
