/*
 * Reads the host's version and reduces it to a class, which is cached in MacroLocals; the fill
 * opacity test compares the full version afresh on each call.
 */
#include "macro/host/host_version.h"

#include "macro/host/host_api.h"
#include "macro/platform/version_info.h"

namespace arvena {

HostVersion CurrentHostVersion() {
  HostVersion v;
  platform::FileVersion f;
  if (platform::mainModuleFileVersion(f)) return {f.major, f.minor, f.release, f.build};
  if (host().host_version) host().host_version(&v.major, &v.minor, &v.release, &v.build);
  return v;
}

std::uint8_t HostVersionClassOf(const HostVersion& v) {
  if (v >= HostVersion{21, 0, 1, 0}) return host_version_class::WithUndo;
  if (v >= HostVersion{17, 0, 0, 0}) return host_version_class::From17;
  return host_version_class::Below17;
}

std::uint8_t EnsureHostVersionClass(MacroLocals& l) {
  if (l.HostVersionClass == host_version_class::Unknown)
    l.HostVersionClass = HostVersionClassOf(CurrentHostVersion());
  return l.HostVersionClass;
}

bool HostHasUndo(MacroLocals& l) {
  return EnsureHostVersionClass(l) == host_version_class::WithUndo;
}

bool HostHasFillOpacity() {
  return CurrentHostVersion() >= HostVersion{22, 2, 1, 0};
}

}  // namespace arvena
