#include "src/scanner/library_names.h"

namespace talint {

int32_t library_index(std::string_view name) {
  return library_index_of(name_key(NameSeed{}, name));  // the seed changes only the hash
}

}  // namespace talint
