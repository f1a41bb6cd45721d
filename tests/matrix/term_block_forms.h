// The block kernel's other forms, as rows of the kernels' table, for the
// sanitizer builds (term_block_forms.cpp).
#ifndef QUADRIXEL_TESTS_MATRIX_TERM_BLOCK_FORMS_H_
#define QUADRIXEL_TESTS_MATRIX_TERM_BLOCK_FORMS_H_

#include <span>

#include "matrix/term_blocks.h"

namespace quadrixel {

std::span<const TermKernel> termBlockForms();

}  // namespace quadrixel

#endif  // QUADRIXEL_TESTS_MATRIX_TERM_BLOCK_FORMS_H_
