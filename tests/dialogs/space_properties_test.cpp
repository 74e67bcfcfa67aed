// "Space Properties" on a started plug-in and a real drawing: the dialog is answered through the
// modal seam by the scripted driver, controls set by name as a session script sets them, and the
// record, the drawing, the ini file and the names file are checked afterwards.
#include <gtest/gtest.h>

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QSpinBox>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "contract/modal_driver.h"
#include "contract/short_string.hpp"
#include "macro/host/host_api.h"
#include "macro/host/process_state.h"
#include "macro/model/catalogue_store.h"
#include "macro/model/categories.h"
#include "macro/model/ini_file.h"
#include "macro/model/settings.h"
#include "macro/model/settings_files.h"
#include "macro/model/space_fill.h"
#include "macro/model/space_flags.h"
#include "macro/model/user_fields.h"
#include "macro/platform/file_io.h"
#include "macro/record/space_record.h"
#include "macro/ui/dcad_edit.h"
#include "macro/ui/space_properties_dialog.h"
#include "tests/dialogs/dialog_picture.h"
#include "tests/support/plugin_run.h"
#include "workbench/api/host_controls.h"
#include "workbench/api/host_state.h"
#include "workbench/drawing/document.h"
#include "workbench/files/json_dump.h"

namespace arvena::testing {
namespace {

using wb::session::BoxButton;
using wb::session::DialogAction;
using wb::session::DialogAnswer;
using wb::session::MessageAnswer;
using wb::session::ModalStep;
using Op = DialogAction::Op;

constexpr double kFoot = 384.0;

DialogAction set(const std::string& control, const std::string& value) {
  return {Op::Set, control, value};
}
DialogAction select(const std::string& control, const std::string& value) {
  return {Op::Select, control, value};
}
DialogAction check(const std::string& control) {
  return {Op::Check, control, ""};
}
DialogAction uncheck(const std::string& control) {
  return {Op::Uncheck, control, ""};
}
DialogAction click(const std::string& control) {
  return {Op::Press, control, ""};
}
DialogAction expect(const std::string& control, const std::string& value) {
  return {Op::Expect, control, value};
}
DialogAction colourAnswer(int colour) {
  return {Op::Colour, "", std::to_string(colour)};
}

std::optional<std::string> fileBytes(const std::string& path) {
  std::string bytes;
  if (platform::readWholeFile(path, bytes, nullptr) != platform::ReadStatus::Ok)
    return std::nullopt;
  return bytes;
}

// Looks at the properties dialog before the scripted driver answers it.
class Inspector : public dcal::ModalDriver {
 public:
  explicit Inspector(dcal::ModalDriver& inner) : inner_(inner) {
    qApp->setProperty(dcal::kModalDriverProperty,
                      QVariant::fromValue<void*>(static_cast<dcal::ModalDriver*>(this)));
  }
  ~Inspector() {
    qApp->setProperty(dcal::kModalDriverProperty,
                      QVariant::fromValue<void*>(static_cast<dcal::ModalDriver*>(&inner_)));
  }
  int runModal(QDialog& dialog) override {
    if (look && dialog.objectName() == "TfmSpaceProperties") look(dialog);
    if (lookAtBox && qobject_cast<QMessageBox*>(&dialog)) lookAtBox();
    if (auto* picker = qobject_cast<QColorDialog*>(&dialog); picker && pickColour) {
      pickerStart = picker->currentColor();
      if (!pickColour->isValid()) return QDialog::Rejected;
      picker->setCurrentColor(*pickColour);
      return QDialog::Accepted;
    }
    return inner_.runModal(dialog);
  }
  std::function<void(QDialog&)> look;
  std::function<void()> lookAtBox;
  // The answer to the system colour dialog: a colour, or an invalid one to cancel it.
  std::optional<QColor> pickColour;
  QColor pickerStart;

