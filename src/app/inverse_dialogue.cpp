#include "app/inverse_dialogue.h"

#include <cassert>
#include <cstdint>

#include "app/report.h"
#include "io/console_input.h"
#include "io/data_file_reader.h"
#include "io/display.h"
#include "io/entry_parser.h"
#include "io/keyboard_entry.h"
#include "io/prompted_input.h"
#include "io/spelled_numbers.h"
#include "matrix/matrix_record.h"

namespace quadrixel {

namespace {

enum class Source { kKeyboard, kFile, kNone };

// The exit status of a run whose arithmetic failed its check; it wins over
// the status of an output that could not be written.
constexpr int CHECK_FAILED_STATUS = 3;

// Asks where the matrix comes from until the answer is K or F (either case).
// Returns kNone when the input ends before such an answer.
Source askForSource(std::istream& in, std::ostream& out) {
  out << "Where is the data for the matrix?\n"
      << "If it will be typed in on the (K)eyboard, type K\n"
      << "If it is already in the Quadrixel (F)ile, type F\n";
  for (;;) {
    const int answer = readCharacter(in);
    if (answer < 0) return Source::kNone;
    readCharacter(in);
    if (answer == 'K' || answer == 'k') return Source::kKeyboard;
    if (answer == 'F' || answer == 'f') return Source::kFile;
    out << "Error: enter either K or F\n";
  }
}

// A line printed in place of a matrix or of its report. A line about the
// data file names it: the file's path, as given, stands between `text` and
// `afterPath`, else `afterPath` is null. A verdict that prints nothing, a
// matrix read, a report given or a refusal that the user asked for or that
// the input's end brought, has a null `text`.
struct RefusalLine {
  const char* text;
  const char* afterPath = nullptr;
};

// The lines of the readers' verdicts and of the report's, each once: every
// line of the program printed in place of a matrix or of its report. Each
// switch names every verdict, and the build makes a switch that leaves one
// out an error (-Werror=switch on this library, CMakeLists.txt), so that a
// verdict with no line does not compile.
constexpr RefusalLine refusalLine(ReadVerdict verdict) {
  switch (verdict) {
    case ReadVerdict::kMatrix:
    case ReadVerdict::kEndOfInput:
    case ReadVerdict::kNoneChosen: return {nullptr};
    case ReadVerdict::kFileMissing: return {"Cannot find file ", "\n"};
    case ReadVerdict::kFileUnreadable: return {"Cannot read file ", "\n"};
    case ReadVerdict::kFileNotRegular:
      return {"Data file ", " is not a regular file that can be read twice\n"};
    case ReadVerdict::kFileChanged: return {"Data file ", " changed since it was listed\n"};
    case ReadVerdict::kNoClosingBracket: return {"Input-array in file has no closing ']'\n"};
    case ReadVerdict::kNotMatrixEntry:
      return {"Input-array in file not marked 'M' (after '[') for Matrix data\n"};
    case ReadVerdict::kBodyTooLong: return {"Input-array in file is longer than 1000 characters\n"};
    case ReadVerdict::kTooFewNumbers:
      return {"Input-array in file holds fewer numbers than its size code calls for\n"};
    case ReadVerdict::kTooLarge:
      return {"Input-array in file is too large for a matrix of 999 entries\n"};
    case ReadVerdict::kTooManyRows: return {"Input-array in file has more than 999 rows\n"};
    case ReadVerdict::kNumberAbove:
      return {"Input-array in file holds a number above 2147483647\n"};
    case ReadVerdict::kNumberBelow:
      return {"Input-array in file holds a number below -2147483648\n"};
  }
  assert(false && "not a ReadVerdict");
  return {nullptr};
}

constexpr RefusalLine refusalLine(ReportVerdict verdict) {
  switch (verdict) {
    case ReportVerdict::kReport: return {nullptr};
    case ReportVerdict::kNotSquare:
      return {"ERROR: matrix is not square; there is no inverse matrix\n"};
    case ReportVerdict::kOrderAbove12:
      return {"ERROR: matrix is larger than 12x12; no inverse matrix is reported\n"};
    case ReportVerdict::kDeterminantTooLarge:
      return {
          "ERROR: determinant is too large for 32-bit integers; no inverse matrix is reported\n"};
    case ReportVerdict::kSingular: return {"Matrix is singular; there is no inverse matrix\n"};
    case ReportVerdict::kAdjointTooLarge:
      return {
          "ERROR: adjoint matrix is too large for 32-bit integers; no inverse matrix is "
          "reported\n"};
    case ReportVerdict::kCheckFailed:
      return {"ERROR: the computation failed its own check; no inverse matrix is reported\n"};
  }
  assert(false && "not a ReportVerdict");
  return {nullptr};
}

// Every limit that a line spells is the value of its constant.
static_assert(spellsNumber(refusalLine(ReadVerdict::kBodyTooLong).text, ENTRY_BODY_CHARS));
static_assert(spellsNumber(refusalLine(ReadVerdict::kTooLarge).text, MATRIX_MAX_ELEMENTS));
static_assert(spellsNumber(refusalLine(ReadVerdict::kTooManyRows).text, ENTRY_ROWS_MAX));
static_assert(spellsNumber(refusalLine(ReadVerdict::kNumberAbove).text, INT32_MAX));
static_assert(spellsNumber(refusalLine(ReadVerdict::kNumberBelow).text, INT32_MIN));
static_assert(spellsNumber(refusalLine(ReportVerdict::kOrderAbove12).text, MAX_WALK_ORDER));

// Prints `line`, if it has text; `dataFile` is the data file's path, which
// may be null for a line that names no file.
void printRefusal(const RefusalLine& line, const char* dataFile, std::ostream& out) {
  assert(line.afterPath == nullptr || dataFile != nullptr);
  if (line.text != nullptr) out << line.text;
  if (line.afterPath != nullptr) out << dataFile << line.afterPath;
}

// Prints `report` from the line after the given matrix on: the refusal, or
// the determinant, the adjoint and how to divide the one into the other.
void printReport(const Report& report, std::ostream& out) {
  if (report.verdict != ReportVerdict::kReport) {
    // A report names no data file.
    printRefusal(refusalLine(report.verdict), nullptr, out);
    return;
  }
  out << "For the given matrix\n"
      << "  its determinant value is " << report.determinant << '\n'
      << "  and its adjoint matrix is:\n";
  printMatrix(report.adjoint, out);
  out << '\n';
  if (report.determinant == 1) {
    out << "The adjoint matrix is also the inverse matrix\n";
  } else {
    out << "Divide the determinant value " << report.determinant << " into the adjoint matrix\n"
        << "  to get the inverse matrix\n";
  }
}

}  // namespace

int runInverseDialogue(const MatrixArithmetic& arithmetic, std::int32_t* given,
                       const char* dataFile, std::istream& console, std::ostream& out) {
  assert(given != nullptr && dataFile != nullptr);
  PromptedInput prompted(console.rdbuf(), out);
  std::istream in(&prompted);
  const Source source = askForSource(in, out);
  if (source == Source::kNone) {
    out.flush();
    return out ? 0 : 1;
  }

  ReadVerdict read = ReadVerdict::kMatrix;
  if (source == Source::kKeyboard) {
    out << "Input square matrix, 2x2 or larger\n";
    read = readMatrixFromKeyboard(given, in, out);
  } else {
    read = readMatrixFromFile(given, in, out, dataFile);
  }

  // The empty record, size code 0 (the answer 0x0, or an entry such as
  // [M0]), is no matrix: the run goes on quietly to the final pause.
  ReportVerdict verdict = ReportVerdict::kReport;
  if (read != ReadVerdict::kMatrix) {
    printRefusal(refusalLine(read), dataFile, out);
  } else if (given[0] != 0) {
    out << "\nThe given matrix is:\n";
    printMatrix(given, out);
    out << '\n';
    const Report report = decideReport(given, arithmetic);
    printReport(report, out);
    verdict = report.verdict;
  }

  // The final pause: one more character, normally the Enter of one more
  // line, read once the report is out.
  readCharacter(in);
  out.flush();
  if (verdict == ReportVerdict::kCheckFailed) return CHECK_FAILED_STATUS;
  return out ? 0 : 1;
}

}  // namespace quadrixel
