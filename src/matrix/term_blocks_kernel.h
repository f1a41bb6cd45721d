// The block kernel: the body of the walk in blocks, one for every kernel,
// which each kernel source compiles for its instruction set with the width
// of its vectors. The walk in blocks, and every word used here for it, is
// explained once, in term_blocks.cpp; how a group's lanes are held, and all
// of the kernel that depends on the compiler or the instruction set, in
// lanes.h.
//
// Everything here has internal linkage, so that no function compiled for one
// instruction set can stand in for another at link time: a kernel's object
// defines its entry point and nothing else.
//
// What bounds each kernel at order 12 on the x86 cores measured, beside its
// floor (TermFloor: its own multiplies and additions in its own proportions,
// from registers alone; bench/REPORT.md gives the figures):
//
//   Avx512    its multiplies and additions: the ports that multiply 512-bit
//             vectors also add them. The kernel runs at its floor.
//   Avx2      its multiplies, as the additions go to a third port, and then
//             its loads: a span and a pair of elements for each head.
//   Sse41     its multiplies, and SSE's form of two operands: the register
//             copies that it takes, and the loads, crowd the multiplies'
//             issue.
//   Portable  SSE2 multiplies two lanes at a time and four lanes take two
//             registers, so sixteen registers hold eight vectors: the kernel
//             spills to the stack.
//
// What an addition costs beside the multiplies depends on the mix of the
// two, which is why the floor runs the kernel's own.
#ifndef QUADRIXEL_MATRIX_TERM_BLOCKS_KERNEL_H_
#define QUADRIXEL_MATRIX_TERM_BLOCKS_KERNEL_H_

#include <cassert>
#include <cstdint>

#include "matrix/lanes.h"
#include "matrix/permutation_walk.h"
#include "matrix/term_blocks.h"
#include "matrix/term_blocks_layout.h"

