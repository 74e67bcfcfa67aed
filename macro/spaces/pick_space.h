// Picking a space with the cursor: the spaces at a point, narrowed by the caller's options, and
// the user's choice when several remain.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "contract/dcal.h"

namespace arvena::model {

// Asks the user which of several spaces to work on. The user interface installs one at start-up;
// the model never shows a window itself.
class SpaceChooser {
 public:
  virtual ~SpaceChooser() = default;
  // The index of the chosen candidate, or nothing when the user cancelled.
  virtual std::optional<std::size_t> choose(const std::vector<lgl_addr>& candidates) = 0;
};

// Installs the chooser (not owned; it must outlive its installation) and returns the previous
// one. nullptr removes it; without a chooser the first candidate is taken.
SpaceChooser* SetSpaceChooser(SpaceChooser* chooser);

// The space at point p. With onOutline, only spaces with a side within the host's pick aperture
// of p count; with inside, only spaces whose outline holds p or has p on one of its sides. Several
// spaces left: the chooser decides. With neither option and no space near p, the entity nearest
// p is taken: a space itself, or else the space of the family whose tag it carries (a space
// holding p beats one that does not, then the nearer outline wins). On success space holds the
// chosen space and tag its tag.
bool PickSpace(const Point& p, bool onOutline, bool inside, std::string& tag, entity& space);

// The smallest distance from p to a side of the polyline's chain.
double DistanceToOutline(const Point& p, const entity& polyline);

}  // namespace arvena::model
