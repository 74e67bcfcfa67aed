// What the running application publishes for the plug-in by name: the desktop workbench and the
// runner publish the source of automation objects there (contract/automation.h). Read through
// the application object when Qt is linked; a build without Qt has no application object and
// finds nothing.
#pragma once

namespace arvena::platform {

// The pointer published under name; nullptr when there is none.
void* PublishedPointer(const char* name);

}  // namespace arvena::platform
