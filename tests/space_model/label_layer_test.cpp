// The label-layer option: what the dialog's choice stores and which layer labels go on.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "contract/short_string.hpp"
#include "macro/host/case_fold.h"
#include "macro/model/label_layer_option.h"
#include "macro/model/settings.h"
#include "macro/model/settings_files.h"
#include "tests/space_model/space_model_fixture.h"

namespace arvena::model {
namespace {

using LabelLayerTest = SpaceModelTest;

// Entries 0, 1 and 2 are the fixed modes, and any other index, including -1 for typed text, takes
// the text as a layer name. A mode that lacks the text it needs falls back to the current layer.
TEST(LabelLayerChoice, ListEntriesGiveTheirModes) {
  struct Case {
    LabelLayerChoice choice;
    std::uint8_t kind;
    const char* name;
  };
  const Case cases[] = {
      {{0, "Current layer", "X-"}, label_layer_mode::Current, ""},
      {{1, "Prefix", "X-"}, label_layer_mode::Prefix, ""},
      {{2, "Suffix", "-X"}, label_layer_mode::Suffix, ""},
      {{1, "Prefix", "  "}, label_layer_mode::Current, ""},  // no prefix given
      {{2, "Suffix", ""}, label_layer_mode::Current, ""},
      {{4, "Labels", ""}, label_layer_mode::Named, "Labels"},
      {{-1, "Typed name", ""}, label_layer_mode::Named, "Typed name"},
      {{5, "", "X-"}, label_layer_mode::Current, ""},  // blank list text
  };
  for (const Case& c : cases) {
    const LabelLayerSettings s = LabelLayerFromChoice(c.choice);
    EXPECT_EQ(s.kind, c.kind) << c.choice.listText;
    EXPECT_EQ(dcal::str(s.name), c.name) << c.choice.listText;
    // The box text is kept in every mode, even when the mode makes no use of it, so "X-" is still
    // stored with the current layer.
    EXPECT_EQ(dcal::str(s.index), c.choice.boxText) << c.choice.listText;
  }
}

// Each case fills both the name and the affix, to show that a mode ignores the one it doesn't
// need. The affix is joined as it stands, with no separator added: "T-" and "Plan" give "T-Plan".
TEST(LabelLayerChoice, LayerNamesFollowTheMode) {
  struct Case {
    std::uint8_t kind;
    const char* name;
    const char* index;
    const char* want;
  };
  const Case cases[] = {
      {label_layer_mode::Current, "Other", "T-", "Plan"},
      {label_layer_mode::Prefix, "Other", "T-", "T-Plan"},
      {label_layer_mode::Suffix, "Other", "-T", "Plan-T"},
      {label_layer_mode::Named, "Other", "-T", "Other"},
  };
  for (const Case& c : cases) {
    LabelLayerSettings s{};
    s.kind = c.kind;
    dcal::assign(s.name, c.name);
    dcal::assign(s.index, c.index);
    EXPECT_EQ(LabelLayerName(s, "Plan"), c.want) << int(c.kind);
  }
}

// Asks the host afresh on each call, so the answer follows the layer that is current at that
// moment.
std::string CurrentLayerName() {
  str255 n{};
  host().getLongLayerName(host().getlyrcurr(), &n);
  return dcal::str(n);
}

TEST_F(LabelLayerTest, TheLabelLayerIsFoundOrMade) {
  // Kept for comparison, because making a label layer must not change the layer the user is
  // drawing on.
  const lgl_addr current = host().getlyrcurr();
  LabelLayerSettings s{};
  s.kind = label_layer_mode::Current;
  EXPECT_TRUE(dcal::sameAddr(LabelLayerFor(s), current));

  s.kind = label_layer_mode::Suffix;
  dcal::assign(s.index, "-Labels");
  // The first request for this name creates the layer. Its name is built from the current layer's
  // name, so the same settings give another layer when the current one changes.
  const lgl_addr made = LabelLayerFor(s);
  EXPECT_FALSE(dcal::sameAddr(made, current));
  str255 name{};
  host().getLongLayerName(made, &name);
  EXPECT_EQ(dcal::str(name), CurrentLayerName() + "-Labels");
  EXPECT_TRUE(dcal::sameAddr(LabelLayerFor(s), made));  // found the second time
  EXPECT_TRUE(dcal::sameAddr(host().getlyrcurr(), current));

  // A blank name can't identify a layer, so the named mode gives the current layer here instead of
  // creating one without a name.
  s.kind = label_layer_mode::Named;
  dcal::assign(s.name, "   ");
  EXPECT_TRUE(dcal::sameAddr(LabelLayerFor(s), current));
}

TEST_F(LabelLayerTest, LayerListIsSortedOnRequest) {
  for (const char* n : {"b-walls", "A-doors", "c-text"}) {
    const str255 name = dcal::make<str255>(n);
    lgl_addr a{};
    ASSERT_TRUE(host().lyr_create(&name, &a));
  }
  const auto plain = LayerNames(false);
  auto sorted = LayerNames(true);
  // The sizes must agree before the next check, because is_permutation is given no end for the
  // second range and would read past it if that range were shorter.
  ASSERT_EQ(plain.size(), sorted.size());
  EXPECT_TRUE(std::is_permutation(plain.begin(), plain.end(), sorted.begin()));
  // Order is judged on the case-folded names, the same rule the list itself must follow, since
  // comparing raw characters would put every capital before the small letters.
  EXPECT_TRUE(std::is_sorted(sorted.begin(), sorted.end(), [](const auto& x, const auto& y) {
    return foldCase(x) < foldCase(y);
  }));
  const auto a = std::find(sorted.begin(), sorted.end(), "A-doors");
  const auto b = std::find(sorted.begin(), sorted.end(), "b-walls");
  EXPECT_LT(a, b);
}

// Reads the whole settings file again at each call, so it shows what has been written so far. A
// file that can't be opened gives an empty string.
std::string IniText() {
  std::ifstream in(MacroIniPath());
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST_F(LabelLayerTest, SavingAChoiceStoresItsSettings) {
  // One save has to reach both the stored settings and the options in memory, or labels would
  // follow the old choice until the settings were loaded again.
  SaveLabelLayerChoice({1, "Prefix", "L-"});
  // The default of -1 can't be a mode, as modes are unsigned bytes, so a missing value fails the
  // check.
  EXPECT_EQ(GetSvdInt("QvzrLblLyrSp", -1), label_layer_mode::Prefix);
  EXPECT_EQ(GetSvdStr("QvzrLblLyrIx", ""), "L-");
  EXPECT_EQ(locals_.LabelLayer.kind, label_layer_mode::Prefix);
  EXPECT_EQ(dcal::str(locals_.LabelLayer.index), "L-");

  SaveLabelLayerChoice({3, "Room labels", ""});
  EXPECT_EQ(GetSvdInt("QvzrLblLyrSp", -1), label_layer_mode::Named);
  EXPECT_EQ(GetSvdStr("QvzrLblLyr", ""), "Room labels");
  EXPECT_EQ(dcal::str(locals_.LabelLayer.name), "Room labels");
  // The layer's name belongs to this drawing: it is not written to the ini file.
  const std::string ini = IniText();
  EXPECT_NE(ini.find("QvzrLblLyrSp"), std::string::npos);
  // The equals sign is needed in the search: "QvzrLblLyr" is also the beginning of "QvzrLblLyrSp",
  // which is in the file.
  EXPECT_EQ(ini.find("QvzrLblLyr="), std::string::npos);

  SaveLabelLayerChoice({0, "Current", ""});
  EXPECT_EQ(GetSvdInt("QvzrLblLyrSp", -1), label_layer_mode::Current);
  EXPECT_EQ(locals_.LabelLayer.kind, label_layer_mode::Current);
}

}  // namespace
}  // namespace arvena::model
