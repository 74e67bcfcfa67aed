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
using Value = std::pair<BgBox, Id>;

struct SpatialIndex::Tree {
  bgi::rtree<Value, bgi::quadratic<16>> rtree;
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

std::uint64_t nextVersion() {
  static std::atomic<std::uint64_t> last{0};
  return ++last;
}

}  // namespace

SpatialIndex::SpatialIndex() : tree_(std::make_unique<Tree>()), version_(nextVersion()) {}
SpatialIndex::~SpatialIndex() = default;

void SpatialIndex::insert(Id id, const Extent& e) {
  if (e.empty) return;
  tree_->rtree.insert(Value(toBox(e), id));
  version_ = nextVersion();
}

void SpatialIndex::remove(Id id, const Extent& e) {
  if (e.empty) return;
  tree_->rtree.remove(Value(toBox(e), id));
  version_ = nextVersion();
}

void SpatialIndex::clear() {
  tree_->rtree.clear();
  version_ = nextVersion();
}

std::size_t SpatialIndex::size() const {
  return tree_->rtree.size();
}

std::vector<Id> SpatialIndex::intersecting(const PlanBox& b) const {
  std::vector<Id> out;
  tree_->rtree.query(
      bgi::intersects(toBox(b)),
      boost::make_function_output_iterator([&](const Value& v) { out.push_back(v.second); }));
  return out;
}

std::vector<Id> SpatialIndex::within(const PlanBox& b) const {
  std::vector<Id> out;
  tree_->rtree.query(
      bgi::covered_by(toBox(b)),
      boost::make_function_output_iterator([&](const Value& v) { out.push_back(v.second); }));
  return out;
}

}  // namespace arvena::wb