 private:
  dcal::ModalDriver& inner_;
};

class SpaceProperties : public PluginRun {
 protected:
  void SetUp() override {
    PluginRun::SetUp();
    wb::setHostVersion({22, 2, 1, 0});
    start();
    processState().locals = &block();
    l().NameUsed = false;
    l().NumberUsed = false;
    wb::document().setZ(0, 8 * kFoot);

    model::CategoryList& cats = *model::CurrentCategories();
    ASSERT_GE(model::CreateCategory(cats, "Wet Area", true, 5, true, false, 9 * kFoot, false, 50),
              0);
    ASSERT_GE(model::CreateCategory(cats, "Atrium", false, 0, true, true, 0, false, 100), 0);
    model::UserFieldDefList& fields = *model::CurrentUserFields();
    fields.items.push_back(field("FIN", "Finish", model::UserFieldType::str));
    fields.items.back().defaultValue.text = "Paint";
    fields.items.push_back(field("OCC", "Occupants", model::UserFieldType::integer));
    fields.items.back().defaultValue.integer = 4;
    fields.items.push_back(field("SIL", "Sill height", model::UserFieldType::dis));
    fields.items.back().defaultValue.real = 3 * kFoot;
    fields.items.push_back(field("OLD", "Removed", model::UserFieldType::rl));
    fields.items.back().deleted = true;
    model::SaveUserFieldDefs(fields);
    // A category default of one field.
    const model::CategoryDef& wet =
        cats.items[static_cast<std::size_t>(model::FindCategoryByName(cats, "Wet Area"))];
    model::UserFieldValue tiles{"FIN", model::UserFieldType::str, {"Tiles", 0, 0}};
    ASSERT_TRUE(model::WriteCategoryDefault(wet.num, tiles));
    cats.items[static_cast<std::size_t>(model::FindCategoryByName(cats, "Wet Area"))]
        .Custom.push_back(tiles);
  }

  static model::UserFieldDef field(std::string tag, std::string desc, model::UserFieldType t) {
    model::UserFieldDef d;
    d.tag = std::move(tag);
    d.desc = std::move(desc);
    d.numeric = t;
    return d;
  }

  MacroLocals& l() { return block(); }

  void answer(std::vector<DialogAction> actions, std::vector<BoxButton> boxes = {}) {
    std::vector<ModalStep> steps{{1, DialogAnswer{"TfmSpaceProperties", std::move(actions)}}};
    for (BoxButton b : boxes) steps.push_back({2, MessageAnswer{b}});
    driver_->queue(std::move(steps));
  }

  void answered() {
    for (const auto& e : driver_->takeErrors()) ADD_FAILURE() << e.line << ": " << e.message;
    EXPECT_TRUE(driver_->unused().empty());
  }

  std::vector<std::string> boxTexts() const {
    std::vector<std::string> t;
    for (const auto& m : driver_->messages()) t.push_back(m.text);
    return t;
  }

  static std::optional<std::string> ini(const std::string& key) {
    return model::IniFile(model::MacroIniPath()).read(model::SettingsSection(), key);
  }

  void namesFile(const std::string& text) {
    const std::string path = dcal::str(l().NamesFile);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    processState().proposedNames.load(path);
  }

  // A space at floor 1' with a 7' room height, a record and a parked-or-not fill.
  entity space() {
    entity e{};
    host().ent_init(&e, entpln);
    for (const Point& p :
         {Point{0, 0, 0}, Point{4000, 0, 0}, Point{4000, 3000, 0}, Point{0, 3000, 0}}) {
      pvrec v{};
      host().polyvert_init(&v);
      v.pnt = p;
      EXPECT_TRUE(host().polyvert_add(&v, &e.u.pln.frstvert, &e.u.pln.lastvert));
    }
    e.u.pln.closed = 1;
    e.u.pln.base = kFoot;
    e.u.pln.hite = 8 * kFoot;
    EXPECT_TRUE(host().ent_add(&e));
    model::StandardAtr rec{};
    model::SpaceRecordOptions o;
    o.wallWidth = 128;
    o.createAtSurface = true;
    model::InitStandardAtr(rec, "zr~AAAAAA001", "Store", 0, 0, 7 * kFoot, model::CeilingMode::Flat,
                           "Wet Area", "12", o);
    rec.Flags = model::SetFlag(rec.Flags, model::space_flag::AtWallSurface, true);
    EXPECT_TRUE(model::WriteSpaceAtr(e, rec));
    EXPECT_TRUE(model::AttachSpaceFill(e, {7, false, 128}));
    const model::UserFieldValue own{"OCC", model::UserFieldType::integer, {"", 12, 0}};
    EXPECT_TRUE(model::WriteSpaceFieldValue(e, own));
    return e;
  }

  static std::string drawing() { return wb::files::dumpDrawingText({false}); }

