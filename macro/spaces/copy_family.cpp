#include "macro/spaces/copy_family.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "contract/short_string.hpp"
#include "macro/host/host_api.h"
#include "macro/host/message_box.h"
#include "macro/model/space_tag.h"
#include "macro/platform/file_io.h"
#include "macro/record/space_record.h"
#include "macro/spaces/space_family.h"

namespace arvena::model {

namespace {

// One address as the file holds it: page and offset, 32 bits each in the machine's order.
void appendAddress(std::string& bytes, lgl_addr a) {
  const std::int32_t rec[2] = {a.page, a.ofs};
  bytes.append(reinterpret_cast<const char*>(rec), sizeof rec);
}

// Gives a copied member the new tag: a space record's tag field and the attribute named by the
// old tag.
void retag(entity& copy, const std::string& oldTag, const std::string& newTag) {
  StandardAtr rec{};
  if (ReadSpaceAtr(copy, rec)) {
    dcal::assign(rec.tag, newTag);
    WriteSpaceAtr(copy, rec);
  }
  attrib a{};
  if (FindTagAttribute(copy, oldTag, a)) {
    a.name = dcal::make<str12>(newTag);
    host().atr_update(&a);
  }
}

// Deletes the copies of a family copy that could not be completed and clears what it highlighted
// and what set 10 held.
void discardCopies(std::vector<entity>& copies) {
  for (entity& copy : copies) host().ent_del(&copy);
  host().unhilite_all(true, true, true);
  host().ssClear(kFamilySet);
}

}  // namespace

std::string TemporaryAddressFile() {
  str255 folder{};
  str255 name{};
  host().getpath(path_temp, &folder);
  host().dwgname(&name);
  return dcal::str(folder) + dcal::str(name) + "_Arvena.tmp";
}

bool CopySpaceFamily(entity& space, FamilyCopy mode, bool highlight, bool show, entity& companion,
                     bool labelsOnly) {
  companion = entity{};
  std::string tag;
  std::vector<entity> members;
  if (!FindSpaceEntities(space, tag, members)) return false;
  std::size_t start = 0;
  if (labelsOnly) {
    start = members.size() > 1 && IsCompanionOutline(members[1], tag) ? 2 : 1;
    if (start >= members.size()) return false;
  }
  host().unhilite_all(true, true, true);

  if (mode != FamilyCopy::None) {
    // Every address is written before anything is copied, so that a file that cannot be
    // written leaves the drawing as it was. The file's name is predictable, so it goes through
    // the atomic writer, which never follows a link planted under that name.
    const std::string path = TemporaryAddressFile();
    std::string bytes;
    for (std::size_t i = start; i < members.size(); ++i) appendAddress(bytes, members[i].addr);
    std::string why;
    if (!platform::writeFileAtomically(path, bytes, &why)) {
      ShowErrorBox(why);
      return false;
    }
    const std::string newTag = NewSpaceTag();
    std::vector<entity> copies;
    for (std::size_t i = start; i < members.size(); ++i) {
      if (highlight) host().hi_lite(true, &members[i], true, true);
      entity copy{};
      if (!host().ent_copy(&members[i], &copy, mode == FamilyCopy::CurrentLayer, true)) {
        // A family copied in part would be dragged with an original in the copy's place: the
        // copies made so far are taken away again and nothing is put into the set.
        discardCopies(copies);
        return false;
      }
      retag(copy, tag, newTag);
      copies.push_back(copy);
    }
    std::copy(copies.begin(), copies.end(), members.begin() + static_cast<std::ptrdiff_t>(start));
    tag = newTag;
  }

  host().ent_get(&space, members[0].addr);
  if (members.size() > 1 && IsCompanionOutline(members[1], tag)) companion = members[1];

  host().ssClear(kFamilySet);
  for (std::size_t i = start; i < members.size(); ++i) {
    entity e{};
    if (!host().ent_get(&e, members[i].addr)) continue;
    if (highlight && mode == FamilyCopy::None) {
      host().hi_lite(true, &e, true, true);
    } else {
      if (show) host().ent_draw_dl(&e, 1, true);
      host().ssAdd(kFamilySet, &e);
    }
  }
  return true;
}

}  // namespace arvena::model
