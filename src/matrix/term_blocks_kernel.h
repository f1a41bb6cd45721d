// The block kernel: one body, which each kernel source compiles for its
// instruction set with the width of its vectors. The walk in blocks, and
// every word used here for it, is explained once, in term_blocks.cpp.
//
// The lanes are explicit: every value that differs from lane to lane is held
// for a group of WIDTH lanes in a LaneVector, whose operators work lane by
// lane, so that every compiler emits vector code without having to find the
// lanes itself.
// Everything here has internal linkage, so that no function compiled for one
// instruction set can stand in for another at link time: a kernel's object
// defines its entry point and nothing else.
#ifndef QUADRIXEL_MATRIX_TERM_BLOCKS_KERNEL_H_
#define QUADRIXEL_MATRIX_TERM_BLOCKS_KERNEL_H_

#include <cassert>
#include <cstdint>

#include "matrix/permutation_walk.h"
#include "matrix/term_blocks.h"
#include "matrix/term_blocks_layout.h"

namespace {

// Lanes held in a plain array, in standard C++: the form for a compiler
// without vector types. Operators take a vector or one number for every
// lane on their right.
template <int WIDTH>
struct LaneArray {
  std::uint32_t lane[WIDTH];

  std::uint32_t& operator[](int i) { return lane[i]; }
  std::uint32_t operator[](int i) const { return lane[i]; }
};

template <int W>
inline LaneArray<W> operator*(LaneArray<W> a, const LaneArray<W>& b) {
  for (int i = 0; i < W; ++i) a.lane[i] *= b.lane[i];
  return a;
}
template <int W>
inline LaneArray<W> operator*(LaneArray<W> a, std::uint32_t b) {
  for (int i = 0; i < W; ++i) a.lane[i] *= b;
  return a;
}
template <int W>
inline LaneArray<W> operator+(LaneArray<W> a, const LaneArray<W>& b) {
  for (int i = 0; i < W; ++i) a.lane[i] += b.lane[i];
  return a;
}
template <int W>
inline LaneArray<W> operator^(LaneArray<W> a, const LaneArray<W>& b) {
  for (int i = 0; i < W; ++i) a.lane[i] ^= b.lane[i];
  return a;
}
template <int W>
inline LaneArray<W> operator&(LaneArray<W> a, std::uint32_t b) {
  for (int i = 0; i < W; ++i) a.lane[i] &= b;
  return a;
}
template <int W>
inline LaneArray<W>& operator*=(LaneArray<W>& a, const LaneArray<W>& b) {
  return a = a * b;
}
template <int W>
inline LaneArray<W>& operator+=(LaneArray<W>& a, const LaneArray<W>& b) {
  return a = a + b;
}
template <int W>
inline LaneArray<W>& operator^=(LaneArray<W>& a, const LaneArray<W>& b) {
  return a = a ^ b;
}

// LaneVector<WIDTH, STANDARD>: WIDTH lanes of 32-bit numbers. Where CMake
// found the compiler's vector types (QUADRIXEL_VECTOR_TYPES) they hold the
// lanes, unless STANDARD asks for the plain array; both have the same
// operators, and give the same sums.
template <int WIDTH, bool STANDARD>
struct LaneVectorOf {
  using type = LaneArray<WIDTH>;
};
#if defined(QUADRIXEL_VECTOR_TYPES)
template <int WIDTH>
struct LaneVectorOf<WIDTH, false> {
  typedef std::uint32_t type __attribute__((vector_size(4 * WIDTH)));
};
#endif
template <int WIDTH, bool STANDARD>
using LaneVector = typename LaneVectorOf<WIDTH, STANDARD>::type;

// Sets every lane of v to `value`. (Not a function that returns a vector:
// on i686, whose baseline has no vector registers, GCC warns that such a
// return changes the ABI.)
template <class V>
inline void setLanes(V& v, std::uint32_t value) {
  for (int i = 0; i < static_cast<int>(sizeof(V) / sizeof(std::uint32_t)); ++i) v[i] = value;
}

// Hides from the compiler how `term` was made, so that it adds the term
// itself to its sum: an empty assembly statement that takes the term in a
// vector register, "v" on x86 and "w" on ARM, and may have changed it.
// Without it GCC's reassociation and Clang would factor a block's sum of
// terms into a nest that forms none: the terms with the upper column in row
// lo and the lower one in hi or in hi + 1 share the product w of rows
// 1 .. hi - 1, and w b + w f b' would become w (b + f b'). The vector must
// fit one register. Targets without such registers, and the plain array,
// get nothing: there GCC's reassociation is off for the kernels (see
// CMakeLists.txt).
template <class V>
inline void formTerm(V& term) {
#if defined(__SSE2__)
  asm("" : "+v"(term));
#elif defined(__ARM_NEON)
  asm("" : "+w"(term));
#else
  (void)term;
#endif
}
template <int WIDTH>
inline void formTerm(LaneArray<WIDTH>&) {}

// A number known when the code is compiled.
template <int I>
struct Index {
  static constexpr int value = I;
};

// Calls f(Index<i>{}) for i = From, From + 1, .., To - 1. Always inlined,
// as forEachDown, so that the code of a block is straight, with every row a
// constant, whatever limits a compiler sets on inlining.
template <int From, int To, class F>
[[gnu::always_inline]] inline void forEachUp(F&& f) {
  if constexpr (From < To) {
    f(Index<From>{});
    forEachUp<From + 1, To>(f);
  }
}

// Calls f(Index<i>{}) for i = From, From - 1, .., To + 1.
template <int From, int To, class F>
[[gnu::always_inline]] inline void forEachDown(F&& f) {
  if constexpr (From > To) {
    f(Index<From>{});
    forEachDown<From - 1, To>(f);
  }
}

// Slots that one swap of the lower walk reaches.
constexpr int REACH = 4;
// Sums that a block's terms are added to in turn, so that the additions
// make as many chains, which the processor can overlap. (With one sum the
// AVX2 kernel took 1.18 to 1.22 times as long on an AMD Zen 3 core.)
constexpr int SUMS = 2;

// What every group of lanes keeps from one block to the next, for order n,
// in vectors V of WIDTH lanes: the (n - 2) (n - 3) lanes of a block, and
// padding lanes up to a whole number of groups, which are never summed.
template <int n, class V>
struct Lanes {
  static constexpr int WIDTH = sizeof(V) / sizeof(std::uint32_t);
  static constexpr int GROUPS = ((n - 2) * (n - 3) + WIDTH - 1) / WIDTH;
  static_assert(GROUPS * WIDTH <= BLOCK_LANES_MAX, "a block's lanes fit the layout");
  // level[d][s][g]: the entry that row s + d takes from the column at slot
  // s (1 .. n - 2).
  V level[3][n - 1][GROUPS];
  // moved[s][e][g]: all ones in the lanes where slot s holds the lower
  // position s - e or s - e + 1, the lanes that a swap at k = s - e changes
  // there.
  V moved[n - 1][REACH][GROUPS];
  // The sums of the blocks so far.
  V sums[GROUPS];
  // Row x's entries in columns 1 and 2, for the block being formed, each
  // signed as a term that puts it in row x wants it: upper1[x] and
  // upper2[x] where x is the upper of the rows of columns 1 and 2, with the
  // block's sign, lower1[x] and lower2[x] where x is the lower.
  std::uint32_t upper1[n + 1];
  std::uint32_t upper2[n + 1];
  std::uint32_t lower1[n + 1];
  std::uint32_t lower2[n + 1];
};

// The entries that a swap of lower positions k and k + 1 changes: each
// entry of one of the two columns is to be one of the other, so it is XORed
// with the XOR of the two. rows[i] is that XOR in row k + i.
struct SwapChange {
  std::uint32_t rows[REACH + 2];
};

// Adds to group g's sums the terms of the block, each the product of its
// n entries with its sign. This is the block's work, all of it vector code:
// no loop, every row and every pair lo < hi known when it is compiled. Kept
// out of line, under its own name, so that the build's check of the terms
// (tests/matrix/kernel_multiplies.cmake) finds it.
template <int n, class V>
[[gnu::noinline]] void formBlockTerms(Lanes<n, V>& lanes, int g) {
  // fromHi1[hi]: hi's entry in column 1 times the product of the rows below
  // hi; fromHi2 the same with column 2.
  V fromHi1[n + 1];
  V fromHi2[n + 1];
  V below;
  setLanes(below, 1);
  forEachDown<n, 1>([&](auto atHi) {
    constexpr int hi = decltype(atHi)::value;
    fromHi1[hi] = below * lanes.lower1[hi];
    fromHi2[hi] = below * lanes.lower2[hi];
    if constexpr (hi > 2) below *= lanes.level[2][hi - 2][g];
  });
  V sum[SUMS] = {};
  V above;  // the product of the rows above lo
  setLanes(above, 1);
  forEachUp<1, n>([&](auto atLo) {
    constexpr int lo = decltype(atLo)::value;
    // The product of rows 1 .. hi - 1, with column 1 (2) in row lo.
    V toHi1 = above * lanes.upper1[lo];
    V toHi2 = above * lanes.upper2[lo];
    forEachUp<lo + 1, n + 1>([&](auto atHi) {
      constexpr int hi = decltype(atHi)::value;
      V oneAbove = toHi1 * fromHi2[hi];
      formTerm(oneAbove);
      sum[(lo + hi) % SUMS] += oneAbove;
      V twoAbove = toHi2 * fromHi1[hi];
      formTerm(twoAbove);
      sum[(lo + hi + 1) % SUMS] += twoAbove;
      if constexpr (hi < n) {
        toHi1 *= lanes.level[1][hi - 1][g];
        toHi2 *= lanes.level[1][hi - 1][g];
      }
    });
    if constexpr (lo < n - 1) above *= lanes.level[0][lo][g];
  });
  V block = sum[0];
  for (int i = 1; i < SUMS; ++i) block += sum[i];
  lanes.sums[g] += block;
}

// The parts of the walk of the blocks of order n that one thread takes, in
// vectors V.
template <int n, class V>
struct BlockWalk {
  static constexpr int M = n - 4;  // the order of the lower walk
  static constexpr int GROUPS = Lanes<n, V>::GROUPS;
  static constexpr int WIDTH = Lanes<n, V>::WIDTH;

