// The matrix record: the one flat form in which every routine of the program
// passes a matrix around.
//
// A record is an array of signed 32-bit integers, its elements. Element 0,
// the size code, is rows * 100 + columns; elements 1 .. rows * columns are
// the matrix's elements, row by row, the element in row r and column c (both
// from 1) at 1 + (r - 1) * columns + c - 1; writers that say so store
// MATRIX_END after the last of them. "Element" means one of these
// throughout the program; an entry is an item of the data file
// (data_file_reader.h). Rows and columns are decoded with truncating
// division, so a negative code gives non-positive counts. Nobody scans for MATRIX_END: the shape is
// always taken from the size code. The caller owns every buffer; no routine
// allocates or resizes one.
#ifndef QUADRIXEL_MATRIX_MATRIX_RECORD_H_
#define QUADRIXEL_MATRIX_MATRIX_RECORD_H_

#include <cassert>
#include <cstdint>

namespace quadrixel {

// Elements in a full record: the size code, up to 999 elements and the marker.
inline constexpr int MATRIX_BUFFER_INTS = 1001;
// Most elements a record can hold beside its size code and end marker.
inline constexpr int MATRIX_MAX_ELEMENTS = MATRIX_BUFFER_INTS - 2;
// End marker stored after the last element by the readers and the product.
inline constexpr std::int32_t MATRIX_END = 0xEFFFFF;
// Largest row or column count that the keyboard entry admits.
inline constexpr int MAX_KEYBOARD_DIM = 12;
// Largest order whose permutations the determinant walks; larger square
// matrices are never given a determinant or an adjoint.
inline constexpr int MAX_WALK_ORDER = 12;

using MatrixBuffer = std::int32_t[MATRIX_BUFFER_INTS];

// The size code of a record of `rows` rows and `columns` columns, rows * 100
// + columns. Requires -99 <= columns <= 99 and a code in the 32-bit range.
inline std::int32_t sizeCodeOf(std::int32_t rows, std::int32_t columns) {
  const std::int64_t code = std::int64_t{rows} * 100 + columns;
  assert(columns >= -99 && columns <= 99 && code >= INT32_MIN && code <= INT32_MAX);
  return static_cast<std::int32_t>(code);
}

// Row count of a record: sizeCode / 100, truncated toward zero.
inline std::int32_t matrixRows(const std::int32_t* matrix) { return matrix[0] / 100; }

// Column count of a record: sizeCode % 100, truncated toward zero.
inline std::int32_t matrixColumns(const std::int32_t* matrix) { return matrix[0] % 100; }

// True when the record's row and column counts are equal.
inline bool isSquare(const std::int32_t* matrix) {
  return matrixRows(matrix) == matrixColumns(matrix);
}

}  // namespace quadrixel

#endif  // QUADRIXEL_MATRIX_MATRIX_RECORD_H_
