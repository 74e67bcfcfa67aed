/*
 * Turns the text of a session script into a list of steps and a list of errors, each stamped with
 * a line number. parseScript strips a byte-order mark and hands the text to a fresh Parser, which
 * splits it into lines, tokenises them and dispatches on the first word. A handler either adds one
 * step or reports why it cannot, and reading goes on with the next line, so one pass collects the
 * errors of the whole script. The one state carried between lines is an open polyline block, which
 * takes over the following lines until end or cancel.
 */
#include "workbench/session/script_parser.h"

#include <array>
#include <cmath>
#include <numbers>

#include "workbench/session/script_tokens.h"

namespace arvena::wb::session {

namespace {

// These are the ASCII control codes of the three keys that have a name but no function-key number.
constexpr std::int32_t kEsc = 27;
constexpr std::int32_t kTab = 9;
constexpr std::int32_t kEnter = 13;

struct TypeName {
  const char* name;
  std::int32_t type;
};
// The number 0 stands for any type and can be reached by the word "any" alone, because entityType
// skips it when matching numbers.
constexpr std::array<TypeName, 11> kTypeNames{{{"any", 0},
                                               {"line", 1},
                                               {"arc", 4},
                                               {"circle", 5},
                                               {"text", 7},
                                               {"dimension", 8},
                                               {"spline", 9},
                                               {"polygon", 14},
                                               {"symbol", 21},
                                               {"slab", 23},
                                               {"polyline", 25}}};

// A type by its name, or by its number when that is one of the named types (any other number
// would select nothing the host knows, or everything once past the scan's type mask).
std::optional<std::int32_t> entityType(std::string_view s) {
  // Parsed once ahead of the loop, since a word may be either form: "polyline" and "25" both give
  // 25, while "3" and "0" match no entry and give nothing.
  const auto n = parseInteger(s);
  for (const auto& t : kTypeNames) {
    if (sameWord(s, t.name)) return t.type;
    if (n && *n == t.type && t.type != 0) return t.type;
  }
  return std::nullopt;
}

// Names the request kinds for "assert request". The word "nothing" is a valid name that gives
// RequestKind::None, so an unknown word has to come back as an empty optional to be told apart
// from it.
std::optional<RequestKind> requestKindByName(std::string_view s) {
  struct Entry {
    const char* name;
    RequestKind kind;
  };
  static constexpr std::array<Entry, 9> names{{{"nothing", RequestKind::None},
                                               {"point", RequestKind::Point},
                                               {"integer", RequestKind::Integer},
                                               {"angle", RequestKind::Angle},
                                               {"colour", RequestKind::Colour},
                                               {"distance", RequestKind::Distance},
                                               {"real", RequestKind::Real},
                                               {"text", RequestKind::Text},
                                               {"polyline", RequestKind::Polyline}}};
  for (const auto& e : names)
    if (sameWord(s, e.name)) return e.kind;
  if (sameWord(s, "color")) return RequestKind::Colour;
  return std::nullopt;
}

// A # opens a comment only as the first visible character. Further along it is ordinary text,
// which a selector such as line#2 relies on. The carriage return counts as blank so that empty
// lines of a CRLF file are skipped too.
bool isCommentOrBlank(std::string_view raw) {
  const auto p = raw.find_first_not_of(" \t\r");
  return p == std::string_view::npos || raw[p] == '#';
}

std::string trim(std::string_view s) {
  const auto b = s.find_first_not_of(" \t\r\n");
  if (b == std::string_view::npos) return {};
  const auto e = s.find_last_not_of(" \t\r\n");
  return std::string(s.substr(b, e - b + 1));
}

class Parser {
 public:
  // The condition is <= so that an empty text, or the empty piece after a final newline, still
  // passes through line() once as a blank line. The result is moved out at the end, so a Parser
  // serves for one run.
  ParsedScript run(std::string_view text) {
    std::size_t pos = 0;
    int no = 0;
    while (pos <= text.size()) {
      const auto nl = text.find('\n', pos);
      const auto end = nl == std::string_view::npos ? text.size() : nl;
      ++no;
      line(no, text.substr(pos, end - pos));
      if (nl == std::string_view::npos) break;
      pos = nl + 1;
    }
    if (block_) {
      // By now no_ is the last line of the script; setting it back makes the error point at the
      // line that opened the block.
      no_ = blockLine_;
      fail("the polyline is not finished with end or cancel");
    }
    return std::move(out_);
  }

