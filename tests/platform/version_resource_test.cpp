// The plug-in's own file version and the host program's, read as the platform keeps them: from
// the modules' version resources on Windows (the build writes the plug-in's and the test
// program's), from the build elsewhere, where programs carry no version resource.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "macro/host/host_version.h"
#include "macro/platform/version_info.h"

namespace arvena::testing {
namespace {

TEST(VersionResource, TheLibrarysOwnFileVersionIsTheOneItWasBuiltWith) {
  EXPECT_EQ(platform::ownFileVersion(), ARVENA_EXPECTED_FILE_VERSION);
}

TEST(VersionResource, TheHostProgramsVersionComesFromItsResourceOnWindowsOnly) {
  platform::FileVersion v;
  const bool found = platform::mainModuleFileVersion(v);
#ifdef _WIN32
  ASSERT_TRUE(found);
  char text[64];
  std::snprintf(text, sizeof text, "%d.%d.%d.%d", v.major, v.minor, v.release, v.build);
  EXPECT_EQ(std::string(text), ARVENA_EXPECTED_FILE_VERSION);
  // What the plug-in makes of it: this program's version stands for the host's.
  const HostVersion host = CurrentHostVersion();
  EXPECT_EQ(host, (HostVersion{v.major, v.minor, v.release, v.build}));
#else
  EXPECT_FALSE(found);
  EXPECT_EQ(v.major, 0);
  // Without a resource and without a host reporting its version, the version is all zero.
  EXPECT_EQ(CurrentHostVersion(), HostVersion{});
#endif
}

}  // namespace
}  // namespace arvena::testing
