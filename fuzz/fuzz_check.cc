// Runs whole checks on arbitrary bytes and traps when a property that must
// hold for every input does not.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/properties.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  talint_fuzz::check_whole_run(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
