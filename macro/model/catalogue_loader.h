// Reading the catalogue of a drawing: user-field definitions, categories and their defaults,
// from the drawing's system attributes.
#pragma once

#include <memory>

#include "macro/model/categories.h"
#include "macro/model/user_fields.h"

namespace arvena::model {

struct Catalogue {
  std::unique_ptr<UserFieldDefList> fields;
  std::unique_ptr<CategoryList> categories;
};

// Visits every system attribute once and builds both lists:
//   "QvzrUF" + tag      a field definition;
//   "QzrCat" + code     a category, unless one with that code or name is listed already;
//   "QvzrCat" + code    an older category record: converted, rewritten as "QzrCat" + code and
//                       removed (one without a name, or of a name already listed, is only
//                       removed);
//   "QzrC" + code + tag a category default; defaults met before their category wait in a holding
//                       list and join it once it is listed, those of unknown categories are
//                       dropped.
// Older records are converted after the whole walk, so a category already stored in the newer
// form under the same name is always seen first: one name gives one category at every load. The
// category list ends sorted by name.
Catalogue ReadCatalogue();

}  // namespace arvena::model
