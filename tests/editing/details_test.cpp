// The space details of Office 1 of the sample plan: the measurements on the keys and the error
// line, a key putting its line on the clipboard, the window on S8, another space or none picked,
// and leaving without a trace in the drawing.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>

#include "tests/space_creation/creation_fixture.h"

namespace arvena::testing {
namespace {

const std::string kOffice = "F1\npoint 96 96\npoint 6304 6432\n" + kOfficeDialog;

class Details : public SampleRun {
 protected:
  void playAgain(const std::string& text) {
    session_ = std::make_unique<wb::session::PluginSession>(&InProcessMain);
    wb::session::resetMenuState();
    play(text);
  }
};

TEST_F(Details, ShowsTheMeasurementsAndCopiesALine) {
  play(kOffice);
  const nlohmann::json before = dump();
  QGuiApplication::clipboard()->clear();
  playAgain(
      "S4\nassert state 35\nassert prompt Select space to show its details\n"
      "point -30000 -30000\nassert error No space found at that point\nassert beeps 1\n"
      "assert state 35\npoint 3200 3264\nassert state 50\nassert history 50 1 1 1 1 1\n"
      "assert title 101 Office\nassert key F1 Area 266.75 S.F.\nassert key F3 \"\"\n"
      "assert key F4 \"\"\nassert mark S8 off\nF1\n");
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "266.75 S.F.");
  playAgain(
      "S4\npoint 3200 3264\nS8\ndialog TMeasures: press btnClose\nassert mark S8 on\n"
      "assert setting QvzrMsgDlg 1\nS8\nassert mark S8 off\nS0\nassert state 1\n");
  auto after = dump();
  after["attributes"].erase(after["attributes"].size() - 1);
  EXPECT_EQ(changes(before, after), "") << "only the window switch is stored";
}

TEST_F(Details, AVoidFillsTheVoidLines) {
  play(kOffice + "F5\npoint 3200 3264\nF1\npoint 1000 1000\npoint 2000 2000\n");
  playAgain("S4\npoint 3200 3264\nassert key F4 Voids 10'-5\"\nF4\nS0\n");
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "10'-5\"");
}

}  // namespace
}  // namespace arvena::testing