namespace quadrixel {

namespace {

// Levels: 0 above r1, 1 between r1 and r2, 2 between r2 and r3, 3 below r3.
constexpr int LEVELS = 4;

// The elements that every lane of a block shares for the terms whose column
// at r3 is z (1, 2 or 3), signed as those terms want them: columns 1, 2 and
// 3 never sit in a slot. Of the other two columns, x is the lesser and y
// the greater.
template <int n>
struct ColumnElements {
  // pairs[r1][r2][0], r1 < r2 <= n - 2: a(r1, x) a(r2, y), times -1 where
  // r1 + r2 is odd, and again where the order (x, y, z) is odd; [1] the
  // same for a(r1, y) a(r2, x) and the order (y, x, z).
  std::uint32_t pairs[n - 2][n - 1][2];
  // third[negativeBlock][r3], 3 <= r3: a(r3, z), times -1 where r3 is odd,
  // and again in the blocks whose terms are negated (negativeBlock 1).
  std::uint32_t third[2][n + 1];
  // triples[negativeBlock][r1][0 or 1], r1 <= n - 2: the three elements of
  // the terms whose rows r2 and r3 are n - 1 and n, as pairs[r1][n - 1] and
  // third[negativeBlock][n] would give them, multiplied.
  std::uint32_t triples[2][n - 1][2];
};

// The lanes of one group, what they keep from one block to the next.
template <int n, class V>
struct LaneGroup {
  // level[d][s]: the element that row s + d takes from the column at slot s
  // (1 .. n - 3).
  V level[LEVELS][n - 2];
  // moved[s][e]: the layout's masks of the group's lanes (the layout's
  // moved), set only where the lower walk swaps (m >= 2).
  V moved[n - 2][SWAP_REACH];
  // The sums of the blocks so far.
  V sum;
};

// The elements that a swap of lower positions k and k + 1 changes: each
// element of one of the two columns is to be one of the other, so it is XORed
// with the XOR of the two. rows[i] is that XOR in row k + i.
struct SwapChange {
  std::uint32_t rows[SWAP_REACH + LEVELS - 1];
};

// The products of rows that a group's terms share whatever the columns in
// rows r1, r2 and r3.
template <int n, class V>
struct RowProducts {
  // spans[r1][r2], r1 < r2 <= n - 1, (r1, r2) != (1, 2): the rows above r1
  // and between r1 and r2.
  V spans[n - 1][n];
  // below[r3], 3 <= r3 <= n - 1: the rows below r3.
  V below[n];
};

// Fills `tails` with one column's tails, tails[r2][r3] for r2 < r3 and
// r2 < n - 1: the rows between r2 and r3, the column's element at r3 (`third`)
// and the rows below r3. For each r3 the tail grows by one row as r2 moves
// up; the tails of every r3 grow together, so that the multiplies that
// follow one another are those of different r3, none waiting on the one
// before it.
template <int n, class V>
QUADRIXEL_ALWAYS_INLINE void formTails(const V (&level)[LEVELS][n - 2],
                                       const RowProducts<n, V>& products,
                                       const std::uint32_t (&third)[n + 1],
                                       V (&tails)[n - 1][n + 1]) {
  V tail[n + 1];  // tail[r3] for r3 > r2, as it stands at r2
  forEachDown<n - 1, 1>([&](auto atR2) QUADRIXEL_INLINED {
    constexpr int r2 = decltype(atR2)::value;
    if constexpr (r2 + 1 == n) {
      setLanes(tail[n], third[n]);
    } else {
      tail[r2 + 1] = products.below[r2 + 1] * third[r2 + 1];
    }
    forEachUp<r2 + 1, n + 1>([&](auto atR3) QUADRIXEL_INLINED {
      constexpr int r3 = decltype(atR3)::value;
      if constexpr (r2 < n - 1) tails[r2][r3] = tail[r3];
      if constexpr (r2 > 2) tail[r3] *= level[2][r2 - 2];
    });
  });
}

// Forms the two heads of the pair (R1, R2), R1 < R2 <= n - 2: its span
// times the pairs of elements of the two orders of the other two columns.
template <int R1, int R2, int n, class V>
QUADRIXEL_ALWAYS_INLINE void formHeads(const RowProducts<n, V>& products,
                                       const ColumnElements<n>& column, V& headXy, V& headYx) {
  if constexpr (R1 == 1 && R2 == 2) {
    setLanes(headXy, column.pairs[R1][R2][0]);
    setLanes(headYx, column.pairs[R1][R2][1]);
  } else {
    headXy = products.spans[R1][R2] * column.pairs[R1][R2][0];
    headYx = products.spans[R1][R2] * column.pairs[R1][R2][1];
  }
}

// Adds to `sum` the terms of one group of lanes of the block whose column at
// r3 is the one of `column`, each the product of its n elements with its sign
// but for the lane's own: every tail first, then every head times the tails
// it meets. This is the block's work, all of it vector code: no loop, every
// row known when it is compiled. Kept out of line, under its own name, so
// that the build's check of the terms (tests/matrix/kernel_multiplies.cmake)
// finds it, and so that the three columns share one copy of its code.
//
// The order is the processor's: a product comes many cycles after its
// multiply starts, and the terms come in the order in which their factors
// are made. First those of r2 = n - 1, which need no tail; then the pairs
// (r1, r2) from r2 = n - 2 down, whose tails are the first of each r3 to be
// made; the heads of each pair are formed while the terms of the pair
// before it are. In this order GCC and Clang give the same speed; in the
// order of the rows, Clang's vector kernels were slower than GCC's, and
// GCC's own slower than now.
template <int n, class V>
[[gnu::noinline]] void addColumnTerms(const V (&level)[LEVELS][n - 2],
                                      const RowProducts<n, V>& products,
                                      const ColumnElements<n>& column, int negativeBlock, V& sum) {
  V tails[n - 1][n + 1];
  formTails<n, V>(level, products, column.third[negativeBlock], tails);

  // The terms are added to two sums in turn, so that the additions make two
  // chains, which the processor can overlap.
  V sumXy = {};
  V sumYx = {};
  // r2 = n - 1 and r3 = n: no rows between them or below, and the three
  // elements are one number.
  forEachUp<1, n - 1>([&](auto atR1) QUADRIXEL_INLINED {
    constexpr int r1 = decltype(atR1)::value;
    addTerm(products.spans[r1][n - 1] * column.triples[negativeBlock][r1][0], sumXy);
    addTerm(products.spans[r1][n - 1] * column.triples[negativeBlock][r1][1], sumYx);
  });
  V headXy;
  V headYx;
  formHeads<1, n - 2>(products, column, headXy, headYx);
  forEachDown<n - 2, 1>([&](auto atR2) QUADRIXEL_INLINED {
    constexpr int r2 = decltype(atR2)::value;
    forEachUp<1, r2>([&](auto atR1) QUADRIXEL_INLINED {
      constexpr int r1 = decltype(atR1)::value;
      // The heads of the next pair: (r1 + 1, r2), or (1, r2 - 1).
      V nextXy;
      V nextYx;
      if constexpr (r1 + 1 < r2) {
        formHeads<r1 + 1, r2>(products, column, nextXy, nextYx);
      } else if constexpr (r2 > 2) {
        formHeads<1, r2 - 1>(products, column, nextXy, nextYx);
      }
      forEachUp<r2 + 1, n + 1>([&](auto atR3) QUADRIXEL_INLINED {
        constexpr int r3 = decltype(atR3)::value;
        addTerm(headXy * tails[r2][r3], sumXy);
        addTerm(headYx * tails[r2][r3], sumYx);
      });
      if constexpr (r1 + 1 < r2 || r2 > 2) {
        headXy = nextXy;
        headYx = nextYx;
      }
    });
  });
  sumXy += sumYx;
  sum += sumXy;
}

// Fills `products` with a group's spans and the products of the rows below
// each r3.
template <int n, class V>
QUADRIXEL_ALWAYS_INLINE void formRowProducts(const V (&level)[LEVELS][n - 2],
                                             RowProducts<n, V>& products) {
  V above;  // the rows above r1, once r1 > 1
  forEachUp<1, n - 1>([&](auto atR1) QUADRIXEL_INLINED {
    constexpr int r1 = decltype(atR1)::value;
    // The rows above r1 and between r1 and r2, once (r1, r2) != (1, 2).
    V span;
    if constexpr (r1 > 1) span = above;
    forEachUp<r1 + 1, n>([&](auto atR2) QUADRIXEL_INLINED {
      constexpr int r2 = decltype(atR2)::value;
      if constexpr (r1 > 1 || r2 > 2) products.spans[r1][r2] = span;
      if constexpr (r2 < n - 1) {
        if constexpr (r1 == 1 && r2 == 2) {
          span = level[1][1];
        } else {
          span *= level[1][r2 - 1];
        }
      }
    });
    if constexpr (r1 < n - 2) {
      if constexpr (r1 == 1) {
        above = level[0][1];
      } else {
        above *= level[0][r1];
      }
    }
  });
  V below;  // the rows below r3
  forEachDown<n - 1, 2>([&](auto atR3) QUADRIXEL_INLINED {
    constexpr int r3 = decltype(atR3)::value;
    if constexpr (r3 == n - 1) {
      below = level[3][n - 3];
    } else {
      below *= level[3][r3 - 2];
    }
    products.below[r3] = below;
  });
}

// Adds to `sum` the terms of one group of lanes of the block: the products
// of rows that they share, then the terms of each column at r3 in turn. Kept
// out of line, as addColumnTerms, for the build's check.
template <int n, class V>
[[gnu::noinline]] void addGroupTerms(const V (&level)[LEVELS][n - 2],
                                     const ColumnElements<n> (&columns)[3], int negativeBlock,
                                     V& sum) {
  RowProducts<n, V> products;
  formRowProducts<n, V>(level, products);
  for (const ColumnElements<n>& column : columns) {
    addColumnTerms<n, V>(level, products, column, negativeBlock, sum);
  }
}

// The parts of the walk of the blocks of order n that one thread takes, in
// vectors V.
template <int n, class V>
struct BlockWalk {
  static constexpr int M = n - 6;  // the order of the lower walk
  static constexpr int WIDTH = WIDTH_OF<V>;
  static constexpr int GROUPS = ((n - 3) * (n - 4) * (n - 5) + WIDTH - 1) / WIDTH;
  static_assert(GROUPS * WIDTH <= BLOCK_LANES_MAX, "a block's lanes fit the layout");

