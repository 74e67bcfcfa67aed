/*
 * Plays a plug-in that keeps one request standing: the first call asks, and each answer is stored
 * before the same request is made again. The host passes the block back on every call, and the
 * input calls get pointers into it, so an answer is read from the same fields the request was made
 * with. What to ask, the defaults and the stored answers sit outside the block, in the one object
 * standIn() returns, where a test can reach them.
 */
#include "tests/desktop/stand_in_plugin.h"

#include <cstring>

#include "contract/short_string.hpp"
#include "workbench/api/host_api.h"

namespace arvena::testing {

namespace {

using wb::session::RequestKind;

struct Block {
  dcal_input result;
  std::int32_t want;
  double real;
  std::int32_t whole;
  str255 text;
  lgl_addr first, last;
};

// Resets the block to the defaults, then returns what the input call left in `want`; a kind with
// no case makes no call and returns 0.
std::int32_t ask(Block& b) {
  const StandInPlugin& s = standIn();
  b.real = s.realDefault;
  b.whole = s.wholeDefault;
  b.text = dcal::make<str255>(s.textDefault);
  b.first = dcal::nilAddr();
  b.last = dcal::nilAddr();
  b.want = 0;
  switch (s.asks) {
    case RequestKind::Point:
      getpointp(&b.result, &b.want);
      break;
    case RequestKind::Integer:
      getint(&b.whole, &b.result, &b.want);
      break;
    case RequestKind::Colour:
      getclr(&b.whole, &b.result, &b.want);
      break;
    case RequestKind::Angle:
      callGetang(0, &b.real, &b.result, &b.want);
      break;
    case RequestKind::Distance:
      callDGetDis(&b.real, &b.result, &b.want);
      break;
    case RequestKind::Real:
      callDGetReal(&b.real, 0, &b.result, &b.want);
      break;
    case RequestKind::Text:
      callDGetstr255(&b.text, 40, &b.result, &b.want);
      break;
    case RequestKind::Polyline:
      callGetPlin(0, 0, 0, 0, 0, 0, &b.first, &b.last, 0, 0, 0, &b.result, &b.want);
      break;
    default:
      break;
  }
  return b.want;
}

StandInAnswer answerIn(const Block& b) {
  StandInAnswer a;
  a.key = b.result.gotkey != 0;
  a.code = b.result.key;
  a.at = b.result.pnt;
  a.real = b.real;
  a.whole = b.whole;
  a.text = dcal::str(b.text);
  a.cancelled = b.result.cancelled != 0;
  // The ends were nil when asked, so only an entered polyline passes here; the local entity just
  // gives vertexChain() a chain to walk.
  if (!dcal::isNil(b.first)) {
    entity e{};
    e.enttype = entpln;
    e.u.pln.frstvert = b.first;
    e.u.pln.lastvert = b.last;
    for (const pvrec& v : wb::vertexChain(e)) a.vertices.push_back(v.pnt);
  }
  return a;
}

}  // namespace

StandInPlugin& standIn() {
  static StandInPlugin s;
  return s;
}

std::int32_t DCAL_CALL StandInMain(std::int32_t, std::int32_t action, void* block, void*) {
  auto* b = static_cast<Block*>(block);
  switch (static_cast<wb::session::MainAction>(action)) {
    case wb::session::MainAction::Size:
      SetLocalSize(sizeof(Block));
      return 1;
    case wb::session::MainAction::Last:
      return 0;
    case wb::session::MainAction::Answer:
      // Store first: ask() overwrites the values and polyline ends that answerIn() reads.
      standIn().answers.push_back(answerIn(*b));
      return ask(*b);
    case wb::session::MainAction::First:
      return ask(*b);
  }
  return 0;
}

}  // namespace arvena::testing
