#include "src/scanner/scanner.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <utility>
#include <vector>

#include "src/scanner/keywords.h"
#include "src/scanner/token.h"
#include "tests/run_fixture.h"

namespace talint {
namespace {

// The next token, with its text settled as a diagnostic would settle it.
template <class Fixture>
int32_t next(Fixture& f) {
  const int32_t token = scan_token(f.run.scanner);
  // Has to precede the next scan_token: the pending text may lie in the source buffer, which a
  // refill overwrites.
  settle_token_text(f.run.scanner);
  return token;
}

using talint_test::RunFixture;

// Each token as NAME or 'c', its text in brackets, =value for names and
// numbers, @line past line 1; tokens separated by blanks, up to end of input.
std::string tokens(RunFixture& f) {
  std::string all;
  // The bound turns a scanner that never reaches the end into a failed comparison instead of a
  // hang.
  for (int guard = 0; guard < 1000; ++guard) {
    int32_t code = next(f);
    if (code == END_OF_INPUT) break;
    if (!all.empty()) all += ' ';
    const char* name = token_name(code);
    all += name ? std::string(name) : "'" + std::string(1, static_cast<char>(code)) + "'";
    all += "[" + f.run.scanner.token_text + "]";
    // The range 257..260 holds the names and NUMBER. Other tokens leave token_value alone, so
    // printing it for them would show an earlier token's value.
    if (code >= IDENTIFIER && code <= NUMBER)
      all += "=" + std::to_string(f.run.scanner.token_value);
    if (f.run.scanner.line_number != 1) all += "@" + std::to_string(f.run.scanner.line_number);
  }
  return all;
}

struct ScanCase {
  const char* input;
  const char* tokens;
};

class ScannerTable : public testing::TestWithParam<ScanCase> {};

// Also read a few bytes at a time, so that every token meets a buffer's end.
TEST_P(ScannerTable, GivesTheExpectedTokens) {
  // Size 0 keeps the reader's default. Each size gets a new fixture, because name indices must
  // start at 0 again to match the row.
  for (std::size_t chunk : {0, 1, 2, 3, 5}) {
    RunFixture f(GetParam().input);
    if (chunk > 0) f.run.scanner.source.chunk = chunk;
    EXPECT_EQ(tokens(f), GetParam().tokens) << "input: " << GetParam().input << ", read " << chunk;
  }
}

// The longest operator wins, so "<<=" is one token, while a blank splits "< <" in two. Pairs that
// are no operator here, such as "&&", "=<" and "//", come out as single characters.
INSTANTIATE_TEST_SUITE_P(
    Operators, ScannerTable,
    testing::Values(
        ScanCase{"count<<=2", "IDENTIFIER[count]=0 SHL_ASSIGN[<<=] NUMBER[2]=2"},
        ScanCase{"a<<b a< <b",
                 "IDENTIFIER[a]=0 SHL[<<] IDENTIFIER[b]=1 IDENTIFIER[a]=0 '<'[<] '<'[<] "
                 "IDENTIFIER[b]=1"},
        ScanCase{"x=-1 =<", "IDENTIFIER[x]=0 '='[=] '-'[-] NUMBER[1]=1 '='[=] '<'[<]"},
        ScanCase{">>= >> >= > <=", "SHR_ASSIGN[>>=] SHR[>>] GE[>=] '>'[>] LE[<=]"},
        ScanCase{"+= -= *= /= %= &= |= #= == !=",
                 "ADD_ASSIGN[+=] SUB_ASSIGN[-=] MUL_ASSIGN[*=] DIV_ASSIGN[/=] MOD_ASSIGN[%=] "
                 "AND_ASSIGN[&=] OR_ASSIGN[|=] HASH_ASSIGN[#=] EQ[==] NE[!=]"},
        ScanCase{"&& || ++ -- -> //",
                 "'&'[&] '&'[&] '|'[|] '|'[|] '+'[+] '+'[+] '-'[-] '-'[-] "
                 "'-'[-] '>'[>] '/'[/] '/'[/]"},
        ScanCase{"@^(){}[];,.:?~",
                 "'@'[@] '^'[^] '('[(] ')'[)] '{'[{] '}'[}] '['[[] ']'[]] "
                 "';'[;] ','[,] '.'[.] ':'[:] '?'[?] '~'[~]"}));

// Values keep their low 16 bits: 70000 - 65536 = 4464, and 0x12345 gives 0x2345. Decimal text
// stays as written, but radix text is rebuilt from the value, so 0x00ff shows 0xFF and 0b101 shows
// 0x5. A character literal shows the first character after its opening quote, hence the caret for
// '^''.
INSTANTIATE_TEST_SUITE_P(
    Literals, ScannerTable,
    testing::Values(
        ScanCase{"0x1f 0x12345 0x 0x00ff",
                 "NUMBER[0x1F]=31 NUMBER[0x2345]=9029 NUMBER[0x0]=0 NUMBER[0xFF]=255"},
        ScanCase{"0b101 0b 0b2", "NUMBER[0x5]=5 NUMBER[0x0]=0 NUMBER[0x0]=0 NUMBER[2]=2"},
        ScanCase{"0b11111111 0b111111111 0b10000000000000001 0b1x",
                 "NUMBER[0xFF]=255 NUMBER[0x1FF]=511 NUMBER[0x1]=1 NUMBER[0x1]=1 IDENTIFIER[x]=0"},
        ScanCase{"0b0101010101010101010/0b1100110011001100",
                 "NUMBER[0xAAAA]=43690 '/'[/] NUMBER[0xCCCC]=52428"},
        ScanCase{"70000 007 1abc",
                 "NUMBER[70000]=4464 NUMBER[007]=7 NUMBER[1]=1 IDENTIFIER[abc]=0"},
        ScanCase{"0X1F 00x5", "NUMBER[0]=0 IDENTIFIER[X1F]=0 NUMBER[00]=0 IDENTIFIER[x5]=1"},
        ScanCase{"$ff $ $1_", "NUMBER[$FF]=255 NUMBER[$0]=0 NUMBER[$1]=1 IDENTIFIER[_]=0"},
        ScanCase{"\"0123456789abcde\"x\"0123456789abcdef\"y",
                 "STRING[\" (string) \"] IDENTIFIER[x]=0 STRING[\" (string) \"] IDENTIFIER[y]=1"},
        ScanCase{
            "\"a^\"b\" 'a' '' '^'' 'ab'",
            "STRING[\" (string) \"] CHARACTER['a'] CHARACTER['''] CHARACTER['^'] CHARACTER['a']"}));

INSTANTIATE_TEST_SUITE_P(
    Comments, ScannerTable,
    testing::Values(ScanCase{"/*****/a /* x **/b", "IDENTIFIER[a]=0 IDENTIFIER[b]=1"},
                    ScanCase{"/*/ still open */c", "IDENTIFIER[c]=0"},
                    ScanCase{"/* a\nb\n */d", "IDENTIFIER[d]=0@3"},
                    ScanCase{"a\n b\n        c\n         d\n\t                 e",
                             "IDENTIFIER[a]=0 IDENTIFIER[b]=1@2 IDENTIFIER[c]=2@3 "
                             "IDENTIFIER[d]=3@4 IDENTIFIER[e]=4@5"},
                    ScanCase{"\"a\nb\nc\" e", "STRING[\" (string) \"]@3 IDENTIFIER[e]=0@3"},
                    ScanCase{"\"a^\nb\nc\" e", "STRING[\" (string) \"]@2 IDENTIFIER[e]=0@2"},
                    ScanCase{"'^\n' '\n'", "CHARACTER['^'] CHARACTER['\n']@2"},
                    ScanCase{"/* 0123456789abcdef\n0123456789abcdef\n\n*0123456789abcdef **/e",
                             "IDENTIFIER[e]=0@4"},
                    ScanCase{"\"0123456789abcdef\n^\n0123456789abcdef^\"\n\" f",
                             "STRING[\" (string) \"]@3 IDENTIFIER[f]=0@3"}));

// Case is ignored in lookup but kept in the text, so COUNT shares index 0 with count. Keywords
// take no index: in "int x; int y;" y gets 1.
INSTANTIATE_TEST_SUITE_P(
    Names, ScannerTable,
    testing::Values(ScanCase{"while WHILE While", "WHILE[while] WHILE[WHILE] WHILE[While]"},
                    ScanCase{"func Func FUNC Int const PROTO",
                             "FUNC[func] FUNC[Func] FUNC[FUNC] INT[Int] CONST[const] PROTO[PROTO]"},
                    ScanCase{"count x COUNT",
                             "IDENTIFIER[count]=0 IDENTIFIER[x]=1 IDENTIFIER[COUNT]=0"},
                    ScanCase{"int x; int y;",
                             "INT[int] IDENTIFIER[x]=0 ';'[;] INT[int] IDENTIFIER[y]=1 ';'[;]"},
                    ScanCase{"printf Printf PRINTF _fname",
                             "LIBRARY_NAME[printf]=0 LIBRARY_NAME[Printf]=0 "
                             "LIBRARY_NAME[PRINTF]=0 LIBRARY_NAME[_fname]=1"},
                    ScanCase{"intx in", "IDENTIFIER[intx]=0 IDENTIFIER[in]=1"}));

TEST(ScannerTest, TokensThatSetNoValueKeepThePreviousOne) {
  RunFixture f("first + \"s\" 'c' second");
  EXPECT_EQ(next(f), IDENTIFIER);
  for (int32_t expected : {int32_t{'+'}, int32_t{STRING}, int32_t{CHARACTER}}) {
    EXPECT_EQ(next(f), expected);
    EXPECT_EQ(f.run.scanner.token_value, 0);
  }
  EXPECT_EQ(next(f), IDENTIFIER);
  EXPECT_EQ(f.run.scanner.token_value, 1);
}

// A declaration's type_name carries its keyword's value, which says the type;
// also for a keyword read across a buffer's end.
TEST(ScannerTest, AKeywordsValueIsItsCode) {
  for (std::size_t chunk : {0, 1, 3}) {
    RunFixture f("x Int while char PNT");
    if (chunk > 0) f.run.scanner.source.chunk = chunk;
    EXPECT_EQ(next(f), IDENTIFIER);
    for (int32_t code : {int32_t{INT}, int32_t{WHILE}, int32_t{CHAR}, int32_t{PNT}}) {
      EXPECT_EQ(next(f), code);
      EXPECT_EQ(f.run.scanner.token_value, code) << "read " << chunk;
    }
  }
}

// Every keyword in any case is one, read by the scanner or classified from
// its text; the near misses made from each are names: every prefix, the
// keyword with one more character, or with one character changed.
TEST(ScannerTest, KeywordsAreFoundInAnyCaseAndTheirNearMissesAreNames) {
  for (const Keyword& keyword : KEYWORDS) {
    const std::string lower = keyword.text;
    std::string upper = lower, mixed = lower;
    for (std::size_t i = 0; i < lower.size(); ++i) {
      upper[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(lower[i])));
      if (i % 2 == 0) mixed[i] = upper[i];
    }
    std::vector<std::pair<std::string, int32_t>> cases = {
        {lower, keyword.token},    {upper, keyword.token},    {mixed, keyword.token},
        {lower + "s", IDENTIFIER}, {lower + "_", IDENTIFIER}, {upper + "1", IDENTIFIER}};
    for (std::size_t n = 0; n < lower.size(); ++n) {
      if (n > 0) cases.emplace_back(lower.substr(0, n), IDENTIFIER);
      std::string changed = lower;
      changed[n] = changed[n] == 'q' ? 'z' : 'q';
      cases.emplace_back(changed, IDENTIFIER);
    }
    for (const auto& [text, token] : cases) {
      if (keyword_token(text) != 0 && token == IDENTIFIER) continue;  // a change made another
      RunFixture f(text + " ");  // the buffer's end, after the name, takes another path
      EXPECT_EQ(next(f), token) << text;
      EXPECT_EQ(keyword_token(text), token == IDENTIFIER ? 0 : token) << text;
    }
  }
}

TEST(ScannerTest, ControlAndHighBytesAreTokensOfTheirOwn) {
  // The explicit length 6 carries the string past its NUL. The pieces are split because a, b and c
  // are hex digits and would extend the escapes before them.
  RunFixture f(
      std::string("\x0c"
                  "a\xff"
                  "b\x00"
                  "c",
                  6));
  EXPECT_EQ(next(f), 12);
  EXPECT_EQ(f.run.scanner.token_text, "\x0c");
  EXPECT_EQ(next(f), IDENTIFIER);
  // Bytes are taken as unsigned, which keeps 255 distinct from END_OF_INPUT, -1.
  EXPECT_EQ(next(f), 255);
  EXPECT_EQ(f.run.scanner.token_text, "\xff");
  EXPECT_EQ(next(f), IDENTIFIER);
  EXPECT_EQ(next(f), 0);  // a NUL byte: its "%c" text is empty
  EXPECT_EQ(f.run.scanner.token_text, "");
  EXPECT_EQ(next(f), IDENTIFIER);
}

// The parse indexes its action table by the code without a test, so every
// byte, alone or before any other, scans to a code from END_OF_INPUT to
// kLastToken.
TEST(ScannerTest, EveryTokenCodeIsOneOfTheGrammars) {
  for (int first = 0; first < 256; ++first) {
    std::string source;
    for (int second = 0; second < 256; ++second) {
      source += static_cast<char>(first);
      source += static_cast<char>(second);
      source += '\n';
    }
    RunFixture f(source);
    int32_t code = 0;
    for (int guard = 0; guard < 4 * 256 && code != END_OF_INPUT; ++guard) {
      code = scan_token(f.run.scanner);
      ASSERT_GE(code, END_OF_INPUT) << "after byte " << first;
      ASSERT_LE(code, kLastToken) << "after byte " << first;
    }
  }
}

TEST(ScannerTest, EndOfInputRepeatsWithTheByte255AsText) {
  RunFixture f("a \x1a b c");
  EXPECT_EQ(next(f), IDENTIFIER);
  // Byte 26 marks the reader finished, so each later refill fails and the end repeats.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(next(f), END_OF_INPUT);
    EXPECT_EQ(f.run.scanner.token_text, "\xff");
  }
  EXPECT_EQ(name_count(f.run.names), 1);  // text after byte 26 is never read
}

