/*
 * Converts user fields between their in-memory form and host attributes. A definition is a system
 * attribute holding a fixed byte layout, and a space's value is an entity attribute whose kind
 * tells its type; both names are a prefix plus the field's tag. SaveUserFieldDefs numbers the list
 * before encoding it, and SortUserFieldDefs restores that order from the stored positions. Text is
 * cut to its field's capacity on the way in and out, and the four real-valued types share one path
 * through the default branches.
 */
#include "macro/model/user_fields.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "contract/short_string.hpp"
#include "macro/host/case_fold.h"
#include "macro/host/host_api.h"

namespace arvena::model {

namespace {

// Positions in the stored definition (position 0 is the host string's length byte).
constexpr std::size_t kLetterAt = 1;
// The length byte is at 2 and the text at 3 to 32, which ends just before the default value.
constexpr std::size_t kDescAt = 2;       // length byte, then up to 30 bytes
// Text occupies 34 to 58 after its length byte; an integer or a double starts at 33 itself.
constexpr std::size_t kDefaultAt = 33;   // length byte + 25 bytes of text, or a number
constexpr std::size_t kPositionAt = 59;  // 16 bits: the field's place in the list, from 1
constexpr std::uint8_t kStoredLength = 80;

// A length-prefixed text at a position of a stored value of which only the first `stored` bytes
// (after the length byte at 0) are present: the text is cut to its field and to what is present.
std::string readShortText(std::span<const std::uint8_t> buf, std::size_t stored, std::size_t at,
                          std::size_t max) {
  // Counts the bytes that follow the length byte at this position. With 40 bytes stored and a text
  // at 33, bytes 34 to 40 are present, so a length byte of 20 is cut to 7.
  const std::size_t present = stored > at ? stored - at : 0;
  const std::size_t len = std::min({static_cast<std::size_t>(buf[at]), max, present});
  const std::string_view raw(reinterpret_cast<const char*>(buf.data() + at + 1), len);
  return std::string(dcal::utf8Cut(raw, len));
}

void writeShortText(std::span<std::uint8_t> buf, std::size_t at, std::size_t max,
                    std::string_view text) {
  const std::size_t n = dcal::utf8CutLength(text, max);
  buf[at] = static_cast<std::uint8_t>(n);
  // An empty view may have a null data pointer, so the copy is skipped for length 0.
  if (n) std::memcpy(buf.data() + at + 1, text.data(), n);
}

str12 prefixedName(std::string_view prefix, std::string_view tag) {
  std::string name(prefix);
  name.append(tag);
  return dcal::make<str12>(name);
}

}  // namespace

// Gives the index of the first item whose tag matches regardless of case, or -1.
int UserFieldDefList::find(std::string_view tag) const {
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (equalsIgnoringCase(items[i].tag, tag)) return static_cast<int>(i);
  }
  return -1;
}

// An area uses the long-text kind as its mark, though its value is a double: the plain real kind
// already means rl, and FieldTypeOfKind must be able to tell the two apart.
std::int32_t AttributeKindOf(UserFieldType type) {
  switch (type) {
    case UserFieldType::str:
      return atr_str;
    case UserFieldType::integer:
      return atr_int;
    case UserFieldType::rl:
      return atr_rl;
    case UserFieldType::dis:
      return atr_dis;
    case UserFieldType::ang:
      return atr_ang;
    case UserFieldType::area:
      return atr_str255;
  }
  return atr_str;
}

std::optional<UserFieldType> FieldTypeOfKind(std::int32_t kind) {
  switch (kind) {
    case atr_str:
      return UserFieldType::str;
    case atr_int:
      return UserFieldType::integer;
    case atr_rl:
      return UserFieldType::rl;
    case atr_dis:
      return UserFieldType::dis;
    case atr_ang:
      return UserFieldType::ang;
    case atr_str255:
      return UserFieldType::area;
    default:
      // Other attribute kinds hold no field value, so the caller gets nothing rather than a guess.
      return std::nullopt;
  }
}

char TypeLetter(UserFieldType type) {
  switch (type) {
    case UserFieldType::integer:
      return 'I';
    case UserFieldType::rl:
      return 'R';
    case UserFieldType::dis:
      return 'D';
    case UserFieldType::ang:
      return 'A';
    case UserFieldType::area:
      return 'E';
    case UserFieldType::str:
      break;
  }
  return 'S';
}

// S and unknown letters alike read as text.
UserFieldType TypeFromLetter(char letter) {
  switch (letter) {
    case 'I':
      return UserFieldType::integer;
    case 'R':
      return UserFieldType::rl;
    case 'D':
      return UserFieldType::dis;
    case 'A':
      return UserFieldType::ang;
    case 'E':
      return UserFieldType::area;
    default:
      return UserFieldType::str;
  }
}

UserFieldValue DefaultValueOf(const UserFieldDef& def) {
  return UserFieldValue{def.tag, def.numeric, def.defaultValue};
}

