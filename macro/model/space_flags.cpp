/*
 * Translates between the option fields of MacroLocals and one stored string of single-character
 * flags. A table pairs a character position and letter with a member pointer, so encoding and
 * decoding walk the same entries and cannot drift apart; alignment and knock-out type have
 * positions of their own. UpdateSpaceFlags instead edits four characters of the stored string and
 * leaves the others alone.
 */
#include "macro/model/space_flags.h"

#include <cstdint>

#include "macro/model/settings.h"

namespace arvena::model {

namespace {

// Position (counted from 1) and letter of each on/off option.
struct FlagBit {
  std::size_t pos;
  char letter;
  bool MacroLocals::*field;
};

// Stored strings depend on these positions and letters. An option reads as on when its exact
// letter is there, so an X at position 24 leaves LabelFromSymbol off.
constexpr FlagBit kFlagBits[] = {
    {1, 'X', &MacroLocals::CustomFillColours},     {3, 'X', &MacroLocals::NamesCaps},
    {4, 'X', &MacroLocals::NumbersCaps},           {16, 'X', &MacroLocals::AltWallArea},
    {17, 'X', &MacroLocals::AltCeilingArea},       {18, 'X', &MacroLocals::AltWindowArea},
    {19, 'X', &MacroLocals::AltDoorArea},          {20, 'X', &MacroLocals::RefreshLabelsAtStart},
    {21, 'X', &MacroLocals::RecalcReportsAtStart}, {22, 'X', &MacroLocals::AddToReports},
    {24, 'Y', &MacroLocals::LabelFromSymbol},      {25, 'C', &MacroLocals::RecentreLabels},
    {26, 'S', &MacroLocals::LayersSorted},         {27, 'X', &MacroLocals::AskVoidHeights},
    {29, 'S', &MacroLocals::MoveConnected},        {30, 'X', &MacroLocals::AltUserFieldArea},
    {31, 'X', &MacroLocals::SizeInside},
};

constexpr std::size_t kAlignPos = 23;
constexpr std::size_t kKnockoutPos = 28;
constexpr char kKnockoutLetters[] = "-EBFC";  // knock-out types 0 to 4

// Positions count from 1. One past the end reads as a blank, so a short string gives off, left
// alignment and no knock-out.
char at(std::string_view s, std::size_t pos) {
  return pos <= s.size() ? s[pos - 1] : ' ';
}

}  // namespace

std::string EncodeSpaceFlags(const MacroLocals& l) {
  std::string s(kSpaceFlagsLength, '-');
  for (const FlagBit& b : kFlagBits)
    if (l.*b.field) s[b.pos - 1] = b.letter;
  s[kAlignPos - 1] = l.LabelAlign == label_align::Centre  ? 'C'
                     : l.LabelAlign == label_align::Right ? 'R'
                                                          : 'L';
  // A type above 4 has no letter and is stored as type 0.
  const std::uint8_t ko = l.Knockout.type <= 4 ? l.Knockout.type : 0;
  s[kKnockoutPos - 1] = kKnockoutLetters[ko];
  return s;
}

void DecodeSpaceFlags(std::string_view flags, MacroLocals& l) {
  for (const FlagBit& b : kFlagBits) l.*b.field = at(flags, b.pos) == b.letter;
  const char align = at(flags, kAlignPos);
  l.LabelAlign = align == 'C'   ? label_align::Centre
                 : align == 'R' ? label_align::Right
                                : label_align::Left;
  const char ko = at(flags, kKnockoutPos);
  l.Knockout.type = knockout_type::None;
  // The index in the letter list is the type, so B gives 2; other characters leave None.
  for (std::uint8_t t = 1; t <= 4; ++t)
    if (ko == kKnockoutLetters[t]) l.Knockout.type = t;
}

void LoadSpaceFlags(MacroLocals& l) {
  DecodeSpaceFlags(GetSvdStr(kSpaceFlagsName, kSpaceFlagsDefault), l);
}

void SaveSpaceFlags(const MacroLocals& l) {
  SaveStr(kSpaceFlagsName, EncodeSpaceFlags(l));
}

void UpdateSpaceFlags(const MacroLocals& l) {
  std::string s = GetSvdStr(kSpaceFlagsName, "." + std::string(46, ' '));
  // The highest index written below is 25, so the string needs at least 26 characters; a longer
  // one keeps its tail.
  if (s.size() < 26) s.resize(26, ' ');
  s[0] = l.CustomFillColours ? 'X' : ' ';
  s[2] = l.NamesCaps ? 'X' : ' ';
  s[3] = l.NumbersCaps ? 'X' : ' ';
  s[25] = l.LayersSorted ? 'S' : ' ';
  SaveStr(kSpaceFlagsName, s);
}

}  // namespace arvena::model