TEST(ScannerTest, CarriageReturnsAreDroppedEverywhere) {
  // Both inputs have a carriage return between '<' and the newline: once it is dropped, the
  // newline still keeps '<' from joining the "<=" on the next line.
  RunFixture lf("a\n/* x\n */ \"s\ns\"\nb <\r\n<= c\r");
  RunFixture crlf("a\r\n/* x\r\n */ \"s\r\ns\"\r\nb <\r\n<= c\r\r");
  std::string expected = tokens(lf);
  EXPECT_EQ(tokens(crlf), expected);
  EXPECT_EQ(expected,
            "IDENTIFIER[a]=0 STRING[\" (string) \"]@4 IDENTIFIER[b]=1@5 '<'[<]@5 "
            "LE[<=]@6 IDENTIFIER[c]=2@6");
}

TEST(ScannerTest, LongNamesAreKeptWholeAndStayDistinct) {
  // The names differ only in their last character, number 5001, so any shortening would merge
  // them.
  std::string a(5000, 'x'), b = a;
  a += "1";
  b += "2";
  RunFixture f(a + " " + b + " " + a);
  EXPECT_EQ(tokens(f), "IDENTIFIER[" + a + "]=0 IDENTIFIER[" + b + "]=1 IDENTIFIER[" + a + "]=0");
}

