#include "workbench/drawing/id_list.h"

#include <algorithm>
#include <cstdlib>

namespace arvena::wb {

namespace {

// Tombstones are swept out once they outnumber the live identifiers by this many, so that a small
// list is not swept at every removal.
constexpr std::size_t kTombstoneSlack = 64;

bool byMagnitude(Id a, Id b) {
  return std::abs(a) < std::abs(b);
}

}  // namespace

std::vector<Id>::iterator IdList::position(Id id) const {
  return std::lower_bound(ids_.begin(), ids_.end(), id, byMagnitude);
}

void IdList::settle() const {
  if (pending_.empty()) return;
  std::sort(pending_.begin(), pending_.end());
  const auto middle = static_cast<std::ptrdiff_t>(ids_.size());
  ids_.insert(ids_.end(), pending_.begin(), pending_.end());
  std::inplace_merge(ids_.begin(), ids_.begin() + middle, ids_.end(), byMagnitude);
  pending_.clear();
}

void IdList::insert(Id id) {
  ++live_;
  if (pending_.empty() && (ids_.empty() || std::abs(ids_.back()) < id)) {
    ids_.push_back(id);
    return;
  }
  // An identifier removed earlier and not swept out yet comes back in its place.
  if (auto it = position(id); it != ids_.end() && *it == -id) {
    *it = id;
    --dead_;
    return;
  }
  pending_.push_back(id);
}

void IdList::erase(Id id) {
  settle();
  auto it = position(id);
  if (it == ids_.end() || *it != id) return;
  *it = -id;
  --live_;
  if (++dead_ > live_ + kTombstoneSlack) {
    std::erase_if(ids_, [](Id v) { return v < 0; });
    dead_ = 0;
  }
}

Id IdList::next(Id after) const {
  settle();
  auto it = std::upper_bound(ids_.begin(), ids_.end(), after < 0 ? 0 : after, byMagnitude);
  while (it != ids_.end() && *it < 0) ++it;
  return it == ids_.end() ? 0 : *it;
}

IdList::const_iterator IdList::begin() const {
  settle();
  return const_iterator(ids_.data(), ids_.data() + ids_.size());
}

IdList::const_iterator IdList::end() const {
  settle();
  const Id* last = ids_.data() + ids_.size();
  return const_iterator(last, last);
}

}  // namespace arvena::wb