  LaneGroup<n, V> groups[GROUPS];
  ColumnElements<n> columns[3];
  // rows[j][col]: the element in row j, column col, both 1 .. n (row 0 and
  // column 0 are never read).
  std::uint32_t rows[n + 1][n + 1] = {};
  // columnAt[y]: the column at lower position y (1 .. m). Order 6 has no
  // lower positions, and its one element is never read.
  std::int32_t columnAt[M >= 1 ? M + 1 : 2] = {};
  // 1 while the terms of the next block are negated, its arrangement of the
  // lower walk being odd; else 0.
  int negativeBlock = 0;

  // Reads the matrix, and pairs and signs the elements of columns 1, 2 and 3.
  void load(const std::int32_t* matrix) {
    for (std::int32_t j = 1; j <= n; ++j) {
      for (std::int32_t col = 1; col <= n; ++col) {
        rows[j][col] = static_cast<std::uint32_t>(matrix[(j - 1) * n + col]);
      }
    }
    for (std::int32_t z = 1; z <= 3; ++z) {
      ColumnElements<n>& column = columns[z - 1];
      const std::int32_t x = z == 1 ? 2 : 1;
      const std::int32_t y = z == 3 ? 2 : 3;
      // (x, y, z) is odd where z is 2: (1, 3, 2).
      const bool negativeOrder = z == 2;
      for (std::int32_t r3 = 3; r3 <= n; ++r3) {
        const std::uint32_t element = rows[r3][z];
        column.third[0][r3] = r3 % 2 == 1 ? 0u - element : element;
        column.third[1][r3] = 0u - column.third[0][r3];
      }
      for (std::int32_t r1 = 1; r1 <= n - 2; ++r1) {
        for (std::int32_t r2 = r1 + 1; r2 <= n - 1; ++r2) {
          const bool negative = ((r1 + r2) % 2 == 1) != negativeOrder;
          const std::uint32_t xy = rows[r1][x] * rows[r2][y];
          const std::uint32_t yx = rows[r1][y] * rows[r2][x];
          const std::uint32_t pair[2] = {negative ? 0u - xy : xy, negative ? yx : 0u - yx};
          for (int o = 0; o < 2; ++o) {
            if (r2 < n - 1) {
              column.pairs[r1][r2][o] = pair[o];
            } else {
              for (int block = 0; block < 2; ++block) {
                column.triples[block][r1][o] = pair[o] * column.third[block][n];
              }
            }
          }
        }
      }
    }
  }