  static const model::UserFieldValue& fieldOf(const ui::SpacePropertyValues& v,
                                              const std::string& tag) {
    const auto it =
        std::find_if(v.fields.begin(), v.fields.end(), [&](const auto& f) { return f.tag == tag; });
    EXPECT_NE(it, v.fields.end()) << tag;
    static const model::UserFieldValue none{};
    return it == v.fields.end() ? none : *it;
  }
};

// A new space: the next number and name proposed, a category's defaults taken, values typed,
// and on OK the values handed back, the names list and file updated and the opacity stored.
TEST_F(SpaceProperties, NewSpaceProposesTakesDefaultsAndHandsBackValues) {
  dcal::assign(l().NextNum, "A009");
  l().NumInc = 1;
  dcal::assign(l().NextName, "Office 7");
  l().NameInc = 2;
  l().PlnFill = 0;
  namesFile("Store\nLab\n");
  answer({expect("edNumber", "A010"), expect("cbName", "Office 9"),
          expect("cbCeilingType", "Flat Ceiling"), expect("dceUFFIN", "Paint"),
          expect("dceUFOCC", "4"), select("cbCategory", "Wet Area"),
          expect("chbSolidFill", "checked"), expect("dceUFFIN", "Tiles"),
          expect("speFillOpacity", "50"), set("cbName", "Lab"), set("edNumber", "B1"),
          set("dcFloorZ", "2'"), set("dceUFOCC", "9"), set("dceUFSIL", "2'6"), click("btnOK")});
  const std::optional<ui::SpacePropertyValues> v = ui::AskNewSpaceProperties();
  answered();
  ASSERT_TRUE(v);
  EXPECT_EQ(v->number, "B1");
  EXPECT_EQ(v->name, "Lab");
  EXPECT_EQ(v->category, "Wet Area");
  EXPECT_EQ(v->floorZ, 2 * kFoot);
  EXPECT_EQ(v->ceiling.type, model::CeilingTypes::flat);
  EXPECT_EQ(v->ceiling.height, 9 * kFoot);
  EXPECT_TRUE(v->fill);
  EXPECT_EQ(v->colour, 5);
  EXPECT_EQ(v->opacityPercent, 50);
  ASSERT_EQ(v->fields.size(), 3u);  // the deleted field has no box
  EXPECT_EQ(fieldOf(*v, "FIN").value.text, "Tiles");
  EXPECT_EQ(fieldOf(*v, "OCC").value.integer, 9);
  EXPECT_EQ(fieldOf(*v, "SIL").value.real, 2 * kFoot + 6 * 32);
  // The wall options come from the stored ones.
  EXPECT_EQ(v->atWallSurface, !l().DefCntr);
  EXPECT_EQ(v->createAtSurface, l().CrtSurf);

  EXPECT_EQ(dcal::str(l().NextNum), "B1");
  EXPECT_EQ(dcal::str(l().NextName), "Lab");
  EXPECT_EQ(fileBytes(dcal::str(l().NamesFile)), "Lab\nStore\n");
  EXPECT_EQ(l().FillColours[0], 5);
  EXPECT_EQ(ini("QvzrFilClr1"), "5");
  EXPECT_EQ(ini("QvzrOpacity"), "128");
  EXPECT_EQ(model::GetSvdInt("QvzrOpacity", 0), 128);
}

// A new space stands on the lower of the Z base and Z height, its ceiling their distance apart,
// whichever way round they are set.
TEST_F(SpaceProperties, NewSpaceFloorAndCeilingFollowTheZSettings) {
  for (const auto& [base, height] : {std::pair{2 * kFoot, 10 * kFoot}, {10 * kFoot, 2 * kFoot}}) {
    wb::document().setZ(base, height);
    answer({click("btnOK")});
    const auto v = ui::AskNewSpaceProperties();
    answered();
    ASSERT_TRUE(v);
    EXPECT_EQ(v->floorZ, 2 * kFoot);
    EXPECT_EQ(v->ceiling.height, 8 * kFoot);
    EXPECT_EQ(v->ceiling.type, model::CeilingTypes::flat);
  }
}

// Cancel keeps the ini file, the names file, the drawing and the proposals exactly as they were.
TEST_F(SpaceProperties, CancelChangesNothing) {
  namesFile("Store\nLab\n");
  model::IniSaveInt("QvzrFilClr1", 3);
  entity e = space();
  const std::string names = dcal::str(l().NamesFile);
  const auto iniBefore = fileBytes(model::MacroIniPath());
  const auto namesBefore = fileBytes(names);
  const std::string drawingBefore = drawing();
  const MacroLocals localsBefore = l();
  ASSERT_TRUE(iniBefore && namesBefore);

  answer({set("cbName", "Lab"), set("edNumber", "9"), set("dcFloorZ", "2'"),
          set("dceUFFIN", "Tiles"), select("cbCategory", "Atrium"), click("btnCancel")});
  EXPECT_FALSE(ui::AskNewSpaceProperties());
  answered();
  answer({set("cbName", "Lab"), set("edNumber", "9"), set("dcFloorZ", "2'"),
          set("dceUFFIN", "Tiles"), uncheck("chbCatDflt"), select("cbCategory", "Atrium"),
          click("btnCancel")});
  EXPECT_FALSE(ui::EditSpaceProperties(e));
  answered();

  EXPECT_EQ(fileBytes(model::MacroIniPath()), iniBefore);
  EXPECT_EQ(fileBytes(names), namesBefore);
  EXPECT_EQ(drawing(), drawingBefore);
  EXPECT_EQ(dcal::str(l().NextNum), dcal::str(localsBefore.NextNum));
  EXPECT_EQ(dcal::str(l().NextName), dcal::str(localsBefore.NextName));
  EXPECT_TRUE(std::equal(std::begin(l().FillColours), std::end(l().FillColours),
                         std::begin(localsBefore.FillColours)));
  EXPECT_EQ(l().Opacity, localsBefore.Opacity);
}

// An existing space shows its record, locks the wall and label-layer controls, and OK gives the
// dialog's values to the polyline, its record, its fill and its user fields.
TEST_F(SpaceProperties, ExistingSpaceShowsItsRecordAndOkAppliesIt) {
  entity e = space();
  l().FillColours[0] = 3;
  Inspector inspector(*driver_);
  bool looked = false;
  inspector.look = [&](QDialog& d) {
    looked = true;
    for (const char* name :
         {"dceWallWidth", "rbWallSurface", "rbWallCenter", "chbWallSurface", "chbWallCenter"})
      EXPECT_FALSE(d.findChild<QWidget*>(name)->isEnabled()) << name;
    for (const char* name : {"btnSaveWallSettings", "cbLblLyr", "edLyrIx"})
      EXPECT_TRUE(d.findChild<QWidget*>(name)->isHidden()) << name;
    EXPECT_FALSE(d.findChild<QWidget*>("Colour1")->isHidden());
    EXPECT_FALSE(d.findChild<QWidget*>("Colour2")->isHidden());  // the former first colour
    EXPECT_TRUE(d.findChild<QWidget*>("Colour3")->isHidden());
  };
  answer({expect("edNumber", "12"), expect("cbName", "Store"), expect("cbCategory", "Wet Area"),
          expect("rbWallSurface", "checked"), expect("chbOutline", "unchecked"),
          expect("speFillOpacity", "50"), expect("dceUFOCC", "12"), expect("dceUFFIN", "Paint"),
          set("cbName", "Storage"), set("edNumber", "12A"), set("dcFloorZ", "2'"),
          set("dcCeilingHeight", "9'"), set("dceUFFIN", "Vinyl"), check("chbOutline"),
          click("btnOK")});
  ASSERT_TRUE(ui::EditSpaceProperties(e));
  answered();
  EXPECT_TRUE(looked);

  entity again{};
  ASSERT_TRUE(host().ent_get(&again, e.addr));
  EXPECT_EQ(again.u.pln.base, 2 * kFoot);
  EXPECT_EQ(again.u.pln.hite, 11 * kFoot);
  model::StandardAtr rec{};
  ASSERT_TRUE(model::ReadSpaceAtr(again, rec));
  EXPECT_EQ(dcal::str(rec.Name), "Storage");
  EXPECT_EQ(dcal::str(rec.Num), "12A");
  EXPECT_EQ(dcal::str(rec.Category), "Wet Area");
  EXPECT_EQ(rec.WallThick, 128);
  EXPECT_TRUE(model::FlagSet(rec.Flags, model::space_flag::AtWallSurface));
  EXPECT_FALSE(model::FlagSet(rec.Flags, model::space_flag::CeilingFromModel));
  EXPECT_EQ(rec.Height1, 9 * kFoot);
  const auto fill = model::ReadSpaceFill(again);
  ASSERT_TRUE(fill);
  EXPECT_EQ(fill->colour, 7);
  EXPECT_TRUE(fill->outline);
  EXPECT_EQ(fill->opacity, 128);
  const model::UserFieldDefList& defs = *model::CurrentUserFields();
  const auto fin = model::ReadSpaceFieldValue(again, defs.items[0]);
  ASSERT_TRUE(fin);
  EXPECT_EQ(fin->value.text, "Vinyl");
  EXPECT_EQ(model::ReadSpaceFieldValue(again, defs.items[1])->value.integer, 12);
  // The space's colour went to the front of the recent list.
  EXPECT_EQ(l().FillColours[0], 7);
  EXPECT_EQ(l().FillColours[1], 3);

  // Fill off removes the fill; a ceiling from the model sets its bit and clears the height.
  answer({uncheck("chbSolidFill"), select("cbCeilingType", "From Model"), click("btnOK")});
  ASSERT_TRUE(ui::EditSpaceProperties(again));
  answered();
  EXPECT_FALSE(model::ReadSpaceFill(again));
  ASSERT_TRUE(model::ReadSpaceAtr(again, rec));
  EXPECT_TRUE(model::FlagSet(rec.Flags, model::space_flag::CeilingFromModel));
  EXPECT_EQ(rec.Height1, 0);
}

// Text a box cannot read leaves it red with the value 0, and OK is refused with a message until
// the text is corrected.
TEST_F(SpaceProperties, UnreadableTextRefusesOk) {
  Inspector inspector(*driver_);
  ui::DcadEditBase* floor = nullptr;
  inspector.look = [&](QDialog& d) { floor = d.findChild<ui::DcadEditBase*>("dcFloorZ"); };
  // While the error box shows, the box is red and its value 0.
  bool redAtOk = false;
  double valueAtOk = -1;
  inspector.lookAtBox = [&] {
    ASSERT_TRUE(floor);
    redAtOk = floor->Background() == floor->ColorError();
    valueAtOk = floor->NumValue();
  };
  answer({set("dcFloorZ", "12a"), click("btnOK"), set("dcFloorZ", "3'"), click("btnOK")},
         {BoxButton::Ok});
  const auto v = ui::AskNewSpaceProperties();
  answered();
  ASSERT_TRUE(v);
  EXPECT_EQ(v->floorZ, 3 * kFoot);
  ASSERT_EQ(boxTexts().size(), 1u);
  EXPECT_NE(boxTexts()[0].find("\"12a\" is not a valid value for Floor Z"), std::string::npos)
      << boxTexts()[0];
  EXPECT_TRUE(redAtOk);
  EXPECT_EQ(valueAtOk, 0);
}

// The required-name and required-number questions: which is asked, and No keeps the dialog open.
TEST_F(SpaceProperties, RequiredNameAndNumberAreAsked) {
  const std::string name =
      "Room Name is required for room labels or reports\n\n"
      "Do you wish to continue with a blank Room Name?";
  const std::string both =
      "Room Name and Number are required for room labels or reports\n\n"
      "Do you wish to continue with a blank Room Name and Number?";
  const std::string number =
      "Room Number is required for room labels or reports\n\n"
      "Do you wish to continue with a blank Room Number?";
  struct Case {
    bool nameUsed, numberUsed;
    std::string name, number, asked;
    BoxButton reply;
  };
  const Case cases[] = {
      {true, false, "", "", name, BoxButton::Yes},
      {true, true, "", "", both, BoxButton::No},
      {true, true, "", "7", name, BoxButton::Yes},
      {false, true, "Lab", "", number, BoxButton::No},
      {false, true, "Lab", " ", number, BoxButton::Yes},
      {false, false, "", "", "", BoxButton::Yes},
      {true, true, "Lab", "7", "", BoxButton::Yes},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name + "/" + c.number + "/" + c.asked);
    l().NameUsed = c.nameUsed;
    l().NumberUsed = c.numberUsed;
    const bool stays = !c.asked.empty() && c.reply == BoxButton::No;
    std::vector<DialogAction> actions{set("cbName", c.name), set("edNumber", c.number),
                                      click("btnOK")};
    if (stays) actions.push_back(click("btnCancel"));
    const std::size_t shown = driver_->messages().size();
    answer(actions, c.asked.empty() ? std::vector<BoxButton>{} : std::vector{c.reply});
    const auto v = ui::AskNewSpaceProperties();
    answered();
    EXPECT_EQ(v.has_value(), !stays);
    const std::vector<std::string> texts = boxTexts();
    ASSERT_EQ(texts.size() - shown, c.asked.empty() ? 0u : 1u);
    if (!c.asked.empty()) {
      EXPECT_EQ(texts.back(), c.asked);
    }
  }
}

// Clicking a panel moves its colour to the front and writes the list to the ini file at once;
// panel 1 asks the host's colour chooser, whose answer 0 changes nothing.
TEST_F(SpaceProperties, ColourPanelsPutTheirColourFirst) {
  const std::int32_t start[] = {1, 2, 5, 7};
  std::fill(std::begin(l().FillColours), std::end(l().FillColours), 0);
  std::copy(std::begin(start), std::end(start), std::begin(l().FillColours));
  l().PlnFill = 1;
  Inspector inspector(*driver_);
  inspector.look = [](QDialog& d) {
    EXPECT_FALSE(d.findChild<QWidget*>("Colour4")->isHidden());
    EXPECT_TRUE(d.findChild<QWidget*>("Colour5")->isHidden());
  };
  answer({click("Colour3"), click("btnCancel")});
  EXPECT_FALSE(ui::AskNewSpaceProperties());
  answered();
  const std::vector<std::int32_t> after(std::begin(l().FillColours),
                                        std::begin(l().FillColours) + 5);
  EXPECT_EQ(after, (std::vector<std::int32_t>{5, 1, 2, 7, 0}));
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(ini("QvzrFilClr" + std::to_string(i + 1)), std::to_string(after[i]));
  EXPECT_EQ(ini("QvzrFilClr22"), "0");

  inspector.look = nullptr;
  answer({colourAnswer(9), click("Colour1"), colourAnswer(0), click("Colour1"), click("btnOK")});
  const auto v = ui::AskNewSpaceProperties();
  answered();
  ASSERT_TRUE(v);
  EXPECT_EQ(v->colour, 9);
  EXPECT_EQ(l().FillColours[0], 9);
  EXPECT_EQ(l().FillColours[1], 5);
  EXPECT_EQ(ini("QvzrFilClr1"), "9");
  EXPECT_EQ(ini("QvzrFilClr5"), "7");

  // "Use Solid Fill" is stored at once, in the drawing and the ini file.
  l().PlnFill = 1;
  // With the fill off the panels are hidden: a click on one is refused (and the dialog closed).
  answer({uncheck("chbSolidFill"), click("Colour1")});
  EXPECT_FALSE(ui::AskNewSpaceProperties());
  const auto errors = driver_->takeErrors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].message.find("Colour1 is not shown"), std::string::npos) << errors[0].message;
  EXPECT_EQ(l().PlnFill, 0);
  EXPECT_FALSE(model::IniGetBln("QvzrPlnFill", true));
  EXPECT_FALSE(model::GetSvdBln("QvzrPlnFill", true));
}

