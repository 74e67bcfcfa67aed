// A fresh drawing with a started MacroLocals block, and helpers that put stored records into the
// drawing the way older and newer versions of the plug-in left them.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "contract/short_string.hpp"
#include "macro/host/host_api.h"
#include "macro/host/macro_locals.h"
#include "macro/host/process_state.h"
#include "macro/model/catalogue_store.h"
#include "macro/model/categories.h"
#include "macro/model/user_fields.h"
#include "tests/support/host_fixture.h"

namespace arvena::model {

// Gives each test a clean host drawing plus a zeroed MacroLocals that the process state points to,
// so model code finds its options and lists as it would in a run. The Add helpers write raw
// attributes straight into the drawing, and a test then has the model load or read them. SystemHas
// and SystemNames look at the drawing from the other side, past any list the model holds in
// memory. Categories and Fields hand out the live lists, so edits made through them reach the
// model.
class SpaceModelTest : public testing::HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    // The block is zeroed before its address is published, so no option carries a chance value
    // into a test.
    std::memset(&locals_, 0, sizeof locals_);
    processState().locals = &locals_;
  }

  void TearDown() override {
    // The lists are released while the process state still points at locals_. The pointer is
    // cleared before the fixture and its member go away, so the process state keeps no address of
    // a dead block.
    ReleaseCategories();
    ReleaseUserFields();
    processState().locals = nullptr;
    HostTest::TearDown();
  }

  // A closed square polyline (or a line) in the drawing.
  entity AddEntity(std::int32_t type = entpln) {
    entity e{};
    host().ent_init(&e, type);
    if (type == entpln) {
      // The sides are 96 long, which gives an area of 9216 and a perimeter of 384.
      const Point corners[] = {{0, 0, 0}, {96, 0, 0}, {96, 96, 0}, {0, 96, 0}};
      for (const Point& p : corners) {
        pvrec v{};
        host().polyvert_init(&v);
        v.pnt = p;
        // Adding a vertex updates the first and last addresses held in the entity, so all corners
        // go in before ent_add stores it.
        EXPECT_TRUE(host().polyvert_add(&v, &e.u.pln.frstvert, &e.u.pln.lastvert));
      }
      e.u.pln.closed = 1;
    } else {
      // Anything but entpln is given a line's end point, so the only other type to pass is a line.
      e.u.lin.pt2 = Point{10, 0, 0};
    }
    EXPECT_TRUE(host().ent_add(&e));
    return e;
  }

  // A system attribute of any kind whose value field starts with the given bytes.
  void AddSystem(std::string_view name, std::int32_t kind, std::span<const std::uint8_t> bytes) {
    attrib a{};
    host().atr_init(&a, kind);
    a.name = dcal::make<str12>(name);
    // Bytes past the size of the value field are dropped, and a shorter input leaves the rest as
    // atr_init set it.
    std::memcpy(&a.v, bytes.data(), std::min(bytes.size(), sizeof a.v));
    ASSERT_TRUE(host().atr_add2sys(&a)) << name;
  }

  void AddCategoryRecord(std::string_view code, const CatStandardData& d) {
    const CategoryRecord r = EncodeCategoryRecord(d);
    AddSystem(std::string(kCategoryPrefix) + std::string(code), atr_str, r);
  }

  // The older form: name at 1, fill at 27, colour at 28, ceiling type at 32, heights from 40.
  void AddOlderCategoryRecord(std::string_view code, std::string_view name, std::int32_t colour,
                              double height) {
    std::vector<std::uint8_t> v(81, 0);
    // The text starts at 2 and the fill flag sits at 27, so a name may have at most 25 bytes.
    v[1] = static_cast<std::uint8_t>(name.size());
    std::memcpy(v.data() + 2, name.data(), name.size());
    v[27] = 1;
    std::memcpy(v.data() + 28, &colour, 4);
    std::memcpy(v.data() + 40, &height, 8);
    v[80] = 1;
    AddSystem(std::string(kOlderCategoryPrefix) + std::string(code), atr_str, v);
  }

  void AddFieldDef(const UserFieldDef& def) {
    const FieldDefRecord r = EncodeUserFieldDef(def);
    AddSystem(dcal::view(FieldDefName(def.tag)), atr_str, r);
  }

  void AddCategoryDefault(std::string_view code, const UserFieldValue& v) {
    attrib a{};
    // The attribute's kind must agree with the value's type, since a reader refuses a value of
    // another kind.
    host().atr_init(&a, AttributeKindOf(v.numeric));
    a.name = CategoryDefaultName(code, v.tag);
    StoreFieldValue(a, v);
    ASSERT_TRUE(host().atr_add2sys(&a));
  }

  static bool SystemHas(std::string_view name, attrib* found = nullptr) {
    attrib a{};
    const str12 n = dcal::make<str12>(name);
    const bool ok = host().atr_sysfind(&n, &a);
    // The caller's attribute is written only when the name was found; otherwise it keeps what it
    // held.
    if (ok && found) *found = a;
    return ok;
  }

  // The names of the system attributes, in the drawing's order.
  static std::vector<std::string> SystemNames() {
    std::vector<std::string> names;
    for (lgl_addr p = host().atr_sysfirst(); !dcal::isNil(p);) {
      attrib a{};
      // A failed read ends the walk, and the names gathered so far are returned.
      if (!host().atr_get(&a, p)) break;
      names.push_back(dcal::str(a.name));
      p = host().atr_next(&a);
    }
    return names;
  }

  static CatStandardData Category(std::string name, std::int32_t colour = 5) {
    CatStandardData d;
    d.name = std::move(name);
    d.DoFill = true;
    d.FillColor = colour;
    d.Height1 = 100.0;
    d.FillOpacity = 200;
    return d;
  }

  static UserFieldDef Field(std::string tag, UserFieldType type, UserFieldData dflt = {}) {
    UserFieldDef d;
    d.tag = tag;
    d.desc = "Field " + tag;
    d.numeric = type;
    d.defaultValue = std::move(dflt);
    return d;
  }

  CategoryList& Categories() {
    CategoryList* c = CurrentCategories();
    EXPECT_NE(c, nullptr);
    return *c;
  }

  UserFieldDefList& Fields() {
    UserFieldDefList* f = CurrentUserFields();
    EXPECT_NE(f, nullptr);
    return *f;
  }

  MacroLocals locals_;
};

}  // namespace arvena::model
