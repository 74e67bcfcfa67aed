// Host functions over polyline vertices.
#include "contract/short_string.hpp"
#include "workbench/api/host_api.h"
#include "workbench/api/host_state.h"
#include "workbench/drawing/document.h"

using arvena::wb::document;

extern "C" {

void DCAL_CALL polyvert_init(pvrec* v) {
  if (v) document().initVertex(*v);
}

dcal_bool DCAL_CALL polyvert_get(pvrec* v, lgl_addr addr, lgl_addr frst) {
  return v && document().getVertex(addr, frst, *v);
}

// All three pointers are tested before the document is called, so a missing chain end fails the
// call without changing the drawing.
dcal_bool DCAL_CALL polyvert_add(pvrec* v, lgl_addr* frst, lgl_addr* last) {
  return v && frst && last && document().addVertex(*v, *frst, *last);
}

dcal_bool DCAL_CALL polyvert_ins(pvrec* v, lgl_addr after, lgl_addr* frst, lgl_addr* last) {
  return v && frst && last && document().insertVertex(*v, after, *frst, *last);
}

dcal_bool DCAL_CALL polyvert_update(pvrec* v) {
  return v && document().updateVertex(*v);
}

dcal_bool DCAL_CALL polyvert_del(lgl_addr addr, lgl_addr* frst, lgl_addr* last) {
  return frst && last && document().deleteVertex(addr, *frst, *last);
}

}  // extern "C"

namespace arvena::wb {

namespace {
// A chain longer than this is taken as a damaged one and not followed further.
constexpr std::size_t kMaxChainVertices = 1u << 22;
}  // namespace

// Follows the next links from the entity's first vertex and collects copies. The entity must be a
// polyline, since its type is not checked before `u.pln` is read. A nil first vertex gives an
// empty chain, and an unreadable vertex ends the walk with those read so far.
std::vector<pvrec> vertexChain(const entity& e) {
  std::vector<pvrec> chain;
  const lgl_addr first = e.u.pln.frstvert;
  lgl_addr addr = first;
  while (!dcal::isNil(addr) && chain.size() < kMaxChainVertices) {
    pvrec v{};
    if (!polyvert_get(&v, addr, first)) break;
    chain.push_back(v);
    // Stops at the marked last vertex or at one linked to itself. A ring of several vertices
    // without a last mark is ended by the size limit instead.
    if (v.last || dcal::sameAddr(v.next, addr)) break;
    addr = v.next;
  }
  return chain;
}

}  // namespace arvena::wb