// Names are read sixteen bytes at a time: every length around those steps,
// ended by each kind of byte that is no name character, keeps its text whole,
// enters the pool with that spelling and is found again in another case.
TEST(ScannerTest, NamesOfEveryLengthEndWhereTheirCharactersEnd) {
  const std::string letters = "aZ_9bY8cX7dW6eV5fU4gT3hS2iR1jQ0kP";
  for (std::size_t n = 1; n <= letters.size(); ++n) {
    const std::string name = "q" + letters.substr(0, n - 1);
    std::string other = name;
    for (char& c : other)
      c = static_cast<char>(std::isalpha(static_cast<unsigned char>(c)) ? c ^ 0x20 : c);
    for (char end :
         {' ', '\n', '@', '[', '`', '{', '/', ':', '\0', '\x7f', '\x80', '\xb0', '\xdf', '\xe1'}) {
      RunFixture f(name + end + other);
      EXPECT_EQ(next(f), IDENTIFIER);
      EXPECT_EQ(f.run.scanner.token_text, name);
      if (end != ' ' && end != '\n') {
        EXPECT_EQ(next(f), static_cast<unsigned char>(end)) << "length " << n;
      }
      EXPECT_EQ(next(f), IDENTIFIER);
      EXPECT_EQ(f.run.scanner.token_text, other);
      EXPECT_EQ(f.run.scanner.token_value, 0) << "length " << n;
      EXPECT_EQ(name_text(f.run.names, 0), name);
      EXPECT_EQ(next(f), END_OF_INPUT);
    }
  }
}

