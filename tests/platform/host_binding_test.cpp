// Binding the host functions by name from the program the plug-in runs in. This test program
// stands for a host executable that exports two of the host functions (under names in another
// letter case) and a probe, and lacks every other one.
#include "macro/host/host_binding.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "contract/dcal.h"
#include "macro/app/entry_point.h"
#include "macro/host/host_api.h"
#include "macro/platform/export_table.h"
#include "platform_test_support.h"

#ifdef _WIN32
#define ARVENA_TEST_EXPORT __declspec(dllexport)
#else
#define ARVENA_TEST_EXPORT __attribute__((visibility("default")))
#endif

namespace {
int gLabelsCleared = 0;
int gErrorLines = 0;
}  // namespace

extern "C" ARVENA_TEST_EXPORT void DCAL_CALL LBLSINIT(void) {
  ++gLabelsCleared;
}
extern "C" ARVENA_TEST_EXPORT void DCAL_CALL WrtErr(const str255*, dcal_bool) {
  ++gErrorLines;
}
extern "C" ARVENA_TEST_EXPORT int ArvenaProbe_MixedCase(int x) {
  return x + 1;
}

namespace arvena::testing {
namespace {

bool has(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

class HostBinding : public ::testing::Test {
 protected:
  void TearDown() override { ForgetHostBinding(); }
};

TEST_F(HostBinding, TheProgramsExportsAreReadFromItsFile) {
  std::string error;
  const std::vector<std::string> names = platform::mainModuleExportNames(&error);
  ASSERT_FALSE(names.empty()) << error;
  EXPECT_TRUE(has(names, "ArvenaProbe_MixedCase"));
  EXPECT_FALSE(has(names, "arvenaprobe_mixedcase"));
  // What the program only imports is not its export.
  EXPECT_FALSE(has(names, "printf"));
  auto* probe =
      reinterpret_cast<int (*)(int)>(platform::mainModuleExportAddress("ArvenaProbe_MixedCase"));
  ASSERT_NE(probe, nullptr);
  EXPECT_EQ(probe(41), 42);
  EXPECT_EQ(platform::mainModuleExportAddress("NoSuchFunctionAnywhere"), nullptr);
}

TEST_F(HostBinding, BindsByNameIgnoringCaseAndNamesEveryMissingFunction) {
  BoxRecorder boxes;
  BindHostFromMainModule();
  ASSERT_NE(host().Lblsinit, nullptr);
  ASSERT_NE(host().wrterr, nullptr);
  const int cleared = gLabelsCleared;
  host().Lblsinit();
  EXPECT_EQ(gLabelsCleared, cleared + 1);

  const std::vector<std::string>& missing = UnboundHostFunctions();
  EXPECT_EQ(missing.size(), HostFunctionNames().size() - 2 - 4)
      << "all but the two and the optional";
  EXPECT_TRUE(has(missing, "wrtmsg"));
  EXPECT_TRUE(has(missing, "ent_get"));
  EXPECT_FALSE(has(missing, "Lblsinit"));
  EXPECT_FALSE(has(missing, "MessageBeep")) << "optional";
  EXPECT_FALSE(has(missing, "UndoStartTransaction")) << "optional";
  // One "DLL Error" box for each missing function, naming it.
  ASSERT_EQ(boxes.shown.size(), missing.size());
  for (std::size_t i = 0; i < missing.size(); ++i) {
    EXPECT_EQ(boxes.shown[i].kind, MessageBoxKind::DllError);
    EXPECT_EQ(boxes.shown[i].title, "DLL Error");
    EXPECT_EQ(boxes.shown[i].text, "Function " + missing[i] + " not found in module");
  }
}

TEST_F(HostBinding, MainEndsTheRunAsAFailedStartOnAHostThatLacksFunctions) {
  BoxRecorder boxes;
  BindHostFromMainModule();
  ASSERT_FALSE(UnboundHostFunctions().empty());
  MacroLocals l{};
  l.State = 7;
  // The size request is answered as always; the first call ends the run without calling the host.
  EXPECT_EQ(MacroMain(kHostState, host_action::SizeRequest, &l), 1);
  const int errorLines = gErrorLines;
  EXPECT_EQ(MacroMain(kHostState, host_action::FirstCall, &l), 0);
  EXPECT_EQ(l.State, 0);
  EXPECT_EQ(gErrorLines, errorLines) << "no version line: the start failed before it";
  // No box beyond the binding's own.
  EXPECT_EQ(boxes.shown.size(), UnboundHostFunctions().size());
}

TEST_F(HostBinding, AForeignOrTruncatedImageGivesNoNamesAndAReason) {
  std::string error;
  EXPECT_TRUE(platform::parseExportNames("", &error).empty());
  EXPECT_FALSE(error.empty());
  EXPECT_TRUE(platform::parseExportNames("neither kind of module", &error).empty());
  EXPECT_FALSE(error.empty());
  EXPECT_TRUE(platform::readExportNames("/no/such/module", &error).empty());
  EXPECT_FALSE(error.empty());

  std::string image;
  ASSERT_EQ(platform::readWholeFile(platform::mainModuleFile(), image, &error),
            platform::ReadStatus::Ok)
      << error;
  const std::vector<std::string> whole = platform::parseExportNames(image, &error);
  ASSERT_TRUE(has(whole, "ArvenaProbe_MixedCase")) << error;
  // The file cut short anywhere gives every name or none, never a name cut short or made up.
  for (std::size_t size : {std::size_t{2}, std::size_t{63}, std::size_t{64}, std::size_t{300},
                           std::size_t{4096}, image.size() / 2, image.size() - 1}) {
    const std::string cut = image.substr(0, size);
    const std::vector<std::string> names = platform::parseExportNames(cut, &error);
    if (names.empty())
      EXPECT_FALSE(error.empty()) << size;
    else
      EXPECT_EQ(names, whole) << size;
  }
}

}  // namespace
}  // namespace arvena::testing