// The buffer starts zeroed, so the bytes after short texts and between the parts are zero and
// equal definitions give equal records.
FieldDefRecord EncodeUserFieldDef(const UserFieldDef& def) {
  FieldDefRecord buf{};
  buf[0] = kStoredLength;
  buf[kLetterAt] = static_cast<std::uint8_t>(TypeLetter(def.numeric));
  writeShortText(buf, kDescAt, kFieldDescMax, def.desc);
  switch (def.numeric) {
    case UserFieldType::str:
      writeShortText(buf, kDefaultAt, kFieldTextMax, def.defaultValue.text);
      break;
    case UserFieldType::integer:
      std::memcpy(buf.data() + kDefaultAt, &def.defaultValue.integer, sizeof(std::int32_t));
      break;
    // Reals, distances, angles and areas keep their default as a double.
    default:
      std::memcpy(buf.data() + kDefaultAt, &def.defaultValue.real, sizeof(double));
      break;
  }
  std::memcpy(buf.data() + kPositionAt, &def.position, sizeof def.position);
  return buf;
}

// Gives nothing when the name has no tag after the prefix, or when the value is too short to hold
// the type letter. The prefix is skipped by length, not compared, so the caller must pass the name
// of a definition attribute.
std::optional<UserFieldDef> DecodeUserFieldDef(std::string_view name,
                                               std::span<const std::uint8_t> value) {
  if (name.size() <= kFieldDefPrefix.size() || value.empty()) return std::nullopt;
  // The host string ends at its length byte; what lies beyond is not part of the value.
  FieldDefRecord buf{};
  // The smallest of the declared length, the bytes supplied and the room in the buffer. Whatever
  // lies past it stays zero, so a definition that ends early reads with a zero number and position
  // 0 instead of leftover bytes.
  const std::size_t stored =
      std::min({static_cast<std::size_t>(value[0]), value.size() - 1, buf.size() - 1});
  if (stored < kLetterAt) return std::nullopt;
  std::memcpy(buf.data() + 1, value.data() + 1, stored);

  UserFieldDef def;
  def.tag = std::string(dcal::utf8Cut(name.substr(kFieldDefPrefix.size()), kFieldTagMax));
  if (def.tag.empty()) return std::nullopt;
  def.numeric = TypeFromLetter(static_cast<char>(buf[kLetterAt]));
  def.desc = readShortText(buf, stored, kDescAt, kFieldDescMax);
  switch (def.numeric) {
    case UserFieldType::str:
      def.defaultValue.text = readShortText(buf, stored, kDefaultAt, kFieldTextMax);
      break;
    case UserFieldType::integer:
      std::memcpy(&def.defaultValue.integer, buf.data() + kDefaultAt, sizeof(std::int32_t));
      break;
    default:
      std::memcpy(&def.defaultValue.real, buf.data() + kDefaultAt, sizeof(double));
      break;
  }
  std::memcpy(&def.position, buf.data() + kPositionAt, sizeof def.position);
  return def;
}

void NumberUserFieldDefs(UserFieldDefList& list) {
  constexpr std::size_t kLast = std::numeric_limits<std::uint16_t>::max();
  for (std::size_t i = 0; i < list.items.size(); ++i)
    list.items[i].position = static_cast<std::uint16_t>(std::min(i + 1, kLast));
}

void SortUserFieldDefs(UserFieldDefList& list) {
  const auto key = [](const UserFieldDef& d) {
    // A definition without a position sorts last. Positions 2, 0, 1 come out as 1, 2, 0, and the
    // stable sort keeps equal ones in their present order.
    return d.position == 0 ? std::numeric_limits<std::uint32_t>::max() : d.position;
  };
  std::stable_sort(list.items.begin(), list.items.end(),
                   [&](const UserFieldDef& a, const UserFieldDef& b) { return key(a) < key(b); });
}

// The span points into the attribute and owns nothing, so it must not outlive it. For a text kind
// its first byte is the string's length byte, which DecodeUserFieldDef relies on.
std::span<const std::uint8_t> AttributeValueBytes(const attrib& a) {
  return std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(&a.v), sizeof a.v);
}

std::optional<UserFieldValue> FieldValueFromAttribute(std::string_view tag, const attrib& a) {
  const auto type = FieldTypeOfKind(a.atrtype);
  if (!type) return std::nullopt;
  UserFieldValue out;
  out.tag = std::string(tag);
  out.numeric = *type;
  switch (*type) {
    case UserFieldType::str:
      out.value.text = std::string(dcal::utf8Cut(dcal::view(a.v.str_val), kFieldTextMax));
      break;
    case UserFieldType::integer:
      out.value.integer = a.v.int_val;
      break;
    default:
      // Reals, distances, angles and areas (kind 8) alike hold a double in the value's first bytes.
      std::memcpy(&out.value.real, &a.v, sizeof(double));
      break;
  }
  return out;
}