 private:
  // Records the error under the current line and returns void, which lets handlers written as void
  // functions leave with "return fail(...)". It does not stop the parse.
  void fail(std::string message) { out_.errors.push_back({no_, std::move(message)}); }

  void add(Command c) { out_.script.steps.push_back({no_, std::move(c)}); }

  // The order of the checks matters. A NUL is refused even inside a comment, blank and comment
  // lines are dropped before the block test and so may stand between the vertices of a polyline,
  // and the handlers below can read the first word without testing for an empty line.
  void line(int no, std::string_view raw) {
    no_ = no;
    if (raw.find('\0') != std::string_view::npos) {
      fail("the line holds a NUL character");
      return;
    }
    if (isCommentOrBlank(raw)) return;
    if (block_) {
      blockLine(raw);
      return;
    }
    const TokenLine t(raw);
    if (!t.error().empty()) {
      fail(t.error());
      return;
    }
    command(t, raw);
  }

  // Dispatches on the first word. The handlers return void, so each "return handler(...)" also
  // ends the search. A word that matches nothing falls through to the error at the bottom.
  void command(const TokenLine& t, std::string_view raw) {
    const std::string& w = t[0].text;
    if (t[0].quoted) return fail("a line starts with a command word, not a quoted text");
    // Key names are tried before the command words, so "esc" or "F3" alone on a line is a key
    // press. The conditional adds the step only if nothing follows; otherwise noMore has already
    // reported the error and void() does nothing.
    if (auto code = keyCodeByName(w)) return noMore(t, 1) ? add(KeyInput{*code, w}) : void();
    if (sameWord(w, "key")) return key(t);
    if (sameWord(w, "point")) return point(t);
    if (sameWord(w, "distance")) return number(t, RequestKind::Distance);
    if (sameWord(w, "real")) return number(t, RequestKind::Real);
    if (sameWord(w, "angle")) return number(t, RequestKind::Angle);
    if (sameWord(w, "integer")) return integer(t, RequestKind::Integer);
    if (sameWord(w, "colour") || sameWord(w, "color")) return integer(t, RequestKind::Colour);
    if (sameWord(w, "text")) return textValue(t);
    if (sameWord(w, "accept")) return noMore(t, 1) ? add(AcceptDefault{}) : void();
    if (sameWord(w, "polyline")) return polyline(raw, t);
    if (sameWord(w, "dialog")) return dialog(raw);
    if (sameWord(w, "answer")) return answer(t);
    if (sameWord(w, "assert")) return assertion(t);
    if (sameWord(w, "clock")) return clock(t);
    if (sameWord(w, "omit")) return omit(t);
    if (sameWord(w, "start")) return noMore(t, 1) ? add(StartPlugin{}) : void();
    if (sameWord(w, "finish")) return noMore(t, 1) ? add(FinishPlugin{}) : void();
    if (sameWord(w, "end") || sameWord(w, "cancel"))
      return fail(quotedWord(w) + " outside a polyline");
    fail("unknown command " + quotedWord(w));
  }

  // The count n includes the command word: noMore(t, 2) allows the command and one argument. It
  // reports the first surplus word itself, so callers just return on false.
  bool noMore(const TokenLine& t, std::size_t n) {
    if (t.size() <= n) return true;
    fail("unexpected " + quotedWord(t[n].text) + " after " + t[0].text);
    return false;
  }

  // Counts like noMore, with the command word included. Callers test need first and noMore second,
  // and the short circuit keeps a line to one error.
  bool need(const TokenLine& t, std::size_t n, const char* what) {
    if (t.size() >= n) return true;
    fail(std::string(t[0].text) + " needs " + what);
    return false;
  }

