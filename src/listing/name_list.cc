#include "src/listing/name_list.h"

namespace talint {

namespace {
constexpr int64_t kWrapWidth = 55;
}  // namespace

void write_name_list(TextSink& listing, const ListLayout& layout,
                     const std::vector<std::string_view>& names) {
  sink_write(listing, layout.heading);
  int64_t width = 0;
  for (std::string_view name : names) {
    if (width > kWrapWidth) {
      sink_put(listing, '\n');
      sink_write(listing, std::string_view("                    ", 20)
                              .substr(0, static_cast<std::size_t>(layout.continuation_blanks)));
      width = 0;
    }
    sink_put(listing, ' ');
    sink_write(listing, name);
    width += static_cast<int64_t>(name.size()) + 1;
  }
  if (layout.trailer) sink_write(listing, layout.trailer);
  sink_put(listing, '\n');
}

std::vector<std::string_view> spellings(const NamePool& names,
                                        const std::vector<int32_t>& indices) {
  std::vector<std::string_view> texts;
  texts.reserve(indices.size());
  for (int32_t index : indices) texts.push_back(name_text(names, index));
  return texts;
}

}  // namespace talint
