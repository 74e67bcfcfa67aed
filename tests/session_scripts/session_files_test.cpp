// Every script in tests/sessions/ plays through to its end against the plug-in, each on a fresh
// host installation.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/plugin_run.h"
#include "workbench/session/script_parser.h"
#include "workbench/session/script_player.h"

namespace arvena::testing {
namespace {

namespace fs = std::filesystem;

// Lists the script names when the tests are registered, so each file becomes a test of its own;
// the test body then opens, parses and plays just the file named by its parameter.
std::vector<std::string> sessionFiles() {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(ARVENA_SOURCE_DIR "/tests/sessions"))
    if (e.path().extension() == ".session") names.push_back(e.path().filename().string());
  // Directory iteration has no specified order; sorting keeps the order of the tests stable.
  std::sort(names.begin(), names.end());
  return names;
}

class SessionFile : public PluginRun, public ::testing::WithParamInterface<std::string> {};

TEST_P(SessionFile, PlaysThrough) {
  std::ifstream in(fs::path(ARVENA_SOURCE_DIR "/tests/sessions") / GetParam(), std::ios::binary);
  ASSERT_TRUE(in);
  std::ostringstream text;
  text << in.rdbuf();
  const auto parsed = wb::session::parseScript(text.str());
  // Reports each parse error with its script line before the assertion below ends the test, so one
  // run shows them all.
  for (const auto& e : parsed.errors)
    ADD_FAILURE() << GetParam() << ":" << e.line << ": " << e.message;
  ASSERT_TRUE(parsed.errors.empty());
  wb::session::ScriptPlayer player(*session_, *driver_);
  const auto r = player.play(parsed.script);
  EXPECT_TRUE(r.ok) << GetParam() << ":" << r.line << ": " << r.message;
}

INSTANTIATE_TEST_SUITE_P(Sessions, SessionFile, ::testing::ValuesIn(sessionFiles()),
                         [](const ::testing::TestParamInfo<std::string>& p) {
                           // GoogleTest accepts only letters, digits and underscores here, so
                           // "two-rooms.session" gives "two_rooms". Names must stay unique: "two
                           // rooms.session" beside it would clash.
                           std::string name = fs::path(p.param).stem().string();
                           std::replace_if(
                               name.begin(), name.end(),
                               [](char ch) {
                                 // The cast matters because isalnum is undefined for negative char
                                 // values, as in non-ASCII names.
                                 return !std::isalnum(static_cast<unsigned char>(ch));
                               },
                               '_');
                           return name;
                         });

}  // namespace
}  // namespace arvena::testing