  // A name wins over a number. A code has to be positive, so "key 27" gives the same code as
  // "esc", while "key 0" is refused. The word is kept as written beside the code.
  void key(const TokenLine& t) {
    if (!need(t, 2, "a key name or code") || !noMore(t, 2)) return;
    if (auto code = keyCodeByName(t[1].text)) return add(KeyInput{*code, t[1].text});
    auto code = parseInteger(t[1].text);
    if (!code || *code <= 0) return fail(quotedWord(t[1].text) + " is not a key name or code");
    add(KeyInput{*code, t[1].text});
  }

  // Reads the words from "from" up to but not including "to", two or three of them. It reports its
  // own errors, so an empty result means the caller has nothing left to say.
  std::optional<Point> pointWords(const TokenLine& t, std::size_t from, std::size_t to) {
    if (to - from < 2 || to - from > 3) {
      fail("a point is x y or x y z");
      return std::nullopt;
    }
    Point p{};
    // Addressing the coordinates through an array lets one loop fill x, y and, when a third word
    // is there, z.
    double* c[3] = {&p.x, &p.y, &p.z};
    for (std::size_t i = from; i < to; ++i) {
      auto v = parseNumber(t[i].text);
      if (!v) {
        fail(quotedWord(t[i].text) + " is not a number");
        return std::nullopt;
      }
      *c[i - from] = *v;
    }
    return p;
  }

  void point(const TokenLine& t) {
    if (auto p = pointWords(t, 1, t.size())) add(PointInput{*p});
  }

  // Shared by distance, real and angle; the kind goes into the step and says which request the
  // number answers. For example, "angle 90" is stored as about 1.5708.
  void number(const TokenLine& t, RequestKind kind) {
    if (!need(t, 2, "a number") || !noMore(t, 2)) return;
    auto v = parseNumber(t[1].text);
    if (!v) return fail(quotedWord(t[1].text) + " is not a number");
    ValueInput in{kind, *v, {}};
    // Angles are written in degrees; the host hands the plug-in radians.
    if (kind == RequestKind::Angle) in.number = *v * std::numbers::pi / 180.0;
    add(in);
  }

  void integer(const TokenLine& t, RequestKind kind) {
    if (!need(t, 2, "a whole number") || !noMore(t, 2)) return;
    auto v = parseInteger(t[1].text);
    if (!v) return fail(quotedWord(t[1].text) + " is not a whole number");
    // The value travels in the same double field as the real kinds; a 32-bit integer fits in a
    // double exactly, so nothing is lost.
    add(ValueInput{kind, static_cast<double>(*v), {}});
  }

  void textValue(const TokenLine& t) {
    auto v = t.rest(1);
    if (!v) return fail("nothing may follow the quoted text");
    // The limit counts bytes, not characters: an accented letter in UTF-8 takes two or more of
    // them.
    if (v->size() > 255) return fail("a text answer holds at most 255 bytes");
    add(ValueInput{RequestKind::Text, 0.0, *v});
  }

  // A vertex "x y [z] [bulge b]"; false when the words are not one.
  bool vertex(const TokenLine& t, PolylineInput& into) {
    // n is the number of words that belong to the point. In "0 0 bulge 0.5" the second word from
    // the end is "bulge", so the last two words are taken off and n drops from 4 to 2, leaving "0
    // 0" for pointWords.
    std::size_t n = t.size();
    PolylineVertex v;
    if (n >= 2 && sameWord(t[n - 2].text, "bulge")) {
      auto b = parseNumber(t[n - 1].text);
      if (!b) {
        fail(quotedWord(t[n - 1].text) + " is not a bulge");
        return false;
      }
      v.bulge = *b;
      n -= 2;
    }
    auto p = pointWords(t, 0, n);
    if (!p) return false;
    v.at = *p;
    // The vertex is appended only after both the bulge and the point have parsed, so a bad line
    // leaves the polyline as it was.
    into.vertices.push_back(v);
    return true;
  }

