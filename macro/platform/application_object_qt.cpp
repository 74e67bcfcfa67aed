/*
 * Looks the name up as a property of the Qt application object; without an application or property
 * it yields nullptr.
 */
#include <QCoreApplication>
#include <QVariant>

#include "macro/platform/application_object.h"

namespace arvena::platform {

void* PublishedPointer(const char* name) {
  if (!QCoreApplication::instance()) return nullptr;
  const QVariant v = QCoreApplication::instance()->property(name);
  return v.isValid() ? v.value<void*>() : nullptr;
}

}  // namespace arvena::platform