  // Sets the lanes up for the lower walk's arrangement columnAt, before the
  // first swap of a part; the block of that arrangement itself is not
  // added. Padding lanes take column 4 in every slot.
  void start(const TermBlockLayout& layout) {
    // Lane by lane, so that the stores that follow one another go to
    // different vectors: slot by slot, each vector's lanes one after the
    // other, GCC 12's sixteen-lane kernel is slower at the small orders.
    for (std::int32_t l = 0; l < GROUPS * WIDTH; ++l) {
      LaneGroup<n, V>& group = groups[l / WIDTH];
      const std::int32_t i = l % WIDTH;
      for (std::int32_t slot = 1; slot <= n - 3; ++slot) {
        const std::int32_t held = l < layout.lanes ? layout.heldAt[slot][l] : 4;
        const std::int32_t column = held <= 6 ? held : columnAt[held - 6];
        for (std::int32_t d = 0; d < LEVELS; ++d) {
          setLane(group.level[d][slot], i, rows[slot + d][column]);
        }
      }
    }
    if constexpr (M >= 2) {
      for (std::int32_t g = 0; g < GROUPS; ++g) {
        for (std::int32_t slot = 1; slot <= n - 3; ++slot) {
          for (std::int32_t e = 0; e < SWAP_REACH; ++e) {
            loadLanes(groups[g].moved[slot][e], &layout.moved[slot][e][g * WIDTH]);
          }
        }
      }
    }
    // A part's arrangement is even, and its first block follows a swap; the
    // one block of a lower walk of order 0 or 1 is its arrangement itself.
    negativeBlock = M >= 2 ? 1 : 0;
  }