// With "Custom Fill Colours" on, panel 1 opens the system colour dialog at the first colour; its
// colour becomes a host RGB colour, and cancelling it changes nothing.
TEST_F(SpaceProperties, CustomColoursUseTheSystemColourDialog) {
  std::fill(std::begin(l().FillColours), std::end(l().FillColours), 0);
  l().FillColours[0] = host().RGBtoDCADRGB(200, 100, 50);
  l().PlnFill = 1;
  l().CustomFillColours = false;
  Inspector inspector(*driver_);
  inspector.pickColour = QColor(10, 20, 30);
  answer({check("mnuCustomColours"), click("Colour1"), click("btnOK")});
  auto v = ui::AskNewSpaceProperties();
  answered();
  ASSERT_TRUE(v);
  EXPECT_TRUE(l().CustomFillColours);
  EXPECT_EQ(inspector.pickerStart, QColor(200, 100, 50));
  const std::int32_t chosen = host().RGBtoDCADRGB(10, 20, 30);
  EXPECT_EQ(v->colour, chosen);
  EXPECT_EQ(l().FillColours[1], host().RGBtoDCADRGB(200, 100, 50));
  EXPECT_EQ(ini("QvzrFilClr1"), std::to_string(chosen));

  inspector.pickColour = QColor();
  answer({click("btnFillClr"), click("btnOK")});
  v = ui::AskNewSpaceProperties();
  answered();
  ASSERT_TRUE(v);
  EXPECT_EQ(v->colour, chosen);
  EXPECT_EQ(l().FillColours[1], host().RGBtoDCADRGB(200, 100, 50));
}

