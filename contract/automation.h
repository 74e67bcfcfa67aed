// The automation contract: how the plug-in drives a spreadsheet application by late-bound calls.
//
// The plug-in reaches the spreadsheet application only through this header. An application is an
// Object: a Dispatch answering members by name (matched without regard to case), each invoked as
// a property read, a property write or a method call, with positional arguments and optional named
// ones. Values travel as Variants. A failed call throws AutomationError with the application's
// text. Objects come from an ObjectSource, which looks a programmatic identifier up in the
// running-object table (an application already running) or creates a new instance.
//
// On Linux the server behind this contract is the stand-in in xlsxauto/, which works on .xlsx
// files; a Windows build can put a COM binding (IDispatch, VARIANT, SAFEARRAY, GetActiveObject,
// CoCreateInstance) behind the same types without any change to the plug-in. docs/excel-standin.md
// describes both sides.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace automation {

class Dispatch;
class Array;

// A reference to an automation object; the object lives while a reference to it does.
using Object = std::shared_ptr<Dispatch>;

// What a Variant holds. Missing is the marker for a parameter not given (COM passes it as an error
// value meaning "parameter not found"); it is never the same as Empty. Error is a cell error value
// such as #N/A, carried as the application's error code (see the kCellError constants).
enum class VariantKind {
  Empty,
  Missing,
  Null,
  Bool,
  Integer,
  Real,
  Text,
  Error,
  ArrayValue,   // an Array
  ObjectValue,  // an Object (a null Object is the application's "Nothing")
};

// Cell error codes as the application returns them inside an Error variant.
inline constexpr std::int32_t kCellErrorNull = 2000;          // #NULL!
inline constexpr std::int32_t kCellErrorDivideByZero = 2007;  // #DIV/0!
inline constexpr std::int32_t kCellErrorValue = 2015;         // #VALUE!
inline constexpr std::int32_t kCellErrorReference = 2023;     // #REF!
inline constexpr std::int32_t kCellErrorName = 2029;          // #NAME?
inline constexpr std::int32_t kCellErrorNumber = 2036;        // #NUM!
inline constexpr std::int32_t kCellErrorNotAvailable = 2042;  // #N/A

// The error every failed call throws: the application's error code (an HRESULT on Windows) and
// its text, which is what callers show to the user.
class AutomationError : public std::runtime_error {
 public:
  explicit AutomationError(const std::string& text, std::int32_t code = kGeneralFailure)
      : std::runtime_error(text), code_(code) {}
  std::int32_t code() const { return code_; }

  // Codes the stand-in uses, equal to their COM counterparts.
  static constexpr std::int32_t kGeneralFailure = static_cast<std::int32_t>(0x800A03ECu);
  static constexpr std::int32_t kUnknownMember = static_cast<std::int32_t>(0x80020006u);
  static constexpr std::int32_t kBadArgumentCount = static_cast<std::int32_t>(0x8002000Eu);
  static constexpr std::int32_t kTypeMismatch = static_cast<std::int32_t>(0x80020005u);
  static constexpr std::int32_t kNoObject = static_cast<std::int32_t>(0x800401E3u);

 private:
  std::int32_t code_;
};

// One automation value. Copying is cheap: arrays and objects are shared, never copied.
class Variant {
 public:
  Variant() = default;  // Empty
  Variant(bool value) : value_(value) {}
  Variant(int value) : value_(std::int64_t{value}) {}
  Variant(std::int64_t value) : value_(value) {}
  Variant(double value) : value_(value) {}
  Variant(const char* text) : value_(std::string(text)) {}
  Variant(std::string text) : value_(std::move(text)) {}
  Variant(Object object) : value_(std::move(object)) {}
  Variant(Array array);

  static Variant missing() { return Variant(Tag::kMissing); }
  static Variant null() { return Variant(Tag::kNull); }
  static Variant cellError(std::int32_t code) { return Variant(ErrorValue{code}); }

  VariantKind kind() const;
  bool isEmpty() const { return kind() == VariantKind::Empty; }
  bool isMissing() const { return kind() == VariantKind::Missing; }

  // The value of the given kind. asReal also takes an Integer, asInteger a Real without fraction;
  // every other mismatch throws AutomationError (type mismatch).
  bool asBool() const;
  std::int64_t asInteger() const;
  double asReal() const;
  const std::string& asText() const;
  std::int32_t asCellError() const;
  const Array& asArray() const;
  const Object& asObject() const;

 private:
  enum class Tag { kMissing, kNull };
  struct ErrorValue {
    std::int32_t code;
  };
  explicit Variant(Tag tag) : value_(tag) {}
  explicit Variant(ErrorValue error) : value_(error) {}

  std::variant<std::monostate, Tag, bool, std::int64_t, double, std::string, ErrorValue,
               std::shared_ptr<const Array>, Object>
      value_;
};

// A one- or two-dimensional array of Variants, indexed from 1 as the application does. A range's
// Value reads as rows x columns; one row is written as a one-dimensional array.
class Array {
 public:
  // A two-dimensional array of rows x columns Empty values.
  Array(std::size_t rows, std::size_t columns)
      : dimensions_(2), rows_(rows), columns_(columns), values_(rows * columns) {}
  // A one-dimensional array of the values.
  static Array row(std::vector<Variant> values) {
    Array array(1, values.size());
    array.dimensions_ = 1;
    array.values_ = std::move(values);
    return array;
  }

  int dimensions() const { return dimensions_; }
  std::size_t rows() const { return rows_; }
  std::size_t columns() const { return columns_; }
  // Element (row, column) of a two-dimensional array, (1, index) of a one-dimensional one.
  const Variant& at(std::size_t row, std::size_t column) const {
    return values_[checkedIndex(row, column)];
  }
  Variant& at(std::size_t row, std::size_t column) { return values_[checkedIndex(row, column)]; }