  // Inside a polyline block: vertices, then end or cancel.
  void blockLine(std::string_view raw) {
    // A line that fails here leaves the block open, so the lines after it are still read as
    // vertices and not as commands.
    const TokenLine t(raw);
    if (!t.error().empty()) return fail(t.error());
    if (sameWord(t[0].text, "end") || sameWord(t[0].text, "cancel")) {
      if (!noMore(t, 1)) return;
      block_->cancelled = sameWord(t[0].text, "cancel");
      const int no = no_;
      // The step is stamped with the line that opened the block, not the one that closed it. The
      // current number is put back afterwards.
      no_ = blockLine_;
      add(std::move(*block_));
      no_ = no;
      // Moving the contents out leaves the optional engaged; this reset is what ends the block and
      // returns the following lines to command().
      block_.reset();
      return;
    }
    // Tested ahead of vertex() so that a stray command inside the block gets a message naming what
    // is allowed here, instead of a complaint about a bad number.
    if (!parseNumber(t[0].text))
      return fail("inside a polyline: a vertex \"x y [z] [bulge b]\", end or cancel");
    vertex(t, *block_);
  }

  // The word alone opens a block that later lines fill; with anything after it the whole polyline
  // has to stand on this line.
  void polyline(std::string_view raw, const TokenLine& t) {
    if (t.size() == 1) {
      block_ = PolylineInput{};
      blockLine_ = no_;
      return;
    }
    // One line: "polyline x y; x y; ...; end"
    const auto after = raw.substr(t[1].begin);
    // The raw text is split, not the tokens, and a semicolon inside quotes does not separate.
    // "polyline 0 0; 5 0; end" gives two vertices and the closing word.
    auto parts = splitOutsideQuotes(after, ';');
    PolylineInput in;
    for (std::size_t i = 0; i < parts.size(); ++i) {
      const std::string part = trim(parts[i]);
      const bool last = i + 1 == parts.size();
      // The closing word is what adds the step, and it must be the last part. Any earlier return
      // drops the local polyline, so a faulty line adds no step at all.
      if (sameWord(part, "end") || sameWord(part, "cancel")) {
        if (!last) return fail("nothing may follow " + part + " in a polyline");
        in.cancelled = sameWord(part, "cancel");
        return add(std::move(in));
      }
      const TokenLine v(part);
      if (!v.error().empty()) return fail(v.error());
      if (v.empty()) return fail("an empty vertex in the polyline");
      if (!vertex(v, in)) return;
    }
    fail("a polyline on one line ends with end or cancel");
  }

  void dialog(std::string_view raw) {
    // The first colon ends the head, whether or not it stands in quotes, so a dialog name cannot
    // hold one. Colons further on belong to the actions.
    const auto colon = raw.find(':');
    if (colon == std::string_view::npos)
      return fail("a dialog step is \"dialog NAME: action; ...\"");
    const TokenLine head(raw.substr(0, colon));
    if (!head.error().empty()) return fail(head.error());
    if (head.size() != 2) return fail("a dialog step names one dialog before the colon");
    DialogAnswer d;
    d.dialog = head[1].text;
    for (const auto& part : splitOutsideQuotes(raw.substr(colon + 1), ';')) {
      // Empty pieces are skipped, which permits a semicolon after the last action and guarantees
      // dialogAction a first word.
      if (trim(part).empty()) continue;
      const TokenLine a(part);
      if (!a.error().empty()) return fail(a.error());
      auto act = dialogAction(a);
      // dialogAction has reported the error already. Leaving here discards the actions read so
      // far, so a dialog step is added whole or not at all.
      if (!act) return;
      d.actions.push_back(std::move(*act));
    }
    if (d.actions.empty()) return fail("the dialog step has no action");
    add(std::move(d));
  }

