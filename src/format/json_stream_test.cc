#include "src/format/json_stream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace talint {
namespace {

using nlohmann::ordered_json;

void add_json_element(JsonArrayStream& array, const ordered_json& element) {
  next_json_element(array);
  write_indented(*array.out, element.dump(2), array.depth + 1);
}

// A document streamed element by element reads byte for byte as the whole
// document dumped at once, whatever the elements hold and however deep the
// streamed array stands.
TEST(JsonStreamTest, AStreamedArrayIsLaidOutAsTheWholeDocumentWouldBe) {
  const std::vector<std::vector<ordered_json>> lists = {
      {},
      {ordered_json::object()},
      {{{"a", 1}, {"b", ordered_json::array({1, 2})}}, "x\ny", ordered_json::array(), nullptr},
      {{{"nested", {{"deep", ordered_json::array({{{"k", "v"}}})}}}}},
  };
  for (const auto& list : lists) {
    for (int depth : {1, 3}) {
      ordered_json whole = ordered_json::array(), skeleton;
      for (const ordered_json& element : list) whole.push_back(element);
      // `depth` containers around the array: objects, one member each.
      auto wrap = [&](ordered_json inner) {
        for (int d = 0; d < depth; ++d) inner = {{"key" + std::to_string(d), inner}, {"after", 1}};
        return inner;
      };
      skeleton = wrap(std::string(kJsonPlaceholder));
      const std::string expected = wrap(whole).dump(2);
      std::string streamed;
      TextSink out = sink_to_memory(streamed);
      const JsonSplit split = split_at_placeholder(skeleton);
      sink_write(out, split.head);
      JsonArrayStream array{&out, depth, false};
      for (const ordered_json& element : list) add_json_element(array, element);
      end_json_array(array);
      sink_write(out, split.tail);
      sink_finish(out);
      EXPECT_EQ(streamed, expected) << "depth " << depth << ", " << list.size() << " elements";
    }
  }
}

}  // namespace
}  // namespace talint
