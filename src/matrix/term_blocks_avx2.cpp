// The block kernel built for AVX2 (see CMakeLists.txt): eight lanes to a
// vector. It is entered only once the processor and its operating system
// have been found to support AVX2.
#include "matrix/term_blocks_kernel.h"

#if !defined(__AVX2__)
#error "term_blocks_avx2.cpp must be compiled for AVX2"
#endif

namespace quadrixel {

void sumTermLanesAvx2(const std::int32_t* matrix, const TermBlockLayout& layout,
                      const WalkParts& parts, std::uint32_t* laneSums) {
  sumTermLanesOf<LaneVector<8>>(matrix, layout, parts, laneSums);
}

}  // namespace quadrixel
