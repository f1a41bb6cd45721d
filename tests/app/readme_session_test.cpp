// The README's session is a run at the keyboard as the terminal shows it:
// the program's output with the lines typed echoed among it. It must be
// the transcript keyboard-worked-example, whose output the transcript test
// holds to the program's byte for byte: the session's lines are the
// transcript's expected output and its input, each whole and in order,
// interleaved, trailing blanks included.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "support/transcript_cases.h"

namespace quadrixel {

namespace {

using Lines = std::vector<std::string>;

// The lines of `text`, each without its '\n'.
Lines linesOf(const std::string& text) {
  Lines lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// The lines of the first block fenced by ``` after the line `heading` of
// `lines`; none when there is no such block.
Lines fencedBlockAfter(const Lines& lines, const std::string& heading) {
  Lines block;
  bool underHeading = false;
  bool inBlock = false;
  for (const std::string& line : lines) {
    const bool fence = line.rfind("```", 0) == 0;
    if (inBlock && fence) return block;
    if (inBlock) block.push_back(line);
    if (underHeading && fence) inBlock = true;
    if (line == heading) underHeading = true;
  }
  return {};
}

// The most leading lines of `shown` that are lines of `output` and of
// `typed`, each from its first and in order, interleaved: all of both only
// when it is output.size() + typed.size().
std::size_t interleavedLines(const Lines& shown, const Lines& output, const Lines& typed) {
  // reached[i][j]: the first i + j lines of `shown` are the first i of
  // `output` and the first j of `typed`.
  std::vector<std::vector<bool>> reached(output.size() + 1,
                                         std::vector<bool>(typed.size() + 1, false));
  reached[0][0] = true;
  std::size_t most = 0;
  for (std::size_t i = 0; i <= output.size(); ++i) {
    for (std::size_t j = 0; j <= typed.size(); ++j) {
      if (!reached[i][j]) continue;
      most = std::max(most, i + j);
      if (i + j == shown.size()) continue;
      if (i < output.size() && output[i] == shown[i + j]) reached[i + 1][j] = true;
      if (j < typed.size() && typed[j] == shown[i + j]) reached[i][j + 1] = true;
    }
  }
  return most;
}

TEST(ReadmeSession, IsTheTranscriptAsTheTerminalShowsIt) {
  const Lines shown = fencedBlockAfter(linesOf(readWholeFile(README_FILE)), "## A session");
  const std::string transcript = std::string(TRANSCRIPT_DIR) + "/keyboard-worked-example/";
  const Lines output = linesOf(readWholeFile(transcript + "expected"));
  const Lines typed = linesOf(readWholeFile(transcript + "input"));
  ASSERT_FALSE(output.empty() || typed.empty()) << transcript;
  const std::size_t whole = output.size() + typed.size();
  const std::size_t matched = interleavedLines(shown, output, typed);
  ASSERT_EQ(matched, std::min(shown.size(), whole))
      << "line " << matched + 1 << " of the README's session, '" << shown[matched]
      << "', is neither the next line of the program's output nor the next line typed";
  EXPECT_EQ(shown.size(), whole) << "the README's session, the block fenced by ``` under its "
                                    "'## A session', and the transcript end apart";
}

}  // namespace

}  // namespace quadrixel
