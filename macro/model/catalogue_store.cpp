#include "macro/model/catalogue_store.h"

#include <memory>
#include <utility>

#include "macro/host/process_state.h"
#include "macro/model/catalogue_loader.h"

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
