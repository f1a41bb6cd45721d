// Telling a determinant or adjoint that fits in 32 bits from one that only
// wraps into them.
//
// The walk computes the determinant and the cofactors modulo 2^32. This unit
// decides, exactly and in time polynomial in the order, whether the true
// values lie in -2147483648 .. 2147483647, so that the dialogue never reports
// a wrapped value as the answer. Where they do, it hands them back, and the
// dialogue checks the walk against them. Nothing is allocated; the decision
// does not depend on the target's word size.
#ifndef QUADRIXEL_MATRIX_EXACT_RANGE_H_
#define QUADRIXEL_MATRIX_EXACT_RANGE_H_

#include <cstdint>

#include "matrix/matrix_record.h"

enum class ExactRange {
  kFits,                 // the true determinant fits, and, when it is not 0,
                         // every true cofactor fits too
  kDeterminantTooLarge,  // the true determinant lies outside the 32-bit range
  kAdjointTooLarge,      // the determinant fits and is not 0, a cofactor does not
};

// The true values that fit, in the caller's storage.
struct ExactValues {
  // Unless the determinant is too large: the true determinant.
  std::int32_t determinant;
  // With kFits and a determinant other than 0: the true adjoint's n*n
  // entries row by row, each a cofactor, as the adjoint record holds them
  // from its element 1 on.
  std::int32_t adjoint[MAX_WALK_ORDER * MAX_WALK_ORDER];
};

// Decides exactly where the true determinant and cofactors of the square
// record `matrix` lie; any 32-bit entries. The order is the column count, as
// for the determinant. Requires order 0 .. 12; the empty matrix (order 0,
// determinant 1) gives kFits. Reads only elements 0 .. n*n. Hands back in
// `exact` the values that its verdict says fit; the rest of `exact` is
// overwritten with candidates that mean nothing.
ExactRange checkExactRange(const std::int32_t* matrix, ExactValues& exact);

#endif  // QUADRIXEL_MATRIX_EXACT_RANGE_H_