// A category whose ceiling comes from the model selects the second ceiling entry; with "Use Cat
// Defaults" off, choosing a category changes nothing else.
TEST_F(SpaceProperties, CategoryCeilingAndDefaultsSwitch) {
  l().PlnFill = 0;
  answer({select("cbCategory", "Atrium"), expect("cbCeilingType", "From Model"), click("btnOK")});
  auto v = ui::AskNewSpaceProperties();
  answered();
  ASSERT_TRUE(v);
  EXPECT_EQ(v->ceiling.type, model::CeilingTypes::Custom);

  answer({uncheck("chbCatDflt"), select("cbCategory", "Wet Area"),
          expect("chbSolidFill", "unchecked"), expect("dceUFFIN", "Paint"), click("btnOK")});
  v = ui::AskNewSpaceProperties();
  answered();
  ASSERT_TRUE(v);
  EXPECT_FALSE(v->fill);
  EXPECT_EQ(v->ceiling.height, 8 * kFoot);  // the Z settings' difference
}

// A category name the drawing does not know makes a new category on OK, stored in the drawing.
TEST_F(SpaceProperties, UnknownCategoryIsMadeOnOk) {
  l().PlnFill = 1;
  l().FillColours[0] = 3;
  answer({set("cbCategory", "Lobby"), set("speFillOpacity", "40"), click("btnOK")});
  ASSERT_TRUE(ui::AskNewSpaceProperties());
  answered();
  model::LoadCategories();  // read back from the drawing
  const model::CategoryList& cats = *model::CurrentCategories();
  const int i = model::FindCategoryByName(cats, "lobby");
  ASSERT_GE(i, 0);
  const model::CatStandardData& d = cats.items[static_cast<std::size_t>(i)].Standard;
  EXPECT_EQ(d.name, "Lobby");
  EXPECT_TRUE(d.DoFill);
  EXPECT_EQ(d.FillColor, 3);
  EXPECT_EQ(d.FillOpacity, model::OpacityFromPercent(40));
  EXPECT_EQ(cats.items.size(), 3u);
}