  // Reads one action and returns it, or reports the error and returns nothing. Set, expect, check
  // and uncheck insist only on a control name; select insists on an item as well.
  std::optional<DialogAction> dialogAction(const TokenLine& a) {
    using Op = DialogAction::Op;
    const std::string& w = a[0].text;
    DialogAction act;
    // Fills in the operation, the control and the remaining text as the value. rest(2) gives
    // nothing when more words follow a quoted value, which is an error here.
    auto withValue = [&](Op op) -> std::optional<DialogAction> {
      if (a.size() < 2) {
        fail(w + " needs a control name");
        return std::nullopt;
      }
      act.op = op;
      act.control = a[1].text;
      auto v = a.rest(2);
      if (!v) {
        fail("nothing may follow the quoted value in " + w);
        return std::nullopt;
      }
      act.value = *v;
      return act;
    };
    if (sameWord(w, "set")) return withValue(Op::Set);
    if (sameWord(w, "select")) {
      if (a.size() < 3) {
        fail("select needs a control and an item");
        return std::nullopt;
      }
      return withValue(Op::Select);
    }
    if (sameWord(w, "expect")) return withValue(Op::Expect);
    if (sameWord(w, "check")) return withValue(Op::Check);
    if (sameWord(w, "uncheck")) return withValue(Op::Uncheck);
    if (sameWord(w, "press")) {
      if (a.size() != 2) {
        fail("press needs exactly one control name");
        return std::nullopt;
      }
      act.op = Op::Press;
      act.control = a[1].text;
      return act;
    }
    if (sameWord(w, "colour") || sameWord(w, "color")) {
      // The number is parsed only to validate it. The value keeps the text as written, and the
      // control stays empty because this action addresses the host's chooser.
      auto c = a.size() == 2 ? parseInteger(a[1].text) : std::nullopt;
      if (!c) {
        fail("colour needs one whole number: the colour the host's chooser answers");
        return std::nullopt;
      }
      act.op = Op::Colour;
      act.value = a[1].text;
      return act;
    }
    fail("unknown dialog action " + quotedWord(w));
    return std::nullopt;
  }

  void answer(const TokenLine& t) {
    if (!need(t, 2, "ok, cancel, yes or no") || !noMore(t, 2)) return;
    const std::string& b = t[1].text;
    if (sameWord(b, "ok")) return add(MessageAnswer{BoxButton::Ok});
    if (sameWord(b, "cancel")) return add(MessageAnswer{BoxButton::Cancel});
    if (sameWord(b, "yes")) return add(MessageAnswer{BoxButton::Yes});
    if (sameWord(b, "no")) return add(MessageAnswer{BoxButton::No});
    fail("answer needs ok, cancel, yes or no, not " + quotedWord(b));
  }

  void clock(const TokenLine& t) {
    // The date and the time are separate words when unquoted, so the rest of the line is taken as
    // one text. A failure of rest() and a malformed date end in the same message.
    auto v = t.rest(1);
    auto days = v ? clockDays(*v) : std::nullopt;
    if (!days) return fail("clock needs a date and time: YYYY-MM-DD HH:MM:SS");
    add(SetClock{*days, *v});
  }

  void omit(const TokenLine& t) {
    if (!need(t, 2, "a support file name") || !noMore(t, 2)) return;
    const std::string& f = t[1].text;
    // Either slash is refused, and so are the two directory names, so the step holds a bare file
    // name.
    if (f.find('/') != std::string::npos || f.find('\\') != std::string::npos || f == "." ||
        f == "..")
      return fail("omit takes a file name, not a path");
    add(OmitSupportFile{f});
  }

  // On entry i is the index of the type word; on success it has moved past everything the selector
  // used. In "assert attribute line#2 with tag name value", i starts at 2 and ends at 5, the word
  // "name". With indexed false the # is not split off, so "line#2" is refused as an unknown type.
  std::optional<EntitySelector> selector(const TokenLine& t, std::size_t& i, bool indexed) {
    EntitySelector s;
    std::string word = t[i].text;
    if (indexed) {
      const auto hash = word.find('#');
      if (hash != std::string::npos) {
        auto n = parseInteger(std::string_view(word).substr(hash + 1));
        if (!n || *n < 1) {
          fail(quotedWord(word) + ": the position after # counts from 1");
          return std::nullopt;
        }
        // The number is taken before the word is cut at the #, leaving just the type name for
        // entityType.
        s.index = *n;
        word.resize(hash);
      }
    }
    auto type = entityType(word);
    if (!type) {
      fail(quotedWord(word) +
           " is not an entity type (line, arc, circle, text, dimension, spline, polygon, symbol, "
           "slab, polyline, any or the number of one)");
      return std::nullopt;
    }
    s.type = *type;
    ++i;
    // "with" takes the next word as the attribute, and only when there is a next word. An
    // attribute that is itself called "with" therefore cannot directly follow the type.
    if (i + 1 < t.size() && sameWord(t[i].text, "with")) {
      s.attribute = t[i + 1].text;
      i += 2;
    }
    return s;
  }

