// The storage's indexes against plain models: the identifier lists (entities of a layer, of a
// group, of the drawing) and the spatial index, through runs of adding, removing and re-adding
// that sweep tombstones, merge pending identifiers and rebuild the tree.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <vector>

#include "workbench/drawing/id_list.h"
#include "workbench/drawing/spatial_index.h"

namespace arvena::testing {
namespace {

using wb::Extent;
using wb::Id;
using wb::IdList;
using wb::PlanBox;
using wb::SpatialIndex;

void expectSame(const IdList& list, const std::set<Id>& model) {
  ASSERT_EQ(list.size(), model.size());
  EXPECT_EQ(std::vector<Id>(list.begin(), list.end()), std::vector<Id>(model.begin(), model.end()));
  for (Id after : {0, 1, 7, 50, 199, 200, 5000}) {
    auto it = model.upper_bound(after);
    EXPECT_EQ(list.next(after), it == model.end() ? 0 : *it) << "after " << after;
  }
}

// Each case: how many identifiers are added in order, then which are removed and which of the
// removed come back (every k-th), and whether the list is read between the steps.
struct ListCase {
  const char* name;
  Id count;
  int removeEvery;  // remove the identifiers divisible by this
  int readdEvery;   // of those, add back the ones divisible by this
  bool readBetween;
};

TEST(IdListTest, FollowsASortedSetThroughRemovalsAndReadditions) {
  const ListCase cases[] = {
      {"few, no sweep", 20, 3, 2, true},
      {"most removed, swept", 200, 1, 7, false},
      {"most removed, read between", 200, 1, 7, true},
      {"every other, all back", 150, 2, 1, false},
      {"every other, all back, read between", 150, 2, 1, true},
      {"tail removed and back", 100, 1, 1, false},
  };
  for (const ListCase& c : cases) {
    SCOPED_TRACE(c.name);
    IdList list;
    std::set<Id> model;
    for (Id id = 1; id <= c.count; ++id) {
      list.insert(id);
      model.insert(id);
    }
    expectSame(list, model);
    std::vector<Id> removed;
    for (Id id = 1; id <= c.count; ++id) {
      if (id % c.removeEvery) continue;
      list.erase(id);
      model.erase(id);
      removed.push_back(id);
      if (c.readBetween && id % 16 == 0) expectSame(list, model);
    }
    expectSame(list, model);
    // Brought back newest first, as undo may, so that they land before identifiers in the list.
    std::reverse(removed.begin(), removed.end());
    for (Id id : removed) {
      if (id % c.readdEvery) continue;
      list.insert(id);
      model.insert(id);
      if (c.readBetween && id % 8 == 0) expectSame(list, model);
    }
    expectSame(list, model);
    // A newer identifier after older ones came back still goes in order.
    list.insert(c.count + 5);
    model.insert(c.count + 5);
    expectSame(list, model);
  }
}

TEST(IdListTest, RandomRunMatchesASortedSet) {
  std::mt19937 rng(12345);
  IdList list;
  std::set<Id> model;
  Id next = 1;
  for (int step = 0; step < 5000; ++step) {
    const int what = static_cast<int>(rng() % 10);
    if (what < 5 || model.empty()) {
      list.insert(next);
      model.insert(next++);
    } else if (what < 8) {
      auto it = model.begin();
      std::advance(it, static_cast<long>(rng() % model.size()));
      list.erase(*it);
      model.erase(it);
    } else {
      // An old identifier not in the list comes back (an undone deletion).
      const Id id = 1 + static_cast<Id>(rng() % static_cast<unsigned>(next - 1));
      if (!model.count(id)) {
        list.insert(id);
        model.insert(id);
      }
    }
    if (step % 97 == 0) expectSame(list, model);
  }
  expectSame(list, model);
}

Extent extentOf(double x0, double y0, double x1, double y1) {
  Extent e;
  e.add(Point{x0, y0, 0});
  e.add(Point{x1, y1, 0});
  return e;
}

std::vector<Id> sorted(std::vector<Id> ids) {
  std::sort(ids.begin(), ids.end());
  return ids;
}

// The entries of the model that meet, or lie within, the box.
std::vector<Id> modelQuery(const std::map<Id, Extent>& model, const PlanBox& b, bool within) {
  std::vector<Id> out;
  for (const auto& [id, e] : model) {
    const bool meets = e.lo.x <= b.maxx && e.hi.x >= b.minx && e.lo.y <= b.maxy && e.hi.y >= b.miny;
    const bool inside =
        e.lo.x >= b.minx && e.hi.x <= b.maxx && e.lo.y >= b.miny && e.hi.y <= b.maxy;
    if (within ? inside : meets) out.push_back(id);
  }
  return out;
}

void expectSameQueries(const SpatialIndex& index, const std::map<Id, Extent>& model) {
  ASSERT_EQ(index.size(), model.size());
  const PlanBox boxes[] = {
      {0, 0, 100, 100}, {-10, -10, 5000, 5000}, {250, 250, 260, 260}, {990, 0, 1010, 3000}};
  for (const PlanBox& b : boxes) {
    EXPECT_EQ(sorted(index.intersecting(b)), modelQuery(model, b, false));
    EXPECT_EQ(sorted(index.within(b)), modelQuery(model, b, true));
  }
}

TEST(SpatialIndexTest, MovedEntityIsFoundOnlyWhereItIsNow) {
  SpatialIndex index;
  index.insert(1, extentOf(0, 0, 10, 10));
  index.insert(2, extentOf(20, 0, 30, 10));
  index.remove(1, extentOf(0, 0, 10, 10));
  index.insert(1, extentOf(500, 500, 510, 510));
  EXPECT_EQ(sorted(index.intersecting({-1, -1, 11, 11})), std::vector<Id>{});
  EXPECT_EQ(sorted(index.intersecting({499, 499, 501, 501})), std::vector<Id>{1});
  EXPECT_EQ(index.size(), 2u);
  const auto before = index.version();
  index.remove(7, extentOf(0, 0, 1, 1));  // not in the index: nothing changes
  EXPECT_EQ(index.size(), 2u);
  EXPECT_EQ(index.version(), before);
}

TEST(SpatialIndexTest, QueriesMatchAModelThroughRemovalsAndRebuilds) {
  SpatialIndex index;
  std::map<Id, Extent> model;
  std::mt19937 rng(777);
  auto place = [&](Id id) {
    const double x = static_cast<double>(rng() % 3000), y = static_cast<double>(rng() % 3000);
    const Extent e = extentOf(x, y, x + static_cast<double>(rng() % 40), y + 30);
    index.insert(id, e);
    model[id] = e;
  };
  for (Id id = 1; id <= 3000; ++id) place(id);
  expectSameQueries(index, model);
  // Most removed (several rebuilds), some moved, then new ones added.
  for (Id id = 1; id <= 3000; ++id) {
    if (id % 5 == 0) continue;
    index.remove(id, model[id]);
    model.erase(id);
    if (id % 600 == 0) expectSameQueries(index, model);
  }
  for (Id id = 5; id <= 3000; id += 10) place(id);
  for (Id id = 3001; id <= 3500; ++id) place(id);
  expectSameQueries(index, model);
  index.clear();
  model.clear();
  expectSameQueries(index, model);
  place(1);
  expectSameQueries(index, model);
}

}  // namespace
}  // namespace arvena::testing
