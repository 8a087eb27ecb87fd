// A name's class follows the constant and function lists as they change,
// though the scanner remembers it between changes.
#include "src/scanner/classify.h"

#include <gtest/gtest.h>

#include <memory>

#include "src/driver/run.h"
#include "src/scanner/token.h"

namespace talint {
namespace {

TEST(ClassifyTest, TheClassFollowsEveryChangeOfTheLists) {
  auto run = std::make_unique<talint::Run>();
  SymbolTables& t = run->symbols;
  EXPECT_EQ(classify_identifier(*run, "size"), IDENTIFIER);
  const int32_t size = run->scanner.token_value;
  EXPECT_EQ(classify_identifier(*run, "Size"), IDENTIFIER);

  append(t.constant_list, size);
  EXPECT_EQ(classify_identifier(*run, "SIZE"), NUMBER);
  EXPECT_EQ(run->scanner.token_value, size);
  append(t.global_list, size);  // globals leave the class alone
  EXPECT_EQ(classify_identifier(*run, "size"), NUMBER);
  clear(t.constant_list);
  EXPECT_EQ(classify_identifier(*run, "size"), IDENTIFIER);

  append(t.function_list, size);
  EXPECT_EQ(classify_identifier(*run, "size"), FUNCTION_NAME);
  clear(t.function_list);
  EXPECT_EQ(classify_identifier(*run, "size"), IDENTIFIER);

  // A library name stays one, and a constant's class comes first.
  EXPECT_EQ(classify_identifier(*run, "puts"), LIBRARY_NAME);
  append(t.constant_list, size);
  append(t.function_list, size);
  EXPECT_EQ(classify_identifier(*run, "size"), NUMBER);
}

}  // namespace
}  // namespace talint
