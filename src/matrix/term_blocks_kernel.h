// The block kernel: one body, which each kernel source compiles for its
// instruction set with the width of its vectors. The walk in blocks, and
// every word used here for it, is explained once, in term_blocks.cpp.
//
// The lanes are explicit: every value that differs from lane to lane is held
// for a group of WIDTH lanes in a LaneVector, whose operators work lane by
// lane, so that every compiler emits vector code without having to find the
// lanes itself.
//
// Everything here has internal linkage, so that no function compiled for one
// instruction set can stand in for another at link time: a kernel's object
// defines its entry point and nothing else.
//
// What bounds each kernel, on the core measured: an Intel Xeon (family 6,
// model 167 as KVM reports it, AVX-512F), GCC 12, one thread, order 12. A
// term's time is given in lane multiplies of the kernel's own set
// (LaneMultiply), the kernel's beside its floor (TermFloor: its own
// multiplies and additions in its own proportion, from registers alone);
// its 1.368 multiplies alone would take 1.37.
//
//   Avx512    floor 1.91, kernel 1.91. The two ports that multiply 512-bit
//             vectors also add them, so each term's addition takes 0.54 of
//             a multiply's time. The kernel runs at its floor.
//   Avx2      floor 1.43, kernel 1.49. The multiplies: the additions go to
//             a third port. The kernel's loads (a span and a pair of
//             entries for each head, 296 loads to 440 terms) are the rest.
//   Sse41     floor 1.36, kernel 1.51. The multiplies, and SSE's form of
//             two operands: 441 register copies and 285 loads to 440 terms
//             crowd the multiplies' issue.
//   Portable  floor 1.67, kernel 2.02. SSE2 multiplies two lanes at a time,
//             and four lanes take two registers, so sixteen registers hold
//             eight vectors and the kernel spills: 833 accesses to the stack
//             and 970 copies to 440 terms.
//
// Clang 14 and 19 stand within 3% of GCC's times. The cost of an addition
// depends on the mix: a stream of 16 independent 512-bit multiplies with 8,
// 16 or 24 independent additions took 1.25, 1.25 and 1.50 times as long as
// the multiplies alone, which is why the floor runs the kernel's own.
#ifndef QUADRIXEL_MATRIX_TERM_BLOCKS_KERNEL_H_
#define QUADRIXEL_MATRIX_TERM_BLOCKS_KERNEL_H_

#include <cassert>
#include <cstdint>
#include <cstring>

#include "matrix/permutation_walk.h"
#include "matrix/term_blocks.h"
#include "matrix/term_blocks_layout.h"

// QUADRIXEL_ALWAYS_INLINE marks a function, QUADRIXEL_INLINED a lambda, to
// be inlined wherever it is called, whatever limits a compiler sets on
// inlining: a block's code is straight only when every operator and every
// step of its loops known when it is compiled is inlined. (GCC 12, left to
// itself, called the plain arrays' operators in the long addColumnTerms,
// which took 3.5 times as long.) Where a compiler has no such attribute,
// they ask for nothing more than `inline`.
#if defined(__GNUC__)
#define QUADRIXEL_ALWAYS_INLINE [[gnu::always_inline]] inline
#define QUADRIXEL_INLINED __attribute__((always_inline))
#elif defined(_MSC_VER)
#define QUADRIXEL_ALWAYS_INLINE __forceinline
#define QUADRIXEL_INLINED [[msvc::forceinline]]
#else
#define QUADRIXEL_ALWAYS_INLINE inline
#define QUADRIXEL_INLINED
#endif

// QUADRIXEL_LANE_LOOP marks a loop over the lanes of a plain array, which
// Clang is to take four lanes at a time in a vector. Left to itself, Clang
// reckons 32-bit lane multiplies dearer in SSE2's vectors than one by one
// and keeps every lane in a general register, where the multiplier takes
// one lane at a time: at order 12 Clang 19's plain arrays took 395 ps a
// term so, and 217 ps in vectors. GCC takes them in vectors of itself.
// Clang 14 keeps each loop so marked a loop of one pass, its array going
// through the stack in halves, and took 3.9 ns a term; it is left to itself,
// and its barrier differs too (termBarrier).
#if defined(__clang__) && __clang_major__ >= 15
#define QUADRIXEL_LANE_LOOP \
  _Pragma("clang loop unroll(disable) vectorize(enable) vectorize_width(4) interleave_count(1)")
