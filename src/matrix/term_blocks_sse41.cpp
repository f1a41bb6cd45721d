// The block kernel built for SSE4.1 (see CMakeLists.txt): four lanes to a
// vector. It is entered only once the processor has been found to support
// SSE4.1.
#include "matrix/term_blocks_kernel.h"

#if !defined(__SSE4_1__)
#error "term_blocks_sse41.cpp must be compiled for SSE4.1"
#endif

namespace quadrixel {

void sumTermLanesSse41(const std::int32_t* matrix, const TermBlockLayout& layout,
                       const WalkParts& parts, std::uint32_t* laneSums) {
  sumTermLanesOf<LaneVector<4>>(matrix, layout, parts, laneSums);
}

}  // namespace quadrixel