  // The second word picks the check. Each branch fills in the fields of the assertion that its
  // kind uses and adds it, or reports one error and adds nothing.
  void assertion(const TokenLine& t) {
    using W = Assertion::What;
    if (!need(t, 2, "something to check")) return;
    const std::string& w = t[1].text;
    Assertion a;
    // Reports the error itself and passes the empty optional on, so callers only test whether
    // there is a value.
    auto textFrom = [&](std::size_t i) {
      auto v = t.rest(i);
      if (!v) fail("nothing may follow the quoted text");
      return v;
    };
    // Finishes the checks that end in free text; "from" is the index of the first word of that
    // text. Name and key have to be set in the assertion before this call, because it adds the
    // step.
    auto plain = [&](W what, std::size_t from) {
      a.what = what;
      if (auto v = textFrom(from)) {
        a.text = *v;
        add(a);
      }
    };
    if (sameWord(w, "state") || sameWord(w, "beeps") || sameWord(w, "hostkey")) {
      if (!need(t, 3, "a number") || !noMore(t, 3)) return;
      auto n = parseInteger(t[2].text);
      if (!n) return fail(quotedWord(t[2].text) + " is not a whole number");
      a.what = sameWord(w, "state") ? W::State : sameWord(w, "beeps") ? W::Beeps : W::HostKey;
      a.numbers = {*n};
      return add(a);
    }
    if (sameWord(w, "history")) {
      a.what = W::History;
      for (std::size_t i = 2; i < t.size(); ++i) {
        auto n = parseInteger(t[i].text);
        if (!n) return fail(quotedWord(t[i].text) + " is not a whole number");
        a.numbers.push_back(*n);
      }
      // The size is tested after the loop, so a word that is not a number is reported before a
      // list of the wrong length.
      if (a.numbers.empty() || a.numbers.size() > 6)
        return fail("history takes one to six state numbers, newest first");
      return add(a);
    }
    if (sameWord(w, "title")) return plain(W::Title, 2);
    if (sameWord(w, "prompt")) return plain(W::Prompt, 2);
    if (sameWord(w, "error")) return plain(W::Error, 2);
    if (sameWord(w, "message")) {
      // The text is required here, unlike for title, prompt and error: this check looks for
      // contained text, and an empty one would be found in anything.
      if (t.size() < 3) return fail("message needs the text the box shows");
      return plain(W::Message, 2);
    }
    if (sameWord(w, "clipboard")) {
      if (t.size() < 3) return fail("clipboard needs the text it holds");
      return plain(W::Clipboard, 2);
    }
    if (sameWord(w, "key") || sameWord(w, "hint") || sameWord(w, "mark")) {
      if (!need(t, 3, "a function key (F1..F10, S1..S0)")) return;
      auto k = functionKeyByName(t[2].text);
      if (!k) return fail(quotedWord(t[2].text) + " is not a function key (F1..F10, S1..S0)");
      // Holds the key's number from 1 to 20, not the key code that a key input carries: S3 is 13
      // here.
      a.key = *k;
      if (sameWord(w, "mark")) {
        if (!need(t, 4, "on or off") || !noMore(t, 4)) return;
        if (!sameWord(t[3].text, "on") && !sameWord(t[3].text, "off"))
          return fail("a mark is on or off");
        a.what = W::KeyMark;
        a.on = sameWord(t[3].text, "on");
        return add(a);
      }
      return plain(sameWord(w, "key") ? W::KeyLabel : W::KeyHint, 3);
    }
    if (sameWord(w, "request")) {
      if (!need(t, 3, "a request kind") || !noMore(t, 3)) return;
      auto k = requestKindByName(t[2].text);
      if (!k) return fail(quotedWord(t[2].text) + " is not a request kind");
      a.what = W::Request;
      a.request = *k;
      return add(a);
    }
    if (sameWord(w, "count")) {
      if (!need(t, 4, "an entity type and a number")) return;
      std::size_t i = 2;
      auto s = selector(t, i, false);
      if (!s) return;
      // After the selector exactly one word may be left. In "assert count line with tag 3" the
      // selector ends at index 5, the last of six words.
      if (i + 1 != t.size()) return fail("count ends with the number of entities");
      auto n = parseInteger(t[i].text);
      if (!n || *n < 0) return fail(quotedWord(t[i].text) + " is not a count");
      a.what = W::Count;
      a.selector = *s;
      a.numbers = {*n};
      return add(a);
    }
    if (sameWord(w, "attribute")) {
      if (!need(t, 5, "an entity, an attribute name and a value")) return;
      std::size_t i = 2;
      auto s = selector(t, i, true);
      if (!s) return;
      // The first test counted five words, but a "with" filter may have used two of them, so the
      // name and the value are checked for again.
      if (i + 1 >= t.size()) return fail("attribute needs an attribute name and a value");
      a.what = W::Attribute;
      a.selector = *s;
      a.name = t[i].text;
      if (auto v = textFrom(i + 1)) {
        a.text = *v;
        add(a);
      }
      return;
    }
    if (sameWord(w, "setting") || sameWord(w, "ini")) {
      if (!need(t, 4, "a name and a value")) return;
      a.name = t[2].text;
      return plain(sameWord(w, "setting") ? W::Setting : W::Ini, 3);
    }
    // Handles the checks for absence. They carry no value, so surplus words are refused.
    if (sameWord(w, "no")) {
      if (!need(t, 3, "what must be absent")) return;
      const std::string& what = t[2].text;
      if (sameWord(what, "message")) {
        if (!noMore(t, 3)) return;
        a.what = W::NoMessage;
        return add(a);
      }
      if (sameWord(what, "setting") || sameWord(what, "ini")) {
        if (!need(t, 4, "a name") || !noMore(t, 4)) return;
        a.what = sameWord(what, "setting") ? W::NoSetting : W::NoIni;
        a.name = t[3].text;
        return add(a);
      }
      return fail("assert no takes message, setting or ini");
    }
    if (sameWord(w, "ended") || sameWord(w, "running")) {
      if (!noMore(t, 2)) return;
      a.what = sameWord(w, "ended") ? W::Ended : W::Running;
      return add(a);
    }
    fail("unknown check " + quotedWord(w));
  }

