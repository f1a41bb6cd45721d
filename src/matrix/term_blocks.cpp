// The walk in blocks: how the determinant's walk of order n >= 6 is taken,
// explained here once for the kernels (term_blocks_kernel.h), the layout
// (term_blocks_layout.h) and this file.
//
// Blocks. The plain-changes walk (permutation_walk.h) moves column 1 across
// every position fastest, then column 2 across the positions that column 1
// leaves, then columns 3, 4, 5 and 6 in turn; its lower indices make the
// walk of order m = n - 6 of columns 7 .. n, the lower walk, on lower
// positions 1 .. m. Between two steps of the lower walk, the walk visits its
// current arrangement with columns 6, 5, .., 1 inserted at every place:
// those n! / m! permutations are a block. The walk is taken a block at a
// time, each after one step of the lower walk; the same permutations, each
// a term taken in full, in another order.
//
// Lanes, slots, rows. A block is cut by where columns 4, 5 and 6 go. Lane
// (q, r, t) puts column 4 at slot q of the n - 3 slots that columns 4 .. n
// fill, column 5 at slot r of the n - 4 slots that column 4 leaves, column
// 6 at slot t of the n - 5 slots left then, and the lower walk's columns,
// in their order, in the other slots; there are (n - 3) (n - 4) (n - 5)
// lanes, numbered ((q - 1) (n - 4) + r - 1) (n - 5) + t - 1. A term of the
// lane then puts columns 1, 2 and 3 in three rows r1 < r2 < r3 of the
// matrix, one in each, in any of their six orders, and the other n - 3
// rows take the slots in order: row s + d takes slot s, where its level d
// is how many of r1, r2 and r3 lie above it (0 above r1, 1 between r1 and
// r2, 2 between r2 and r3, 3 below r3). A lane has n (n - 1) (n - 2) terms
// of a block.
//
// A worked example, order 7. The lower walk, of order 1, holds column 7 at
// lower position 1. Lane (2, 1, 2) has column 4 at slot 2, column 5 at slot
// 1 of the slots 1, 3 and 4 that column 4 leaves, column 6 at slot 2 of the
// slots 3 and 4 left then, that is slot 4, and lower position 1 at slot 3:
//
//   slot     1  2  3  4
//   column   5  4  7  6        (slot 3 holds lower position 1)
//
// Its term with column 3 in row r1 = 2, column 1 in r2 = 5 and column 2 in
// r3 = 6 takes:
//
//   row      1  2  3  4  5  6  7
//   column   5  3  4  7  1  2  6
//   from     slot 1 (level 0), column 3, slots 2 and 3 (level 1),
//            column 1, column 2, slot 4 (level 3)
//
// a15 a23 a34 a47 a51 a62 a76, whose sign is below.
//
// Signs. A term's parity is the parity of the lower walk's arrangement
// times (-1)^(q + r + t + 1), times (-1)^(r1 + r2 + r3), times the sign of
// the order of columns 1, 2 and 3 in rows r1, r2, r3. (In the example:
// (-1)^6 = 1, (-1)^13 = -1 and the order 3 1 2 is even, so the term is odd;
// 5 3 4 7 1 2 6 has eleven inversions.) The identity, the walk's last term,
// has q = r = t = 1, rows 1, 2, 3 in the order 1 2 3 and the lower walk's
// identity, and is even. Each factor is a sign of its own, and "negative"
// names one that is -1: a block is negative (the kernel's negativeBlock)
// when the lower walk's arrangement is odd, and the blocks alternate; a lane
// (the layout's negativeLane) when (-1)^(q + r + t + 1) is -1; an order of
// columns (negativeOrder) when it is odd. A kernel signs each term by all
// but the lane's own sign, which this file applies to each lane's sum.
//
// Heads and tails. A term is the product of its head, the rows above r1,
// r1's element, the rows between r1 and r2 and r2's element, and its tail, the
// rows between r2 and r3, r3's element and the rows below r3. The elements of
// columns 1, 2 and 3 are the same in every lane, since those columns never
// sit in a slot: so a head is the lane's span, the rows above r1 and between
// r1 and r2, times one number, the pair of r1's and r2's elements, signed;
// and for each row r3 and column at r3, the tail grows by one row as r2
// moves up. A group of lanes forms its spans, then for each column at r3 in
// turn that column's tails, its heads (two to a span, one for each order of
// the other two columns, x y and y x) and every term, each a head times a
// tail, formed behind a barrier that keeps the compiler from factoring a sum
// of terms (the kernel's termBarrier) and added to the sum of its order
// (sumXy or sumYx). Where r2 and r3 are n - 1 and n, the term is its span
// times the three elements, one number. So every term is one multiply and
// one addition, and all the rest is shared. At order 12 a lane's block of
// 1320 terms takes 1806 multiplies, 1.368 a term
// (tests/matrix/kernel_multiplies.cmake counts them):
//
//   the terms themselves                                1320   1.000
//   heads, 2 for each pair r1 < r2 <= 10 but (1, 2),
//     whose heads are the pairs themselves: 88 a column   264   0.200
//   tails, 1 for each pair r2 < r3, 2 <= r2 <= 10:
//     54 a column                                         162   0.123
//   shared by the three columns: 44 spans, and 8 each
//     for the rows above r1 and the rows below r3          60   0.045
//
// Levels and groups. Each lane keeps, for every slot and level, the element
// it gives (the kernel's `level`), and a swap of the lower walk changes
// those of the slots it moves before the block's terms are formed afresh.
// The kernels take the lanes a group at a time, one vector of the kernel's
// width, 16, 8 or 4 lanes (lanes.h); the last group is filled with padding
// lanes, which are never summed. At order 11 the 336 lanes of a block fill
// groups of any width; at order 12 the 504 lanes leave 8 padding lanes in
// groups of 16 (1.6%) and none in groups of 8 or 4.
//
// Swaps. A step of the lower walk swaps the columns at lower positions k and
// k + 1. Those sit at slots k .. k + 4 (columns 4, 5 and 6 may sit before
// them), so the swap changes the elements of rows k .. k + 7, each of one
// of the two columns into the other's. Which slots of a lane hold lower
// positions the swaps never change, only which columns stand there: for
// each slot s and reach e = s - k (0 .. 4), the layout's mask moved[s][e]
// selects the lanes whose slot s holds lower position k or k + 1, whatever
// k is, and the kernel XORs each element at that slot, in those lanes
// alone, with the XOR of the two columns' elements in its row. A worked
// example, order 8. The lower walk, of order 2, holds columns 7 and 8 at
// lower positions 1 and 2. Lane (2, 1, 2) has column 4 at slot 2, column 5
// at slot 1 of the slots 1, 3, 4 and 5 that column 4 leaves, column 6 at
// slot 2 of the slots 3, 4 and 5 left then, that is slot 4, and lower
// positions 1 and 2 at the slots 3 and 5 left last:
//
//   slot     1  2  3  4  5
//   column   5  4  7  6  8        (slots 3 and 5 hold lower positions 1, 2)
//
// The swap at k = 1 exchanges columns 7 and 8. Of this lane's masks for it,
// moved[s][s - 1], those of slot 3 (reach 2, lower position s - e = 1) and
// slot 5 (reach 4, lower position s - e + 1 = 2) are all ones, and those of
// slots 1, 2 and 4, which hold columns 5, 4 and 6, are 0. At slot 3, level
// d holds the element of row 3 + d, a(3 + d, 7); XORed with a(3 + d, 7) XOR
// a(3 + d, 8) it becomes a(3 + d, 8). At slot 5, a(5 + d, 8) becomes
// a(5 + d, 7) alike. The lower walk's columnAt[1] and columnAt[2] are then
// 8 and 7, and the next swap's XORs are taken from them.
//
// Parts. The lower walk is cut into parts, which threads claim one by one
// (WalkParts); each part starts from its own arrangement. Every product and
// sum wraps modulo 2^32, so grouping the factors of a term and the order of
// the sums do not change the result: every kernel gives the same sum to the
// bit, in however many parts the walk is taken.
//
// Orders below 6 are walked step by step (determinant.cpp).
//
// The kernels are the rows of the table below, built as CMakeLists.txt's
// list of kernels says; those built for an instruction set wider than the
// target's baseline are entered only after the processor, and the operating
// system, have been found to support it (instruction_sets.cpp).
#include "matrix/term_blocks.h"

