#include "macro/model/catalogue_loader.h"

#include <cstring>
#include <string>
#include <vector>

#include "contract/short_string.hpp"
#include "macro/host/case_fold.h"
#include "macro/host/host_api.h"

namespace arvena::model {

namespace {

constexpr std::size_t kCodeLength = 2;

// A category default read while loading: the category's code and the value.
struct UserFieldNumValue {
  std::string Num;
  UserFieldValue value;
};

bool startsWith(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && s.substr(0, prefix.size()) == prefix;
}

bool isStringKind(std::int32_t kind) {
  return kind == atr_str || kind == atr_str255;
}

// The drawing's system attributes as they are before loading changes any of them.
std::vector<attrib> systemAttributes() {
  std::vector<attrib> out;
  lgl_addr addr = host().atr_sysfirst();
  while (!dcal::isNil(addr)) {
    attrib a{};
    if (!host().atr_get(&a, addr)) break;
    out.push_back(a);
    addr = host().atr_next(&a);
  }
  return out;
}

bool writeRecord(std::string_view code, const CatStandardData& data) {
  std::string name(kCategoryPrefix);
  name.append(code);
  attrib a{};
  host().atr_init(&a, atr_str);
  a.name = dcal::make<str12>(name);
  const CategoryRecord rec = EncodeCategoryRecord(data);
  std::memcpy(&a.v, rec.data(), rec.size());
  return host().atr_add2sys(&a) != 0;
}

// The category stored in the newer form under a code, if any.
std::optional<CatStandardData> storedCategory(std::string_view code) {
  std::string name(kCategoryPrefix);
  name.append(code);
  const str12 n = dcal::make<str12>(name);
  attrib a{};
  if (!host().atr_sysfind(&n, &a)) return std::nullopt;
  if (!isStringKind(a.atrtype)) return CatStandardData{};
  return DecodeCategoryRecord(AttributeValueBytes(a));
}

class CatalogueReader {
 public:
  Catalogue run() {
    const std::vector<attrib> attrs = systemAttributes();
    std::vector<const attrib*> older;
    for (const attrib& a : attrs) {
      const std::string_view name = dcal::view(a.name);
      if (startsWith(name, kFieldDefPrefix) && name.size() > kFieldDefPrefix.size()) {
        addFieldDef(name, a);
      } else if (startsWith(name, kOlderCategoryPrefix)) {
        older.push_back(&a);
      } else if (startsWith(name, kCategoryPrefix)) {
        addCategory(name, a);
      } else if (startsWith(name, kCategoryDefaultPrefix)) {
        addDefault(name, a);
      }
    }
    for (const attrib* a : older) convertOlder(*a);
    for (UserFieldNumValue& held : holding_) {
      const int i = FindCategoryByCode(*out_.categories, held.Num);
      if (i >= 0) out_.categories->items[static_cast<std::size_t>(i)].Custom.push_back(held.value);
    }
    holding_.clear();
    SortUserFieldDefs(*out_.fields);
    out_.categories->sort();
    return std::move(out_);
  }

 private:
  void addFieldDef(std::string_view name, const attrib& a) {
    if (!isStringKind(a.atrtype)) return;
    auto def = DecodeUserFieldDef(name, AttributeValueBytes(a));
    if (!def || def->tag.empty()) return;
    for (const UserFieldDef& d : out_.fields->items) {
      if (d.tag == def->tag) return;
    }
    out_.fields->items.push_back(std::move(*def));
  }

  void addCategory(std::string_view name, const attrib& a) {
    if (name.size() != kCategoryPrefix.size() + kCodeLength || !isStringKind(a.atrtype)) return;
    const std::string code(name.substr(kCategoryPrefix.size()));
    if (FindCategoryByCode(*out_.categories, code) >= 0) return;
    auto data = DecodeCategoryRecord(AttributeValueBytes(a));
    // A record without a name can be neither shown nor chosen, and spaces name their category, so
    // a second record of a name already listed could never be told apart: both stay in the
    // drawing, and only the first is listed.
    if (!data || data->name.empty()) return;
    if (FindCategoryByName(*out_.categories, data->name) >= 0) return;
    CategoryDef def;
    def.num = code;
    def.Standard = std::move(*data);
    out_.categories->items.push_back(std::move(def));
  }

  void addDefault(std::string_view name, const attrib& a) {
    const std::size_t tagAt = kCategoryDefaultPrefix.size() + kCodeLength;
    if (name.size() <= tagAt) return;
    const std::string code(name.substr(kCategoryDefaultPrefix.size(), kCodeLength));
    auto value = FieldValueFromAttribute(name.substr(tagAt), a);
    if (!value) return;
    const int i = FindCategoryByCode(*out_.categories, code);
    if (i >= 0) {
      out_.categories->items[static_cast<std::size_t>(i)].Custom.push_back(std::move(*value));
    } else {
      holding_.push_back(UserFieldNumValue{code, std::move(*value)});
    }
  }

  // Rewrites an older record in the newer form under its own code. An older record whose name is
  // already listed (a newer record of that name under any code) is a stale copy and is only
  // removed: written again it would list the name twice at the next load. When its code holds a
  // newer record of another name, it moves to a free code so that neither record is lost. The
  // older attribute is removed only once its data is safely written.
  void convertOlder(const attrib& a) {
    const std::string_view name = dcal::view(a.name);
    if (name.size() != kOlderCategoryPrefix.size() + kCodeLength || !isStringKind(a.atrtype))
      return;
    attrib old = a;
    auto data = DecodeOlderCategoryRecord(AttributeValueBytes(old));
    if (!data) return;
    if (data->name.empty()) {
      host().atr_delsys(&old);
      return;
    }
    std::string code(name.substr(kOlderCategoryPrefix.size()));
    const auto existing = storedCategory(code);
    if (FindCategoryByName(*out_.categories, data->name) >= 0 ||
        (existing && equalsIgnoringCase(existing->name, data->name))) {
      host().atr_delsys(&old);
      return;
    }
    if (existing) {
      code = NewCategoryCode(*out_.categories);
      if (code.empty()) return;
    }
    if (!writeRecord(code, *data)) return;
    host().atr_delsys(&old);
    CategoryDef def;
    def.num = code;
    def.Standard = std::move(*data);
    out_.categories->items.push_back(std::move(def));
  }

  Catalogue out_{std::make_unique<UserFieldDefList>(), std::make_unique<CategoryList>()};
  std::vector<UserFieldNumValue> holding_;
};

}  // namespace

Catalogue ReadCatalogue() {
  return CatalogueReader().run();
}

}  // namespace arvena::model
