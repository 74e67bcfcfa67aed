// Working on a whole space family at once: the move, copy, turn and label operations put the
// family (or a copy of it under a fresh tag) into host selection set 10 and then drag that set.
#pragma once

#include <string>

#include "contract/dcal.h"

namespace arvena::model {

// How CopySpaceFamily treats the members.
enum class FamilyCopy {
  None = 0,          // work on the family itself
  SameLayer = 1,     // copy every member onto its own layer
  CurrentLayer = 2,  // copy every member onto the current layer
};

inline constexpr int kFamilySet = 10;

// The temporary address file: the host's temporary folder, the drawing's name, "_Arvena.tmp".
std::string TemporaryAddressFile();

// Finds the family of space and puts it into selection set 10 (from the companion on with
// labelsOnly). Copying, every member is first copied under a new tag and its address written to
// the temporary address file; the copies take the members' places. With highlight and no copy the
// members are highlighted, which also joins them to the set; otherwise they are added to the set
// and drawn temporarily when show is on. Afterwards space holds the space (the copy when copying)
// and companion the companion outline (nil address when there is none). False when space has no
// record, when labelsOnly finds no labels, when the address file cannot be written (the system's
// error text is shown and nothing is copied), or when the host fails to copy a member (the copies
// already made are deleted, and set 10 is left empty so that no original is dragged in a copy's
// place).
bool CopySpaceFamily(entity& space, FamilyCopy mode, bool highlight, bool show, entity& companion,
                     bool labelsOnly);

}  // namespace arvena::model
