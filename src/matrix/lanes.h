// Lanes: how the block kernel (term_blocks_kernel.h) holds what differs from
// lane to lane, and everything of the kernel that depends on the compiler or
// the instruction set. A lane is one arrangement of a block, and a kernel
// takes its lanes a group at a time (term_blocks.cpp explains both); every
// value of a group is held in one LaneVector<WIDTH>, WIDTH lanes, whose
// operators work lane by lane, so that every compiler emits vector code
// without having to find the lanes itself. A vector type's width is
// WIDTH_OF<V>.
//
// A LaneVector takes one of three forms, all with the same operators and
// functions and all giving the same sums to the bit:
//   - the compiler's vector of WIDTH 32-bit lanes, where CMake found vector
//     types (QUADRIXEL_VECTOR_TYPES);
//   - PairedLanes, four lanes in two registers, where the target's only lane
//     multiply is SSE2's, of every other 32-bit word;
//   - LaneArray, a plain array of standard C++, where the compiler has no
//     vector types or QUADRIXEL_STANDARD_LANES asks for it.
//
// Terms are hidden. Each term of a block is the product of its factors,
// added to a sum on its own; left to themselves, GCC's reassociation and
// Clang would factor a block's sum of terms into a nest that forms none,
// h t + h t' into h (t + t'). So each term passes a barrier (termBarrier),
// which hides from the compiler how it was made, in the place that costs
// least in each form; addTerm forms, hides and adds a term.
//
// Everything here has internal linkage, so that no function compiled for one
// instruction set can stand in for another at link time. Where a comment
// says what a choice costs, bench/REPORT.md gives the figures.
#ifndef QUADRIXEL_MATRIX_LANES_H_
#define QUADRIXEL_MATRIX_LANES_H_

#include <cstdint>
#include <cstring>

// QUADRIXEL_ALWAYS_INLINE marks a function, QUADRIXEL_INLINED a lambda, to
// be inlined wherever it is called, whatever limits a compiler sets on
// inlining: a block's code is straight only when every operator and every
// step of its loops known when it is compiled is inlined. (GCC 12, left to
// itself, calls the plain arrays' operators out of line in the long
// addColumnTerms.) Where a compiler has no such attribute, they ask for
// nothing more than `inline`.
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
// one lane at a time. GCC takes them in vectors of itself. Clang 14 keeps
// each loop so marked a loop of one pass, its array going through the
// stack in halves; it is left to itself, and its barrier differs too
// (termBarrier).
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

// LaneVector<WIDTH>: how a kernel holds WIDTH lanes, in the form that this
// build takes (see the top of this file).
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

// The width of a vector V: its lanes.
template <class V>
inline constexpr int WIDTH_OF = static_cast<int>(sizeof(V) / sizeof(std::uint32_t));
#if defined(QUADRIXEL_PAIRED_LANES)
template <>
inline constexpr int WIDTH_OF<PairedLanes> = 4;
#endif

// Lane i of v.
template <class V>
QUADRIXEL_ALWAYS_INLINE std::uint32_t laneAt(const V& v, int i) {
  return v[i];
}

// Sets lane i of v to `value`; where v is in memory, one store of the lane
// alone. (Written as v[i] = value, Clang loads the whole vector, sets the
// lane and stores the whole vector back, and the next lane's load waits for
// that store, which slows most the small orders, where setting the lanes up
// is much of the work.)
template <class V>
QUADRIXEL_ALWAYS_INLINE void setLane(V& v, int i, std::uint32_t value) {
  reinterpret_cast<std::uint32_t*>(&v)[i] = value;
}

// Sets the lanes of v to words[0 .. WIDTH_OF<V> - 1].
template <class V>
QUADRIXEL_ALWAYS_INLINE void loadLanes(V& v, const std::uint32_t* words) {
  static_assert(sizeof(V) == sizeof(std::uint32_t) * WIDTH_OF<V>, "one word to a lane, in order");
  std::memcpy(&v, words, sizeof v);
}

// Sets every lane of v to `value`. (Not a function that returns a vector:
// on i686, whose baseline has no vector registers, GCC warns that such a
// return changes the ABI.)
template <class V>
QUADRIXEL_ALWAYS_INLINE void setLanes(V& v, std::uint32_t value) {
  for (int i = 0; i < WIDTH_OF<V>; ++i) v[i] = value;
}

// Hides each lane of `term` from the compiler in a general register.
template <class V>
QUADRIXEL_ALWAYS_INLINE void hideLanes(V& term) {
#if defined(__GNUC__)
  for (int i = 0; i < WIDTH_OF<V>; ++i) {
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
// itself to its sum (see the top of this file): an empty assembly statement
// that takes the term in a vector register, each lane in a general register
// where no vector register holds it, or, for a plain array, in memory (each
// lane in a general register under Clang 14, below), and may have changed
// it. (A plain array is in vectors or in general registers as the compiler
// chose; in memory it costs a store and a load either way, where a general
// register for each lane makes GCC 12 take its vectors apart.) A compiler without GNU assembly
// statements gets no barrier; its sums are as right, its terms unproven.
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
  // Clang 14 keeps its plain arrays in general registers, where a barrier
  // in memory would add a store and a load.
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

// Forms `term` and adds it to `sum`, and hides the new sum as the term was
// hidden, so that every compiler keeps each sum a chain of its own: Clang
// would merge the two sums of addColumnTerms into one longer chain. Plain
// arrays leave their sums alone: their barrier holds the lanes in memory, or
// in general registers, where each addition of the chain would wait on it.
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

}  // namespace

}  // namespace quadrixel

#endif  // QUADRIXEL_MATRIX_LANES_H_
