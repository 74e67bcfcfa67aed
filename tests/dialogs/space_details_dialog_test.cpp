// "Space Details": the boxes filled from a space of the drawing, the detail pairs shown only for
// a space with voids, the user-field rows and the Excel link; showing it changes nothing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <map>

#include "contract/modal_driver.h"
#include "macro/geometry/measure_space.h"
#include "macro/labels/space_details.h"
#include "macro/model/catalogue_store.h"
#include "macro/ui/measures_dialog.h"
#include "tests/dialogs/space_dialog_fixture.h"
#include "workbench/session/dialog_driver.h"

namespace arvena::testing {
namespace {

struct Box {
  std::string text;
  bool shown = false;
};

// Reads every box of the window it is shown, as a person looking at it would, then closes it.
class ReadingDriver : public dcal::ModalDriver {
 public:
  ReadingDriver() {
    qApp->setProperty(dcal::kModalDriverProperty,
                      QVariant::fromValue<void*>(static_cast<dcal::ModalDriver*>(this)));
  }
  ~ReadingDriver() { qApp->setProperty(dcal::kModalDriverProperty, QVariant()); }
  int runModal(QDialog& dialog) override {
    ++shown;
    title = dialog.windowTitle().toStdString();
    boxes.clear();
    for (auto* e : dialog.findChildren<QLineEdit*>())
      boxes[e->objectName().toStdString()] = {e->text().toStdString(), !e->isHidden()};
    for (auto* l : dialog.findChildren<QLabel*>())
      labels[l->objectName().toStdString()] = {l->text().toStdString(), !l->isHidden()};
    auto* close = dialog.findChild<QPushButton*>("btnClose");
    if (close) close->click();
    return dialog.result();
  }
  int shown = 0;
  std::string title;
  std::map<std::string, Box> boxes, labels;
};

class SpaceDetailsTest : public SpaceDialogTest {
 protected:
  void expectBoxes(const ReadingDriver& d, const std::map<std::string, Box>& want) {
    for (const auto& [name, box] : want) {
      const auto it = d.boxes.find(name);
      ASSERT_NE(it, d.boxes.end()) << name;
      EXPECT_EQ(it->second.text, box.text) << name;
      EXPECT_EQ(it->second.shown, box.shown) << name;
      const auto label = d.labels.find("lbl" + name.substr(2));
      ASSERT_NE(label, d.labels.end()) << name;
      EXPECT_EQ(label->second.shown, box.shown) << name;
    }
  }
};

// A 10 m x 8 m room, 2.7 m high on a floor at 0.5 m, with a 2 m x 1 m void: every figure and
// both parts of every figure.
TEST_F(SpaceDetailsTest, ASpaceWithAVoidShowsEveryPart) {
  entity space = Space(0, 0, 10, 8, 0.5, 3.2, "101", "Meeting", "Office", 0.2 * kMetre);
  AddVoidTo(space, 4, 3, 6, 4);
  const auto before = DrawingAttributes();
  ReadingDriver driver;
  ASSERT_TRUE(ui::ShowSpaceDetails(space));
  EXPECT_EQ(driver.shown, 1);
  EXPECT_EQ(driver.title, "Space Details");
  expectBoxes(driver, {
                          {"edNumber", {"101", true}},
                          {"edName", {"Meeting", true}},
                          {"edCategory", {"Office", true}},
                          {"edArea", {"78 m2", true}},
                          {"edGrossArea", {"80 m2", true}},
                          {"edVoidArea", {"2 m2", true}},
                          {"edPerimeter", {"42 m", true}},
                          {"edOutlinePerim", {"36 m", true}},
                          {"edVoidPerim", {"6 m", true}},
                          {"edVolume", {"210.6 m3", true}},
                          {"edGrossVolume", {"216 m3", true}},
                          {"edVoidVolume", {"5.4 m3", true}},
                          {"edPerimArea", {"113.4 m2", true}},
                          {"edOutlinePerimArea", {"97.2 m2", true}},
                          {"edVoidPerimArea", {"16.2 m2", true}},
                          {"edXSize", {"10 m", true}},
                          {"edYSize", {"8 m", true}},
                          {"edWallThick", {"0.20", true}},
                          {"edFloorZ", {"0.50", true}},
                          {"edCeilingHeight", {"2.70", true}},
                      });
  // Nothing measured is written back.
  EXPECT_EQ(DrawingAttributes(), before);
}

// Without voids the gross and void parts, and the outline and void parts, are hidden; so is the
// wall thickness of a space made without one.
TEST_F(SpaceDetailsTest, ASpaceWithoutVoidsHidesTheDetailPairs) {
  entity space = Space(0, 0, 5, 4, 0, 2.5, "7", "Store", "");
  ReadingDriver driver;
  ASSERT_TRUE(ui::ShowSpaceDetails(space));
  expectBoxes(driver, {
                          {"edArea", {"20 m2", true}},
                          {"edGrossArea", {"", false}},
                          {"edVoidArea", {"", false}},
                          {"edPerimeter", {"18 m", true}},
                          {"edOutlinePerim", {"", false}},
                          {"edVoidPerim", {"", false}},
                          {"edVolume", {"50 m3", true}},
                          {"edGrossVolume", {"", false}},
                          {"edVoidVolume", {"", false}},
                          {"edPerimArea", {"45 m2", true}},
                          {"edOutlinePerimArea", {"", false}},
                          {"edVoidPerimArea", {"", false}},
                          {"edWallThick", {"", false}},
                      });
}

// The detail lines the details menu shows are the same texts: lines 3, 4, 7 and 8 only with
// voids.
TEST_F(SpaceDetailsTest, DetailLinesLeaveTheVoidPartsEmptyWithoutVoids) {
  model::StandardAtr r{};
  r.area = r.GrossArea = 20 * kMetre * kMetre;
  r.OutlinePerim = 18 * kMetre;
  r.OutlinePerimArea = 45 * kMetre * kMetre;
  r.volume = r.GrossVolume = 50 * kMetre * kMetre * kMetre;
  labels::SpaceDetailTexts d = labels::SpaceDetails(r);
  EXPECT_EQ(d.lines[0], "20 m2");
  EXPECT_EQ(d.lines[1], "18 m");
  EXPECT_EQ(d.lines[4], "50 m3");
  EXPECT_EQ(d.lines[5], "45 m2");
  for (int i : {2, 3, 6, 7}) EXPECT_EQ(d.lines[i], "") << i;
  EXPECT_EQ(d.grossArea + d.voidArea + d.grossVolume + d.voidVolume, "");
  // Gross and net measured apart may differ by rounding noise: still no void part.
  r.GrossArea += 1e-7;
  r.GrossVolume -= 1e-7;
  d = labels::SpaceDetails(r);
  EXPECT_EQ(d.grossArea + d.voidArea + d.grossVolume + d.voidVolume, "");

  r.VoidPerim = 6 * kMetre;
  r.VoidPerimArea = 15 * kMetre * kMetre;
  r.GrossArea = 22 * kMetre * kMetre;
  d = labels::SpaceDetails(r);
  EXPECT_EQ(d.lines[1], "24 m");
  EXPECT_EQ(d.lines[2], "18 m");
  EXPECT_EQ(d.lines[3], "6 m");
  EXPECT_EQ(d.lines[5], "60 m2");
  EXPECT_EQ(d.lines[6], "45 m2");
  EXPECT_EQ(d.lines[7], "15 m2");
  EXPECT_EQ(d.grossArea, "22 m2");
  EXPECT_EQ(d.voidArea, "2 m2");
  EXPECT_EQ(d.grossVolume, "");  // the volumes still agree
}

// One row per field that is not deleted, with the space's own value or else the default; the
// Excel box shows the space's sheet and row.
TEST_F(SpaceDetailsTest, UserFieldsAndTheExcelLink) {
  AddFieldDef(Field("FIN", model::UserFieldType::str, {"Carpet", 0, 0}));
  AddFieldDef(Field("OCC", model::UserFieldType::integer, {"", 2, 0}));
  model::LoadCategories();
  Fields().items.push_back(Field("OLD", model::UserFieldType::str));
  Fields().items.back().deleted = true;
  entity space = Space(0, 0, 5, 4, 0, 2.5, "7", "Store", "");
  ASSERT_TRUE(
      model::WriteSpaceFieldValue(space, {"OCC", model::UserFieldType::integer, {"", 12, 0}}));
  const std::string link = "|pathxls|rooms.xlsx|Level 1";
  std::vector<std::uint8_t> bytes(256, 0);
  bytes[0] = static_cast<std::uint8_t>(link.size());
  std::copy(link.begin(), link.end(), bytes.begin() + 1);
  AddSystem("QvzrXL3", atr_str255, bytes);
  model::StandardAtr rec{};
  ASSERT_TRUE(model::ReadSpaceAtr(space, rec));
  rec.ExcelNdx = 3;
  rec.ExcelRow = 14;
  ASSERT_TRUE(model::WriteSpaceAtr(space, rec));
  space = Reloaded(space);

  ReadingDriver driver;
  ASSERT_TRUE(ui::ShowSpaceDetails(space));
  EXPECT_EQ(driver.labels["lblCustom1"].text, "Field FIN");
  EXPECT_EQ(driver.boxes["edCustom1"].text, "Carpet");
  EXPECT_EQ(driver.labels["lblCustom2"].text, "Field OCC");
  EXPECT_EQ(driver.boxes["edCustom2"].text, "12");
  EXPECT_EQ(driver.boxes.count("edCustom3"), 0u);
  EXPECT_EQ(driver.boxes["edExcelSheet"].text, "{Excel Path}rooms.xlsx | Level 1");
  EXPECT_EQ(driver.boxes["edExcelRow"].text, "14");

  // A space without a link says so.
  entity other = Space(20, 0, 25, 4, 0, 2.5, "8", "Store", "");
  ASSERT_TRUE(ui::ShowSpaceDetails(other));
  EXPECT_EQ(driver.boxes.count("edExcelSheet"), 0u);
  EXPECT_TRUE(driver.labels.count("lblNoExcel"));
}

// On a feet-inch drawing whose host writes inch fractions, the sizes and a distance field show the
// host's text whole: the mark that label lines are cut at never reaches a box or a detail line.
TEST_F(SpaceDetailsTest, InchFractionsShowWhole) {
  host().PGSavevar()->scaletype = 0;
  host().PGSavevar()->fraction = 1;
  labels::LoadUnitFormats();  // every target follows the host's own lengths
  constexpr double kInch = 32.0;
  AddFieldDef(Field("DEP", model::UserFieldType::dis, {"", 0, 93.75 * kInch}));
  model::LoadCategories();
  // 10'-5 1/2" by 7'-9 3/4"
  entity space =
      Space(0, 0, 125.5 * kInch / kMetre, 93.75 * kInch / kMetre, 0, 0, "7", "Store", "");
  model::StandardAtr rec{};
  ASSERT_TRUE(model::ReadSpaceAtr(space, rec));
  geometry::MeasureSpace(space, rec);  // as the window measures it
  const auto hostText = [](double v) {
    str255 t{};
    host().cvdisst(v, &t);
    return dcal::str(t);
  };
  ASSERT_NE(hostText(rec.vdim).find("3/4"), std::string::npos) << hostText(rec.vdim);

  ReadingDriver driver;
  ASSERT_TRUE(ui::ShowSpaceDetails(space));
  for (const auto& [name, box] : driver.boxes)
    EXPECT_EQ(box.text.find('\x1b'), std::string::npos) << name;
  EXPECT_EQ(driver.boxes["edXSize"].text, hostText(rec.hdim));
  EXPECT_EQ(driver.boxes["edYSize"].text, hostText(rec.vdim));
  EXPECT_EQ(driver.boxes["edCustom1"].text, hostText(93.75 * kInch));
  const labels::SpaceDetailTexts d = labels::SpaceDetails(rec);
  EXPECT_EQ(d.lines[1], hostText(rec.OutlinePerim));
  for (const std::string& line : d.lines) EXPECT_EQ(line.find('\x1b'), std::string::npos) << line;
}

// A session script reads the boxes by name; an entity that is no space shows nothing.
TEST_F(SpaceDetailsTest, ScriptReadsBoxesAndNonSpacesShowNothing) {
  using wb::session::DialogAction;
  wb::session::ScriptedDialogDriver driver;
  entity space = Space(0, 0, 5, 4, 0, 2.5, "7", "Store", "Office");
  driver.queue({{3, wb::session::DialogAnswer{"TMeasures",
                                              {{DialogAction::Op::Expect, "edNumber", "7"},
                                               {DialogAction::Op::Expect, "edArea", "20 m2"},
                                               {DialogAction::Op::Press, "btnClose", ""}}}}});
  ASSERT_TRUE(ui::ShowSpaceDetails(space));
  for (const auto& e : driver.takeErrors()) ADD_FAILURE() << e.line << ": " << e.message;
  EXPECT_TRUE(driver.unused().empty());

  entity plain = Rect(0, 0, 1, 1);
  EXPECT_FALSE(ui::ShowSpaceDetails(plain));
  EXPECT_TRUE(driver.takeErrors().empty());
}

}  // namespace
}  // namespace arvena::testing
