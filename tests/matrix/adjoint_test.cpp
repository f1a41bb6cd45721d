/*
 * Checks adjointMatrix, which fills a second record with the adjoint of a square record and
 * returns the input's size code. Cases cover hand-worked adjoints, the marker slot, the empty
 * matrix, and agreement with a cofactor-by-cofactor reference under several thread counts.
 */
#include "matrix/adjoint.h"

#include <gtest/gtest.h>

#include "support/random_matrix.h"
#include "support/record_builder.h"
#include "support/reference_walk.h"

namespace quadrixel {

namespace {

// Singular input is answered like any other. In the last case the cofactor is the negation of
// INT32_MIN, which wraps back to INT32_MIN in 32-bit arithmetic.
TEST(AdjointMatrix, KnownAdjoints) {
  struct Case {
    const char* name;
    Record matrix;
    std::vector<std::int32_t> expected;
  };
  // clang-format off
  const Case cases[] = {
      {"1x1 has the unit adjoint", makeRecord(1, 1, {5}), {1}},
      {"2x2", makeRecord(2, 2, {4, 7, 2, 6}), {6, -7, -2, 4}},
      {"3x3", makeRecord(3, 3, {2, 1, 3, 4, -1, 5, -2, 6, 1}),
       {-31, 17, 8, -14, 8, 2, 22, -14, -6}},
      {"singular is not refused", makeRecord(3, 3, {1, 1, 1, 1, 1, 1, 1, 1, 1}),
       {0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"negation wraps", makeRecord(2, 2, {1, INT32_MIN, 0, 1}), {1, INT32_MIN, 0, 1}},
  };
  // clang-format on
  for (const auto& c : cases) {
    Record adjoint = makeRecord(9, 9, {});
    // The return value is the input's own size code, for example 202 for the 2x2 case.
    EXPECT_EQ(adjointMatrix(c.matrix.data(), adjoint.data()), c.matrix[0]) << c.name;
    EXPECT_EQ(entriesOf(adjoint), c.expected) << c.name;
  }
}

TEST(AdjointMatrix, SixBySixUnitIsItsOwnAdjointAndMarkerIsNotWritten) {
  Record unit = makeRecord(6, 6, {});
  // Clears all 36 entries first, so the ones placed on the diagonal are the only nonzero values.
  for (int i = 1; i <= 36; ++i) unit[i] = 0;
  for (int i = 0; i < 6; ++i) unit[1 + i * 6 + i] = 1;
  Record adjoint;
  adjoint.fill(42);
  EXPECT_EQ(adjointMatrix(unit.data(), adjoint.data()), 606);
  EXPECT_EQ(entriesOf(adjoint), entriesOf(unit));
  // Slot 37 follows the 36 entries and keeps its 42, so the adjoint is written without the
  // MATRIX_END marker.
  EXPECT_EQ(adjoint[37], 42);
}

TEST(AdjointMatrix, EmptyMatrixGivesEmptyAdjoint) {
  Record empty = makeRecord(0, 0, {});
  Record adjoint;
  adjoint.fill(42);
  EXPECT_EQ(adjointMatrix(empty.data(), adjoint.data()), 0);
  // Only the size code 0 is written; slot 1 keeps its fill.
  EXPECT_EQ(adjoint[0], 0);
  EXPECT_EQ(adjoint[1], 42);
}

// However the cofactors are shared out among threads, each lands in its
// place and the adjoint is the one taken cofactor by cofactor.
TEST(AdjointMatrix, MatchesReferenceWhateverTheThreadCount) {
  std::mt19937 random(99);
  for (std::int32_t n = 1; n <= 8; ++n) {
    for (EntrySize size : {EntrySize::kSmall, EntrySize::kWide}) {
      const Record matrix = randomSquareRecord(n, size, random);
      Record expected;
      referenceAdjoint(matrix.data(), expected.data());
      Record adjoint;
      // For an n x n matrix the returned size code is n * 101, for example 303 for order 3.
      EXPECT_EQ(adjointMatrix(matrix.data(), adjoint.data()), n * 101);
      EXPECT_EQ(entriesOf(adjoint), entriesOf(expected)) << "order " << n;
      // Zero threads and 1000 threads, far more than the 64 cofactors of order 8, must give the
      // same adjoint as the default call.
      for (int threads : {0, 1, 2, 3, 7, 1000}) {
        // Clears the previous result, so a cofactor that a split leaves unwritten shows up as 0
        // rather than as the earlier correct value.
        adjoint.fill(0);
        EXPECT_EQ(adjointMatrixWithThreads(matrix.data(), adjoint.data(), threads), n * 101);
        EXPECT_EQ(entriesOf(adjoint), entriesOf(expected))
            << "order " << n << ", " << threads << " threads";
      }
    }
  }
}

}  // namespace

}  // namespace quadrixel
