// A set of entity identifiers in ascending order (drawing order), as the storage keeps the
// entities of one layer, of one group, and of the whole drawing.
//
// It is a sorted vector rather than a tree, so that it costs four bytes an entity and no allocation
// of its own. New entities have the highest identifier yet, so adding one appends. Removing one
// negates it in place (a tombstone that reads step over); the tombstones are swept out once they
// outnumber the live identifiers, so that a run of removals costs linear time in all. An
// identifier older than the last (a deletion undone, an entity moved to another layer) waits in a
// pending tail, merged in at the next read, so that a batch of them costs one sort.
//
// Reads merge the pending tail, so they are not safe to run at the same time as one another: the
// drawing is read and written from one thread.
#pragma once

#include <cstddef>
#include <iterator>
#include <vector>

#include "workbench/drawing/address.h"

namespace arvena::wb {

class IdList {
 public:
  class const_iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = Id;
    using difference_type = std::ptrdiff_t;
    using pointer = const Id*;
    using reference = const Id&;

    const_iterator() = default;
    const_iterator(const Id* at, const Id* end) : at_(at), end_(end) { skipTombstones(); }
    reference operator*() const { return *at_; }
    const_iterator& operator++() {
      ++at_;
      skipTombstones();
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator old = *this;
      ++*this;
      return old;
    }
    bool operator==(const const_iterator& o) const { return at_ == o.at_; }

   private:
    void skipTombstones() {
      while (at_ != end_ && *at_ < 0) ++at_;
    }
    const Id* at_ = nullptr;
    const Id* end_ = nullptr;
  };

  // The identifier must not be in the list (identifiers are positive).
  void insert(Id id);
  // The identifier must be in the list.
  void erase(Id id);

  std::size_t size() const { return live_; }
  bool empty() const { return live_ == 0; }
  // The first identifier after `after`, or 0 when there is none.
  Id next(Id after) const;

  const_iterator begin() const;
  const_iterator end() const;

 private:
  // Merges the pending tail into the sorted identifiers.
  void settle() const;
  // Where the identifier is, or would be, among the sorted identifiers (tombstones included).
  std::vector<Id>::iterator position(Id id) const;

  mutable std::vector<Id> ids_;  // ascending by magnitude; a negative entry is a tombstone
  mutable std::vector<Id> pending_;
  std::size_t live_ = 0;
  std::size_t dead_ = 0;
};

}  // namespace arvena::wb
