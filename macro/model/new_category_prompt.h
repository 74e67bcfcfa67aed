// Asking the user about a category the model is about to make. When an import meets a category
// name the drawing does not know, the user confirms the new category's fill, colour, ceiling and
// user-field defaults in a dialog. The model only describes what to ask; the dialog layer installs
// the prompt that shows it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "macro/model/categories.h"
#include "macro/model/user_fields.h"

namespace arvena::model {

// What the new-category dialog shows, and what it hands back.
struct NewCategoryForm {
  std::string name;
  bool fill = false;
  std::int32_t colour = 1;  // host colour
  CeilingChoice ceiling;
  int opacityPercent = 100;

  // One row per user field that is not deleted: keep the field's default, or enter a value.
  struct FieldRow {
    UserFieldDef def;
    bool useDefault = true;
    UserFieldValue value;  // the value entered; the definition's default while useDefault
  };
  std::vector<FieldRow> rows;
};

class NewCategoryPrompt {
 public:
  virtual ~NewCategoryPrompt() = default;
  // Shows the form for editing; true when the user confirmed it.
  virtual bool confirm(NewCategoryForm& form) = 0;
};

// Installs the prompt (not owned; null removes it).
void SetNewCategoryPrompt(NewCategoryPrompt* prompt);
// The installed prompt, or null.
NewCategoryPrompt* CurrentNewCategoryPrompt();

// Makes a category for a name met during an import and returns its index, or -1 when the user
// cancels, the name is blank or no code is free. The proposal has no fill, host colour 1, a flat
// ceiling of height 0 that follows the Z settings, opacity 100 %; fields take the values given
// for their tags when their types match, else their defaults. With no prompt installed the
// proposal is taken as it stands. On confirmation the category and one default per field are
// written to the drawing. A name that, as confirmed, matches an existing category gives that
// category's index and makes nothing.
int NewCategoryFromImport(CategoryList& list, const UserFieldDefList& fields, std::string_view name,
                          const std::vector<UserFieldValue>& values);

}  // namespace arvena::model
