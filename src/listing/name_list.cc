#include "src/listing/name_list.h"

#include <cstdint>

#include "src/driver/diagnostics.h"
#include "src/driver/run.h"

namespace talint {

namespace {
constexpr int64_t kWrapWidth = 55;
}  // namespace

void write_name_list(Run& run, const ListLayout& layout,
                     const std::vector<std::string_view>& names) {
  TextSink& listing = *run.files.listing;
  sink_write(listing, layout.heading);
  int64_t width = 0;
  for (std::string_view name : names) {
    if (width > kWrapWidth) {
      sink_put(listing, '\n');
      sink_write(listing, std::string_view("                    ", 20).substr(
                              0, static_cast<std::size_t>(layout.continuation_blanks)));
      width = 0;
    }
    if (layout.diagnostic) report_error(run, layout.diagnostic, name);
    sink_put(listing, ' ');
    sink_write(listing, name);
    width += static_cast<int64_t>(name.size()) + 1;
  }
  if (layout.trailer) sink_write(listing, layout.trailer);
  sink_put(listing, '\n');
}

}  // namespace talint