std::optional<UserFieldValue> FieldValueOfType(std::string_view tag, UserFieldType expected,
                                               const attrib& a) {
  // There is no conversion: a field that expects an integer ignores a stored real, even a whole
  // one.
  if (a.atrtype != AttributeKindOf(expected)) return std::nullopt;
  return FieldValueFromAttribute(tag, a);
}

// Sets the kind along with the value but leaves the name alone, so the attribute must already have
// been found or named.
void StoreFieldValue(attrib& a, const UserFieldValue& value) {
  a.atrtype = AttributeKindOf(value.numeric);
  std::memset(&a.v, 0, sizeof a.v);
  switch (value.numeric) {
    case UserFieldType::str: {
      const std::size_t n = dcal::utf8CutLength(value.value.text, kFieldTextMax);
      dcal::assign(a.v.str_val, std::string_view(value.value.text).substr(0, n));
      break;
    }
    case UserFieldType::integer:
      a.v.int_val = value.value.integer;
      break;
    default:
      std::memcpy(&a.v, &value.value.real, sizeof(double));
      break;
  }
}

// The tag is cut just as DecodeUserFieldDef cuts it, so an overlong tag leads to the same
// attribute as its shortened form.
str12 FieldDefName(std::string_view tag) {
  return prefixedName(kFieldDefPrefix, tag.substr(0, dcal::utf8CutLength(tag, kFieldTagMax)));
}

str12 SpaceValueName(std::string_view tag) {
  return prefixedName(kSpaceValuePrefix, tag.substr(0, dcal::utf8CutLength(tag, kFieldTagMax)));
}

std::optional<UserFieldDef> ReadUserFieldDef(std::string_view tag) {
  attrib a{};
  const str12 name = FieldDefName(tag);
  if (!host().atr_sysfind(&name, &a)) return std::nullopt;
  // Both text kinds are accepted, although SaveUserFieldDefs writes the shorter one.
  if (a.atrtype != atr_str && a.atrtype != atr_str255) return std::nullopt;
  // The tag of the result comes from the name the host holds, so its letter case may differ from
  // the argument.
  return DecodeUserFieldDef(dcal::view(a.name), AttributeValueBytes(a));
}

void SaveUserFieldDefs(UserFieldDefList& list) {
  // Deleted entries still take a number: with B deleted from A, B, C, the positions stored are 1
  // and 3. Gaps do no harm, as sorting compares the positions and nothing more.
  NumberUserFieldDefs(list);
  // Runs from the end so that erasing an item does not shift those still to be visited.
  for (std::size_t i = list.items.size(); i-- > 0;) {
    const UserFieldDef& def = list.items[i];
    const str12 name = FieldDefName(def.tag);
    attrib a{};
    if (host().atr_sysfind(&name, &a)) {
      if (def.deleted) {
        host().atr_delsys(&a);
        list.items.erase(list.items.begin() + static_cast<std::ptrdiff_t>(i));
        // The erase has invalidated def, so the rest of the loop body must not run.
        continue;
      }
      // Turns a definition found as long text into the ordinary text kind.
      a.atrtype = atr_str;
      const FieldDefRecord rec = EncodeUserFieldDef(def);
      std::memset(&a.v, 0, sizeof a.v);
      std::memcpy(&a.v, rec.data(), rec.size());
      host().atr_update(&a);
    } else if (!def.deleted) {
      host().atr_init(&a, atr_str);
      a.name = name;
      const FieldDefRecord rec = EncodeUserFieldDef(def);
      std::memcpy(&a.v, rec.data(), rec.size());
      host().atr_add2sys(&a);
    }
  }
}

// Gives nothing both when the space has no value for the field and when the stored kind does not
// fit the definition, as after a change of the field's type.
std::optional<UserFieldValue> ReadSpaceFieldValue(entity& space, const UserFieldDef& def) {
  attrib a{};
  const str12 name = SpaceValueName(def.tag);
  if (!host().atr_entfind(&space, &name, &a)) return std::nullopt;
  return FieldValueOfType(def.tag, def.numeric, a);
}

bool WriteSpaceFieldValue(entity& space, const UserFieldValue& value) {
  attrib a{};
  const str12 name = SpaceValueName(value.tag);
  // This decides between update and add below. An attribute already there may change its kind in
  // StoreFieldValue; a new one is initialised and named before the value goes in.
  const bool present = host().atr_entfind(&space, &name, &a);
  if (!present) {
    host().atr_init(&a, AttributeKindOf(value.numeric));
    a.name = name;
  }
  StoreFieldValue(a, value);
  return present ? host().atr_update(&a) != 0 : host().atr_add2ent(&space, &a) != 0;
}

// False both when the space has no such value and when the host does not delete it; the field's
// definition is not touched.
bool DeleteSpaceFieldValue(entity& space, std::string_view tag) {
  attrib a{};
  const str12 name = SpaceValueName(tag);
  if (!host().atr_entfind(&space, &name, &a)) return false;
  return host().atr_delent(&space, &a) != 0;
}

}  // namespace arvena::model
