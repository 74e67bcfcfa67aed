// Polyline vertex chains: each vertex keeps its address for as long as it exists, and knows its
// neighbours. A chain exists on its own from its first vertex on, and belongs to the polyline it
// is added or written with.
#include <cstring>

#include "contract/short_string.hpp"
#include "workbench/drawing/document.h"
#include "workbench/drawing/entity_geometry.h"

namespace arvena::wb {

namespace {

constexpr uint16_t kVoidStart = 1u << 0;
constexpr uint16_t kVoidClose = 1u << 1;

bool hasMarker(const VertexRecord& v, uint16_t bit) {
  // At shape 1 the bulge bytes hold a real double, whose low bits could look like a marker by
  // chance, so that shape is ruled out first.
  return v.shape != 1 && (vertexMarker(v) & bit) != 0;
}

// Takes over only what a caller may set. The links and the chain stay as the record has them, so a
// stale next or prev in the caller's copy cannot relink a chain.
void copyInto(VertexRecord& r, const pvrec& v) {
  r.pnt = v.pnt;
  r.shape = v.shape;
  r.hidden = v.hidden != 0;
  std::memcpy(r.bulge, &v.bulge, sizeof r.bulge);
}

}  // namespace

void Document::initVertex(pvrec& v) const {
  std::memset(&v, 0, sizeof v);
  v.shape = 0;
  v.pnt.z = zbase_;
}

// The first point of the loop a vertex belongs to. The outer loop runs from the chain's first
// vertex to the first void-start connector; each void runs from the vertex after its connector to
// its closing vertex. Connectors and closing vertices lead back to the outer loop's start.
Point Document::loopFirstPoint(Id id) const {
  const VertexRecord* v = storage_->vertex(id);
  const ChainRecord* c = storage_->chain(v->chain);
  const Point chainFirst = storage_->vertex(c->first)->pnt;
  if (hasMarker(*v, kVoidStart) || hasMarker(*v, kVoidClose)) return chainFirst;
  // Walks back until a marker settles the loop. In A B C S D E F, with S a void start and F its
  // closing vertex, E meets S and yields D, while C runs out at A and yields A.
  for (const VertexRecord* w = v->prev ? storage_->vertex(v->prev) : nullptr; w;
       w = w->prev ? storage_->vertex(w->prev) : nullptr) {
    if (hasMarker(*w, kVoidStart)) {
      const VertexRecord* first = w->next ? storage_->vertex(w->next) : nullptr;
      return first ? first->pnt : chainFirst;
    }
    if (hasMarker(*w, kVoidClose)) return chainFirst;
  }
  return chainFirst;
}

void Document::fillVertex(Id id, pvrec& v) const {
  const VertexRecord& r = *storage_->vertex(id);
  std::memset(&v, 0, sizeof v);
  v.addr = vertexAddr(id);
  v.next = vertexAddr(r.next);
  v.prev = vertexAddr(r.prev);
  v.pnt = r.pnt;
  v.shape = r.shape;
  v.hidden = r.hidden ? 1 : 0;
  std::memcpy(&v.bulge, r.bulge, sizeof r.bulge);
  v.last = r.next == 0 ? 1 : 0;
  const VertexRecord* n = r.next ? storage_->vertex(r.next) : nullptr;
  // The last vertex of a loop leads back to that loop's start rather than on to a connector: in A
  // B C S D E F, C gets A.
  v.nextpnt = n && !hasMarker(*n, kVoidStart) ? n->pnt : loopFirstPoint(id);
}

bool Document::getVertex(lgl_addr addr, lgl_addr frst, pvrec& v) const {
  const Id id = vertexId(addr);
  const VertexRecord* r = storage_->vertex(id);
  if (!r) return false;
  if (!dcal::isNil(frst) && chainOfVertex(frst) != r->chain) return false;
  fillVertex(id, v);
  return true;
}

// The incoming value of last is not read; the end is taken from the stored chain. A nil frst
// starts a new chain.
bool Document::addVertex(pvrec& v, lgl_addr& frst, lgl_addr& last) {
  lgl_addr after{0, 0};
  if (!dcal::isNil(frst)) {
    const ChainRecord* c = storage_->chain(chainOfVertex(frst));
    if (!c) return false;
    after = vertexAddr(c->last);
  }
  return insertVertex(v, after, frst, last);
}

// The place follows from the two addresses: with after set, the vertex goes behind it; with only
// frst set, it goes before the chain's first vertex; with neither, it begins a new chain.
bool Document::insertVertex(pvrec& v, lgl_addr after, lgl_addr& frst, lgl_addr& last) {
  Id chain = 0;
  if (!dcal::isNil(frst)) {
    chain = chainOfVertex(frst);
    if (!chain) return false;
  }
  if (!dcal::isNil(after)) {
    const Id ac = chainOfVertex(after);
    if (!ac || (chain && ac != chain)) return false;
    chain = ac;
  }
  // A chain's own id is drawn from the vertex numbers too, so a first vertex needs two. The check
  // stands before write() so that a refusal changes nothing.
  if (!roomFor(AddrKind::vertex, chain ? 1 : 2)) return false;
  Storage& s = write();
  const Id id = s.newId(AddrKind::vertex);
  VertexRecord r;
  copyInto(r, v);
  ChainRecord c{};
  if (chain) {
    c = *s.chain(chain);
  } else {
    chain = s.newId(AddrKind::vertex);
  }
  r.chain = chain;
  const Id afterId = vertexId(after);
  // Inserting X after A in A B gives X the links A and B, then A.next and B.prev become X; the
  // chain's ends stay.
  if (afterId) {
    VertexRecord a = *s.vertex(afterId);
    r.prev = afterId;
    r.next = a.next;
    a.next = id;
    s.putVertex(afterId, a);
  } else {
    r.prev = 0;
    r.next = c.first;
  }
  if (r.next) {
    VertexRecord n = *s.vertex(r.next);
    n.prev = id;
    s.putVertex(r.next, n);
  }
  if (!r.prev) c.first = id;
  if (!r.next) c.last = id;
  ++c.count;
  s.putVertex(id, r);
  s.putChain(chain, c);
  frst = vertexAddr(c.first);
  last = vertexAddr(c.last);
  // Comes after the vertex and chain are stored, because the neighbours and the loop's start are
  // read back from storage.
  fillVertex(id, v);
  return true;
}

bool Document::updateVertex(pvrec& v) {
  const Id id = vertexId(v.addr);
  const VertexRecord* old = storage_->vertex(id);
  if (!old) return false;
  // Starting from the stored record keeps its links and chain.
  VertexRecord r = *old;
  copyInto(r, v);
  write().putVertex(id, r);
  fillVertex(id, v);
  return true;
}

bool Document::deleteVertex(lgl_addr addr, lgl_addr& frst, lgl_addr& last) {
  const Id id = vertexId(addr);
  const VertexRecord* old = storage_->vertex(id);
  if (!old) return false;
  if (!dcal::isNil(frst) && chainOfVertex(frst) != old->chain) return false;
  const VertexRecord r = *old;
  Storage& s = write();
  ChainRecord c = *s.chain(r.chain);
  if (r.prev) {
    VertexRecord p = *s.vertex(r.prev);
    p.next = r.next;
    s.putVertex(r.prev, p);
  } else {
    c.first = r.next;
  }
  if (r.next) {
    VertexRecord n = *s.vertex(r.next);
    n.prev = r.prev;
    s.putVertex(r.next, n);
  } else {
    c.last = r.prev;
  }
  --c.count;
  s.eraseVertex(id);
  // The last vertex to go takes the chain record with it, so that no empty chain is left behind.
  if (c.count <= 0) {
    s.eraseChain(r.chain);
  } else {
    s.putChain(r.chain, c);
  }
  frst = vertexAddr(c.count > 0 ? c.first : 0);
  last = vertexAddr(c.count > 0 ? c.last : 0);
  return true;
}

// Both ends are included, and a nil last runs to the chain's end. The result is empty when frst is
// unknown, when last is in another chain, or when it lies before frst.
std::vector<pvrec> Document::chainRange(lgl_addr frst, lgl_addr last) const {
  std::vector<pvrec> out;
  const Id from = vertexId(frst);
  const VertexRecord* f = storage_->vertex(from);
  if (!f) return out;
  const Id to = vertexId(last);
  if (!dcal::isNil(last) && chainOfVertex(last) != f->chain) return out;
  for (Id v = from; v;) {
    pvrec p;
    fillVertex(v, p);
    out.push_back(p);
    if (v == to) break;
    v = storage_->vertex(v)->next;
    if (!v && to) return {};
  }
  // The copies form a loop of their own; the stored chain is untouched.
  out.back().nextpnt = out.front().pnt;
  return out;
}

std::vector<pvrec> Document::chainOf(lgl_addr anyVertex) const {
  std::vector<pvrec> out;
  const ChainRecord* c = storage_->chain(chainOfVertex(anyVertex));
  if (!c) return out;
  out.reserve(static_cast<std::size_t>(c->count));
  for (Id v = c->first; v; v = storage_->vertex(v)->next) {
    pvrec p;
    fillVertex(v, p);
    out.push_back(p);
  }
  return out;
}

}  // namespace arvena::wb
