/*
 * Drives readMatrixFromKeyboard through scripted dialogues fed from string streams. Each case
 * compares the prompts and messages written, the verdict, the record filled in and the input left
 * unread. A refused size or number is answered with a message and asked for again, so one input
 * can hold several attempts before the accepted one.
 */
#include "io/keyboard_entry.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "support/record_builder.h"

namespace quadrixel {

namespace {

// Each message is compared character for character, including the two blanks before the prompt's
// line end.
const std::string PROMPT = "Enter size of matrix ROWSxCOLUMNS (0x0 termimates input)  \n";
const std::string FORMAT = "Size must be typed as ROWSxCOLUMNS, for example 3x3\n";
const std::string RANGE = "Type a whole number from -2147483648 to 2147483647\n";

// The record is a size code of rows times 100 plus columns (202 for 2x2, 300 for 3x0, 4 for 0x4),
// followed by the entries row by row.
struct EntryCase {
  const char* name;
  const char* input;
  std::string output;
  std::vector<std::int32_t> record;  // size code, entries, MATRIX_END; empty: the input ends
  const char* left;                  // what stays unread
};

// A negative size is checked against the upper bound first, so -5x13 draws the larger-than-12
// message. Counts beyond 32 bits are refused by their sign rather than as malformed. A malformed
// line is discarded whole before the prompt returns.
TEST(ReadMatrixFromKeyboard, Dialogues) {
  // Each row gets its own cues: a first number and a last number, with next number only between
  // them, as the 1x4 case shows.
  const std::string row1of2 = "Prepare to enter 2 numbers in row 1\nfirst number\nlast number\n";
  const std::string row2of2 = "Prepare to enter 2 numbers in row 2\nfirst number\nlast number\n";
  // clang-format off
  const EntryCase cases[] = {
      {"worked example", "2x2\n4\n7\n2\n6\nrest", PROMPT + row1of2 + row2of2,
       {202, 4, 7, 2, 6, MATRIX_END}, "rest"},
      {"a row on one line", "2x2\n4 7\n2,6\n", PROMPT + row1of2 + row2of2,
       {202, 4, 7, 2, 6, MATRIX_END}, ""},
      // Every blank that "%d" skips: blank, tab, line end, vertical tab,
      // form feed and carriage return, as in the "4 \r\n" of a Windows
      // user who types a blank before Enter.
      {"every blank before a number", " \t\v\f\r\n1x\r\n\f\v\t 2\r\n\f4 \r\n\t\r7\r\n", PROMPT + row1of2,
       {102, 4, 7, MATRIX_END}, "\n"},
      {"blank after the x", "1x 1\n-5\n",
       PROMPT + "Prepare to enter 1 numbers in row 1\nfirst number\nlast number\n",
       {101, -5, MATRIX_END}, ""},
      {"0x0", "0x0\nrest", PROMPT, {0, MATRIX_END}, "rest"},
      {"3x0", "3x0\n",
       PROMPT + "Prepare to enter 0 numbers in row 1\nPrepare to enter 0 numbers in row 2\n"
                "Prepare to enter 0 numbers in row 3\n",
       {300, MATRIX_END}, ""},
      {"0x4", "0x4\n", PROMPT, {4, MATRIX_END}, ""},
      {"middle cues", "1x4\n1 2 3 4\n",
       PROMPT + "Prepare to enter 4 numbers in row 1\nfirst number\nnext number\n"
                "next number\nlast number\n",
       {104, 1, 2, 3, 4, MATRIX_END}, ""},
      {"too large, each side", "13x2\n2x13\n12x13\n1x1\n9\n",
       PROMPT + "No size larger than 12\n" + PROMPT + "No size larger than 12\n" + PROMPT +
           "No size larger than 12\n" + PROMPT +
           "Prepare to enter 1 numbers in row 1\nfirst number\nlast number\n",
       {101, 9, MATRIX_END}, ""},
      {"negative counts, bound tested first", "-5x13\n-5x-5\n2x-1\n0x0\n",
       PROMPT + "No size larger than 12\n" + PROMPT + "No size smaller than 0\n" + PROMPT +
           "No size smaller than 0\n" + PROMPT,
       {0, MATRIX_END}, ""},
      {"counts beyond 32 bits", "99999999999x1\n-99999999999x1\n0x0\n",
       PROMPT + "No size larger than 12\n" + PROMPT + "No size smaller than 0\n" + PROMPT,
       {0, MATRIX_END}, ""},
      {"malformed shapes", "abc 2x2\n3X3\n3 x3\n0x0\n",
       PROMPT + FORMAT + PROMPT + FORMAT + PROMPT + FORMAT + PROMPT, {0, MATRIX_END}, ""},
      {"bad numbers", "1x2\nseven\n2147483648\n-2147483648 2147483647\n",
       PROMPT + "Prepare to enter 2 numbers in row 1\nfirst number\n" + RANGE +
           "first number\n" + RANGE + "first number\nlast number\n",
       {102, INT32_MIN, INT32_MAX, MATRIX_END}, ""},
      {"end of input at the shape", "", PROMPT, {}, ""},
      {"end of input after a refusal", "13x1\n", PROMPT + "No size larger than 12\n" + PROMPT, {},
       ""},
      {"end of input in the entries", "2x2\n",
       PROMPT + "Prepare to enter 2 numbers in row 1\nfirst number\n", {}, ""},
  };
  // clang-format on
  for (const auto& c : cases) {
    std::istringstream in(c.input);
    std::ostringstream out;
    Record matrix;
    // Every slot starts at 42, so the check just after the marker catches any write beyond
    // MATRIX_END.
    matrix.fill(42);
    const ReadVerdict verdict = readMatrixFromKeyboard(matrix.data(), in, out);
    EXPECT_EQ(out.str(), c.output) << c.name;
    // An empty expected record means the input ran out before a matrix was complete, however much
    // was asked until then.
    if (c.record.empty()) {
      EXPECT_EQ(verdict, ReadVerdict::kEndOfInput) << c.name;
    } else {
      EXPECT_EQ(verdict, ReadVerdict::kMatrix) << c.name;
      EXPECT_EQ(std::vector<std::int32_t>(matrix.begin(), matrix.begin() + c.record.size()),
                c.record)
          << c.name;
      EXPECT_EQ(matrix[c.record.size()], 42) << c.name << ": wrote past the marker";
    }
    // Collects what the reader left in the stream. In the blanks case the reader stops after the
    // last number and leaves its line end unread.
    std::string left(std::istreambuf_iterator<char>(in), {});
    EXPECT_EQ(left, c.left) << c.name;
  }
}

}  // namespace

}  // namespace quadrixel