  // Adds the block of the lower walk's arrangement to the lane sums, each
  // term with its sign, and flips the sign for the next block.
  void addBlock() {
    for (LaneGroup<n, V>& group : groups)
      addGroupTerms<n, V>(group.level, columns, negativeBlock, group.sum);
    negativeBlock = 1 - negativeBlock;
  }

  // Records in `change` what a swap of lower positions k and k + 1 changes,
  // and makes the swap in columnAt. Requires 1 <= k <= m - 1.
  void prepare(std::int32_t k, SwapChange& change) {
    const std::int32_t left = columnAt[k];
    const std::int32_t right = columnAt[k + 1];
    for (std::int32_t i = 0; i < SWAP_REACH + LEVELS - 1; ++i) {
      change.rows[i] = rows[k + i][left] ^ rows[k + i][right];
    }
    columnAt[k] = right;
    columnAt[k + 1] = left;
  }

  // The block after a swap at K (1 .. m - 1), which changes the elements of
  // slots K .. K + 4 in the lanes whose masks moved[K + e][e] select
  // (term_blocks.cpp works an example under "Swaps"). Kept out of line: inlined into the sweeps,
  // the m - 1 copies of the block's code would not fit the core's cache of decoded instructions.
  template <int K>
  [[gnu::noinline]] void swapAt() {
    static_assert(K >= 1 && K + SWAP_REACH - 1 <= n - 3,
                  "a swap of the lower walk reaches slots 1 .. n - 3");
    SwapChange change;
    prepare(K, change);
    for (int g = 0; g < GROUPS; ++g) {
      LaneGroup<n, V>& group = groups[g];
      forEachUp<0, SWAP_REACH>([&](auto at) QUADRIXEL_INLINED {
        constexpr int e = decltype(at)::value;
        const V moved = group.moved[K + e][e];
        forEachUp<0, LEVELS>([&](auto atLevel) QUADRIXEL_INLINED {
          constexpr int d = decltype(atLevel)::value;
          group.level[d][K + e] ^= moved & change.rows[e + d];
        });
      });
    }
    addBlock();
  }

  // The swaps at 1, 2, .., m - 1, one after the other.
  void sweepUp() {
    forEachUp<1, M>([&](auto at) QUADRIXEL_INLINED { swapAt<decltype(at)::value>(); });
  }

  // The swaps at m - 1, .., 2, 1.
  void sweepDown() {
    forEachDown<M - 1, 0>([&](auto at) QUADRIXEL_INLINED { swapAt<decltype(at)::value>(); });
  }

  // The swap at k, known only when the program runs (1 .. m - 1).
  void step(std::int32_t k) {
    assert(k >= 1 && k <= M - 1);
    forEachUp<1, M>([&](auto at) QUADRIXEL_INLINED {
      constexpr int K = decltype(at)::value;
      if (k == K) swapAt<K>();
    });
  }

