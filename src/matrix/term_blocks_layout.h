// What the block kernels share with the code that calls them: which column
// or lower position each lane holds at each slot. Lanes, slots and the
// lower walk are explained in term_blocks.cpp. Included by term_blocks.cpp
// and, through term_blocks_kernel.h, by every source that builds the
// kernel.
//
// A kernel writes, for each lane, the sum of the lane's terms over the
// blocks of the parts it takes, each term signed as term_blocks.cpp says
// but for the lane's own sign (-1)^(q + r + t + 1), which its caller
// applies.
#ifndef QUADRIXEL_MATRIX_TERM_BLOCKS_LAYOUT_H_
#define QUADRIXEL_MATRIX_TERM_BLOCKS_LAYOUT_H_

#include <cstdint>

namespace quadrixel {

// Most lanes of a block: (12 - 3) * (12 - 4) * (12 - 5) lanes (q, r, t),
// rounded up to a multiple of sixteen, the widest vectors.
inline constexpr int BLOCK_LANES_MAX = 512;
// Slots are indexed 1 .. n - 3, n <= 12.
inline constexpr int BLOCK_SLOTS = 10;
// Slots that one swap of the lower walk reaches: lower positions k and
// k + 1 sit at slots k .. k + 4.
inline constexpr int SWAP_REACH = 5;

// What depends on the order alone. heldAt[s][lane] is what slot s
// (1 .. n - 3) holds in the lane: 4, 5 or 6 where it holds that column,
// and 6 + y where it holds the lower walk's position y (1 .. n - 6), which
// is column 6 + y while the lower walk stands at the identity. Lanes from
// `lanes` on are not filled. negativeLane[lane] is true where the lane's own
// sign (-1)^(q + r + t + 1) is -1. moved[s][e][lane] is all ones where slot s
// holds the lower position s - e or s - e + 1, the lanes whose elements at
// slot s a swap of the lower walk at k = s - e changes, and 0 elsewhere,
// padding lanes included: whole groups of it are a kernel's lane masks
// (term_blocks.cpp works an example under "Swaps").
struct TermBlockLayout {
  std::int32_t n;
  std::int32_t lanes;  // (n - 3) * (n - 4) * (n - 5)
  alignas(64) std::int32_t heldAt[BLOCK_SLOTS][BLOCK_LANES_MAX];
  bool negativeLane[BLOCK_LANES_MAX];
  alignas(64) std::uint32_t moved[BLOCK_SLOTS][SWAP_REACH][BLOCK_LANES_MAX];
};

// The layout of order n, built at the first call and kept. Requires
// BLOCK_ORDER_MIN (term_blocks.h) <= n <= 12.
const TermBlockLayout& termBlockLayout(std::int32_t n);

}  // namespace quadrixel

#endif  // QUADRIXEL_MATRIX_TERM_BLOCKS_LAYOUT_H_