  Lanes<n, V> lanes;
  // rows[j][col]: the entry in row j, column col, both 1 .. n (row 0 and
  // column 0 are never read).
  std::uint32_t rows[n + 1][n + 1] = {};
  // columnAt[y]: the column at lower position y (1 .. m). Order 4 has no
  // lower positions, and its one entry is never read.
  std::int32_t columnAt[M >= 1 ? M + 1 : 2] = {};
  // Row x's entries in columns 1 and 2, signed by the row for a term that
  // puts that column in row x and the other column below (upper1, upper2)
  // or above (lower1, lower2); a term's two signs make (-1)^(lo + hi + 1),
  // times -1 where column 2 is above column 1.
  std::uint32_t upper1[n + 1];
  std::uint32_t upper2[n + 1];
  std::uint32_t lower1[n + 1];
  std::uint32_t lower2[n + 1];
  // All ones while the next block is odd, else 0.
  std::uint32_t odd;

  // Sets the lanes up for the lower walk's arrangement columnAt, before the
  // first swap of a part; the block of that arrangement itself is not
  // added. Padding lanes take column 3 in every slot.
  void start(const TermBlockLayout& layout) {
    for (std::int32_t x = 1; x <= n; ++x) {
      const std::uint32_t one = rows[x][1];
      const std::uint32_t two = rows[x][2];
      const bool oddRow = x % 2 == 1;
      upper1[x] = oddRow ? one : 0u - one;
      upper2[x] = oddRow ? 0u - two : two;
      lower1[x] = oddRow ? 0u - one : one;
      lower2[x] = oddRow ? 0u - two : two;
    }
    for (std::int32_t l = 0; l < GROUPS * WIDTH; ++l) {
      const std::int32_t g = l / WIDTH;
      const std::int32_t i = l % WIDTH;
      for (std::int32_t slot = 1; slot <= n - 2; ++slot) {
        const std::int32_t held = l < layout.lanes ? layout.heldAt[slot][l] : 3;
        const std::int32_t column = held <= 4 ? held : columnAt[held - 4];
        for (std::int32_t d = 0; d < 3; ++d) lanes.level[d][slot][g][i] = rows[slot + d][column];
        for (std::int32_t e = 0; e < REACH; ++e) {
          const std::int32_t lower = held - 4;
          const bool moves = held > 4 && (lower == slot - e || lower == slot - e + 1);
          lanes.moved[slot][e][g][i] = moves ? ~0u : 0u;
        }
      }
    }
    // A part's arrangement is even, and its first block follows a swap; the
    // one block of a lower walk of order 0 or 1 is its arrangement itself.
    odd = M >= 2 ? ~0u : 0u;
  }

