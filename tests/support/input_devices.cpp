// Key events made by the tests (typing into edits, dialog scripts) come from a keyboard device Qt
// creates on demand as a child of the application, and a device unregisters itself from Qt's
// process-wide device list when it is destroyed. The application of these tests lives until the
// process exits, so that list must be made before it, to be destroyed after it: asking for it
// during static initialisation does that.
#include <QInputDevice>

namespace {

const bool deviceListMade = [] {
  (void)QInputDevice::devices();
  return true;
}();

}  // namespace
