/*
 * Builds a category for an imported name in three stages: a proposal is filled in, the installed
 * prompt may change or refuse it, and the confirmed form is turned into a category with its field
 * defaults. The prompt is one pointer shared by the whole process, so whoever installs it must
 * keep the object alive until it is replaced or removed.
 */
#include "macro/model/new_category_prompt.h"

#include "contract/short_string.hpp"
#include "macro/host/case_fold.h"

namespace arvena::model {

namespace {

// Returns a reference to the pointer, so the setter can assign through it and readers see the
// change at once.
NewCategoryPrompt*& installedPrompt() {
  static NewCategoryPrompt* prompt = nullptr;
  return prompt;
}

NewCategoryForm proposal(const UserFieldDefList& fields, std::string_view name,
                         const std::vector<UserFieldValue>& values) {
  NewCategoryForm form;
  form.name = std::string(dcal::utf8Cut(name, kCategoryNameMax));
  form.fill = false;
  form.colour = 1;
  form.ceiling = CeilingChoice{CeilingTypes::flat, 0.0, true};
  form.opacityPercent = 100;
  for (const UserFieldDef& def : fields.items) {
    if (def.deleted) continue;
    NewCategoryForm::FieldRow row;
    row.def = def;
    row.value = DefaultValueOf(def);
    for (const UserFieldValue& v : values) {
      // Tags match without regard to case, but the type must agree too: a text value is passed
      // over for a numeric field. The first match wins, and the row takes the definition's
      // spelling of the tag.
      if (v.numeric == def.numeric && equalsIgnoringCase(v.tag, def.tag)) {
        row.useDefault = false;
        row.value = UserFieldValue{def.tag, def.numeric, v.value};
        break;
      }
    }
    form.rows.push_back(std::move(row));
  }
  return form;
}

}  // namespace

void SetNewCategoryPrompt(NewCategoryPrompt* prompt) {
  installedPrompt() = prompt;
}

NewCategoryPrompt* CurrentNewCategoryPrompt() {
  return installedPrompt();
}

int NewCategoryFromImport(CategoryList& list, const UserFieldDefList& fields, std::string_view name,
                          const std::vector<UserFieldValue>& values) {
  // Checked before the prompt is shown, so the user is not asked about a category that has no free
  // code.
  if (NewCategoryCode(list).empty()) return -1;
  NewCategoryForm form = proposal(fields, name, values);
  if (form.name.find_first_not_of(' ') == std::string::npos) return -1;
  if (NewCategoryPrompt* prompt = installedPrompt(); prompt && !prompt->confirm(form)) return -1;

  // The search comes after the prompt because the user may have edited the name. When it finds a
  // category, the rest of the form is dropped.
  const int existing = FindCategoryByName(list, form.name);
  if (existing >= 0) return existing;
  const CeilingChoice& c = form.ceiling;
  // A Custom ceiling passes height 0 and no Z use, whatever the form holds for them.
  const bool fromModel = c.type == CeilingTypes::Custom;
  const int index =
      CreateCategory(list, form.name, form.fill, form.colour, true, fromModel,
                     fromModel ? 0.0 : c.height, !fromModel && c.useZ, form.opacityPercent);
  if (index < 0) return -1;
  // This reference into list.items holds only while no item is added or removed, which the loop
  // below must respect.
  CategoryDef& category = list.items[static_cast<std::size_t>(index)];
  for (const NewCategoryForm::FieldRow& row : form.rows) {
    UserFieldValue v = row.useDefault ? DefaultValueOf(row.def) : row.value;
    // Tag and type are taken from the definition again, since the prompt could have changed the
    // row's value.
    v.tag = row.def.tag;
    v.numeric = row.def.numeric;
    // The write comes before the push_back, which moves v away.
    WriteCategoryDefault(category.num, v);
    category.Custom.push_back(std::move(v));
  }
  return index;
}

}  // namespace arvena::model