// The names list: a name already first only takes its new letter case and the file is not
// rewritten; a names file that cannot be written is left as it was, with a message, and nothing
// else of OK is lost.
TEST_F(SpaceProperties, NamesFileIsRewrittenOrLeftAsItWas) {
  namesFile("Office\nLab\n");
  l().PlnFill = 1;
  const std::string path = dcal::str(l().NamesFile);
  answer({set("cbName", "OFFICE"), click("btnOK")});
  ASSERT_TRUE(ui::AskNewSpaceProperties());
  answered();
  EXPECT_EQ(fileBytes(path), "Office\nLab\n");
  EXPECT_EQ(processState().proposedNames.names().front(), "OFFICE");

  answer({set("cbName", "lab"), click("btnOK")});
  ASSERT_TRUE(ui::AskNewSpaceProperties());
  answered();
  EXPECT_EQ(fileBytes(path), "lab\nOFFICE\n");

  // A folder stands where the file should be written.
  const std::string blocked = dir("blocked") + "arvena.names";
  std::filesystem::create_directories(blocked);
  dcal::assign(l().NamesFile, blocked);
  answer({set("cbName", "Store"), set("speFillOpacity", "30"), click("btnOK")}, {BoxButton::Ok});
  const auto v = ui::AskNewSpaceProperties();
  answered();
  ASSERT_TRUE(v);
  ASSERT_EQ(boxTexts().size(), 1u);
  EXPECT_NE(boxTexts()[0].find("could not be saved to " + blocked), std::string::npos)
      << boxTexts()[0];
  EXPECT_TRUE(std::filesystem::is_directory(blocked));
  EXPECT_TRUE(std::filesystem::is_empty(blocked));
  EXPECT_EQ(processState().proposedNames.names().front(), "Store");
  EXPECT_EQ(dcal::str(l().NextName), "Store");
  EXPECT_EQ(ini("QvzrOpacity"), std::to_string(model::OpacityFromPercent(30)));
}

