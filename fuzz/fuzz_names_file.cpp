// The file of proposed room names is text users edit by hand: any bytes must read as a list of
// names without a crash; the list written back reads as the same list, and a name put first is
// found first and only once.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "macro/host/proposed_names.h"
#include "macro/platform/text_decoding.h"

namespace {

void check(bool ok) {
  if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  arvena::ProposedNames names;
  names.parse(bytes);
  for (const std::string& name : names.names()) {
    check(!name.empty() && name.back() != ' ');
    check(name.find_first_of("\r\n") == std::string::npos);
    check(arvena::platform::isValidUtf8(name));
  }
  arvena::ProposedNames again;
  again.parse(names.text());
  check(again.names() == names.names());

  if (names.names().empty()) return 0;
  // The last name, put first, is found at the top.
  const std::string last = names.names().back();
  names.moveToTop(last);
  check(names.find(last) == std::size_t{0});
  check(names.names().front() == last);
  return 0;
}
