/*
 * Builds, finds, edits and stores the categories held in a CategoryList. A new category is filled
 * in memory, given a free code, sorted into the list and marked updated; saving then encodes its
 * standard fields into a system attribute named after that code and clears the mark. Adding a
 * category re-sorts the list, so indexes and references taken earlier may then point at another
 * category, while codes stay fixed. Defaults of user fields live in attributes of their own, which
 * the functions near the end read, write and delete directly, without touching the list's Custom
 * values. New spaces take their field values from Custom, falling back to the field definition.
 */
#include "macro/model/categories.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "contract/short_string.hpp"
#include "macro/host/case_fold.h"
#include "macro/host/host_api.h"

namespace arvena::model {

namespace {

constexpr double kHeightTolerance = 1e-5;

str12 recordName(std::string_view code) {
  std::string name(kCategoryPrefix);
  name.append(code);
  return dcal::make<str12>(name);
}

bool validIndex(const CategoryList& list, int index) {
  return index >= 0 && static_cast<std::size_t>(index) < list.items.size();
}

// Adds a category under a fresh code, re-sorts, and returns its index; -1 when no code is free or
// the name is blank.
int addCategory(CategoryList& list, CatStandardData data) {
  if (data.name.find_first_not_of(' ') == std::string::npos) return -1;
  std::string code = NewCategoryCode(list);
  if (code.empty()) return -1;
  CategoryDef def;
  def.num = code;
  def.Standard = std::move(data);
  list.items.push_back(std::move(def));
  list.sort();
  // Sorting has moved the new entry, so its index is looked up again by code, which
  // NewCategoryCode made unique in the list.
  return FindCategoryByCode(list, code);
}

CatStandardData newStandard(std::string_view name, bool fill, std::int32_t colour,
                            int opacityPercent) {
  CatStandardData d;
  d.version = 1;
  d.name = std::string(dcal::utf8Cut(name, kCategoryNameMax));
  d.DoFill = fill;
  d.FillColor = colour;
  d.FillOpacity = OpacityFromPercent(opacityPercent);
  return d;
}

}  // namespace

void CategoryList::sort() {
  std::vector<std::pair<std::string, CategoryDef>> keyed;
  keyed.reserve(items.size());
  // The std::move is only a cast here: the name is folded before the pair takes over the category.
  // Folding once per item also spares doing it in every comparison.
  for (auto& c : items) keyed.emplace_back(foldCase(c.Standard.name), std::move(c));
  // Stable, so names equal but for letter case keep their previous order.
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  items.clear();
  for (auto& k : keyed) items.push_back(std::move(k.second));
}

std::string NewCategoryCode(const CategoryList& list) {
  // Numbers that share a code, such as 0 and 26, only repeat a test that has already failed.
  for (int n = 0; n <= kCategoryNumberMax; ++n) {
    const std::string code = CategoryCode(n);
    if (FindCategoryByCode(list, code) >= 0) continue;
    attrib a{};
    const str12 name = recordName(code);
    // The drawing is asked too, because it can hold records the loader did not list, such as one
    // without a name. Reusing such a code would make SaveCategory overwrite that record.
    if (host().atr_sysfind(&name, &a)) continue;
    return code;
  }
  return {};
}

int FindCategoryByName(const CategoryList& list, std::string_view name) {
  if (name.empty()) return -1;
  for (std::size_t i = 0; i < list.items.size(); ++i) {
    if (equalsIgnoringCase(list.items[i].Standard.name, name)) return static_cast<int>(i);
  }
  return -1;
}

int FindCategoryByCode(const CategoryList& list, std::string_view code) {
  for (std::size_t i = 0; i < list.items.size(); ++i) {
    if (list.items[i].num == code) return static_cast<int>(i);
  }
  return -1;
}

std::uint8_t OpacityFromPercent(int percent) {
  // percent x 2.55 = percent x 255 / 100, rounded to the nearest whole number, halves to even.
  // Worked in integers: 2.55 has no exact binary form, and 50 % must give 128.
  const int p = std::clamp(percent, 0, 100);
  // For 50 %, 12750 gives 127 with rest 50; 127 is odd, so the result is 128. For 30 %, 7650 gives
  // 76 with rest 50; 76 is even and stays.
  const int scaled = p * 255;
  int whole = scaled / 100;
  const int rest = scaled % 100;
  if (rest > 50 || (rest == 50 && whole % 2 == 1)) ++whole;
  return static_cast<std::uint8_t>(whole);
}

// Adding 255, half the divisor, rounds to nearest: 128 gives 25855 / 510 = 50. Whole percentages
// from 0 to 100 survive the trip through OpacityFromPercent and back.
int PercentFromOpacity(std::uint8_t opacity) {
  // opacity / 2.55 = opacity x 100 / 255; never exactly half way for a whole opacity.
  return (opacity * 200 + 255) / 510;
}

int CreateCategory(CategoryList& list, std::string_view name, bool fill, std::int32_t colour,
                   bool saveNow, bool ceilingFromModel, double height, bool useZ,
                   int opacityPercent) {
  CatStandardData d = newStandard(name, fill, colour, opacityPercent);
  d.CeilingType = ceilingFromModel ? CeilingTypes::Custom : CeilingTypes::flat;
  d.Height1 = height;
  d.UseZHt = useZ;
  const int index = addCategory(list, std::move(d));
  if (index < 0) return -1;
  // Marked before saving, since SaveCategory clears the mark only on success. After a failed write
  // the category is still listed and SaveUpdatedCategories tries it again.
  list.items[static_cast<std::size_t>(index)].updated = true;
  if (saveNow) SaveCategory(list, index);
  return index;
}

int CreateCategoryFromCeiling(CategoryList& list, std::string_view name, bool fill,
                              std::int32_t colour, const CeilingChoice* ceiling,
                              int opacityPercent) {
  CatStandardData d = newStandard(name, fill, colour, opacityPercent);
  if (ceiling == nullptr) {
    d.CeilingType = CeilingTypes::flat;
    d.UseZHt = true;
  } else {
    d.CeilingType = ceiling->type;
    if (ceiling->type == CeilingTypes::flat) {
      d.Height1 = ceiling->height;
      const double zHeight = host().zhite() - host().zbase();
      // The choice's own useZ is not consulted; the heights decide. With a Z height of 9 and a Z
      // base of 1, a ceiling at 8 follows the Z settings. The tolerance absorbs floating-point
      // rounding.
      d.UseZHt = std::fabs(ceiling->height - zHeight) < kHeightTolerance;
    }
  }
  const int index = addCategory(list, std::move(d));
  if (index >= 0) list.items[static_cast<std::size_t>(index)].updated = true;
  return index;
}

bool UpdateCategoryCeiling(CategoryList& list, int index, bool fill, const CeilingChoice& ceiling) {
  if (!validIndex(list, index)) return false;
  CategoryDef& c = list.items[static_cast<std::size_t>(index)];
  c.Standard.name = std::string(dcal::utf8Cut(c.Standard.name, kCategoryNameMax));
  c.Standard.DoFill = fill;
  c.Standard.CeilingType = ceiling.type;
  // A ceiling from the model leaves the flat height and use-Z setting as they were, so they remain
  // stored.
  if (ceiling.type == CeilingTypes::flat) {
    c.Standard.Height1 = ceiling.height;
    c.Standard.UseZHt = ceiling.useZ;
  }
  c.updated = true;
  return true;
}

bool SaveCategory(CategoryList& list, int index) {
  if (!validIndex(list, index)) return false;
  CategoryDef& c = list.items[static_cast<std::size_t>(index)];
  const str12 name = recordName(c.num);
  const CategoryRecord rec = EncodeCategoryRecord(c.Standard);
  attrib a{};
  // A found attribute is read into a, and the update below works on that copy; only a missing one
  // is initialised and named.
  const bool present = host().atr_sysfind(&name, &a);
  if (!present) {
    host().atr_init(&a, atr_str);
    a.name = name;
  }
  a.atrtype = atr_str;
  // Clears what a longer earlier value may have left behind the 81 record bytes.
  std::memset(&a.v, 0, sizeof a.v);
  std::memcpy(&a.v, rec.data(), rec.size());
  const bool ok = present ? host().atr_update(&a) != 0 : host().atr_add2sys(&a) != 0;
  if (ok) c.updated = false;
  return ok;
}

void SaveUpdatedCategories(CategoryList& list) {
  for (std::size_t i = 0; i < list.items.size(); ++i) {
    if (list.items[i].updated) SaveCategory(list, static_cast<int>(i));
  }
}

str12 CategoryDefaultName(std::string_view code, std::string_view tag) {
  std::string name(kCategoryDefaultPrefix);
  name.append(code);
  // Tags that agree up to the cut share one attribute name.
  name.append(tag.substr(0, dcal::utf8CutLength(tag, kFieldTagMax)));
  return dcal::make<str12>(name);
}

std::optional<UserFieldValue> ReadCategoryDefault(std::string_view code, const UserFieldDef& def) {
  attrib a{};
  const str12 name = CategoryDefaultName(code, def.tag);
  if (!host().atr_sysfind(&name, &a)) return std::nullopt;
  return FieldValueOfType(def.tag, def.numeric, a);
}

bool WriteCategoryDefault(std::string_view code, const UserFieldValue& value) {
  attrib a{};
  const str12 name = CategoryDefaultName(code, value.tag);
  const bool present = host().atr_sysfind(&name, &a);
  if (!present) {
    host().atr_init(&a, AttributeKindOf(value.numeric));
    a.name = name;
  }
  StoreFieldValue(a, value);
  return present ? host().atr_update(&a) != 0 : host().atr_add2sys(&a) != 0;
}

bool DeleteCategoryDefault(std::string_view code, std::string_view tag) {
  attrib a{};
  const str12 name = CategoryDefaultName(code, tag);
  if (!host().atr_sysfind(&name, &a)) return false;
  return host().atr_delsys(&a) != 0;
}

UserFieldValue CategoryValueFor(const CategoryDef* category, const UserFieldDef& def) {
  if (category != nullptr) {
    for (const UserFieldValue& v : category->Custom) {
      // The type must match as well, so a default kept from a field of the same tag but another
      // type is passed over. The result carries the definition's spelling of the tag.
      if (v.numeric == def.numeric && equalsIgnoringCase(v.tag, def.tag)) {
        return UserFieldValue{def.tag, def.numeric, v.value};
      }
    }
  }
  return DefaultValueOf(def);
}

void AttachCategoryFields(entity& space, const CategoryDef* category,
                          const UserFieldDefList& fields) {
  for (const UserFieldDef& def : fields.items) {
    if (def.deleted) continue;
    // Written even when the category is null or has no default, so the space gets a value for each
    // field not deleted.
    WriteSpaceFieldValue(space, CategoryValueFor(category, def));
  }
}

}  // namespace arvena::model
