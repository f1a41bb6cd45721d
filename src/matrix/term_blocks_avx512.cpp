// The block kernel built for AVX-512F (see CMakeLists.txt): sixteen lanes to
// a vector. It is entered only once the processor and its operating system
// have been found to support AVX-512F.
#include "matrix/term_blocks_kernel.h"

#if !defined(__AVX512F__)
#error "term_blocks_avx512.cpp must be compiled for AVX-512F"
#endif

namespace quadrixel {

void sumTermLanesAvx512(const std::int32_t* matrix, const TermBlockLayout& layout,
                        const WalkParts& parts, std::uint32_t* laneSums) {
  sumTermLanesOf<LaneVector<16>>(matrix, layout, parts, laneSums);
}

}  // namespace quadrixel