  // Takes the parts that `parts` hands out of a lower walk of order 3 or
  // more. That walk is rounds of a sweep and a step of the walk of order
  // m - 1; the parts take even numbers of rounds, and after an even number
  // the lower walk's top column, column 7, is back at position 1, the others
  // where the walk of order m - 1 put them.
  void takeRounds(const TermBlockLayout& layout, const WalkParts& parts) {
    std::int32_t rounds = 1;
    for (std::int32_t i = 2; i <= M - 1; ++i) rounds *= i;
    PermutationWalk outer;
    startWalk(outer, M - 1);
    std::int32_t done = 0;  // rounds of the walk of order m - 1 that `outer` has made
    for (std::int32_t part = parts.claim(parts.context); part >= 0;
         part = parts.claim(parts.context)) {
      assert(part < parts.count);
      const std::int32_t begin = rounds / 2 * part / parts.count * 2;
      const std::int32_t end = rounds / 2 * (part + 1) / parts.count * 2;
      if (begin == end) continue;
      assert(done <= begin);
      for (; done < begin; ++done) walkStep(outer);
      columnAt[1] = 7;
      for (std::int32_t y = 1; y <= M - 1; ++y) columnAt[y + 1] = outer.perm[y] + 7;
      start(layout);
      for (; done < end; done += 2) {
        sweepUp();
        step(walkStep(outer));
        sweepDown();
        step(walkStep(outer) + 1);
      }
    }
  }

  // Takes a lower walk of order 0, 1 or 2 (orders 6 to 8) step by step, in
  // part 0; the other parts are empty.
  void takeSteps(const TermBlockLayout& layout, const WalkParts& parts) {
    for (std::int32_t part = parts.claim(parts.context); part >= 0;
         part = parts.claim(parts.context)) {
      if (part != 0) continue;
      for (std::int32_t y = 1; y <= M; ++y) columnAt[y] = y + 6;
      start(layout);
      PermutationWalk lower;
      startWalk(lower, M);
      while (lower.stepsLeft != 0) {
        const std::int32_t k = walkStep(lower);
        if (k == 0) {
          addBlock();
        } else {
          step(k);
        }
      }
    }
  }

  // Writes the lane sums of the parts of the walk of `matrix` that `parts`
  // hands out to laneSums.
  void run(const std::int32_t* matrix, const TermBlockLayout& layout, const WalkParts& parts,
           std::uint32_t* laneSums) {
    load(matrix);
    // The lane sums run on from one part to the next.
    for (int g = 0; g < GROUPS; ++g) setLanes(groups[g].sum, 0);
    if constexpr (M >= 3) {
      takeRounds(layout, parts);
    } else {
      takeSteps(layout, parts);
    }
    for (std::int32_t lane = 0; lane < layout.lanes; ++lane) {
      laneSums[lane] = laneAt(groups[lane / WIDTH].sum, lane % WIDTH);
    }
  }
};

// A kernel's entry point for order n.
template <int n, class V>
void sumTermLanesOfOrder(const std::int32_t* matrix, const TermBlockLayout& layout,
                         const WalkParts& parts, std::uint32_t* laneSums) {
  BlockWalk<n, V> walk;
  walk.run(matrix, layout, parts, laneSums);
}

// A kernel's entry point, for lanes held in vectors V (such as
// LaneVector<WIDTH>): see SumTermLanes. Requires 6 <= layout.n <= 12.
template <class V>
void sumTermLanesOf(const std::int32_t* matrix, const TermBlockLayout& layout,
                    const WalkParts& parts, std::uint32_t* laneSums) {
  assert(parts.count >= 1 && parts.claim != nullptr);
  switch (layout.n) {
    case 6: return sumTermLanesOfOrder<6, V>(matrix, layout, parts, laneSums);
    case 7: return sumTermLanesOfOrder<7, V>(matrix, layout, parts, laneSums);
    case 8: return sumTermLanesOfOrder<8, V>(matrix, layout, parts, laneSums);
    case 9: return sumTermLanesOfOrder<9, V>(matrix, layout, parts, laneSums);
    case 10: return sumTermLanesOfOrder<10, V>(matrix, layout, parts, laneSums);
    case 11: return sumTermLanesOfOrder<11, V>(matrix, layout, parts, laneSums);
    case 12: return sumTermLanesOfOrder<12, V>(matrix, layout, parts, laneSums);
  }
  assert(false && "a block's order is 6 .. 12");
}

}  // namespace

}  // namespace quadrixel

#endif  // QUADRIXEL_MATRIX_TERM_BLOCKS_KERNEL_H_
