// The sample data file shipped in examples/ shows each road of the program;
// this keeps its entries what its commentary says they are.
#include <gtest/gtest.h>

#include <sstream>

#include "io/data_file_reader.h"
#include "matrix/determinant.h"
#include "matrix/exact_range.h"
#include "support/record_builder.h"

namespace quadrixel {

namespace {

TEST(SampleDataFile, EntriesShowEachRoad) {
  struct Case {
    const char* reply;
    std::int32_t sizeCode;     // 0: not a matrix entry
    std::int32_t determinant;  // checked for square matrices
  };
  // clang-format off
  const Case cases[] = {
      {"1\n", 202, 10},  {"2\n", 303, 10},         {"3\n", 404, 88}, {"4\n", 303, 1},
      {"5\n", 303, 0},   {"6\n", 203, 0},          {"7\n", 1212, 363110984},
      {"8\n", 0, 0},
  };
  // clang-format on
  for (const auto& c : cases) {
    std::istringstream in(c.reply);
    std::ostringstream out;
    Record matrix = makeRecord(0, 0, {});
    const ReadVerdict verdict = readMatrixFromFile(matrix.data(), in, out, SAMPLE_DATA_FILE);
    if (c.sizeCode == 0) {
      EXPECT_EQ(verdict, ReadVerdict::kNotMatrixEntry) << c.reply;
      continue;
    }
    ASSERT_EQ(verdict, ReadVerdict::kMatrix) << c.reply;
    ASSERT_EQ(matrix[0], c.sizeCode) << c.reply;
    if (!isSquare(matrix.data())) continue;
    const ExactVerdict expected =
        c.determinant == 0 ? ExactVerdict::kSingular : ExactVerdict::kFits;
    EXPECT_EQ(checkExactRange(matrix.data()).verdict, expected) << c.reply;
    EXPECT_EQ(determinant(matrix.data()), c.determinant) << c.reply;
  }
}

}  // namespace

}  // namespace quadrixel