// "Name ALL CAPS" and "Number ALL CAPS" capitalise typed letters a-z only; the menu keeps them.
TEST_F(SpaceProperties, AllCapsTyping) {
  ui::TfmSpaceProperties dlg;
  dlg.LoadForNewSpace();
  auto* name = dlg.findChild<QComboBox*>("cbName")->lineEdit();
  auto* number = dlg.findChild<QLineEdit*>("edNumber");
  auto* nameCaps = dlg.findChild<QAction*>("mnuNameCaps");
  ASSERT_TRUE(name && number && nameCaps);
  nameCaps->setChecked(false);
  l().NumbersCaps = false;
  name->clear();
  QTest::keyClicks(name, "lab 3b");
  EXPECT_EQ(name->text(), "lab 3b");
  nameCaps->trigger();
  EXPECT_TRUE(l().NamesCaps);
  name->clear();
  QTest::keyClicks(name, "lab 3b-x!z");
  EXPECT_EQ(name->text(), "LAB 3B-X!Z");
  number->clear();
  QTest::keyClicks(number, "12b");
  EXPECT_EQ(number->text(), "12b");
  dlg.findChild<QAction*>("mnuNumberCaps")->trigger();
  number->clear();
  QTest::keyClicks(number, "12b");
  EXPECT_EQ(number->text(), "12B");
  auto* sort = dlg.findChild<QAction*>("mnuLayerSort");
  const bool sorted = l().LayersSorted;
  sort->trigger();
  EXPECT_NE(l().LayersSorted, sorted);
  // The switches are stored in the packed options.
  MacroLocals reread{};
  model::DecodeSpaceFlags(model::GetSvdStr("zrSpaceFlags", ""), reread);
  EXPECT_TRUE(reread.NamesCaps);
  EXPECT_TRUE(reread.NumbersCaps);
}

