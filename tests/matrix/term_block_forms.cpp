// The kernel's body in the forms that the sanitizer builds would otherwise
// never compile, since they have the portable kernel alone (its lanes in
// vector types, each block in two calls): each block in one call, and the
// lanes in plain arrays, in one call and in two. Built with the kernels'
// own optimisation, for the builds under AddressSanitizer and
// UndefinedBehaviorSanitizer only.
#include "term_block_forms.h"

#include "matrix/term_blocks_kernel.h"

namespace {

constexpr TermKernel FORMS[] = {
    {"VectorsWhole", "vector types, a block in one call", sumTermLanesOfParts<4, false, false>,
     [] { return true; }},
    {"ArraysSplit", "plain arrays, a block in two calls", sumTermLanesOfParts<4, true, true>,
     [] { return true; }},
    {"ArraysWhole", "plain arrays, a block in one call", sumTermLanesOfParts<4, false, true>,
     [] { return true; }},
};

}  // namespace

std::span<const TermKernel> termBlockForms() { return FORMS; }
