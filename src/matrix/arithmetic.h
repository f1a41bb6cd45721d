// The arithmetic that the dialogue reports on a square matrix, its
// determinant and its adjoint, handed to the dialogue as plain function
// pointers: the program hands it the walk's own (WALK_ARITHMETIC,
// adjoint.h), the benchmarks' reference program a walk of its own, and the
// tests walks with a fault in them, which the dialogue must catch.
#ifndef QUADRIXEL_MATRIX_ARITHMETIC_H_
#define QUADRIXEL_MATRIX_ARITHMETIC_H_

#include <cstdint>
#include <iostream>

struct MatrixArithmetic {
  // Returns the determinant of a square record of order 0 .. 12, wrapped to
  // 32 bits, as determinant (determinant.h) does.
  std::int32_t (*determinant)(const std::int32_t* matrix);
  // Writes the adjoint of a square record of order 0 .. 12 into `adjoint`
  // and returns its size code, as adjointMatrix (adjoint.h) does.
  std::int32_t (*adjoint)(const std::int32_t* matrix, std::int32_t* adjoint, std::ostream& out);
};

#endif  // QUADRIXEL_MATRIX_ARITHMETIC_H_