  // Adds the block of the lower walk's arrangement to the lane sums, each
  // term with its sign, and flips the sign for the next block; the block's
  // sign goes with the entry of the upper row.
  void addBlock() {
    for (std::int32_t x = 1; x <= n; ++x) {
      lanes.upper1[x] = (upper1[x] ^ odd) - odd;
      lanes.upper2[x] = (upper2[x] ^ odd) - odd;
      lanes.lower1[x] = lower1[x];
      lanes.lower2[x] = lower2[x];
    }
    for (int g = 0; g < GROUPS; ++g) formBlockTerms<n, V>(lanes, g);
    odd = ~odd;
  }

  // Records in `change` what a swap of lower positions k and k + 1 changes,
  // and makes the swap in columnAt. Requires 1 <= k <= m - 1.
  void prepare(std::int32_t k, SwapChange& change) {
    const std::int32_t left = columnAt[k];
    const std::int32_t right = columnAt[k + 1];
    for (std::int32_t e = 0; e < REACH + 2; ++e) {
      change.rows[e] = rows[k + e][left] ^ rows[k + e][right];
    }
    columnAt[k] = right;
    columnAt[k + 1] = left;
  }

  // The block after a swap at K (1 .. m - 1), which changes the entries of
  // slots K .. K + 3 in the lanes that hold one of the two columns there.
  // Kept out of line: inlined into the sweeps, the m - 1 copies of the
  // block's code would not fit the core's cache of decoded instructions.
  template <int K>
  [[gnu::noinline]] void swapAt() {
    static_assert(K >= 1 && K + REACH - 1 <= n - 2,
                  "a swap of the lower walk reaches slots 1 .. n - 2");
    SwapChange change;
    prepare(K, change);
    for (int g = 0; g < GROUPS; ++g) {
      forEachUp<0, REACH>([&](auto at) {
        constexpr int e = decltype(at)::value;
        const V moved = lanes.moved[K + e][e][g];
        lanes.level[0][K + e][g] ^= moved & change.rows[e];
        lanes.level[1][K + e][g] ^= moved & change.rows[e + 1];
        lanes.level[2][K + e][g] ^= moved & change.rows[e + 2];
      });
    }
    addBlock();
  }

