// The two lists MacroLocals refers to. MacroLocals is plain data that the host allocates, so it
// holds the lists as raw pointers; this file is the only place that makes and frees them.
//
// The host's block holds garbage until the start-up has filled it, and the clean-up may run more
// than once. So the lists handed out are remembered here, and a pointer found in the block is
// freed only when it is the very list handed out: a second clean-up, or one that meets a block
// never started, frees nothing.
#include <memory>
#include <utility>

#include "macro/host/process_state.h"
#include "macro/model/catalogue_loader.h"
#include "macro/model/categories.h"
#include "macro/model/user_fields.h"

namespace arvena::model {

namespace {

struct IssuedLists {
  UserFieldDefList* fields = nullptr;
  CategoryList* categories = nullptr;
};

IssuedLists& issued() {
  static IssuedLists lists;
  return lists;
}

// Frees the list a block refers to when it is the one handed out, and clears the reference.
template <typename List>
void release(List*& slot, List*& handedOut) {
  List* held = std::exchange(slot, nullptr);
  if (held != nullptr && held == handedOut) {
    std::unique_ptr<List> owner(held);
    handedOut = nullptr;
  }
}

}  // namespace

void LoadCategories() {
  MacroLocals& l = locals();
  Catalogue c = ReadCatalogue();
  // Lists of an earlier load that were never released are freed now, whichever block held them.
  std::unique_ptr<UserFieldDefList> oldFields(std::exchange(issued().fields, nullptr));
  std::unique_ptr<CategoryList> oldCategories(std::exchange(issued().categories, nullptr));
  issued().fields = c.fields.release();
  issued().categories = c.categories.release();
  l.UserFieldDefs = issued().fields;
  l.Categories = issued().categories;
}

UserFieldDefList* CurrentUserFields() {
  UserFieldDefList* p = locals().UserFieldDefs;
  return p != nullptr && p == issued().fields ? p : nullptr;
}

CategoryList* CurrentCategories() {
  CategoryList* p = locals().Categories;
  return p != nullptr && p == issued().categories ? p : nullptr;
}

void ReleaseUserFields() {
  release(locals().UserFieldDefs, issued().fields);
}

void ReleaseCategories() {
  release(locals().Categories, issued().categories);
}

}  // namespace arvena::model
