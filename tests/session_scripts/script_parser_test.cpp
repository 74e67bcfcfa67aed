// Reading session scripts: every command form, and clear errors with line numbers for bad ones.
#include "workbench/session/script_parser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "workbench/session/script_tokens.h"

namespace arvena::wb::session {
namespace {

// The one step of a one-line script (a copy: the parse result is a temporary).
Step only(const ParsedScript& p) {
  // These are EXPECT, not ASSERT, because a fatal assertion needs a void function. After a failure
  // the code therefore runs on, and an empty Step is returned rather than calling front() on an
  // empty vector.
  EXPECT_TRUE(p.errors.empty()) << (p.errors.empty() ? "" : p.errors.front().message);
  EXPECT_EQ(p.script.steps.size(), 1u);
  return p.script.steps.empty() ? Step{} : p.script.steps.front();
}

TEST(ScriptParser, KeysByNameAndByCode) {
  struct Case {
    const char* line;
    std::int32_t code;
  };
  // Upper and lower case both match. F keys count from 315, so F3 is 314 + 3 = 317; S keys count
  // from 340, with S0 standing tenth: 339 + 10 = 349. After "key" either a name or a bare code is
  // taken.
  const Case cases[] = {{"F1", 315},    {"f10", 324},    {"S1", 340},       {"s9", 348},
                        {"S0", 349},    {"Esc", 27},     {"TAB", 9},        {"enter", 13},
                        {"key 27", 27}, {"key F3", 317}, {"key 6500", 6500}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    // The step is held in s because k points into its command and must not outlive it.
    const auto s = only(parseScript(c.line));
    const auto* k = std::get_if<KeyInput>(&s.command);
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->code, c.code);
  }
}

// The result is a position from 1 to 20, not the key code of the test above: the F row takes 1 to
// 10, the S row 11 to 20, and S0 closes its row at 10 + 10.
TEST(ScriptParser, FunctionKeyNames) {
  EXPECT_EQ(functionKeyByName("F1"), 1);
  EXPECT_EQ(functionKeyByName("F10"), 10);
  EXPECT_EQ(functionKeyByName("S1"), 11);
  EXPECT_EQ(functionKeyByName("S0"), 20);
  // Zero is a key in the S row but not in the F row. F01 and F+1 would pass if the digits were
  // simply read as a number, so one exact spelling per key is what is held here.
  for (const char* bad : {"F0", "F11", "S10", "F01", "F+1", "F-1", "G1", "F", "S", "F100"})
    EXPECT_FALSE(functionKeyByName(bad).has_value()) << bad;
}

TEST(ScriptParser, PointsAndValues) {
  {
    // With two numbers z falls back to 0. The values here have exact binary forms, so they can be
    // compared without a tolerance.
    const auto s = only(parseScript("point 10.5 -20"));
    const auto p = std::get<PointInput>(s.command);
    EXPECT_EQ(p.at.x, 10.5);
    EXPECT_EQ(p.at.y, -20.0);
    EXPECT_EQ(p.at.z, 0.0);
  }
  {
    const auto s = only(parseScript("  point 1 2 3  "));
    EXPECT_EQ(std::get<PointInput>(s.command).at.z, 3.0);
  }
  struct Case {
    const char* line;
    RequestKind kind;
    double number;
  };
  // Angles are written in degrees and kept in radians, so 90 becomes pi / 2. The other kinds keep
  // their number as written, and both spellings of colour give the same kind.
  const Case cases[] = {{"distance 384", RequestKind::Distance, 384.0},
                        {"real 2.5e1", RequestKind::Real, 25.0},
                        {"integer -7", RequestKind::Integer, -7.0},
                        {"colour 12", RequestKind::Colour, 12.0},
                        {"color 3", RequestKind::Colour, 3.0},
                        {"angle 90", RequestKind::Angle, std::numbers::pi / 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const auto v = std::get<ValueInput>(only(parseScript(c.line)).command);
    EXPECT_EQ(v.kind, c.kind);
    EXPECT_NEAR(v.number, c.number, 1e-12);
  }
}

TEST(ScriptParser, TextsRunToTheEndOfTheLineOrAreQuoted) {
  // Unquoted text loses the blanks at both ends but keeps those inside. Quotes keep outer blanks
  // and let \" stand for a quote mark; a bare "text" is a valid empty value, not an error.
  const std::pair<const char*, const char*> cases[] = {
      {"text Room 101", "Room 101"},     {"text   spaced   inside  ", "spaced   inside"},
      {"text \"  kept  \"", "  kept  "}, {"text \"say \\\"hi\\\"\"", "say \"hi\""},
      {"text \"a;b\"", "a;b"},           {"text", ""}};
  for (const auto& [line, want] : cases) {
    SCOPED_TRACE(line);
    EXPECT_EQ(std::get<ValueInput>(only(parseScript(line)).command).text, want);
  }
}

TEST(ScriptParser, PolylineBlockAndOneLineForm) {
  // The comment line adds no vertex. A bulge belongs to the vertex on whose line it stands, and a
  // third number is that vertex's z.
  const auto block = parseScript(
      "polyline\n"
      "  0 0\n"
      "  # a comment inside\n"
      "  100 0 bulge 0.5\n"
      "  100 100 10\n"
      "end\n");
  const auto b = std::get<PolylineInput>(only(block).command);
  // The step carries the line where the block opens, not the line of its end.
  EXPECT_EQ(only(block).line, 1);
  ASSERT_EQ(b.vertices.size(), 3u);
  EXPECT_EQ(b.vertices[1].bulge, 0.5);
  EXPECT_EQ(b.vertices[2].at.z, 10.0);
  EXPECT_FALSE(b.cancelled);

  // On one line the semicolons take the place of line breaks. Closing with cancel instead of end
  // sets the flag but still keeps the three vertices already given.
  const auto one =
      std::get<PolylineInput>(only(parseScript("polyline 0 0; 5 0; 5 5; cancel")).command);
  EXPECT_EQ(one.vertices.size(), 3u);
  EXPECT_TRUE(one.cancelled);
}

TEST(ScriptParser, DialogStepsAndAnswers) {
  // Semicolons separate the actions, except inside quotes: "Office; north" stays one value, which
  // is why seven actions come out and not eight.
  const auto d = std::get<DialogAnswer>(
      only(parseScript("dialog TfmX: set edNumber 12; check chbA; uncheck tvL \"Layer 1\"; "
                       "select cbName \"Office; north\"; expect lbl Hello world; colour 5; "
                       "press btnOK"))
          .command);
  EXPECT_EQ(d.dialog, "TfmX");
  using Op = DialogAction::Op;
  // The count is fatal when wrong, since the lines below index up to actions[6].
  ASSERT_EQ(d.actions.size(), 7u);
  EXPECT_EQ(d.actions[0].op, Op::Set);
  EXPECT_EQ(d.actions[0].control, "edNumber");
  EXPECT_EQ(d.actions[0].value, "12");
  EXPECT_EQ(d.actions[1].op, Op::Check);
  // A plain check box has no item, so the value stays empty; for a list such as tvL the value
  // names the item to uncheck.
  EXPECT_EQ(d.actions[1].value, "");
  EXPECT_EQ(d.actions[2].op, Op::Uncheck);
  EXPECT_EQ(d.actions[2].value, "Layer 1");
  EXPECT_EQ(d.actions[3].value, "Office; north");
  EXPECT_EQ(d.actions[4].op, Op::Expect);
  // An unquoted value runs on to the next semicolon, blanks included.
  EXPECT_EQ(d.actions[4].value, "Hello world");
  EXPECT_EQ(d.actions[5].op, Op::Colour);
  EXPECT_EQ(d.actions[6].op, Op::Press);

  const std::pair<const char*, BoxButton> answers[] = {{"answer ok", BoxButton::Ok},
                                                       {"answer YES", BoxButton::Yes},
                                                       {"answer no", BoxButton::No},
                                                       {"answer cancel", BoxButton::Cancel}};
  for (const auto& [line, button] : answers)
    EXPECT_EQ(std::get<MessageAnswer>(only(parseScript(line)).command).button, button) << line;
}

TEST(ScriptParser, Assertions) {
  using W = Assertion::What;
  struct Case {
    const char* line;
    W what;
  };
  // Just the kind of check is compared here; the parts of an attribute and a key check are taken
  // up below. "no" turns message, setting and ini into kinds of their own rather than setting a
  // flag.
  const Case cases[] = {{"assert state 1", W::State},
                        {"assert history 20 1 1", W::History},
                        {"assert title Arvena", W::Title},
                        {"assert prompt Enter first corner of space", W::Prompt},
                        {"assert error \"\"", W::Error},
                        {"assert key F1 Rectangle", W::KeyLabel},
                        {"assert hint S0 Leave this menu", W::KeyHint},
                        {"assert mark F2 off", W::KeyMark},
                        {"assert message Error loading", W::Message},
                        {"assert no message", W::NoMessage},
                        {"assert beeps 0", W::Beeps},
                        {"assert hostkey 27", W::HostKey},
                        {"assert request point", W::Request},
                        {"assert count polyline with zrArvenaPln 2", W::Count},
                        {"assert attribute polyline#2 with zrArvenaPln QvzrCFab 7", W::Attribute},
                        {"assert setting QvzrInptMode 3", W::Setting},
                        {"assert no setting QvzrDefCntr", W::NoSetting},
                        {"assert ini QvzrInptMode 3", W::Ini},
                        {"assert no ini QvzrInptMode", W::NoIni},
                        {"assert ended", W::Ended},
                        {"assert running", W::Running}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(std::get<Assertion>(only(parseScript(c.line)).command).what, c.what);
  }
  // The selector is type, position and attribute: polyline is type 25, #2 is the second match, and
  // "with" names an attribute the entity must have. The next word is the attribute to read, and
  // the rest of the line, blanks included, is its expected text.
  const auto a = std::get<Assertion>(
      only(parseScript("assert attribute polyline#2 with zrArvenaPln Name Big room")).command);
  EXPECT_EQ(a.selector.type, 25);
  EXPECT_EQ(a.selector.index, 2);
  EXPECT_EQ(a.selector.attribute, "zrArvenaPln");
  EXPECT_EQ(a.name, "Name");
  EXPECT_EQ(a.text, "Big room");
  const auto k = std::get<Assertion>(only(parseScript("assert key S0 Exit")).command);
  // S0 is stored as position 20, as functionKeyByName gives it, not as key code 349.
  EXPECT_EQ(k.key, 20);
  EXPECT_EQ(k.text, "Exit");
}

TEST(ScriptParser, DirectivesAndTheClock) {
  const auto c = std::get<SetClock>(only(parseScript("clock 2026-01-02 10:00:00")).command);
  // 2026-01-02 is 46024 days after 1899-12-30; ten o'clock is 10/24 of a day.
  EXPECT_NEAR(c.days, 46024.0 + 10.0 / 24.0, 1e-9);
  // Seconds may be left out. Day 0 is 1899-12-30, so 1900-01-01 is day 2, and 31 days of January
  // and 28 of February bring 1 March to 61; counting 1900 as a leap year would give 62.
  EXPECT_NEAR(*clockDays("1900-03-01 00:00"), 61.0, 1e-12);
  // The last second of a leap day: 23:59:59 is 86399 of 86400 seconds, so the fraction stays just
  // below the next whole day.
  EXPECT_NEAR(*clockDays("2024-02-29 23:59:59"), 45351.0 + 86399.0 / 86400.0, 1e-9);
  // Dates must exist, fields have a fixed width, and nothing may follow. 1899-12-31 is refused
  // although it would count as day 1.
  for (const char* bad : {"2026-02-29 10:00:00", "2026-13-01 10:00", "2026-1-2 10:00",
                          "2026-01-02 24:00", "2026-01-02 10:60", "2026-01-02T10:00",
                          "1899-12-31 00:00", "2026-01-02 10:00:00 extra", ""})
    EXPECT_FALSE(clockDays(bad).has_value()) << bad;
  EXPECT_TRUE(
      std::holds_alternative<OmitSupportFile>(only(parseScript("omit Arvena.msg")).command));
  EXPECT_TRUE(std::holds_alternative<StartPlugin>(only(parseScript("start")).command));
  EXPECT_TRUE(std::holds_alternative<FinishPlugin>(only(parseScript("finish")).command));
  EXPECT_TRUE(std::holds_alternative<AcceptDefault>(only(parseScript("accept")).command));
}

TEST(ScriptParser, CommentsAndBlankLinesKeepLineNumbers) {
  const auto p = parseScript("# heading\n\n   \t\nF1\r\n  # indented comment\nS0\n");
  ASSERT_TRUE(p.errors.empty());
  ASSERT_EQ(p.script.steps.size(), 2u);
  EXPECT_EQ(p.script.steps[0].line, 4);
  EXPECT_EQ(p.script.steps[1].line, 6);
}

TEST(ScriptParser, BadLinesAreReportedWithTheirNumbers) {
  struct Case {
    // A string_view, unlike the other tables, because the last script holds a NUL byte: a plain C
    // string would end there, so its length of 8 is given outright.
    std::string_view script;
    int line;
    const char* says;
  };
  // An unfinished polyline is reported at the line that opened it, while a command inside a block
  // is reported at its own line. A number too large for a double, such as 1e999, is refused like
  // any other word that is not a number.
  const Case cases[] = {
      {"F1\nfrobnicate\n", 2, "unknown command"},
      {"point 1\n", 1, "x y"},
      {"point 1 2 3 4\n", 1, "x y"},
      {"point 1 x\n", 1, "not a number"},
      {"distance\n", 1, "needs a number"},
      {"distance nan\n", 1, "not a number"},
      {"distance 1e999\n", 1, "not a number"},
      {"integer 1.5\n", 1, "whole number"},
      {"key\n", 1, "key name or code"},
      {"key F11\n", 1, "not a key"},
      {"key -3\n", 1, "not a key"},
      {"F1 extra\n", 1, "unexpected"},
      {"text \"open\n", 1, "not closed"},
      {"text \"a\" b\n", 1, "nothing may follow"},
      {"text \"bad \\q\"\n", 1, "unknown escape"},
      {"\n\npolyline\n1 1\n", 3, "not finished"},
      {"polyline\n1 1\nF1\nend\n", 3, "inside a polyline"},
      {"polyline 1 1; 2 2\n", 1, "ends with end or cancel"},
      {"polyline 1 1; end; 2 2\n", 1, "nothing may follow"},
      {"end\n", 1, "outside a polyline"},
      {"dialog TfmX set a 1\n", 1, "dialog NAME:"},
      {"dialog TfmX:\n", 1, "no action"},
      {"dialog TfmX: poke btnOK\n", 1, "unknown dialog action"},
      {"dialog TfmX: press\n", 1, "exactly one control"},
      {"dialog TfmX: select cbA\n", 1, "control and an item"},
      {"dialog TfmX: colour red\n", 1, "whole number"},
      {"answer maybe\n", 1, "ok, cancel, yes or no"},
      {"assert\n", 1, "something to check"},
      {"assert state one\n", 1, "not a whole number"},
      {"assert history\n", 1, "one to six"},
      {"assert history 1 1 1 1 1 1 1\n", 1, "one to six"},
      {"assert key F11 x\n", 1, "not a function key"},
      {"assert mark F1 maybe\n", 1, "on or off"},
      {"assert request sandwich\n", 1, "not a request kind"},
      {"assert count wall 3\n", 1, "not an entity type"},
      {"assert count 32 3\n", 1, "not an entity type"},
      {"assert count 99 3\n", 1, "not an entity type"},
      {"assert count 2 3\n", 1, "not an entity type"},
      {"assert attribute 40#1 Name x\n", 1, "not an entity type"},
      {"assert count polyline\n", 1, "entity type and a number"},
      {"assert count polyline -1\n", 1, "not a count"},
      {"assert attribute polyline#0 Name x\n", 1, "counts from 1"},
      {"assert message\n", 1, "message needs"},
      {"assert no thing\n", 1, "message, setting or ini"},
      {"assert wobble\n", 1, "unknown check"},
      {"clock tomorrow\n", 1, "YYYY-MM-DD"},
      {"omit ../Arvena.msg\n", 1, "not a path"},
      {"\"F1\"\n", 1, "command word"},
      {std::string_view("F1\nF2\0x\n", 8), 2, "NUL"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    const auto p = parseScript(c.script);
    // Fatal, because front() below needs at least one error. Just the first is compared, so a
    // mistake may lead to further errors after it.
    ASSERT_FALSE(p.errors.empty());
    EXPECT_EQ(p.errors.front().line, c.line);
    EXPECT_NE(p.errors.front().message.find(c.says), std::string::npos) << p.errors.front().message;
  }
}

TEST(ScriptParser, EntityTypesByNameOrByTheirNumber) {
  // In "count 25 2" the first number is the entity type and the second the expected count. "any"
  // is stored as type 0.
  for (const auto& [line, type] :
       {std::pair{"assert count polyline 2", 25}, std::pair{"assert count 25 2", 25},
        std::pair{"assert count 1 0", 1}, std::pair{"assert count any 7", 0}}) {
    const auto a = std::get<Assertion>(only(parseScript(line)).command);
    EXPECT_EQ(a.selector.type, type) << line;
  }
}

TEST(ScriptParser, AByteOrderMarkAtTheStartIsSkipped) {
  // The mark is a literal of its own because a hex escape takes in every hex digit after it:
  // "\xBFF1" would be read as one escape. The S in the last script is no hex digit, so no split is
  // needed there.
  const auto p = parseScript(
      "\xEF\xBB\xBF"
      "F1\nS0\n");
  EXPECT_TRUE(p.errors.empty()) << p.errors.front().message;
  EXPECT_EQ(p.script.steps.size(), 2u);
  // Only at the start: elsewhere the same bytes are part of a word.
  EXPECT_FALSE(parseScript("F1\n\xEF\xBB\xBFS0\n").errors.empty());
}

TEST(ScriptParser, HugeWordsAreCutInMessages) {
  const std::string huge(10 * 1024 * 1024, 'w');
  // Four places that quote a word from the script: unknown command, entity type, surplus word and
  // answer.
  for (const std::string& script : {huge + "\n", "assert count " + huge + " 1\n",
                                    "F1 " + huge + "\n", "answer " + huge + "\n"}) {
    const auto p = parseScript(script);
    ASSERT_EQ(p.errors.size(), 1u);
    const std::string& m = p.errors.front().message;
    EXPECT_LT(m.size(), 200u);
    // A cut word shows its first kQuotedWordLimit bytes, then an ellipsis (three bytes in UTF-8)
    // inside the closing quote.
    EXPECT_NE(m.find("\"" + std::string(kQuotedWordLimit, 'w') + "\xE2\x80\xA6\""),
              std::string::npos)
        << m.substr(0, 200);
  }
  // A cut never splits a character: 59 ASCII letters and then two-byte letters.
  const std::string mixed = std::string(59, 'a') + "\xC3\xA4\xC3\xA4\xC3\xA4";
  // Bytes 60 and 61 are the first two-byte letter; it is dropped whole, so the 59 ASCII letters
  // remain.
  EXPECT_EQ(quotedWord(mixed), "\"" + std::string(59, 'a') + "\xE2\x80\xA6\"");
  EXPECT_EQ(quotedWord("short"), "\"short\"");
}

TEST(ScriptParser, EveryBadLineIsReportedNotOnlyTheFirst) {
  const auto p = parseScript("point\nF1\nbogus\nanswer perhaps\n");
  ASSERT_EQ(p.errors.size(), 3u);
  EXPECT_EQ(p.errors[0].line, 1);
  EXPECT_EQ(p.errors[1].line, 3);
  EXPECT_EQ(p.errors[2].line, 4);
}

TEST(ScriptTokens, NumbersAreWholeWordsOnly) {
  EXPECT_EQ(parseNumber("+2.5"), 2.5);
  EXPECT_EQ(parseNumber("-0.25"), -0.25);
  // The comma, hex, inf and nan forms are refused whatever a library conversion might accept, and
  // a number followed by other characters is not cut short to its valid part.
  for (const char* bad : {"", "+", "+-1", "1,5", "1.5x", "inf", "nan", "0x10"})
    EXPECT_FALSE(parseNumber(bad).has_value()) << bad;
  // The largest 32-bit value passes; one more is refused instead of wrapping round to a negative
  // number.
  EXPECT_EQ(parseInteger("2147483647"), 2147483647);
  EXPECT_FALSE(parseInteger("2147483648").has_value());
}

}  // namespace
}  // namespace arvena::wb::session
