// The input of the dialogue as its readers take it: a stream buffer that
// stands between them and the console's input, and ties every read to the
// output. Before each character it flushes the output, so that every
// prompt is out before its answer is read; once the output has failed, it
// finds the end of the input, so that every reader ends as at the end of
// the input and a run whose output is lost stops at the first read after
// the failed write, rather than reading on blind or waiting at a terminal
// for answers to questions that no one saw.
//
// It holds no character of its own: each is taken from the input's buffer
// as it is read, one at a time, so that the input stands exactly past the
// last character read (program.cpp says why that matters).
#ifndef QUADRIXEL_IO_PROMPTED_INPUT_H_
#define QUADRIXEL_IO_PROMPTED_INPUT_H_

#include <iostream>
#include <streambuf>

namespace quadrixel {

class PromptedInput : public std::streambuf {
 public:
  // Reads from `input` after flushing `output`. `input` may not be null;
  // both must outlive this buffer.
  PromptedInput(std::streambuf* input, std::ostream& output);

 protected:
  // The next character, left unread, or the end of the input.
  int_type underflow() override;
  // The next character, read, or the end of the input.
  int_type uflow() override;

 private:
  // Flushes the output. Returns false when it has failed, now or before.
  bool outputWorks();

  std::streambuf* input_;
  std::ostream& output_;
};

}  // namespace quadrixel

#endif  // QUADRIXEL_IO_PROMPTED_INPUT_H_