// Before host 22.2.1.0 the opacity is hidden and OK stores a full 255.
TEST_F(SpaceProperties, OpacityOnlyWhereTheHostHasIt) {
  l().PlnFill = 1;
  l().Opacity = 128;
  for (const bool recent : {false, true}) {
    wb::setHostVersion(recent ? std::array<int32_t, 4>{22, 2, 1, 0}
                              : std::array<int32_t, 4>{22, 2, 0, 9});
    Inspector inspector(*driver_);
    inspector.look = [&](QDialog& d) {
      EXPECT_EQ(d.findChild<QWidget*>("speFillOpacity")->isHidden(), !recent);
      EXPECT_EQ(d.findChild<QSpinBox*>("speFillOpacity")->value(), recent ? 50 : 100);
    };
    answer({click("btnOK")});
    const auto v = ui::AskNewSpaceProperties();
    answered();
    ASSERT_TRUE(v);
    EXPECT_EQ(v->opacityPercent, recent ? 50 : 100);
    EXPECT_EQ(ini("QvzrOpacity"), recent ? "128" : "255");
    l().Opacity = 128;
  }
}

// "Save Wall Settings as Default" stores the wall line choices in drawing and ini, the width in
// the drawing only.
TEST_F(SpaceProperties, WallSettingsAreSavedByTheirButton) {
  answer({set("dceWallWidth", "6"), check("rbWallCenter"), check("chbWallCenter"),
          uncheck("chbWallSurface"), click("btnSaveWallSettings"), click("btnCancel")});
  EXPECT_FALSE(ui::AskNewSpaceProperties());
  answered();
  EXPECT_TRUE(l().DefCntr);
  EXPECT_TRUE(l().CrtCent);
  EXPECT_FALSE(l().CrtSurf);
  EXPECT_EQ(l().WalWidth, 6 * kFoot);
  EXPECT_TRUE(model::IniGetBln("QvzrDefCntr", false));
  EXPECT_FALSE(model::IniGetBln("QvzrCrtSurf", true));
  EXPECT_FALSE(ini("QvzrWalWidth"));
  EXPECT_EQ(model::GetSvdRl("QvzrWalWidth", 0), 6 * kFoot);
}

// The dialog drawn off-screen for the documentation, for a new and for an existing space: every
// control shown lies inside the window.
TEST_F(SpaceProperties, Pictures) {
  const std::int32_t recent[] = {5, 3, 140, 30, 2, 90};
  std::copy(std::begin(recent), std::end(recent), std::begin(l().FillColours));
  l().PlnFill = 1;
  dcal::assign(l().NextNum, "101");
  dcal::assign(l().NextName, "Office 1");
  entity e = space();
  for (const bool existing : {false, true}) {
    ui::TfmSpaceProperties dlg;
    if (existing)
      dlg.LoadForSpace(e);
    else
      dlg.LoadForNewSpace();
    dlg.adjustSize();
    CheckDialogPicture(dlg, existing ? "space_properties_existing.png" : "space_properties.png");
  }
}

}  // namespace
}  // namespace arvena::testing
