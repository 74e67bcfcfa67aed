// Categories of spaces (office, circulation, wet area ...). A category carries the defaults a new
// space takes: fill on or off, fill colour and opacity, and the ceiling (flat at a height, or
// taken from the model), plus a default value for every user field. The catalogue is stored in
// the drawing as system attributes:
//   "QzrCat" + code              the category record (kind 2, 81 bytes)
//   "QzrC" + code + field tag    the category's default value of a user field
//   "QvzrCat" + code             an older form of the record, converted when the drawing is loaded
// Spaces store their category by name.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "macro/model/user_fields.h"

namespace arvena::model {

inline constexpr std::size_t kCategoryNameMax = 25;
inline constexpr int kCategoryNumberMax = 4488;  // codes are two base-67 digits

inline constexpr std::string_view kCategoryPrefix = "QzrCat";
inline constexpr std::string_view kOlderCategoryPrefix = "QvzrCat";
inline constexpr std::string_view kCategoryDefaultPrefix = "QzrC";

enum class CeilingTypes : std::uint8_t { flat = 0, Custom = 1 };  // Custom: "From Model"

// The category's standard fields, as held in memory; the stored form is 81 bytes.
struct CatStandardData {
  std::uint8_t version = 1;
  bool UseZHt = false;  // the ceiling follows the host's current Z settings
  bool DoFill = false;  // spaces of this category are filled
  std::int32_t FillColor = 0;
  double Height1 = 0.0;  // flat ceiling height above the floor
  double Height2 = 0.0;  // sloped ceilings: kept as stored, not edited
  double Height3 = 0.0;
  double Slope1 = 0.0;
  double Slope2 = 0.0;
  std::string name;                // up to 25 bytes
  std::uint8_t FillOpacity = 255;  // 0..255, 255 opaque
  CeilingTypes CeilingType = CeilingTypes::flat;
  std::array<std::uint8_t, 5> reserved{};  // kept as found
};

struct CategoryDef {
  std::string num;  // the two-character code
  CatStandardData Standard;
  std::vector<UserFieldValue> Custom;  // the category's defaults of user fields
  bool updated = false;                // the stored record is out of date
};

// The categories of the open drawing, sorted by name without regard to letter case.
class CategoryList {
 public:
  std::vector<CategoryDef> items;

  void sort();
};

// ---- Codes ----

// The code of a category number 0..4488: two base-67 digits, high digit first. Digit 0 and digit
// 26 are both written "D", so some numbers share a code; codes are compared only as text.
std::string CategoryCode(int number);

// The lowest-numbered code used neither by a "QzrCat" system attribute nor by a listed category;
// empty when every code is taken.
std::string NewCategoryCode(const CategoryList& list);

// ---- Stored forms ----

inline constexpr std::size_t kCategoryRecordSize = 81;
using CategoryRecord = std::array<std::uint8_t, kCategoryRecordSize>;

// The stored record: host string length 80, then the fields at their fixed offsets.
CategoryRecord EncodeCategoryRecord(const CatStandardData& data);

// Decodes a stored record (the attribute's value bytes, starting with the string length byte).
// Bytes past the string's length count as zero, a name longer than 25 bytes is cut, a ceiling
// type other than "From Model" reads as flat. Empty when the value is shorter than one byte.
std::optional<CatStandardData> DecodeCategoryRecord(std::span<const std::uint8_t> value);

// Decodes the older form (name at 1, fill at 27, colour at 28, ceiling type at 32, heights and
// slopes from 40, use-Z at 80) and converts it: opacity 255, version 1. Empty when the value is
// shorter than 81 bytes.
std::optional<CatStandardData> DecodeOlderCategoryRecord(std::span<const std::uint8_t> value);

// ---- Finding ----

// Index of the first category whose name equals name without regard to letter case; -1 for an
// empty name or none.
int FindCategoryByName(const CategoryList& list, std::string_view name);
// Index of the category with exactly this code, or -1.
int FindCategoryByCode(const CategoryList& list, std::string_view code);

// ---- Making and changing ----

// Fill opacity 0..255 from a percentage (clamped to 0..100): percent x 2.55 rounded to the
// nearest whole number, halves to even (50 % gives 128); and back, rounded.
std::uint8_t OpacityFromPercent(int percent);
int PercentFromOpacity(std::uint8_t opacity);

// Adds a category and re-sorts the list; with saveNow it is written at once, otherwise marked
// updated. Returns its index, or -1 (nothing made) when no code is free.
int CreateCategory(CategoryList& list, std::string_view name, bool fill, std::int32_t colour,
                   bool saveNow, bool ceilingFromModel, double height, bool useZ,
                   int opacityPercent);

// The ceiling as the ceiling options panel gives it.
struct CeilingChoice {
  CeilingTypes type = CeilingTypes::flat;  // the panel's first list: 0 flat, 1 from model
  double height = 0.0;                     // the flat page's height
  bool useZ = false;                       // the flat page's "Use Z Settings" box
};

// Adds a category from a ceiling choice (null: flat, following the Z settings). A flat ceiling
// follows the Z settings exactly when its height equals the host's Z height minus Z base within
// 1e-5. Marked updated; returns its index, or -1 when no code is free.
int CreateCategoryFromCeiling(CategoryList& list, std::string_view name, bool fill,
                              std::int32_t colour, const CeilingChoice* ceiling,
                              int opacityPercent);

// Takes the fill and the ceiling choice into a category (for a flat ceiling also the height and
// the use-Z box) and marks it updated. False for an index out of range.
bool UpdateCategoryCeiling(CategoryList& list, int index, bool fill, const CeilingChoice& ceiling);

// Writes a category's record to "QzrCat" + code and clears its updated mark.
bool SaveCategory(CategoryList& list, int index);

// Writes every category marked updated.
void SaveUpdatedCategories(CategoryList& list);

// ---- Category defaults ("QzrC" + code + tag) ----

str12 CategoryDefaultName(std::string_view code, std::string_view tag);

// The stored default when it exists with the kind of the field's type.
std::optional<UserFieldValue> ReadCategoryDefault(std::string_view code, const UserFieldDef& def);
bool WriteCategoryDefault(std::string_view code, const UserFieldValue& value);
// Removes a stored default; true when there was one.
bool DeleteCategoryDefault(std::string_view code, std::string_view tag);

// The value a new space of a category takes for a field: the category's own default when it has
// one of the field's type (tag compared without regard to letter case), else the definition's.
UserFieldValue CategoryValueFor(const CategoryDef* category, const UserFieldDef& def);

// Attaches to a new space one "QvzrCF" + tag attribute per field that is not deleted, valued by
// CategoryValueFor.
void AttachCategoryFields(entity& space, const CategoryDef* category,
                          const UserFieldDefList& fields);

}  // namespace arvena::model