  // The swaps at 1, 2, .., m - 1, one after the other.
  void sweepUp() {
    forEachUp<1, M>([&](auto at) { swapAt<decltype(at)::value>(); });
  }

  // The swaps at m - 1, .., 2, 1.
  void sweepDown() {
    forEachDown<M - 1, 0>([&](auto at) { swapAt<decltype(at)::value>(); });
  }

  // The swap at k, known only when the program runs (1 .. m - 1).
  void step(std::int32_t k) {
    assert(k >= 1 && k <= M - 1);
    forEachUp<1, M>([&](auto at) {
      constexpr int K = decltype(at)::value;
      if (k == K) swapAt<K>();
    });
  }

  // Writes the lane sums of the parts of the walk of `matrix` that `parts`
  // hands out to laneSums.
  void run(const std::int32_t* matrix, const TermBlockLayout& layout, const WalkParts& parts,
           std::uint32_t* laneSums) {
    for (std::int32_t j = 1; j <= n; ++j) {
      for (std::int32_t col = 1; col <= n; ++col) {
        rows[j][col] = static_cast<std::uint32_t>(matrix[(j - 1) * n + col]);
      }
    }
    // The lane sums run on from one part to the next.
    for (int g = 0; g < GROUPS; ++g) setLanes(lanes.sums[g], 0);
    if constexpr (M >= 3) {
      // The walk of order m is rounds of a sweep and a step of the walk of
      // order m - 1; the parts take even numbers of rounds, and after an
      // even number the lower walk's top column, column 5, is back at
      // position 1, the others where the walk of order m - 1 put them.
      std::int32_t rounds = 1;
      for (std::int32_t i = 2; i <= M - 1; ++i) rounds *= i;
      PermutationWalk outer;
      startWalk(outer, M - 1);
      std::int32_t done = 0;  // rounds of the walk of order m - 1 that `outer` has made
      for (std::int32_t part = parts.claim(parts.context); part >= 0;
           part = parts.claim(parts.context)) {
        assert(part < parts.parts);
        const std::int32_t begin = rounds / 2 * part / parts.parts * 2;
        const std::int32_t end = rounds / 2 * (part + 1) / parts.parts * 2;
        if (begin == end) continue;
        assert(done <= begin);
        for (; done < begin; ++done) walkStep(outer);
        columnAt[1] = 5;
        for (std::int32_t y = 1; y <= M - 1; ++y) columnAt[y + 1] = outer.perm[y] + 5;
        start(layout);
        for (; done < end; done += 2) {
          sweepUp();
          step(walkStep(outer));
          sweepDown();
          step(walkStep(outer) + 1);
        }
      }
    } else {
      // Orders 4 to 6: the lower walk of order 0, 1 or 2, step by step, in
      // part 0; the other parts are empty.
      for (std::int32_t part = parts.claim(parts.context); part >= 0;
           part = parts.claim(parts.context)) {
        if (part != 0) continue;
        for (std::int32_t y = 1; y <= M; ++y) columnAt[y] = y + 4;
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
    for (std::int32_t lane = 0; lane < layout.lanes; ++lane) {
      laneSums[lane] = lanes.sums[lane / WIDTH][lane % WIDTH];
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

// A kernel's entry point, for vectors of WIDTH lanes, held in plain arrays
// where STANDARD: see SumTermLanes. Requires 4 <= layout.n <= 12.
template <int WIDTH, bool STANDARD = false>
void sumTermLanesOfParts(const std::int32_t* matrix, const TermBlockLayout& layout,
                         const WalkParts& parts, std::uint32_t* laneSums) {
  using V = LaneVector<WIDTH, STANDARD>;
  assert(parts.parts >= 1 && parts.claim != nullptr);
  switch (layout.n) {
    case 4: return sumTermLanesOfOrder<4, V>(matrix, layout, parts, laneSums);
    case 5: return sumTermLanesOfOrder<5, V>(matrix, layout, parts, laneSums);
    case 6: return sumTermLanesOfOrder<6, V>(matrix, layout, parts, laneSums);
    case 7: return sumTermLanesOfOrder<7, V>(matrix, layout, parts, laneSums);
    case 8: return sumTermLanesOfOrder<8, V>(matrix, layout, parts, laneSums);
    case 9: return sumTermLanesOfOrder<9, V>(matrix, layout, parts, laneSums);
    case 10: return sumTermLanesOfOrder<10, V>(matrix, layout, parts, laneSums);
    case 11: return sumTermLanesOfOrder<11, V>(matrix, layout, parts, laneSums);
    case 12: return sumTermLanesOfOrder<12, V>(matrix, layout, parts, laneSums);
  }
  assert(false && "a block's order is 4 .. 12");
}

}  // namespace

#endif  // QUADRIXEL_MATRIX_TERM_BLOCKS_KERNEL_H_
