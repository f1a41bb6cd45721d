// The kernel's body in the form that the sanitizer builds would otherwise
// never compile, since their one kernel, the portable one, holds four lanes
// to a group in vector types: the lanes in plain arrays, sixteen to a
// group, as many as the widest kernel's. Built with the kernels' own
// optimisation, for the builds under AddressSanitizer and
// UndefinedBehaviorSanitizer only.
#include "term_block_forms.h"

#include "matrix/term_blocks_kernel.h"

namespace {

constexpr TermKernel FORMS[] = {
    {"Arrays16", "plain arrays of sixteen lanes", sumTermLanesOfParts<16, true>,
     [] { return true; }},
};

}  // namespace

std::span<const TermKernel> termBlockForms() { return FORMS; }
