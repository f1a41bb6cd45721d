// The report on a square matrix, decided with arithmetic that has a fault in
// it: none of its values may be reported.
#include "app/report.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "matrix/adjoint.h"
#include "matrix/determinant.h"
#include "support/record_builder.h"

namespace quadrixel {

namespace {

// The walk's determinant, off by one.
std::int32_t determinantOffByOne(const std::int32_t* matrix) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(determinant(matrix)) + 1u);
}

// The walk's adjoint with entry i of its record off by one.
std::int32_t adjointOffByOneAt(const std::int32_t* matrix, std::int32_t* adjoint, int i) {
  const std::int32_t sizeCode = adjointMatrix(matrix, adjoint);
  adjoint[i] = static_cast<std::int32_t>(static_cast<std::uint32_t>(adjoint[i]) + 1u);
  return sizeCode;
}

// Off in its first entry, which a check that starts one entry late would
// miss, and in its last, which one that stops early would miss.
std::int32_t adjointOffFirst(const std::int32_t* matrix, std::int32_t* adjoint) {
  return adjointOffByOneAt(matrix, adjoint, 1);
}
std::int32_t adjointOffLast(const std::int32_t* matrix, std::int32_t* adjoint) {
  return adjointOffByOneAt(matrix, adjoint, matrixColumns(matrix) * matrixColumns(matrix));
}

// The walk's adjoint, under the size code of a record of one more row.
std::int32_t adjointOfAnotherShape(const std::int32_t* matrix, std::int32_t* adjoint) {
  adjoint[0] = adjointMatrix(matrix, adjoint) + 100;
  return adjoint[0];
}

TEST(DecideReport, ArithmeticThatFailsItsCheckIsNeverReported) {
  struct Case {
    const char* name;
    MatrixArithmetic arithmetic;
    Record matrix;
    ReportVerdict verdict;
    std::int32_t determinant;           // with kReport
    std::vector<std::int32_t> adjoint;  // with kReport: size code and entries
  };
  const Record worked = makeRecord(2, 2, {4, 7, 2, 6});
  // clang-format off
  const Case cases[] = {
      {"the walk", WALK_ARITHMETIC, worked, ReportVerdict::kReport, 10, {202, 6, -7, -2, 4}},
      {"determinant off by one", {determinantOffByOne, adjointMatrix}, worked,
       ReportVerdict::kCheckFailed, 0, {}},
      // Determinant -1 becomes 0, which must not be taken for singular.
      {"determinant off by one to 0", {determinantOffByOne, adjointMatrix},
       makeRecord(2, 2, {1, 2, 1, 1}), ReportVerdict::kCheckFailed, 0, {}},
      // Determinant 0 becomes 1: the exact values say singular, and the walk
      // that contradicts them fails its check.
      {"determinant of a singular matrix off by one", {determinantOffByOne, adjointMatrix},
       makeRecord(2, 2, {1, 2, 2, 4}), ReportVerdict::kCheckFailed, 0, {}},
      {"adjoint off in its first entry", {determinant, adjointOffFirst}, worked,
       ReportVerdict::kCheckFailed, 0, {}},
      {"adjoint off in its last entry", {determinant, adjointOffLast},
       makeRecord(3, 3, {2, 1, 3, 4, -1, 5, -2, 6, 1}), ReportVerdict::kCheckFailed, 0, {}},
      {"adjoint of another shape", {determinant, adjointOfAnotherShape}, worked,
       ReportVerdict::kCheckFailed, 0, {}},
  };
  // clang-format on
  for (const Case& c : cases) {
    const Report report = decideReport(c.matrix.data(), c.arithmetic);
    EXPECT_EQ(static_cast<int>(report.verdict), static_cast<int>(c.verdict)) << c.name;
    if (c.verdict != ReportVerdict::kReport) continue;
    EXPECT_EQ(report.determinant, c.determinant) << c.name;
    EXPECT_EQ(std::vector<std::int32_t>(report.adjoint, report.adjoint + c.adjoint.size()),
              c.adjoint)
        << c.name;
  }
}

}  // namespace

}  // namespace quadrixel
