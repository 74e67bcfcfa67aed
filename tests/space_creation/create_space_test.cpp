// Creating a space in every input mode on the sample plan: the record and its measurements, the
// companion outline, the label tied to the space, the picture, and the drawing saved, loaded and
// refreshed coming back the same.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QVariant>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>

#include "contract/automation.h"
#include "macro/excel/sheets.h"
#include "macro/geometry/outline_shapes.h"
#include "macro/host/process_state.h"
#include "macro/labels/label_refresh.h"
#include "tests/space_creation/creation_fixture.h"
#include "workbench/files/drawing_file.h"
#include "workbench/files/render.h"
#include "xlsxauto/excel_server.h"

namespace arvena::testing {
namespace {

struct ModeCase {
  const char* name;
  const char* outline;   // script lines that enter Office 1's outline
  bool existingOutline;  // a polyline round the office is in the drawing first
  double companionArea;  // 0: no companion (the outline was not drawn in the macro)
};

std::ostream& operator<<(std::ostream& os, const ModeCase& c) {
  return os << c.name;
}

class CreateInEveryMode : public SampleRun, public ::testing::WithParamInterface<ModeCase> {
 protected:
  void create(const ModeCase& c) {
    if (c.existingOutline) {
      entity e{};
      geometry::MakeClosedOutline(e, geometry::RectangleByCorners(kOfficeLow, kOfficeHigh));
      ASSERT_TRUE(host().ent_add(&e));
    }
    play(std::string(c.outline) + kOfficeDialog + "assert state 1\nassert history 1 1 1 1 1 1\n");
  }
};

TEST_P(CreateInEveryMode, MakesTheMeasuredSpaceItsCompanionAndItsLabel) {
  const ModeCase c = GetParam();
  create(c);
  const std::vector<entity> made = spaces();
  ASSERT_EQ(made.size(), 1u);
  const model::StandardAtr rec = record(made[0]);
  EXPECT_EQ(dcal::str(rec.Num), "101");
  EXPECT_EQ(dcal::str(rec.Name), "Office");
  EXPECT_TRUE(model::FlagSet(rec.Flags, model::space_flag::AtWallSurface));
  EXPECT_NEAR(rec.area, kOfficeArea, 1e-3);
  EXPECT_NEAR(rec.GrossArea, kOfficeArea, 1e-3);
  EXPECT_NEAR(rec.OutlinePerim, kOfficePerimeter, 1e-6);
  EXPECT_NEAR(rec.WallThick, 192, 1e-9);
  EXPECT_NEAR(rec.centroid_x, 3200, 1e-6);
  EXPECT_NEAR(rec.centroid_y, 3264, 1e-6);
  EXPECT_NEAR(area(made[0]), kOfficeArea, 1e-3);

  // The companion at the wall centre, tied to the space by its tag with the value 0.
  const std::string tag = dcal::str(rec.tag);
  int companions = 0;
  for (const entity& e : entities(entpln)) {
    if (model::IsSpace(const_cast<entity&>(e)) || tagValue(e, tag) != 0) continue;
    ++companions;
    EXPECT_NEAR(area(e), c.companionArea, 1e-3);
  }
  EXPECT_EQ(companions, c.companionArea > 0 ? 1 : 0);

  // The label: its texts carry the tag numbered 1, 2, ...; the space carries their count. The
  // first line names the room and the label sits round the room's centroid.
  std::vector<entity> texts;
  for (const entity& e : entities(enttxt))
    if (tagValue(e, tag)) texts.push_back(e);
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(tagValue(made[0], tag), static_cast<std::int32_t>(texts.size()));
  EXPECT_EQ(dcal::str(texts[0].u.txt.str), "101 Office");
  for (const entity& t : texts) {
    EXPECT_GT(t.u.txt.pnt.x, kOfficeLow.x);
    EXPECT_LT(t.u.txt.pnt.x, 3200);
    EXPECT_NEAR(t.u.txt.pnt.y, 3264, 1000);
  }

  // The picture shows the label: dark text pixels round the room's centre, where the plan alone
  // has none.
  wb::files::RenderOptions view;
  view.width = 400;
  view.window = wb::files::DrawingArea{2000, 2800, 4400, 3700};
  view.margin = 0;
  const QImage picture = wb::files::renderImage(view);
  int dark = 0;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x)
      if (qGray(picture.pixel(x, y)) < 128) ++dark;
  EXPECT_GT(dark, 50);
}

TEST_P(CreateInEveryMode, SavedLoadedAndRefreshedGivesTheSameDrawing) {
  create(GetParam());
  const nlohmann::json made = dump();
  const std::string path = dir("drawings") + "office.arv";
  std::string error;
  ASSERT_TRUE(wb::saveDrawing(path, &error)) << error;
  ASSERT_TRUE(wb::loadDrawing(path, &error)) << error;
  EXPECT_EQ(changes(made, dump()), "");
  // Every space refreshed, as the labels menu does it, with the plug-in's block as the current one.
  processState().locals = &block();
  labels::RefreshAllSpaces(block(), false);
  processState().locals = nullptr;
  EXPECT_EQ(changes(made, dump()), "");
}

INSTANTIATE_TEST_SUITE_P(
    SampleOffice, CreateInEveryMode,
    ::testing::Values(
        ModeCase{"TwoCorners", "F1\npoint 96 96\npoint 6304 6432\n", false, kOfficeCentreArea},
        ModeCase{"TypedSize", "F1\npoint 96 6432\nF8\nF1\ndistance 6208\ndistance 6336\n", false,
                 kOfficeCentreArea},
        ModeCase{"Polyline", "F2\npoint 96 96\npolyline 6304 96; 6304 6432; 96 6432; end\n", false,
                 kOfficeCentreArea},
        ModeCase{"ThreePoints", "F3\npoint 96 96\npoint 6304 96\npoint 6304 6432\n", false,
                 kOfficeCentreArea},
        ModeCase{"Contour", "F4\npoint 3200 3264\n", false, 0},
        ModeCase{"ExistingPolyline", "F7\npoint 96 3000\n", true, 0}),
    [](const ::testing::TestParamInfo<ModeCase>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace arvena::testing

namespace arvena::testing {
namespace {

class DemoSession : public SampleRun {
 protected:
  void SetUp() override {
    SampleRun::SetUp();
    std::filesystem::create_directories(wb::hostSetup().excelDir);
    qApp->setProperty(automation::kObjectSourceProperty,
                      QVariant::fromValue(static_cast<void*>(&excel_)));
  }
  void TearDown() override {
    qApp->setProperty(automation::kObjectSourceProperty, QVariant());
    SampleRun::TearDown();
  }
  xlsx::ExcelServer excel_;
};

TEST_F(DemoSession, MakesEveryRoomOfTheSampleASpace) {
  // The washroom's outline, drawn beforehand, for the existing-polyline mode.
  entity washroom{};
  geometry::MakeClosedOutline(washroom,
                              geometry::RectangleByCorners({14176, 8928, 0}, {17184, 15264, 0}));
  ASSERT_TRUE(host().ent_add(&washroom));
  std::ifstream in(ARVENA_SOURCE_DIR "/examples/demo.session", std::ios::binary);
  ASSERT_TRUE(in);
  std::ostringstream text;
  text << in.rdbuf();
  play(text.str());
  const std::vector<entity> made = spaces();
  ASSERT_EQ(made.size(), 10u);
  // The rooms' inside areas together (examples/README.md), less the storage room's duct shaft.
  double total = 0;
  for (const entity& s : made) total += record(s).area;
  EXPECT_NEAR(total, 320952.0 * 1024.0 - 768.0 * 768.0, 1e-2);
  for (const entity& s : made) {
    const model::StandardAtr rec = record(s);
    EXPECT_EQ(labelTexts(dcal::str(rec.tag)).size(), 3u) << dcal::str(rec.Name);
  }
  // The spaces exported to a new workbook: one row per space on the sheet "Spaces".
  automation::Object app = excel_.createObject("Excel.Application");
  automation::Object book = automation::call(automation::getObject(app, "Workbooks"), "Open",
                                             {wb::hostSetup().excelDir + "spaces.xlsx"})
                                .asObject();
  automation::Object sheet = automation::getObject(book, "WorkSheets", {"Spaces"});
  EXPECT_EQ(excel::LastUsedRow(sheet), 10);
  EXPECT_EQ(excel::LastUsedColumn(sheet), 5);
  automation::call(book, "Close");
}

}  // namespace
}  // namespace arvena::testing
