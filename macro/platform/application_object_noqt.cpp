#include "macro/platform/application_object.h"

namespace arvena::platform {

// Without Qt there is no application object to publish anything: the Excel commands report that
// the spreadsheet application cannot be reached.
void* PublishedPointer(const char*) {
  return nullptr;
}

}  // namespace arvena::platform
