/*
 * Prepares a host for each test, fills it with polylines, spaces and texts, and checks at the end
 * that the layers are as they were. The set-up copies the host's function table and then swaps in
 * counting versions of the two scratch layer calls, which pass on to the copy. Entities are built
 * in a local record, added through the host and read back by address, so tests compare what the
 * drawing holds and not the record they passed in.
 */
#include "tests/outline_geometry/outline_fixture.h"

#include <cstring>

#include "contract/short_string.hpp"
#include "macro/host/host_api.h"
#include "macro/host/process_state.h"
#include "workbench/api/host_state.h"
#include "workbench/drawing/document.h"

namespace arvena::testing {

namespace {

DcalFunctions gRealHost{};
int gOpenScratch = 0;

lgl_addr CountingLyrInit() {
  const lgl_addr a = gRealHost.lyr_init();
  // A nil address means no layer was made, so there is none to discard later and nothing to count.
  if (!dcal::isNil(a)) ++gOpenScratch;
  return a;
}

void CountingLyrTerm(lgl_addr a) {
  // Counts every call, so discarding more layers than were made drives the count below zero, which
  // the check for exactly 0 reports as well.
  --gOpenScratch;
  gRealHost.lyr_term(a);
}

std::vector<lgl_addr> LayerList() {
  std::vector<lgl_addr> out;
  for (lgl_addr a = host().lyr_first(); !dcal::isNil(a); a = host().lyr_next(a)) out.push_back(a);
  return out;
}

// Compares position by position, so a changed order counts as a change too.
bool SameLayers(const std::vector<lgl_addr>& a, const std::vector<lgl_addr>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (!dcal::sameAddr(a[i], b[i])) return false;
  }
  return true;
}

}  // namespace