#else
#define QUADRIXEL_LANE_LOOP
#endif

namespace quadrixel {

namespace {

// Lanes held in a plain array, in standard C++: the form for a compiler
// without vector types. Operators take a vector or one number for every
// lane on their right.
template <int WIDTH>
struct LaneArray {
  std::uint32_t lane[WIDTH];

  QUADRIXEL_ALWAYS_INLINE std::uint32_t& operator[](int i) { return lane[i]; }
  QUADRIXEL_ALWAYS_INLINE std::uint32_t operator[](int i) const { return lane[i]; }
};

template <int W>
QUADRIXEL_ALWAYS_INLINE LaneArray<W> operator*(LaneArray<W> a, const LaneArray<W>& b) {
  QUADRIXEL_LANE_LOOP
  for (int i = 0; i < W; ++i) a.lane[i] *= b.lane[i];
  return a;
}
template <int W>
QUADRIXEL_ALWAYS_INLINE LaneArray<W> operator*(LaneArray<W> a, std::uint32_t b) {
  QUADRIXEL_LANE_LOOP
  for (int i = 0; i < W; ++i) a.lane[i] *= b;
  return a;
}
template <int W>
QUADRIXEL_ALWAYS_INLINE LaneArray<W> operator+(LaneArray<W> a, const LaneArray<W>& b) {
  QUADRIXEL_LANE_LOOP
  for (int i = 0; i < W; ++i) a.lane[i] += b.lane[i];
  return a;
}
template <int W>
QUADRIXEL_ALWAYS_INLINE LaneArray<W> operator^(LaneArray<W> a, const LaneArray<W>& b) {
  QUADRIXEL_LANE_LOOP
  for (int i = 0; i < W; ++i) a.lane[i] ^= b.lane[i];
  return a;
}
template <int W>
QUADRIXEL_ALWAYS_INLINE LaneArray<W> operator&(LaneArray<W> a, std::uint32_t b) {
  QUADRIXEL_LANE_LOOP
  for (int i = 0; i < W; ++i) a.lane[i] &= b;
  return a;
}
template <int W>
QUADRIXEL_ALWAYS_INLINE LaneArray<W>& operator*=(LaneArray<W>& a, const LaneArray<W>& b) {
  return a = a * b;
}
template <int W>
QUADRIXEL_ALWAYS_INLINE LaneArray<W>& operator+=(LaneArray<W>& a, const LaneArray<W>& b) {
  return a = a + b;
}
template <int W>
QUADRIXEL_ALWAYS_INLINE LaneArray<W>& operator^=(LaneArray<W>& a, const LaneArray<W>& b) {
  return a = a ^ b;
}

// The compiler's vector of WIDTH 32-bit lanes, where CMake found the
// compiler's vector types (QUADRIXEL_VECTOR_TYPES).
#if defined(QUADRIXEL_VECTOR_TYPES)
template <int WIDTH>
struct VectorLanesOf {
  typedef std::uint32_t type __attribute__((vector_size(4 * WIDTH)));
};
template <int WIDTH>
using VectorLanes = typename VectorLanesOf<WIDTH>::type;
#endif

#if defined(QUADRIXEL_VECTOR_TYPES) && defined(__SSE2__) && !defined(__SSE4_1__)
#define QUADRIXEL_PAIRED_LANES
// Four lanes for x86 processors without SSE4.1, whose one lane multiply is
// SSE2's of 32 by 32 bits into 64 bits, in every other 32-bit word: lanes 0
// and 2 sit in words 0 and 2 of `lanes02`, lanes 1 and 3 in those of
// `lanes13`.
// A product of two such vectors is then two instructions, where four lanes
// in one register would take two more to shuffle lanes 1 and 3 down and
// three to put the products back together. Words 1 and 3 hold whatever the
// operations leave there and are never read.
struct PairedLanes {
  VectorLanes<4> lanes02;
  VectorLanes<4> lanes13;
};

// The products of words 0 and 2 of a and b, their low 32 bits in words 0
// and 2. Written as the instruction itself: Clang would widen a chain of
// such products into multiplies of 64 by 64 bits, three instructions each.
// GCC may take b from memory; Clang, offered that, stores b first even when
// it is in a register.
QUADRIXEL_ALWAYS_INLINE VectorLanes<4> multiplyEvenWords(VectorLanes<4> a, VectorLanes<4> b) {
#if defined(__clang__)
  asm("pmuludq %1, %0" : "+x"(a) : "x"(b));
#else
  asm("pmuludq %1, %0" : "+x"(a) : "xm"(b));
#endif
  return a;
}

QUADRIXEL_ALWAYS_INLINE PairedLanes operator*(PairedLanes a, const PairedLanes& b) {
  return {multiplyEvenWords(a.lanes02, b.lanes02), multiplyEvenWords(a.lanes13, b.lanes13)};
}
QUADRIXEL_ALWAYS_INLINE PairedLanes operator*(PairedLanes a, std::uint32_t b) {
  const VectorLanes<4> factor = {b, b, b, b};
  return {multiplyEvenWords(a.lanes02, factor), multiplyEvenWords(a.lanes13, factor)};
}
QUADRIXEL_ALWAYS_INLINE PairedLanes operator+(PairedLanes a, const PairedLanes& b) {
  return {a.lanes02 + b.lanes02, a.lanes13 + b.lanes13};
}
QUADRIXEL_ALWAYS_INLINE PairedLanes operator^(PairedLanes a, const PairedLanes& b) {
  return {a.lanes02 ^ b.lanes02, a.lanes13 ^ b.lanes13};
}
QUADRIXEL_ALWAYS_INLINE PairedLanes operator&(PairedLanes a, std::uint32_t b) {
  return {a.lanes02 & b, a.lanes13 & b};
}
QUADRIXEL_ALWAYS_INLINE PairedLanes& operator*=(PairedLanes& a, const PairedLanes& b) {
  return a = a * b;
}
QUADRIXEL_ALWAYS_INLINE PairedLanes& operator+=(PairedLanes& a, const PairedLanes& b) {
  return a = a + b;
}
QUADRIXEL_ALWAYS_INLINE PairedLanes& operator^=(PairedLanes& a, const PairedLanes& b) {
  return a = a ^ b;
}

QUADRIXEL_ALWAYS_INLINE std::uint32_t laneAt(const PairedLanes& v, int i) {
  return i % 2 == 0 ? v.lanes02[i / 2 * 2] : v.lanes13[i / 2 * 2];
}
QUADRIXEL_ALWAYS_INLINE void setLane(PairedLanes& v, int i, std::uint32_t value) {
  if (i % 2 == 0) {
    v.lanes02[i / 2 * 2] = value;
  } else {
    v.lanes13[i / 2 * 2] = value;
  }
}
QUADRIXEL_ALWAYS_INLINE void setLanes(PairedLanes& v, std::uint32_t value) {
  v.lanes02 = VectorLanes<4>{value, value, value, value};
  v.lanes13 = v.lanes02;
}
QUADRIXEL_ALWAYS_INLINE void loadLanes(PairedLanes& v, const std::uint32_t* words) {
  v.lanes02 = VectorLanes<4>{words[0], 0, words[2], 0};
  v.lanes13 = VectorLanes<4>{words[1], 0, words[3], 0};
}
#endif

// LaneVector<WIDTH>: how a kernel holds WIDTH lanes. The compiler's vector
// where it has one, four lanes in PairedLanes where the target's only lane
// multiply is SSE2's, and the plain array where the compiler has no vector
// types or QUADRIXEL_STANDARD_LANES asks for it; all have the same
// operators and functions below, and give the same sums.
template <int WIDTH>
struct LaneVectorOf {
#if defined(QUADRIXEL_VECTOR_TYPES)
  using type = VectorLanes<WIDTH>;
#else
  using type = LaneArray<WIDTH>;
#endif
};
#if defined(QUADRIXEL_PAIRED_LANES)
template <>
struct LaneVectorOf<4> {
  using type = PairedLanes;
};
#endif
template <int WIDTH>
using LaneVector = typename LaneVectorOf<WIDTH>::type;

// The lanes of a vector V.
template <class V>
inline constexpr int LANES_OF = static_cast<int>(sizeof(V) / sizeof(std::uint32_t));
#if defined(QUADRIXEL_PAIRED_LANES)
template <>
inline constexpr int LANES_OF<PairedLanes> = 4;
#endif

// Lane i of v.
template <class V>
QUADRIXEL_ALWAYS_INLINE std::uint32_t laneAt(const V& v, int i) {
  return v[i];
}

// Sets lane i of v to `value`; where v is in memory, one store of the lane
// alone. (Written as v[i] = value, Clang loads the whole vector, sets the
// lane and stores the whole vector back, and the next lane's load waits for
// that store: its kernels of eight lanes took three times as long at order
// 6, where setting the lanes up is much of the work.)
template <class V>
QUADRIXEL_ALWAYS_INLINE void setLane(V& v, int i, std::uint32_t value) {
  reinterpret_cast<std::uint32_t*>(&v)[i] = value;
}

// Sets the lanes of v to words[0 .. LANES_OF<V> - 1].
template <class V>
QUADRIXEL_ALWAYS_INLINE void loadLanes(V& v, const std::uint32_t* words) {
  static_assert(sizeof(V) == sizeof(std::uint32_t) * LANES_OF<V>, "one word to a lane, in order");
  std::memcpy(&v, words, sizeof v);
}

// Sets every lane of v to `value`. (Not a function that returns a vector:
// on i686, whose baseline has no vector registers, GCC warns that such a
// return changes the ABI.)
template <class V>
QUADRIXEL_ALWAYS_INLINE void setLanes(V& v, std::uint32_t value) {
  for (int i = 0; i < LANES_OF<V>; ++i) v[i] = value;
}

// Hides each lane of `term` from the compiler in a general register.
template <class V>
QUADRIXEL_ALWAYS_INLINE void hideLanes(V& term) {
#if defined(__GNUC__)
  for (int i = 0; i < LANES_OF<V>; ++i) {
    std::uint32_t lane = laneAt(term, i);
    asm("" : "+r"(lane));
    setLane(term, i, lane);
  }
#else
  (void)term;
#endif
}

// True where one vector register of the target holds a V, which the
// barrier below can name: "v" on x86 (16 bytes from SSE2 on, 32 with AVX, 64
// with AVX-512F), "w" on ARM NEON (16 bytes).
template <class V>
inline constexpr bool IN_ONE_REGISTER =
#if defined(__AVX512F__)
    sizeof(V) == 16 || sizeof(V) == 32 || sizeof(V) == 64;
#elif defined(__AVX__)
    sizeof(V) == 16 || sizeof(V) == 32;
#elif defined(__SSE2__) || defined(__ARM_NEON)
    sizeof(V) == 16;
#else
    false;
#endif

// Hides from the compiler how `term` was made, so that it adds the term
// itself to its sum: an empty assembly statement that takes the term in a
// vector register, each lane in a general register where no vector register
// holds it, or, for a plain array, in memory, and may have changed it. (A
// plain array is in vectors or in general registers as the compiler chose;
// in memory it costs a store and a load either way, where a general
// register for each lane made GCC 12 take its vectors apart: 1.27 ns a term
// at order 12, against 0.25 ns.)
// Without it GCC's reassociation and Clang would factor a block's sum of
// terms into a nest that forms none: the terms h t and h t' that share a
// head h would become h (t + t'). (A compiler without GNU assembly
// statements gets no barrier; its sums are as right, its terms unproven.)
template <class V>
QUADRIXEL_ALWAYS_INLINE void termBarrier(V& term) {
  if constexpr (IN_ONE_REGISTER<V>) {
#if defined(__SSE2__)
    asm("" : "+v"(term));
#elif defined(__ARM_NEON)
    asm("" : "+w"(term));
#endif
  } else {
    hideLanes(term);
  }
}
template <int WIDTH>
QUADRIXEL_ALWAYS_INLINE void termBarrier(LaneArray<WIDTH>& term) {
#if defined(__clang__) && __clang_major__ < 15
  // Clang 14 in general registers: 0.40 ns a term at order 12, against
  // 0.43 ns in memory.
  hideLanes(term);
#elif defined(__GNUC__)
  asm("" : "+m"(term));
#else
  (void)term;
#endif
}
#if defined(QUADRIXEL_PAIRED_LANES)
QUADRIXEL_ALWAYS_INLINE void termBarrier(PairedLanes& term) {
  asm("" : "+x"(term.lanes02), "+x"(term.lanes13));
}
#endif

// A number known when the code is compiled.
template <int I>
struct Index {
  static constexpr int value = I;
};

// Calls f(Index<i>{}) for i = From, From + 1, .., To - 1. Always inlined,
// as forEachDown, so that the code of a block is straight, with every row a
// constant, whatever limits a compiler sets on inlining.
template <int From, int To, class F>
QUADRIXEL_ALWAYS_INLINE void forEachUp(F&& f) {
  if constexpr (From < To) {
    f(Index<From>{});
    forEachUp<From + 1, To>(f);
  }
}

// Calls f(Index<i>{}) for i = From, From - 1, .., To + 1.
template <int From, int To, class F>
QUADRIXEL_ALWAYS_INLINE void forEachDown(F&& f) {
  if constexpr (From > To) {
    f(Index<From>{});
    forEachDown<From - 1, To>(f);
  }
}

// Levels: 0 above r1, 1 between r1 and r2, 2 between r2 and r3, 3 below r3.
constexpr int LEVELS = 4;

// The entries that every lane of a block shares for the terms whose column
// at r3 is z (1, 2 or 3), signed as those terms want them: columns 1, 2 and
// 3 never sit in a slot. Of the other two columns, x is the lesser and y
// the greater.
template <int n>
struct ColumnEntries {
  // pairs[r1][r2][0], r1 < r2 <= n - 2: a(r1, x) a(r2, y), times -1 where
  // r1 + r2 is odd, and again where the order (x, y, z) is odd; [1] the
  // same for a(r1, y) a(r2, x) and the order (y, x, z).
  std::uint32_t pairs[n - 2][n - 1][2];
  // third[negativeBlock][r3], 3 <= r3: a(r3, z), times -1 where r3 is odd,
  // and again in the blocks whose terms are negated (negativeBlock 1).
  std::uint32_t third[2][n + 1];
  // triples[negativeBlock][r1][0 or 1], r1 <= n - 2: the three entries of
  // the terms whose rows r2 and r3 are n - 1 and n, as pairs[r1][n - 1] and
  // third[negativeBlock][n] would give them, multiplied.
  std::uint32_t triples[2][n - 1][2];
};

// The lanes of one group, what they keep from one block to the next.
template <int n, class V>
struct LaneGroup {
  // level[d][s]: the entry that row s + d takes from the column at slot s
  // (1 .. n - 3).
  V level[LEVELS][n - 2];
  // moved[s][e]: the layout's masks of the group's lanes (the layout's
  // moved), set only where the lower walk swaps (m >= 2).
  V moved[n - 2][SWAP_REACH];
  // The sums of the blocks so far.
  V sum;
};

// The entries that a swap of lower positions k and k + 1 changes: each
// entry of one of the two columns is to be one of the other, so it is XORed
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
// r2 < n - 1: the rows between r2 and r3, the column's entry at r3 (`third`)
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
// times the pairs of entries of the two orders of the other two columns.
template <int R1, int R2, int n, class V>
QUADRIXEL_ALWAYS_INLINE void formHeads(const RowProducts<n, V>& products,
                                       const ColumnEntries<n>& column, V& headXy, V& headYx) {
  if constexpr (R1 == 1 && R2 == 2) {
    setLanes(headXy, column.pairs[R1][R2][0]);
    setLanes(headYx, column.pairs[R1][R2][1]);
  } else {
    headXy = products.spans[R1][R2] * column.pairs[R1][R2][0];
    headYx = products.spans[R1][R2] * column.pairs[R1][R2][1];
  }
}

// Forms `term` and adds it to `sum`, and hides the new sum as the term was
// hidden, so that every compiler keeps each sum a chain of its own: Clang
// would merge the two sums of addColumnTerms into one longer chain. Plain
// arrays leave their sums alone, as their barrier is a store and a load,
// which each addition of the chain would wait on.
template <class V>
QUADRIXEL_ALWAYS_INLINE void addTerm(V term, V& sum) {
  termBarrier(term);
  sum += term;
  termBarrier(sum);
}
template <int WIDTH>
QUADRIXEL_ALWAYS_INLINE void addTerm(LaneArray<WIDTH> term, LaneArray<WIDTH>& sum) {
  termBarrier(term);
  sum += term;
}

// Adds to `sum` the terms of one group of lanes of the block whose column at
// r3 is the one of `column`, each the product of its n entries with its sign
// but for the lane's own: every tail first, then every head times the tails
// it meets. This is the block's work, all of it vector code: no loop, every
// row known when it is compiled. Kept out of line, under its own name, so
// that the build's check of the terms (tests/matrix/kernel_multiplies.cmake)
// finds it, and so that the three columns share one copy of its code.
//
// The order is the processor's: a product comes a dozen cycles or more
// after its multiply starts on the x86 cores measured, and the terms come
// in the order in which their factors are made. First those of r2 = n - 1,
// which need no tail; then the pairs (r1, r2) from r2 = n - 2 down, whose
// tails are the first of each r3 to be made; the heads of each pair are
// formed while the terms of the pair before it are. In this order GCC 12
// and Clang 14 and 19 give the same speed to within 3%; in the order of the
// rows, Clang's vector kernels took 1.02 to 1.12 times as long as GCC's,
// and GCC's own took 1.04 to 1.07 times as long as now.
template <int n, class V>
[[gnu::noinline]] void addColumnTerms(const V (&level)[LEVELS][n - 2],
                                      const RowProducts<n, V>& products,
                                      const ColumnEntries<n>& column, int negativeBlock, V& sum) {
  V tails[n - 1][n + 1];
  formTails<n, V>(level, products, column.third[negativeBlock], tails);

  // The terms are added to two sums in turn, so that the additions make two
  // chains, which the processor can overlap.
  V sumXy = {};
  V sumYx = {};
  // r2 = n - 1 and r3 = n: no rows between them or below, and the three
  // entries are one number.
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
                                     const ColumnEntries<n> (&columns)[3], int negativeBlock,
                                     V& sum) {
  RowProducts<n, V> products;
  formRowProducts<n, V>(level, products);
  for (const ColumnEntries<n>& column : columns) {
    addColumnTerms<n, V>(level, products, column, negativeBlock, sum);
  }
}

// The parts of the walk of the blocks of order n that one thread takes, in
// vectors V.
template <int n, class V>
struct BlockWalk {
  static constexpr int M = n - 6;  // the order of the lower walk
  static constexpr int WIDTH = LANES_OF<V>;
  static constexpr int GROUPS = ((n - 3) * (n - 4) * (n - 5) + WIDTH - 1) / WIDTH;
  static_assert(GROUPS * WIDTH <= BLOCK_LANES_MAX, "a block's lanes fit the layout");

