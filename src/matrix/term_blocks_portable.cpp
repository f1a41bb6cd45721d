// The block kernel built for the target's baseline, which every processor of
// the target runs: four lanes to a vector, as the baseline's vectors have on
// x86-64 (paired there, see PairedLanes) and aarch64 (a target without
// vectors loses at most two padding lanes of a block).
#include "matrix/term_blocks_kernel.h"

namespace quadrixel {

void sumTermLanesPortable(const std::int32_t* matrix, const TermBlockLayout& layout,
                          const WalkParts& parts, std::uint32_t* laneSums) {
  sumTermLanesOf<LaneVector<4>>(matrix, layout, parts, laneSums);
}

}  // namespace quadrixel
