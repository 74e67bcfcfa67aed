// User-defined fields: extra values a drawing's spaces carry beside the standard record (a finish,
// an occupancy count ...). A field is defined once per drawing (system attribute "QvzrUF" + tag);
// every category holds a default value for it ("QzrC" + category code + tag, see categories.h)
// and every space its own value (attribute "QvzrCF" + tag on the space polyline).
//
// Values are carried by attributes whose kind follows the field's type: text 2, integer 0, real 1,
// distance 3, angle 4, area 8. An area value sits in the first eight bytes of the kind-8 value
// field (the attribute's rl_val), like every other real.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "contract/dcal.h"

namespace arvena::model {

// The value type of a field, in the order of the type list of the settings page.
enum class UserFieldType : std::uint8_t {
  str = 0,
  integer = 1,
  rl = 2,
  dis = 3,
  ang = 4,
  area = 5
};

inline constexpr std::size_t kFieldTagMax = 6;    // bytes of a field's tag
inline constexpr std::size_t kFieldDescMax = 30;  // bytes of a field's title
inline constexpr std::size_t kFieldTextMax = 25;  // bytes of a text value

inline constexpr std::string_view kFieldDefPrefix = "QvzrUF";    // + tag: system attribute
inline constexpr std::string_view kSpaceValuePrefix = "QvzrCF";  // + tag: on the space polyline

// The value of a field in one of its types; only the member of the field's type is meaningful.
struct UserFieldData {
  std::string text;          // str: up to 25 bytes
  std::int32_t integer = 0;  // integer
  double real = 0.0;         // rl, dis (drawing units), ang (radians), area (square drawing units)
};

struct UserFieldValue {
  std::string tag;
  UserFieldType numeric = UserFieldType::str;
  UserFieldData value;
};

struct UserFieldDef {
  std::string tag;   // up to 6 bytes: attribute-name suffix and label tag
  std::string desc;  // up to 30 bytes: the field's title
  UserFieldType numeric = UserFieldType::str;
  bool deleted = false;        // marked deleted in the settings dialog, not yet saved
  UserFieldData defaultValue;  // what a new category or space starts with
  // The field's place in the list when it was last saved, from 1; 0 when the stored definition
  // carries none (written by an older version). The list is loaded in this order, whatever
  // order the host keeps its attributes in.
  std::uint16_t position = 0;
};

// The field definitions of the open drawing, in the order they are shown: by their stored
// position, then (definitions without one) in the order they were found, then those added.
class UserFieldDefList {
 public:
  std::vector<UserFieldDef> items;

  // Index of the definition with this tag (letter case ignored), or -1.
  int find(std::string_view tag) const;
};

// Attribute kind of a field type, and the field type an attribute kind carries (none for kinds
// that carry no field value).
std::int32_t AttributeKindOf(UserFieldType type);
std::optional<UserFieldType> FieldTypeOfKind(std::int32_t kind);

// The type letter of a stored definition: I, R, D, A, E, and S for text. Any other letter reads
// as text.
char TypeLetter(UserFieldType type);
UserFieldType TypeFromLetter(char letter);

// The default of a definition as a value carrying its tag and type.
UserFieldValue DefaultValueOf(const UserFieldDef& def);

// ---- Stored definitions ("QvzrUF" + tag, kind 2) ----

// The stored value is a host string of length 80: type letter, title (length byte + 30), default
// (length byte + 25 for text, else the integer or the real in its first bytes), and at value
// bytes 59 and 60 the field's position (16 bits; 0 for none).
inline constexpr std::size_t kFieldDefRecordSize = 81;
using FieldDefRecord = std::array<std::uint8_t, kFieldDefRecordSize>;

FieldDefRecord EncodeUserFieldDef(const UserFieldDef& def);

// Decodes a stored definition. name is the attribute name (the tag is its characters 7 to 12),
// value the attribute's value bytes starting with the host string's length byte. Bytes past that
// length count as zero; titles and texts longer than their fields are cut. Empty when the name
// carries no tag, the value is empty or holds no type letter.
std::optional<UserFieldDef> DecodeUserFieldDef(std::string_view name,
                                               std::span<const std::uint8_t> value);

// Gives every definition its position in the list (from 1), the order it is stored with.
void NumberUserFieldDefs(UserFieldDefList& list);

// Puts the list in the order of the definitions' stored positions; definitions without one keep
// their order after those with one.
void SortUserFieldDefs(UserFieldDefList& list);

// ---- Values in attributes ----

// The bytes of an attribute's value field (the whole union).
std::span<const std::uint8_t> AttributeValueBytes(const attrib& a);

// The value an attribute carries, typed by the attribute's kind; empty for kinds that carry no
// field value. Texts longer than 25 bytes are cut.
std::optional<UserFieldValue> FieldValueFromAttribute(std::string_view tag, const attrib& a);

// The value an attribute carries when its kind is the one of the expected type, else empty.
std::optional<UserFieldValue> FieldValueOfType(std::string_view tag, UserFieldType expected,
                                               const attrib& a);

// Sets an attribute's kind and value from a field value (the name is left alone).
void StoreFieldValue(attrib& a, const UserFieldValue& value);

// ---- The drawing ----

// The attribute name of a field's definition or of a space's value: prefix + tag, cut to 12.
str12 FieldDefName(std::string_view tag);
str12 SpaceValueName(std::string_view tag);

// Reads one definition from the drawing ("QvzrUF" + tag); empty when absent or unreadable.
std::optional<UserFieldDef> ReadUserFieldDef(std::string_view tag);

// Writes the definitions back to the drawing, from the last to the first: a deleted definition
// whose attribute exists loses its attribute and leaves the list; any other definition rewrites
// or creates its attribute. A deleted definition without attribute stays in the list. Each
// definition is stored with its position in the list, so that loading shows them in this order.
void SaveUserFieldDefs(UserFieldDefList& list);

// A space's own value of a field: its "QvzrCF" + tag attribute when that exists with the kind of
// the field's type; empty otherwise.
std::optional<UserFieldValue> ReadSpaceFieldValue(entity& space, const UserFieldDef& def);

// Writes a space's value (updates the attribute, or creates and attaches it).
bool WriteSpaceFieldValue(entity& space, const UserFieldValue& value);

// Removes a space's value; true when there was one.
bool DeleteSpaceFieldValue(entity& space, std::string_view tag);

}  // namespace arvena::model
