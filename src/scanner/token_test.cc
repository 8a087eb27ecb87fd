/*
 * Checks token_name at both ends of the table, at two neighbours inside it, and for the error
 * token and a single character.
 */
#include "src/scanner/token.h"

#include <gtest/gtest.h>

#include <string>

namespace talint {
namespace {

TEST(TokenTest, NamedTokensKeepTheirPrintableNamesInCodeOrder) {
  EXPECT_STREQ(token_name(IDENTIFIER), "IDENTIFIER");
  EXPECT_STREQ(token_name(PNT), "PNT");
  EXPECT_STREQ(token_name(ADD_ASSIGN), "ADD_ASSIGN");
  EXPECT_STREQ(token_name(SHR), "SHR");
  EXPECT_STREQ(token_name(ERROR_TOKEN), "error");
  EXPECT_EQ(token_name('+'), nullptr);
}

}  // namespace
}  // namespace talint
