// The kernel's body in the forms that the sanitizer builds would otherwise
// never compile, since their one kernel is the portable one: the lanes in
// plain arrays, sixteen to a group, as many as the widest kernel's, and,
// where the portable kernel pairs its lanes, in the compiler's vectors of
// four. Built with the kernels' own optimisation, for the builds under
// AddressSanitizer and UndefinedBehaviorSanitizer only.
#include "term_block_forms.h"

#include "matrix/term_blocks_kernel.h"

namespace quadrixel {

namespace {

constexpr TermKernel FORMS[] = {
    {"Arrays16", "plain arrays of sixteen lanes", 16, sumTermLanesOf<LaneArray<16>>,
     [] { return true; }},
#if defined(QUADRIXEL_PAIRED_LANES)
    {"Vectors4", "the compiler's vectors of four lanes", 4, sumTermLanesOf<VectorLanes<4>>,
     [] { return true; }},
#endif
};

}  // namespace

std::span<const TermKernel> termBlockForms() { return FORMS; }

}  // namespace quadrixel