Outline Rectangle(double x, double y, double w, double h, bool shortFirst) {
  // Still counter-clockwise, but starting at the lower right corner, so the first side is the one
  // of length h.
  if (shortFirst) return {{x + w, y}, {x + w, y + h}, {x, y + h}, {x, y}};
  return {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
}

Outline Reversed(const Outline& o) {
  // Vertex k of the result stands at old vertex n-k (mod n) and carries the old side that ended
  // there, run backwards.
  const std::size_t n = o.size();
  Outline r(n);
  for (std::size_t k = 0; k < n; ++k) {
    // With four vertices and k = 1 the point is old vertex 3 and the side is old side 2, which ran
    // from vertex 2 to vertex 3. Run backwards its arc sweeps the other way, hence the negated
    // bulge.
    const Vx& at = o[(n - k) % n];
    const Vx& side = o[(2 * n - k - 1) % n];
    r[k] = Vx{at.x, at.y, -side.bulge};
  }
  return r;
}

// The bulge stays as it is, since it depends on the sweep of the arc and not on its direction in
// the plan.
Outline Turned(const Outline& o, double ang, double cx, double cy) {
  Outline r = o;
  const double c = std::cos(ang), s = std::sin(ang);
  for (Vx& v : r) {
    const double dx = v.x - cx, dy = v.y - cy;
    v.x = cx + dx * c - dy * s;
    v.y = cy + dx * s + dy * c;
  }
  return r;
}

void OutlineTest::SetUp() {
  HostTest::SetUp();
  // The copy must be taken before the two entries are replaced, or the counting functions would
  // call themselves.
  gRealHost = gHost;
  gHost.lyr_init = &CountingLyrInit;
  gHost.lyr_term = &CountingLyrTerm;
  gOpenScratch = 0;
  locals_ = std::make_unique<MacroLocals>();
  processState().locals = locals_.get();
  // Work on a layer other than the first, so that a current layer left unrestored shows.
  lgl_addr work{};
  const str255 name = dcal::make<str255>("Rooms");
  ASSERT_TRUE(host().lyr_create(&name, &work));
  host().lyr_set(work);
  // Taken after the work layer is made and set current, so that this layer belongs to the expected
  // state.
  layersBefore_ = LayerList();
  currentBefore_ = host().getlyrcurr();
  ASSERT_TRUE(dcal::sameAddr(currentBefore_, work));
}

void OutlineTest::TearDown() {
  EXPECT_EQ(gOpenScratch, 0) << "a scratch layer was left behind";
  EXPECT_TRUE(SameLayers(LayerList(), layersBefore_)) << "the layer list changed";
  EXPECT_TRUE(dcal::sameAddr(host().getlyrcurr(), currentBefore_)) << "current layer changed";
  // The process state holds a plain pointer to locals owned by the fixture, so it is cleared
  // before they are destroyed.
  processState().locals = nullptr;
  HostTest::TearDown();
}

entity OutlineTest::AddPolyline(const Outline& o, double base, double hite) {
  entity e{};
  host().ent_init(&e, entpln);
  for (const Vx& p : o) {
    pvrec v{};
    host().polyvert_init(&v);
    v.pnt = Point{p.x, p.y, 0};
    if (p.bulge != 0) {
      v.shape = 1;
      v.bulge = p.bulge;
    } else {
      v.shape = 0;
      // The marker shares its storage with the bulge, so it is set on straight vertices only; on
      // an arc it would spoil the bulge.
      dcal_vert_set_marker(&v, 0);
    }
    EXPECT_TRUE(host().polyvert_add(&v, &e.u.pln.frstvert, &e.u.pln.lastvert));
  }
  e.u.pln.base = base;
  e.u.pln.hite = hite;
  e.u.pln.closed = 1;
  EXPECT_TRUE(host().ent_add(&e));
  return e;
}

entity OutlineTest::AddSpace(const Outline& o, double base, double hite, std::uint16_t flags,
                             double wallThick) {
  entity e = AddPolyline(o, base, hite);
  model::StandardAtr rec{};
  model::SpaceRecordOptions opts;
  opts.wallWidth = wallThick;
  model::InitStandardAtr(rec, "zr~TEST00001", "Room", 0, 0, hite - base, model::CeilingMode::Flat,
                         "", "1", opts);
  rec.Flags = flags;
  // With the ceiling taken from the model, the height given at creation is cleared, so a test
  // cannot pass on a height that was never measured.
  if (model::FlagSet(flags, model::space_flag::CeilingFromModel)) rec.Height1 = 0;
  EXPECT_TRUE(model::WriteSpaceAtr(e, rec));
  return Reload(e);
}

entity OutlineTest::AddText(const Point& p, const char* text, double size, double ang) {
  entity e{};
  host().ent_init(&e, enttxt);
  e.u.txt.pnt = p;
  e.u.txt.size = size;
  e.u.txt.ang = ang;
  e.u.txt.aspect = 1;
  e.u.txt.slant = 0;
  e.u.txt.just = just_left;
  dcal::assign(e.u.txt.str, text);
  EXPECT_TRUE(host().ent_add(&e));
  return e;
}

entity OutlineTest::Reload(const entity& e) {
  entity r{};
  EXPECT_TRUE(host().ent_get(&r, e.addr));
  return r;
}

// Ends at the vertex flagged last, at a nil address or at a failed read. In the last case the
// chain comes back short, which the callers' counts or point lists show.
std::vector<pvrec> OutlineTest::Chain(const entity& e) {
  std::vector<pvrec> out;
  const lgl_addr first = e.u.pln.frstvert;
  for (lgl_addr a = first; !dcal::isNil(a);) {
    pvrec v{};
    if (!host().polyvert_get(&v, a, first)) break;
    out.push_back(v);
    if (v.last) break;
    a = v.next;
  }
  return out;
}

double OutlineTest::Area(const entity& e) {
  return host().pline_area(e.u.pln.frstvert, e.u.pln.lastvert);
}

double OutlineTest::Perimeter(const entity& e) {
  return host().pline_perim(e.u.pln.frstvert, e.u.pln.lastvert);
}

std::size_t OutlineTest::EntityCount() {
  return wb::document().storage().entityCount();
}

int OpenScratchLayers() {
  return gOpenScratch;
}

std::uint16_t Marker(const pvrec& v) {
  return dcal_vert_marker(&v);
}

::testing::AssertionResult NearPoint(const Point& actual, double x, double y, double tol) {
  if (std::abs(actual.x - x) <= tol && std::abs(actual.y - y) <= tol) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << "(" << actual.x << ", " << actual.y << ") is not near (" << x << ", " << y << ")";
}

}  // namespace arvena::testing
