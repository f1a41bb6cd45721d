// Telling a determinant or adjoint that fits in 32 bits from one that only
// wraps into them.
//
// The walk computes the determinant and the cofactors modulo 2^32. This unit
// decides, exactly and in time polynomial in the order, whether the true
// values lie in -2147483648 .. 2147483647, so that a wrapped value is never
// reported as the answer. Where they do, it hands them back with its
// verdict, and the report (report.h) checks the walk against them. Nothing
// is allocated; the decision does not depend on the target's word size.
#ifndef QUADRIXEL_MATRIX_EXACT_RANGE_H_
#define QUADRIXEL_MATRIX_EXACT_RANGE_H_

#include <cassert>
#include <cstdint>

#include "matrix/matrix_record.h"

namespace quadrixel {

// The verdict on the true determinant and cofactors of a square matrix.
enum class ExactVerdict {
  kFits,                 // the determinant is not 0, and it and every cofactor fit
  kSingular,             // the determinant is 0; its cofactors do not matter
  kDeterminantTooLarge,  // the determinant lies outside the 32-bit range
  kAdjointTooLarge,      // the determinant fits and is not 0, a cofactor does not
};

// The verdict and the true values that it vouches for, which only kFits
// does. Read the values through exactDeterminant and exactAdjointElement,
// which assert that verdict; under every other one they are 0 and mean
// nothing.
struct ExactRange {
  ExactVerdict verdict;
  std::int32_t determinant;
  std::int32_t adjoint[MAX_WALK_ORDER * MAX_WALK_ORDER];  // n*n elements, row by row
};

// Decides exactly where the true determinant and cofactors of the square
// record `matrix` lie; any 32-bit elements. The order is the column count, as
// for the determinant. Requires order 0 .. 12; the empty matrix (order 0,
// determinant 1) fits. Reads only elements 0 .. n*n.
ExactRange checkExactRange(const std::int32_t* matrix);

// The true determinant. Requires range.verdict == kFits.
inline std::int32_t exactDeterminant(const ExactRange& range) {
  assert(range.verdict == ExactVerdict::kFits);
  return range.determinant;
}

// Element i (0 .. n*n - 1) of the true adjoint, row by row, as the adjoint
// record holds them from its element 1 on. Requires range.verdict == kFits.
inline std::int32_t exactAdjointElement(const ExactRange& range, int i) {
  assert(range.verdict == ExactVerdict::kFits);
  assert(i >= 0 && i < MAX_WALK_ORDER * MAX_WALK_ORDER);
  return range.adjoint[i];
}

}  // namespace quadrixel

#endif  // QUADRIXEL_MATRIX_EXACT_RANGE_H_
