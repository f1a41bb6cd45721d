/*
 * Peeking and taking each go through outputWorks, so both flush first, then hand straight through
 * to the wrapped buffer's own sgetc or sbumpc.
 */
#include "io/prompted_input.h"

#include <cassert>

namespace quadrixel {

PromptedInput::PromptedInput(std::streambuf* input, std::ostream& output)
    : input_(input), output_(output) {
  assert(input != nullptr);
}

PromptedInput::int_type PromptedInput::underflow() {
  // sgetc leaves the character in the wrapped buffer, so the uflow that follows takes that same
  // one.
  return outputWorks() ? input_->sgetc() : traits_type::eof();
}

PromptedInput::int_type PromptedInput::uflow() {
  return outputWorks() ? input_->sbumpc() : traits_type::eof();
}

bool PromptedInput::outputWorks() { return static_cast<bool>(output_.flush()); }

}  // namespace quadrixel
