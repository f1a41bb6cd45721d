// The report on a matrix that was read: what the dialogue tells of it,
// decided here in one place and handed back as a value, which the dialogue
// prints and decides nothing of.
//
// The verdict is taken from the matrix's shape and order and from its exact
// values (exact_range.h), before the arithmetic is asked for anything; a
// value that the 32-bit arithmetic cannot hold is refused, never reported
// wrapped. Then every value that the arithmetic computes is checked against
// the exact one: a walk that a compiler or a processor got wrong fails its
// check and is never reported.
#ifndef QUADRIXEL_APP_REPORT_H_
#define QUADRIXEL_APP_REPORT_H_

#include <cstdint>

#include "matrix/arithmetic.h"
#include "matrix/matrix_record.h"

namespace quadrixel {

enum class ReportVerdict {
  kNotSquare,
  kOrderAbove12,  // square, of an order above MAX_WALK_ORDER
  kDeterminantTooLarge,
  kSingular,
  kAdjointTooLarge,
  kCheckFailed,  // the arithmetic gave a value other than the exact one
  kReport,       // the determinant and the adjoint, both exact
};

// Elements of the adjoint record of the largest order: its size code and
// the matrix's elements.
inline constexpr int ADJOINT_RECORD_INTS = 1 + MAX_WALK_ORDER * MAX_WALK_ORDER;

// The verdict and, with kReport alone, the values that go with it: the
// determinant and the adjoint record (size code and n*n elements). Under
// every other verdict the values are 0 and mean nothing.
struct Report {
  ReportVerdict verdict;
  std::int32_t determinant;
  std::int32_t adjoint[ADJOINT_RECORD_INTS];
};

// Decides the report on the record `given`, as a reader delivers it (a size
// code of 0 or more), from the determinant and the adjoint of `arithmetic`,
// which are called only on a square matrix of order 12 at most: the
// determinant when its exact value fits, 0 included (a singular matrix's
// walk must give 0), the adjoint only when the determinant is not 0 and
// every exact cofactor fits too. Neither pointer of `arithmetic` may be
// null.
Report decideReport(const std::int32_t* given, const MatrixArithmetic& arithmetic);

}  // namespace quadrixel

#endif  // QUADRIXEL_APP_REPORT_H_