  // The line that fail() and add() stamp on what they record; handlers change it only for a
  // moment, to point at the start of a polyline.
  int no_ = 0;
  ParsedScript out_;
  // Engaged exactly while a polyline block is open; line() tests it to decide who reads the next
  // line.
  std::optional<PolylineInput> block_;
  int blockLine_ = 0;
};

// Days from 1970-01-01 of a civil date (proleptic Gregorian calendar).
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  // Years are counted from March, so January and February belong to the year before and a leap day
  // falls at the very end of a year.
  y -= m <= 2;
  // Subtracting 399 makes the division round down for negative years, which keeps the year within
  // its 400-year era between 0 and 399.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  // The -3 is added to an unsigned month and wraps round to the right result: March becomes 0 and
  // January 10. The fraction gives the days before that month, for example 306 for January.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // An era has 146097 days, and the last constant moves the zero to 1970-01-01. For that date the
  // era is 4 and doe is 135080, so 584388 + 135080 - 719468 = 0.
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// Century years are leap years only when divisible by 400: 2000 is one, 1900 is not.
bool leapYear(int y) {
  return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

}  // namespace

ParsedScript parseScript(std::string_view text) {
  // Editors on some systems start a UTF-8 file with a byte-order mark; it is not part of the text.
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  // Left in place, the mark would become part of the first word, and a valid first command would
  // be unknown.
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  return Parser().run(text);
}

std::optional<std::int32_t> keyCodeByName(std::string_view name) {
  if (sameWord(name, "esc")) return kEsc;
  if (sameWord(name, "tab")) return kTab;
  if (sameWord(name, "enter")) return kEnter;
  auto fn = functionKeyByName(name);
  if (!fn) return std::nullopt;
  // Numbers 1 to 10 count up from the code of F1 and 11 to 20 from the code of S1, so S3, number
  // 13, gives DCAL_KEY_S1 + 2. This relies on the codes within each group being consecutive.
  return *fn <= 10 ? DCAL_KEY_F1 + *fn - 1 : DCAL_KEY_S1 + *fn - 11;
}

// Gives 1 to 10 for F1 to F10 and 11 to 20 for S1 to S9 and S0, in either letter case.
std::optional<std::int32_t> functionKeyByName(std::string_view name) {
  if (name.size() < 2 || name.size() > 3) return std::nullopt;
  const char c = name[0];
  const bool shifted = c == 'S' || c == 's';
  if (!shifted && c != 'F' && c != 'f') return std::nullopt;
  auto n = parseInteger(name.substr(1));
  // A sign is refused explicitly, so that "F+5" can never pass for F5.
  if (!n || name[1] == '+' || name[1] == '-') return std::nullopt;
  if (shifted) {
    // S1..S9 and S0, the shifted tenth key; "S10" is not a key name.
    if (name.size() != 2) return std::nullopt;
    return *n == 0 ? 20 : 10 + *n;
  }
  // The only name of three characters is F10; "F05" is turned away although its number is in
  // range.
  if (*n < 1 || *n > 10 || (name.size() == 3 && *n != 10)) return std::nullopt;
  return *n;
}

std::optional<double> clockDays(std::string_view text) {
  // Exactly "YYYY-MM-DD HH:MM" or "YYYY-MM-DD HH:MM:SS", digits where the pattern has 9.
  static constexpr std::string_view kLong = "9999-99-99 99:99:99";
  // The short form lacks the three characters ":SS", so the lengths allowed are 19 and 16, and the
  // short one is compared with the start of the same pattern.
  if (text.size() != kLong.size() && text.size() != kLong.size() - 3) return std::nullopt;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool digit = text[i] >= '0' && text[i] <= '9';
    if (kLong[i] == '9' ? !digit : text[i] != kLong[i]) return std::nullopt;
  }
  // Reads digits at fixed positions. The loop above has proved that they are digits, and with four
  // at most the value cannot overflow.
  auto num = [&](std::size_t at, std::size_t len) {
    int v = 0;
    for (std::size_t i = at; i < at + len; ++i) v = v * 10 + (text[i] - '0');
    return v;
  };
  const int y = num(0, 4), mo = num(5, 2), d = num(8, 2), h = num(11, 2), mi = num(14, 2);
  const int s = text.size() == kLong.size() ? num(17, 2) : 0;
  static constexpr int kMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The month has to be checked before it indexes the table of month lengths below.
  if (y < 1900 || y > 9999 || mo < 1 || mo > 12 || d < 1) return std::nullopt;
  const int maxDay = kMonthDays[mo - 1] + (mo == 2 && leapYear(y) ? 1 : 0);
  if (d > maxDay || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 59) return std::nullopt;
  // Both dates are counted from the same zero, so it cancels out and leaves the days since
  // 1899-12-30; 1900-01-01 gives 2.
  const std::int64_t days = daysFromCivil(y, static_cast<unsigned>(mo), static_cast<unsigned>(d)) -
                            daysFromCivil(1899, 12, 30);
  // The time of day becomes the fraction of a day: 1900-01-01 18:00 gives 2.75.
  return static_cast<double>(days) + (h * 3600.0 + mi * 60.0 + s) / 86400.0;
}

}  // namespace arvena::wb::session
