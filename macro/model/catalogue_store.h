// The two lists MacroLocals refers to. MacroLocals is plain data that the host allocates, so it
// holds the lists as raw pointers; this file is the only place that makes and frees them.
//
// The host's block holds garbage until the start-up has filled it, and the clean-up may run more
// than once. So the lists handed out are remembered here, and a pointer found in the block is
// freed only when it is the very list handed out: a second clean-up, or one that meets a block
// never started, frees nothing.
#pragma once

#include "macro/model/categories.h"
#include "macro/model/user_fields.h"

namespace arvena::model {

// Reads the field definitions and the categories from the drawing's system attributes (converting
// older category records on the way) into MacroLocals, replacing lists loaded before.
void LoadCategories();

// The lists loaded at start-up, or null before loading and after the clean-up.
CategoryList* CurrentCategories();
UserFieldDefList* CurrentUserFields();

// Free the lists held by MacroLocals (categories with their defaults) and clear the references; a
// second call finds nothing to free.
void ReleaseCategories();
void ReleaseUserFields();

}  // namespace arvena::model
