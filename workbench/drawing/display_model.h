// What the screen shows beside the drawing itself: entities erased from the screen until they are
// drawn again, images drawn into the display list without being in the drawing, and the
// highlighted entities. Front ends render the drawing through this model; none of it is saved or
// undone.
#pragma once

#include <cstdint>
#include <set>
#include <unordered_set>
#include <vector>

#include "contract/dcal.h"
#include "workbench/drawing/address.h"

namespace arvena::wb {

// One display-list image: the entity as it was drawn (with its polyline vertices copied, since the
// entity need not be in the drawing).
struct DisplayItem {
  entity ent{};
  std::vector<pvrec> vertices;
  bool temporary = true;  // gone at the next regeneration of the screen
};

class DisplayModel {
 public:
  void erase(Id id);
  void draw(Id id);
  bool isErased(Id id) const { return erased_.count(id) != 0; }
  const std::unordered_set<Id>& erased() const { return erased_; }

  void addItem(DisplayItem item);
  // Removes the images drawn for the entity at that address.
  void removeItems(lgl_addr addr);
  // A regeneration of the screen: temporary images go.
  void clearTemporary();
  const std::vector<DisplayItem>& items() const { return items_; }

  void setHighlighted(Id id, bool on);
  bool isHighlighted(Id id) const { return highlighted_.count(id) != 0; }
  const std::set<Id>& highlighted() const { return highlighted_; }
  void clearHighlight();

  // The entity left the drawing.
  void forget(Id id);
  void clear();

  // Grows with every change, so that a front end knows when to repaint.
  uint64_t revision() const { return revision_; }

 private:
  std::unordered_set<Id> erased_;
  std::vector<DisplayItem> items_;
  std::set<Id> highlighted_;
  uint64_t revision_ = 0;
};

}  // namespace arvena::wb