#include <array>
#include <cassert>
#include <iterator>
#include <string_view>

#include "matrix/instruction_sets.h"
#include "matrix/matrix_record.h"
#include "matrix/term_blocks_layout.h"

// TERM_KERNEL_ENTRY(Name): kernel Name's entry point, sumTermLanesName, or
// null where this build left the kernel out; TERM_KERNEL_WIDTH(Name): its
// width, the lanes of its groups; LISTED_KERNELS: the names of the list.
#include "term_kernels_built.h"
#define TERM_KERNEL_ENTRY(name) TERM_KERNEL_ENTRY_##name
#define TERM_KERNEL_WIDTH(name) TERM_KERNEL_WIDTH_##name

namespace quadrixel {

namespace {

// The kernels, fastest first; the portable one, which every processor runs,
// last. A row's name is the kernel's name in CMakeLists.txt's list.
constexpr TermKernel TERM_KERNELS[] = {
    {"Avx512", "AVX-512F", TERM_KERNEL_WIDTH(Avx512), TERM_KERNEL_ENTRY(Avx512),
     [] { return processorInstructionSets().avx512f; }},
    {"Avx2", "AVX2", TERM_KERNEL_WIDTH(Avx2), TERM_KERNEL_ENTRY(Avx2),
     [] { return processorInstructionSets().avx2; }},
    {"Sse41", "SSE4.1", TERM_KERNEL_WIDTH(Sse41), TERM_KERNEL_ENTRY(Sse41),
     [] { return processorInstructionSets().sse41; }},
    {"Portable", "the target's baseline", TERM_KERNEL_WIDTH(Portable), TERM_KERNEL_ENTRY(Portable),
     [] { return true; }},
};

// True when the rows of TERM_KERNELS are the kernels of CMakeLists.txt's
// list, one for each and in its order.
constexpr bool rowsFollowTheList() {
  if (std::size(TERM_KERNELS) != std::size(LISTED_KERNELS)) return false;
  for (std::size_t row = 0; row < std::size(TERM_KERNELS); ++row) {
    if (std::string_view(TERM_KERNELS[row].name) != LISTED_KERNELS[row]) return false;
  }
  return true;
}
static_assert(rowsFollowTheList(),
              "the kernels' rows must be those of CMakeLists.txt's list, in its order");
static_assert(TERM_KERNELS[std::size(TERM_KERNELS) - 1].sumLanes == TERM_KERNEL_ENTRY(Portable),
              "the last kernel must be one that every processor runs");
static_assert(TERM_KERNEL_WIDTH(Portable) <= 4,
              "the last kernel's groups must suit every order (termKernelFor)");

// What slot s (1 .. n - 3) of the arrangement of columns 4 .. n holds in
// lane (q, r, t), as TermBlockLayout::heldAt says: column 4 sits at slot q,
// column 5 at slot r of what remains, column 6 at slot t of what remains
// then, and the lower walk's positions fill the rest in order.
std::int32_t heldAt(std::int32_t s, std::int32_t q, std::int32_t r, std::int32_t t) {
  if (s == q) return 4;
  const std::int32_t withoutColumn4 = s - (s > q ? 1 : 0);
  if (withoutColumn4 == r) return 5;
  const std::int32_t withoutColumn5 = withoutColumn4 - (withoutColumn4 > r ? 1 : 0);
  if (withoutColumn5 == t) return 6;
  return 6 + withoutColumn5 - (withoutColumn5 > t ? 1 : 0);
}

// Parts of a walk for each thread that shares it: enough that a thread
// which starts late, or runs on a busy core, leaves its share to the others,
// and few enough that a part's start costs little.
constexpr std::int32_t PARTS_PER_THREAD = 8;

// One walk shared among threads: each thread claims parts by number until
// none is left, and adds up its own lane sums in a place that it claims.
struct SharedWalk {
  const std::int32_t* matrix;
  const TermBlockLayout* layout;
  SumTermLanes sumLanes;
  WorkItems parts;
  WorkItems places;                            // of threadSums
  std::uint32_t threadSums[WORK_THREADS_MAX];  // 0 where no thread ran
};

// A WalkParts claim of the parts `parts`, a SharedWalk's.
std::int32_t claimPart(void* parts) { return claimItem(*static_cast<WorkItems*>(parts)); }

// Takes parts of the walk until none is left and stores the sum of their
// lanes, each signed (-1)^(q + r + t + 1), in the thread's own place.
void takeParts(void* context) {
  SharedWalk& walk = *static_cast<SharedWalk*>(context);
  std::uint32_t laneSums[BLOCK_LANES_MAX];
  walk.sumLanes(walk.matrix, *walk.layout, WalkParts{walk.parts.count, claimPart, &walk.parts},
                laneSums);
  std::uint32_t sum = 0;
  for (std::int32_t lane = 0; lane < walk.layout->lanes; ++lane) {
    sum += walk.layout->negativeLane[lane] ? 0u - laneSums[lane] : laneSums[lane];
  }
  const std::int32_t place = claimItem(walk.places);
  assert(place >= 0);
  walk.threadSums[place] = sum;
}

// Fills `layout` for order n.
void buildTermBlockLayout(std::int32_t n, TermBlockLayout& layout) {
  layout.n = n;
  layout.lanes = (n - 3) * (n - 4) * (n - 5);
  // Slot by slot, lane by lane. (GCC 12 at -O3 vectorizes such loops nested
  // the other way, over q, r and s, with aligned stores at lanes that are
  // not aligned, and the program crashes.)
  for (std::int32_t s = 1; s <= n - 3; ++s) {
    for (std::int32_t lane = 0; lane < layout.lanes; ++lane) {
      const std::int32_t t = lane % (n - 5) + 1;
      const std::int32_t r = lane / (n - 5) % (n - 4) + 1;
      const std::int32_t q = lane / ((n - 5) * (n - 4)) + 1;
      const std::int32_t held = heldAt(s, q, r, t);
      layout.heldAt[s][lane] = held;
      layout.negativeLane[lane] = (q + r + t) % 2 == 0;
      for (std::int32_t e = 0; e < SWAP_REACH; ++e) {
        const std::int32_t lower = held - 6;
        const bool moves = held > 6 && (lower == s - e || lower == s - e + 1);
        layout.moved[s][e][lane] = moves ? ~0u : 0u;
      }
    }
  }
}

}  // namespace

const TermBlockLayout& termBlockLayout(std::int32_t n) {
  assert(n >= BLOCK_ORDER_MIN && n <= MAX_WALK_ORDER);
  static TermBlockLayout layouts[MAX_WALK_ORDER - BLOCK_ORDER_MIN + 1];
  static const bool built = [] {
    for (std::int32_t order = BLOCK_ORDER_MIN; order <= MAX_WALK_ORDER; ++order) {
      buildTermBlockLayout(order, layouts[order - BLOCK_ORDER_MIN]);
    }
    return true;
  }();
  (void)built;
  return layouts[n - BLOCK_ORDER_MIN];
}

std::span<const TermKernel> termKernels() { return TERM_KERNELS; }

bool termKernelAvailable(const TermKernel& kernel) {
  return kernel.sumLanes != nullptr && kernel.supported();
}

const TermKernel& termKernelFor(std::int32_t n) {
  assert(n >= BLOCK_ORDER_MIN && n <= MAX_WALK_ORDER);
  static const auto chosen = [] {
    std::array<const TermKernel*, MAX_WALK_ORDER + 1> kernels{};
    for (std::int32_t order = BLOCK_ORDER_MIN; order <= MAX_WALK_ORDER; ++order) {
      const std::int32_t lanes = termBlockLayout(order).lanes;
      const TermKernel* kernel = TERM_KERNELS;
      while (!termKernelAvailable(*kernel) ||
             (lanes + kernel->width - 1) / kernel->width * kernel->width - lanes > lanes) {
        ++kernel;
      }
      kernels[order] = kernel;
    }
    return kernels;
  }();
  return *chosen[n];
}

std::uint32_t sumOfTermBlocks(const std::int32_t* matrix, const TermKernel& kernel, int threads) {
  assert(termKernelAvailable(kernel));
  const TermBlockLayout& layout = termBlockLayout(matrixColumns(matrix));
  threads = workThreads(threads);
  SharedWalk walk{matrix,
                  &layout,
                  kernel.sumLanes,
                  {threads == 1 ? 1 : threads * PARTS_PER_THREAD},
                  {WORK_THREADS_MAX},
                  {}};
  runOnThreads(threads, takeParts, &walk);
  std::uint32_t sum = 0;
  for (const std::uint32_t threadSum : walk.threadSums) sum += threadSum;
  return sum;
}

}  // namespace quadrixel
