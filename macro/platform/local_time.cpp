/*
 * Uses each platform's call that fills the caller's structure, avoiding localtime's shared buffer.
 */
#include "macro/platform/local_time.h"

namespace arvena::platform {

std::tm localTime(std::time_t moment) {
  std::tm local{};
#ifdef _WIN32
  localtime_s(&local, &moment);
#else
  localtime_r(&moment, &local);
#endif
  return local;
}

}  // namespace arvena::platform
