#include "workbench/drawing/spatial_index.h"

#include <atomic>
#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>
#include <boost/iterator/function_output_iterator.hpp>
#include <utility>

namespace arvena::wb {

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;

using BgPoint = bg::model::point<double, 2, bg::cs::cartesian>;
using BgBox = bg::model::box<BgPoint>;
// An extent and its entry's slot.
using Value = std::pair<BgBox, std::uint32_t>;

// Entries inserted since the last query wait in `pending`, and entries removed since then in
// `doomed`: the next query applies them to the tree one by one when they are few beside it, or
// builds the tree afresh when they are many (a table deleted and drawn again), which packs the
// live entries at a fraction of the cost of inserting and removing them one at a time.
struct SpatialIndex::Tree {
  bgi::rtree<Value, bgi::quadratic<16>> rtree;
  std::vector<Value> pending;
  std::vector<Value> doomed;
};

namespace {

BgBox toBox(const Extent& e) {
  return BgBox(BgPoint(e.lo.x, e.lo.y), BgPoint(e.hi.x, e.hi.y));
}

BgBox toBox(const PlanBox& b) {
  return BgBox(BgPoint(b.minx, b.miny), BgPoint(b.maxx, b.maxy));
}

}  // namespace

namespace {

// Marked entries are swept out once they outnumber the live ones by this many, so that a small
// index is not rebuilt at every removal.
constexpr std::size_t kRemovedSlack = 256;

std::uint64_t nextVersion() {
  static std::atomic<std::uint64_t> last{0};
  return ++last;
}

}  // namespace

SpatialIndex::SpatialIndex() : tree_(std::make_unique<Tree>()), version_(nextVersion()) {}
SpatialIndex::~SpatialIndex() = default;

void SpatialIndex::insert(Id id, const Extent& e) {
  if (e.empty) return;
  remove(id, e);
  const auto slot = static_cast<std::uint32_t>(slots_.size());
  slots_.push_back(id);
  slotOf_[id] = slot;
  tree_->pending.emplace_back(toBox(e), slot);
  version_ = nextVersion();
}

void SpatialIndex::remove(Id id, const Extent& e) {
  if (e.empty) return;
  auto it = slotOf_.find(id);
  if (it == slotOf_.end()) return;
  slots_[it->second] = 0;
  tree_->doomed.emplace_back(toBox(e), it->second);
  slotOf_.erase(it);
  ++removed_;
  version_ = nextVersion();
  if (removed_ > slotOf_.size() + kRemovedSlack) rebuild();
}

void SpatialIndex::settle() const {
  std::vector<Value>& pending = tree_->pending;
  std::vector<Value>& doomed = tree_->doomed;
  if (pending.empty() && doomed.empty()) return;
  const std::size_t changes = pending.size() + doomed.size();
  if (changes > kRemovedSlack && changes * 4 > tree_->rtree.size()) {
    rebuild();
    return;
  }
  // An entry removed while it still waited is not in the tree; it is dropped from `pending` below.
  for (const Value& v : doomed)
    if (tree_->rtree.remove(v)) --removed_;
  doomed.clear();
  for (const Value& v : pending) {
    if (slots_[v.second]) {
      tree_->rtree.insert(v);
    } else {
      --removed_;  // removed before it reached the tree
    }
  }
  pending.clear();
}

void SpatialIndex::rebuild() const {
  std::vector<Value> live;
  live.reserve(slotOf_.size());
  std::vector<Id> slots;
  slots.reserve(slotOf_.size());
  auto keep = [&](const Value& v) {
    const Id id = slots_[v.second];
    if (!id) return;
    const auto slot = static_cast<std::uint32_t>(slots.size());
    slots.push_back(id);
    slotOf_[id] = slot;
    live.emplace_back(v.first, slot);
  };
  for (const Value& v : tree_->rtree) keep(v);
  for (const Value& v : tree_->pending) keep(v);
  // The range constructor packs the entries into full nodes.
  tree_->rtree = bgi::rtree<Value, bgi::quadratic<16>>(live.begin(), live.end());
  tree_->pending.clear();
  tree_->doomed.clear();
  slots_ = std::move(slots);
  removed_ = 0;
}

void SpatialIndex::touch() {
  version_ = nextVersion();
}

void SpatialIndex::clear() {
  tree_->rtree.clear();
  tree_->pending.clear();
  tree_->doomed.clear();
  slots_.clear();
  slotOf_.clear();
  removed_ = 0;
  version_ = nextVersion();
}

std::size_t SpatialIndex::size() const {
  return slotOf_.size();
}

std::vector<Id> SpatialIndex::intersecting(const PlanBox& b) const {
  settle();
  std::vector<Id> out;
  tree_->rtree.query(bgi::intersects(toBox(b)),
                     boost::make_function_output_iterator([&](const Value& v) {
                       if (const Id id = slots_[v.second]) out.push_back(id);
                     }));
  return out;
}

std::vector<Id> SpatialIndex::within(const PlanBox& b) const {
  settle();
  std::vector<Id> out;
  tree_->rtree.query(bgi::covered_by(toBox(b)),
                     boost::make_function_output_iterator([&](const Value& v) {
                       if (const Id id = slots_[v.second]) out.push_back(id);
                     }));
  return out;
}

}  // namespace arvena::wb
