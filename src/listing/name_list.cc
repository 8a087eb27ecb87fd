#include "src/listing/name_list.h"

namespace talint {

void write_name_list(TextSink& listing, const ListLayout& layout,
                     const std::vector<std::string_view>& names) {
  write_name_list(listing, layout, names.size(), [&](std::size_t i) { return names[i]; });
}

}  // namespace talint