 private:
  std::size_t checkedIndex(std::size_t row, std::size_t column) const {
    if (row < 1 || row > rows_ || column < 1 || column > columns_)
      throw AutomationError("Subscript out of range", static_cast<std::int32_t>(0x8002000Bu));
    return (row - 1) * columns_ + (column - 1);
  }

  int dimensions_;
  std::size_t rows_;
  std::size_t columns_;
  std::vector<Variant> values_;
};

// How a member is invoked. Reading a property with arguments and calling a method are the same
// request to a late-bound server (COM sends both flags), so servers answer Get and Call alike;
// Put writes a property, its new value being the last positional argument.
enum class Invocation { Get, Put, Call };

struct NamedArgument {
  std::string name;
  Variant value;
};

// An automation object answering late-bound calls by member name.
class Dispatch {
 public:
  virtual ~Dispatch() = default;
  // Invokes the member named member (any letter case). Throws AutomationError for an unknown
  // member, wrong arguments or anything the application refuses, with the application's text.
  virtual Variant invoke(std::string_view member, Invocation how, const std::vector<Variant>& args,
                         const std::vector<NamedArgument>& named) = 0;
};

// Where automation objects come from: the running-object table and object creation by
// programmatic identifier ("Excel.Application").
class ObjectSource {
 public:
  // The active object registered under progId; throws AutomationError when none is running.
  virtual Object activeObject(std::string_view progId) = 0;
  // A new instance; throws AutomationError when the identifier is unknown or cannot be started.
  virtual Object createObject(std::string_view progId) = 0;

 protected:
  ~ObjectSource() = default;
};

// The name of the Qt application's dynamic property through which a host hands the plug-in its
// ObjectSource (an ObjectSource* as void*), as it does with the modal driver.
inline constexpr const char kObjectSourceProperty[] = "arvenaAutomationObjects";

// Late-bound calls in the plug-in's words: get(sheet, "Cells", {row, column}),
// put(app, "Visible", false), call(books, "Open", {path}), call(sheets, "Add", {}, {{"After", s}}).
inline Variant get(const Object& object, std::string_view member, std::vector<Variant> args = {}) {
  if (!object) throw AutomationError("Object variable not set", AutomationError::kNoObject);
  return object->invoke(member, Invocation::Get, args, {});
}
inline void put(const Object& object, std::string_view member, Variant value,
                std::vector<Variant> args = {}) {
  if (!object) throw AutomationError("Object variable not set", AutomationError::kNoObject);
  args.push_back(std::move(value));
  object->invoke(member, Invocation::Put, args, {});
}
inline Variant call(const Object& object, std::string_view member, std::vector<Variant> args = {},
                    std::vector<NamedArgument> named = {}) {
  if (!object) throw AutomationError("Object variable not set", AutomationError::kNoObject);
  return object->invoke(member, Invocation::Call, args, named);
}
// The object a get or call returned; an AutomationError when it returned none.
inline Object getObject(const Object& object, std::string_view member,
                        std::vector<Variant> args = {}) {
  return get(object, member, std::move(args)).asObject();
}

// ---- Variant members that need Array complete ----

inline Variant::Variant(Array array) : value_(std::make_shared<const Array>(std::move(array))) {}

inline VariantKind Variant::kind() const {
  switch (value_.index()) {
    case 0:
      return VariantKind::Empty;
    case 1:
      return std::get<Tag>(value_) == Tag::kMissing ? VariantKind::Missing : VariantKind::Null;
    case 2:
      return VariantKind::Bool;
    case 3:
      return VariantKind::Integer;
    case 4:
      return VariantKind::Real;
    case 5:
      return VariantKind::Text;
    case 6:
      return VariantKind::Error;
    case 7:
      return VariantKind::ArrayValue;
    default:
      return VariantKind::ObjectValue;
  }
}

namespace detail {
[[noreturn]] inline void typeMismatch() {
  throw AutomationError("Type mismatch", AutomationError::kTypeMismatch);
}
}  // namespace detail

inline bool Variant::asBool() const {
  if (const bool* b = std::get_if<bool>(&value_)) return *b;
  detail::typeMismatch();
}
inline std::int64_t Variant::asInteger() const {
  if (const std::int64_t* i = std::get_if<std::int64_t>(&value_)) return *i;
  if (const double* d = std::get_if<double>(&value_)) {
    if (*d == static_cast<double>(static_cast<std::int64_t>(*d)) && *d >= -9.2e18 && *d <= 9.2e18)
      return static_cast<std::int64_t>(*d);
  }
  detail::typeMismatch();
}
inline double Variant::asReal() const {
  if (const double* d = std::get_if<double>(&value_)) return *d;
  if (const std::int64_t* i = std::get_if<std::int64_t>(&value_)) return static_cast<double>(*i);
  detail::typeMismatch();
}
inline const std::string& Variant::asText() const {
  if (const std::string* s = std::get_if<std::string>(&value_)) return *s;
  detail::typeMismatch();
}
inline std::int32_t Variant::asCellError() const {
  if (const ErrorValue* e = std::get_if<ErrorValue>(&value_)) return e->code;
  detail::typeMismatch();
}
inline const Array& Variant::asArray() const {
  if (const auto* a = std::get_if<std::shared_ptr<const Array>>(&value_)) return **a;
  detail::typeMismatch();
}
inline const Object& Variant::asObject() const {
  const Object* o = std::get_if<Object>(&value_);
  if (!o || !*o) throw AutomationError("Object variable not set", AutomationError::kNoObject);
  return *o;
}

}  // namespace automation