  LaneGroup<n, V> groups[GROUPS];
  ColumnEntries<n> columns[3];
  // rows[j][col]: the entry in row j, column col, both 1 .. n (row 0 and
  // column 0 are never read).
  std::uint32_t rows[n + 1][n + 1] = {};
  // columnAt[y]: the column at lower position y (1 .. m). Order 6 has no
  // lower positions, and its one entry is never read.
  std::int32_t columnAt[M >= 1 ? M + 1 : 2] = {};
  // 1 while the terms of the next block are negated, its arrangement of the
  // lower walk being odd; else 0.
  int negativeBlock = 0;

  // Reads the matrix, and pairs and signs the entries of columns 1, 2 and 3.
  void load(const std::int32_t* matrix) {
    for (std::int32_t j = 1; j <= n; ++j) {
      for (std::int32_t col = 1; col <= n; ++col) {
        rows[j][col] = static_cast<std::uint32_t>(matrix[(j - 1) * n + col]);
      }
    }
    for (std::int32_t z = 1; z <= 3; ++z) {
      ColumnEntries<n>& column = columns[z - 1];
      const std::int32_t x = z == 1 ? 2 : 1;
      const std::int32_t y = z == 3 ? 2 : 3;
      // (x, y, z) is odd where z is 2: (1, 3, 2).
      const bool negativeOrder = z == 2;
      for (std::int32_t r3 = 3; r3 <= n; ++r3) {
        const std::uint32_t entry = rows[r3][z];
        column.third[0][r3] = r3 % 2 == 1 ? 0u - entry : entry;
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
    // other, GCC 12's sixteen-lane kernel took 1.07 times as long at order 7.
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

  // The block after a swap at K (1 .. m - 1), which changes the entries of
  // slots K .. K + 4 in the lanes that hold one of the two columns there.
  // Kept out of line: inlined into the sweeps, the m - 1 copies of the
  // block's code would not fit the core's cache of decoded instructions.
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
