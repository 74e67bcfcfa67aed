/*
 * Checks how lines of text are prepared: filling $ placeholders, cutting comments and trailing
 * blanks, splitting a caption into label and hint, and shortening by characters. The first three
 * groups are table-driven: a fixture without state takes a case struct, one TEST_P compares a
 * call's result with the expected value, and a table supplies the cases, so a new case is one more
 * table row. The plain tests at the end cover the caption split that keeps comments and the cut at
 * a number of characters. No state is shared between cases.
 */
#include "macro/host/text_entries.h"

#include <gtest/gtest.h>

namespace arvena {
namespace {

struct PlaceholderCase {
  // Becomes the suffix of the test's name through the lambda at the end of the table, so
  // googletest needs it unique within the table and made of letters, digits and underscores.
  const char* name;
  std::string text;
  TextArgs args;
  std::string expected;
};

class Placeholders : public ::testing::TestWithParam<PlaceholderCase> {};

TEST_P(Placeholders, AreReplacedInOrder) {
  const PlaceholderCase& c = GetParam();
  EXPECT_EQ(ReplacePlaceholders(c.text, c.args), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Placeholders,
    ::testing::Values(
        PlaceholderCase{"BetweenSpaces", "Space $ made", {"12"}, "Space 12 made"},
        PlaceholderCase{"AtEnd", "Copied: $", {"3"}, "Copied: 3"},
        PlaceholderCase{"AtStart", "$ spaces", {"7"}, "7 spaces"},
        PlaceholderCase{"TwoInOrder", "$ of $", {"1", "2"}, "1 of 2"},
        PlaceholderCase{"MissingArguments", "$ and $", {"a"}, "a and ???"},
        PlaceholderCase{"NoArguments", "Tag $ ($)", {}, std::string("Tag ??? (???") + ")"},
        PlaceholderCase{"ExtraArgumentsIgnored", "x $", {"1", "2"}, "x 1"},
        PlaceholderCase{"HashWithValue", "Area #$ m2", {"40"}, "Area 40 m2"},
        PlaceholderCase{"HashEmptyInMiddleTakesSpace", "Area #$ m2", {""}, "Area m2"},
        PlaceholderCase{"HashEmptyAtEndOnlyPlaceholder", "Layer: #$", {""}, "Layer: "},
        PlaceholderCase{"HashEmptyAtStart", "#$ rest", {""}, " rest"},
        PlaceholderCase{"PlainEmptyInMiddleKeepsSpace", "a $ b", {""}, "a  b"},
        PlaceholderCase{"DollarInArgumentNotExpanded", "$ and $", {"$5", "x"}, "$5 and x"},
        PlaceholderCase{"HashInArgumentNotPartOfNext", "$$", {"#", ""}, "#"},
        PlaceholderCase{"HashAloneStays", "no # here", {"x"}, "no # here"},
        PlaceholderCase{"HashBetweenPlaceholdersMarksTheSecond", "$#$ x", {"ab", "c"}, "abc x"},
        PlaceholderCase{"EmptyHashTakesLastCharacterOfArgument", "$#$ x", {"ab", ""}, "a x"},
        PlaceholderCase{"DoubleHashEmptyTakesTheFirstHash", "##$ x", {""}, " x"},
        PlaceholderCase{"DoubleHashEmptyAtEnd", "a ##$", {""}, "a #"},
        PlaceholderCase{"AdjacentPlaceholders", "$$$", {"1", "", "3"}, "13"},
        PlaceholderCase{"OnlyAPlaceholder", "$", {}, "???"},
        PlaceholderCase{"Empty", "", {"x"}, ""}),
    [](const auto& p) { return p.param.name; });

struct EntryCase {
  const char* name;
  std::string line;
  std::string expected;
};

class Entries : public ::testing::TestWithParam<EntryCase> {};

TEST_P(Entries, CutCommentAndTrailingBlanks) {
  EXPECT_EQ(EntryText(GetParam().line), GetParam().expected);
}

// The comment is cut before the blanks are trimmed: cutting "Enter a point   // prompt of state 2"
// leaves three blanks at the end, and these must go too. Tabs, carriage returns and other control
// characters are trimmed like blanks, but leading blanks stay.
INSTANTIATE_TEST_SUITE_P(
    Table, Entries,
    ::testing::Values(EntryCase{"Plain", "Enter a point", "Enter a point"},
                      EntryCase{"Comment", "Enter a point   // prompt of state 2", "Enter a point"},
                      EntryCase{"OnlyComment", "// nothing to say", ""},
                      EntryCase{"LeadingSpacesStay", "   indented\t\r", "   indented"},
                      EntryCase{"ControlCharactersTrimmed", "text\x01\x1f ", "text"},
                      EntryCase{"FirstCommentWins", "a // b // c", "a"},
                      EntryCase{"Utf8Kept", "Fläche  ", "Fläche"}),
    [](const auto& p) { return p.param.name; });

struct LabelCase {
  const char* name;
  std::string text;
  LabelEntry expected;
};

class Labels : public ::testing::TestWithParam<LabelCase> {};

TEST_P(Labels, SplitAtFirstBarWithFortyCharacterLabel) {
  EXPECT_EQ(SplitLabel(GetParam().text), GetParam().expected);
}

// Five characters over the label's limit and exactly at it; k40 is also what a shortened k45 must
// leave.
const std::string k45(45, 'x');
const std::string k40(40, 'x');

// The limit of 40 holds for the label alone. The five surplus characters of k45 are dropped, not
// moved into the hint, and a hint after the bar survives the cut. In the last case the result is
// 40 characters but 60 bytes; a limit in bytes would leave ten "ä" instead of twenty.
INSTANTIATE_TEST_SUITE_P(
    Table, Labels,
    ::testing::Values(LabelCase{"LabelAndHint",
                                "Rectangle|Enter by two corners",
                                {"Rectangle", "Enter by two corners"}},
                      LabelCase{"NoHint", "Exit", {"Exit", ""}},
                      LabelCase{"SecondBarInHint", "a|b|c", {"a", "b|c"}},
                      LabelCase{"LongWithoutBar", k45, {k40, ""}},
                      LabelCase{"ExactlyFortyBeforeBar", k40 + "|hint", {k40, "hint"}},
                      LabelCase{"LongBeforeBarKeepsHint", k45 + "|hint", {k40, "hint"}},
                      LabelCase{"EmptyLabel", "|only hint", {"", "only hint"}},
                      // Forty characters, not forty bytes: each "ä" is two bytes.
                      LabelCase{"CharactersNotBytes",
                                std::string(20, 'a') + "äääääääääääääääääääääää",
                                {std::string(20, 'a') + "ää"
                                                        "ää"
                                                        "ää"
                                                        "ää"
                                                        "ää"
                                                        "ää"
                                                        "ää"
                                                        "ää"
                                                        "ää"
                                                        "ää",
                                 ""}}),
    [](const auto& p) { return p.param.name; });

// Unlike an entry line, a plain caption keeps its // and its blanks on both sides of the bar; the
// bar still splits it.
TEST(PlainCaption, KeepsCommentAndBlanks) {
  EXPECT_EQ(SplitPlainCaption("OK  // button"), (LabelEntry{"OK  // button", ""}));
  EXPECT_EQ(SplitPlainCaption(" Name |Hint // c"), (LabelEntry{" Name ", "Hint // c"}));
}

TEST(FirstChars, NeverCutsACharacter) {
  // Characters of one, two, three and four bytes, then "b": 5 characters in 11 bytes. The first
  // four characters take 10 bytes, while a cut after 4 bytes would split the "€". A count beyond
  // the end gives the whole string.
  const std::string s = "aé€😀b";
  EXPECT_EQ(FirstChars(s, 0), "");
  EXPECT_EQ(FirstChars(s, 2), "aé");
  EXPECT_EQ(FirstChars(s, 4), "aé€😀");
  EXPECT_EQ(FirstChars(s, 99), s);
}

}  // namespace
}  // namespace arvena
