// The adjoint (adjugate) of a square matrix: the transpose of its matrix of
// cofactors, so that the matrix times its adjoint is the determinant times
// the unit matrix. Each cofactor is the determinant of one minor, taken by
// the permutation walk, with the sign (-1)^(r+c); signs and values wrap
// modulo 2^32 like the determinant itself.
//
// The n^2 cofactors are independent of one another, so they are shared out
// among threads (work_sharing.h), each filling minors in a working record of
// its own; every cofactor lands in its own place, so the result does not
// depend on how many threads there are or which of them takes which cofactor.
#ifndef QUADRIXEL_MATRIX_ADJOINT_H_
#define QUADRIXEL_MATRIX_ADJOINT_H_

#include <cstdint>

#include "matrix/arithmetic.h"
#include "matrix/determinant.h"

namespace quadrixel {

// Writes the adjoint of the square record `matrix` into `adjoint` (size code
// and n*n elements, no end marker) and returns its size code. Requires order
// 0 .. 12; `adjoint` must not alias `matrix`. Uses every hardware thread
// (one when their number is unknown).
std::int32_t adjointMatrix(const std::int32_t* matrix, std::int32_t* adjoint);

// adjointMatrix with the cofactors shared among `threads` threads, counting
// the caller's own: as many as workThreads (work_sharing.h) allows for n*n
// cofactors, and 1 for orders below 6, whose cofactors cost less than a
// thread's start.
std::int32_t adjointMatrixWithThreads(const std::int32_t* matrix, std::int32_t* adjoint,
                                      int threads);

// The program's own arithmetic: the walk's determinant and adjoint.
inline constexpr MatrixArithmetic WALK_ARITHMETIC{determinant, adjointMatrix};

}  // namespace quadrixel

#endif  // QUADRIXEL_MATRIX_ADJOINT_H_
