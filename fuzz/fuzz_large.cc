// Runs whole checks on sources of up to a mebibyte, described compactly
// (fuzz/expand.h), so that the limits of nesting, runs, names and counts are
// within the fuzzer's reach.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/expand.h"
#include "fuzz/properties.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  talint_fuzz::check_whole_run(talint_fuzz::expand(data, size));
  return 0;
}
