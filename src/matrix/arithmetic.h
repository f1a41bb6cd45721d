// The arithmetic whose values the report on a square matrix gives, its
// determinant and its adjoint, handed down through the dialogue as plain
// function pointers: the program hands it the walk's own (WALK_ARITHMETIC,
// adjoint.h), the benchmarks' reference program a walk of its own, and the
// tests walks with a fault in them, which the report must catch (report.h).
#ifndef QUADRIXEL_MATRIX_ARITHMETIC_H_
#define QUADRIXEL_MATRIX_ARITHMETIC_H_

#include <cstdint>

namespace quadrixel {

struct MatrixArithmetic {
  // Returns the determinant of a square record of order 0 .. 12, wrapped to
  // 32 bits, as determinant (determinant.h) does.
  std::int32_t (*determinant)(const std::int32_t* matrix);
  // Writes the adjoint of a square record of order 0 .. 12 into `adjoint`,
  // its size code and n*n elements, and returns the size code, as
  // adjointMatrix (adjoint.h) does.
  std::int32_t (*adjoint)(const std::int32_t* matrix, std::int32_t* adjoint);
};

}  // namespace quadrixel

#endif  // QUADRIXEL_MATRIX_ARITHMETIC_H_
