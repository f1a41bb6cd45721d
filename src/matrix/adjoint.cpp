#include "matrix/adjoint.h"

#include <cassert>
#include <thread>

#include "matrix/determinant.h"
#include "matrix/matrix_record.h"
#include "matrix/work_sharing.h"

namespace quadrixel {

namespace {

// Elements in the working record of one minor: its size code and its
// (n - 1)^2 elements, at most 121 at order 12, the largest that the adjoint
// takes.
constexpr int MINOR_BUFFER_INTS = 200;
static_assert(MINOR_BUFFER_INTS >= 1 + (MAX_WALK_ORDER - 1) * (MAX_WALK_ORDER - 1),
              "a minor of the largest order fits its record");

// The least order whose cofactors are shared among threads: below it all the
// cofactors together cost less than starting one thread, so the caller
// takes them alone.
constexpr std::int32_t SHARED_COFACTORS_ORDER_MIN = 6;

// The cofactors of one adjoint, shared among threads: cofactor number i,
// of row i / n + 1 and column i % n + 1, is item i.
struct SharedCofactors {
  const std::int32_t* matrix;
  std::int32_t n;
  std::int32_t* cofactors;  // the cofactor of row r, column c at [(r - 1) * n + c]
  WorkItems items;
};

// Takes cofactors one after the other, claiming each by its number 0 ..
// n*n - 1, until none is left. Each call fills minors in a record of its
// own, and walks each minor alone: the threads already share the cofactors.
void takeCofactors(void* context) {
  SharedCofactors& shared = *static_cast<SharedCofactors*>(context);
  const std::int32_t n = shared.n;
  std::int32_t minor[MINOR_BUFFER_INTS];
  minor[0] = sizeCodeOf(n - 1, n - 1);
  for (std::int32_t taken = claimItem(shared.items); taken >= 0; taken = claimItem(shared.items)) {
    const std::int32_t r = taken / n + 1;
    const std::int32_t c = taken % n + 1;
    std::int32_t m = 1;
    for (std::int32_t j = 1; j <= n; ++j) {
      if (j == r) continue;
      for (std::int32_t k = 1; k <= n; ++k) {
        if (k != c) minor[m++] = shared.matrix[(j - 1) * n + k];
      }
    }
    const std::uint32_t d = static_cast<std::uint32_t>(determinantWithThreads(minor, 1));
    shared.cofactors[taken + 1] = static_cast<std::int32_t>((r + c) % 2 == 0 ? d : 0u - d);
  }
}

}  // namespace

std::int32_t adjointMatrixWithThreads(const std::int32_t* matrix, std::int32_t* adjoint,
                                      int threads) {
  assert(isSquare(matrix));
  const std::int32_t n = matrixColumns(matrix);
  assert(n >= 0 && n <= MAX_WALK_ORDER);
  assert(adjoint != matrix);

  std::int32_t cofactors[MATRIX_BUFFER_INTS];
  SharedCofactors shared{matrix, n, cofactors, {n * n}};
  runOnThreads(n < SHARED_COFACTORS_ORDER_MIN ? 1 : workThreads(threads, n * n), takeCofactors,
               &shared);

  adjoint[0] = sizeCodeOf(n, n);
  std::int32_t next = 1;
  for (std::int32_t i = 1; i <= n; ++i) {
    for (std::int32_t j = 1; j <= n; ++j) {
      adjoint[(j - 1) * n + i] = cofactors[next++];
    }
  }
  return adjoint[0];
}

std::int32_t adjointMatrix(const std::int32_t* matrix, std::int32_t* adjoint) {
  return adjointMatrixWithThreads(matrix, adjoint,
                                  static_cast<int>(std::thread::hardware_concurrency()));
}

}  // namespace quadrixel
