/*
 * Reads the text typed on the value line according to the kind of request the plug-in has pending,
 * and passes the value to the session. answerTyped looks up the pending kind, parses with the
 * matching typed... helper and returns the session's own reply, or a message when the text cannot
 * be read. Each helper gives nothing for unreadable text, so a bad entry never reaches the
 * session. typedEcho uses the same length parser but answers nothing, so it can show how a text
 * will be read without using up the request.
 */
#include "workbench/desktop/value_entry.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

#include "contract/short_string.hpp"
#include "workbench/api/host_api.h"
#include "workbench/geometry/number_text.h"
#include "workbench/session/input_answer.h"

namespace arvena::wb::desktop {

namespace {

using session::menuState;
using session::RequestKind;

std::optional<double> typedLength(std::string_view text) {
  const str255 s = dcal::make<str255>(text);
  double value = 0;
  // A parse that succeeds can still give an infinite or undefined value, which must not reach the
  // drawing.
  if (!todis(&s, &value) || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<double> typedAngle(std::string_view text) {
  const str255 s = dcal::make<str255>(text);
  double value = 0;
  if (!Str2Ang(&s, 0, &value) || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<double> typedReal(std::string_view text) {
  const std::string n = geometry::normalizedInput(text);
  double value = 0;
  const char* end = n.data() + n.size();
  const auto [ptr, ec] = std::from_chars(n.data(), end, value);
  // The whole text has to be used up, so "12abc" is refused instead of read as 12. from_chars also
  // accepts "inf" and "nan", which the finite check turns away.
  if (n.empty() || ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<std::int32_t> typedWhole(std::string_view text) {
  const std::string n = geometry::normalizedInput(text);
  std::int32_t value = 0;
  const char* end = n.data() + n.size();
  // from_chars does not take a leading plus sign, so it is stepped over: "+12" reads as 12.
  const char* begin = n.data() + (!n.empty() && n[0] == '+' ? 1 : 0);
  const auto [ptr, ec] = std::from_chars(begin, end, value);
  // "2.5" stops at the point and is refused, not cut to 2; a number beyond 32 bits, such as
  // 3000000000, is reported as out of range and refused too.
  if (n.empty() || ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

std::string lengthText(double v) {
  str255 text{};
  tostr(v, &text, 1);
  return dcal::str(text);
}

std::string answerTypedPoint(std::string_view text) {
  // The first comma separates the coordinates, so a comma cannot serve as a decimal sign: "3,5" is
  // the point X 3, Y 5.
  const std::size_t comma = text.find(',');
  if (comma == std::string_view::npos) return "type a point as X, Y";
  const auto x = typedLength(text.substr(0, comma));
  const auto y = typedLength(text.substr(comma + 1));
  if (!x || !y) return "\"" + std::string(text) + "\" is not a point (X, Y in drawing lengths)";
  return session::answerPoint(Point{*x, *y, 0});
}

bool blank(std::string_view text) {
  // Empty text counts as blank as well, since nothing is found in it.
  return text.find_first_not_of(" \t") == std::string_view::npos;
}

std::string notA(std::string_view text, const char* what) {
  return "\"" + std::string(text) + "\" is not " + what;
}

}  // namespace

// Follows entryCaption, so giving a kind a caption also marks it as typed. Such a kind needs its
// own case in answerTyped too, or its text is turned down there.
bool takesTypedValue(RequestKind kind) {
  return !entryCaption(kind).empty();
}

std::string entryCaption(RequestKind kind) {
  switch (kind) {
    case RequestKind::Point:
      return "Point (X, Y)";
    case RequestKind::Integer:
      return "Whole number";
    case RequestKind::Angle:
      return "Angle";
    case RequestKind::Colour:
      return "Colour (0-255)";
    case RequestKind::Distance:
      return "Distance";
    case RequestKind::Real:
      return "Number";
    case RequestKind::Text:
      return "Text";
    default:
      return {};
  }
}

std::string answerTyped(std::string_view typed) {
  const RequestKind kind = menuState().pending.kind;
  // Text is handled before the blank test because spaces, or nothing at all, are a valid answer to
  // a text request.
  if (kind == RequestKind::Text) return session::answerText(typed);
  if (!takesTypedValue(kind)) return "the plug-in does not wait for a typed value";
  if (blank(typed)) {
    // A point shows no default to accept, so blank text gets a hint and the request stays open.
    if (kind == RequestKind::Point) return "type a point as X, Y or pick one in the drawing";
    return session::acceptDefault();
  }
  switch (kind) {
    case RequestKind::Point:
      return answerTypedPoint(typed);
    case RequestKind::Distance: {
      const auto v = typedLength(typed);
      return v ? session::answerDistance(*v) : notA(typed, "a distance");
    }
    case RequestKind::Angle: {
      const auto v = typedAngle(typed);
      return v ? session::answerAngle(*v) : notA(typed, "an angle");
    }
    case RequestKind::Real: {
      const auto v = typedReal(typed);
      return v ? session::answerReal(*v) : notA(typed, "a number");
    }
    case RequestKind::Integer: {
      const auto v = typedWhole(typed);
      return v ? session::answerInteger(*v) : notA(typed, "a whole number");
    }
    case RequestKind::Colour: {
      const auto v = typedWhole(typed);
      // Text that is no number and a number out of range, such as 256 or -1, get the same message.
      if (!v || *v < 0 || *v > 255) return notA(typed, "a colour number from 0 to 255");
      return session::answerColour(*v);
    }
    default:
      return "the plug-in does not wait for a typed value";
  }
}

std::string typedEcho(RequestKind kind, std::string_view typed) {
  if (kind == RequestKind::Point) {
    const std::size_t comma = typed.find(',');
    // Without a comma the point is still half typed, so there is nothing to echo yet.
    if (comma == std::string_view::npos) return {};
    const auto x = typedLength(typed.substr(0, comma));
    const auto y = typedLength(typed.substr(comma + 1));
    if (!x || !y) return {};
    return "X " + lengthText(*x) + "   Y " + lengthText(*y);
  }
  if (kind == RequestKind::Distance) {
    const auto v = typedLength(typed);
    return v ? lengthText(*v) : std::string();
  }
  return {};
}

}  // namespace arvena::wb::desktop