struct UnclosedCase {
  const char* input;
  const char* diagnostic;
};

class UnclosedTable : public testing::TestWithParam<UnclosedCase> {};

TEST_P(UnclosedTable, ReportsWhereTheConstructBeganAndEndsTheInput) {
  RunFixture f(GetParam().input);
  // Every input starts with the name a, so the second call is the one that meets the unclosed
  // construct.
  EXPECT_EQ(next(f), IDENTIFIER);
  EXPECT_EQ(next(f), END_OF_INPUT);
  EXPECT_EQ(next(f), END_OF_INPUT);
  EXPECT_EQ(f.out_text, GetParam().diagnostic);
  // Still 1 after two calls at the end: the error is not reported again.
  EXPECT_EQ(f.run.diagnostics.error_count, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Literals, UnclosedTable,
    testing::Values(
        UnclosedCase{"a\n /* x\n\n", "Error t.src 4 : Comment not closed. (line 2)\n"},
        UnclosedCase{"a\n\n \"abc\ndef", "Error t.src 4 : String not closed. (line 3)\n"},
        UnclosedCase{"a '^", "Error t.src 1 : Character constant not closed. (line 1)\n"},
        UnclosedCase{"a /* *", "Error t.src 1 : Comment not closed. (line 1)\n"}));

// A kept token holds every code and a range on one line; a range that ends on
// a later line (a literal holding a line end) is empty at its start, and a
// position past the fields' reach is held at their largest.
TEST(ScannedTokenTest, HoldsItsCodeAndRangeInSixteenBytes) {
  for (const int32_t code : {int32_t{END_OF_INPUT}, 0, 255, int32_t{ERROR_TOKEN},
                             int32_t{FUNCTION_NAME}, int32_t{PNT}, kLastToken}) {
    EXPECT_EQ(scanned_token(code, -7, {}).code(), code);
  }
  const struct {
    SourceRange given;
    SourceRange held;
  } cases[] = {
      {{{3, 7}, {3, 12}}, {{3, 7}, {3, 12}}},
      {{{2, 5}, {4, 1}}, {{2, 5}, {2, 5}}},
      {{{0, -3}, {0, 0}}, {{1, 1}, {1, 1}}},
      {{{int64_t{1} << 40, int64_t{1} << 35}, {int64_t{1} << 40, int64_t{1} << 36}},
       {{UINT32_MAX, UINT32_MAX}, {UINT32_MAX, (1 << 22) - 1}}},
  };
  for (const auto& c : cases) {
    const ScannedToken t = scanned_token(STRING, 41, c.given);
    EXPECT_EQ(t.range(), c.held) << c.given.begin.line << ":" << c.given.begin.column;
    EXPECT_EQ(t.code(), STRING);
    EXPECT_EQ(t.value, 41);
  }
}

}  // namespace
}  // namespace talint
