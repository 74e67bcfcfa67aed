// Clicks and key events made by the tests come from devices Qt creates on demand as children of
// the application, and a device unregisters itself from Qt's process-wide device list when it is
// destroyed. The application of these tests lives until the process exits, so that list must be
// made before it, to be destroyed after it: asking for it during static initialisation does that.
#include <QInputDevice>

namespace {

const bool deviceListMade = [] {
  (void)QInputDevice::devices();
  return true;
}();

}  // namespace
