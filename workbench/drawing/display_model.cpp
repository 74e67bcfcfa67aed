/*
 * Screen state lives in a set of erased identifiers, a list of images and a set of highlighted
 * identifiers, changed independently of each other. Each mutator raises revision_ even when
 * nothing changed, so a front end may repaint needlessly but misses no change.
 */
#include "workbench/drawing/display_model.h"

#include <algorithm>
#include <utility>

namespace arvena::wb {

void DisplayModel::erase(Id id) {
  erased_.insert(id);
  ++revision_;
}

void DisplayModel::draw(Id id) {
  erased_.erase(id);
  ++revision_;
}

void DisplayModel::addItem(DisplayItem item) {
  items_.push_back(std::move(item));
  ++revision_;
}

void DisplayModel::removeItems(lgl_addr addr) {
  std::erase_if(items_, [&](const DisplayItem& i) {
    return i.ent.addr.page == addr.page && i.ent.addr.ofs == addr.ofs;
  });
  ++revision_;
}

void DisplayModel::clearTemporary() {
  std::erase_if(items_, [](const DisplayItem& i) { return i.temporary; });
  ++revision_;
}

void DisplayModel::setHighlighted(Id id, bool on) {
  if (on) {
    highlighted_.insert(id);
  } else {
    highlighted_.erase(id);
  }
  ++revision_;
}

void DisplayModel::clearHighlight() {
  highlighted_.clear();
  ++revision_;
}

// Images in items_ stay; they go through removeItems(), clearTemporary() or clear().
void DisplayModel::forget(Id id) {
  erased_.erase(id);
  highlighted_.erase(id);
  ++revision_;
}

void DisplayModel::clear() {
  erased_.clear();
  items_.clear();
  highlighted_.clear();
  ++revision_;
}

}  // namespace arvena::wb
