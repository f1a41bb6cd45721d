#include "io/data_file_reader.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <optional>

#include "io/byte_fingerprint.h"
#include "io/console_input.h"
#include "io/data_file_handle.h"
#include "io/entry_parser.h"
#include "matrix/matrix_record.h"

namespace quadrixel {

namespace {

// Characters fetched from the data file by one read.
constexpr std::int64_t CHUNK_CHARS = 1 << 16;

// The open data file, the chunk of it read last and the fingerprint of all
// that has been fetched of it since its start.
struct DataFile {
  DataFileHandle handle;
  char chunk[CHUNK_CHARS];
  std::int64_t length = 0;                     // characters held in chunk
  std::int64_t next = 0;                       // index of the next unread one
  bool failed = false;                         // a read or the rewind failed; stays set
  std::int64_t listedSize = -1;                // the file's size when the listing began
  std::uint64_t base = drawFingerprintBase();  // of the fingerprint, for both readings
  ByteFingerprint fetched;                     // of every character fetched since the start
};

// Fetches the next chunk and folds it into the fingerprint. Returns false at
// the end of the file or, with `failed` set, when the file cannot be read.
bool refill(DataFile& file) {
  file.next = 0;
  file.length = 0;
  if (file.failed) return false;
  const std::int64_t got = file.handle.read(file.chunk, CHUNK_CHARS);
  if (got < 0) {
    file.failed = true;
    return false;
  }
  file.length = got;
  foldBytes(file.fetched, file.base, file.chunk, static_cast<std::size_t>(got));
  return got > 0;
}

// Returns the next character of the file as an unsigned char value, or -1
// at its end or on a read error.
int nextCharacter(DataFile& file) {
  if (file.next == file.length && !refill(file)) return -1;
  return static_cast<unsigned char>(file.chunk[file.next++]);
}

enum class Seek { kFound, kEnd, kError };

// Reads up to and including the next `target`. The characters before it are
// written to *echo when `echo` is not null.
Seek skipPast(DataFile& file, char target, std::ostream* echo) {
  for (;;) {
    if (file.next == file.length && !refill(file)) {
      return file.failed ? Seek::kError : Seek::kEnd;
    }
    const char* start = file.chunk + file.next;
    const std::int64_t left = file.length - file.next;
    const void* hit = std::memchr(start, target, static_cast<std::size_t>(left));
    const std::int64_t span = hit ? static_cast<const char*>(hit) - start : left;
    if (echo) echo->write(start, span);
    file.next += span;
    if (hit) {
      ++file.next;
      return Seek::kFound;
    }
  }
}

// Reads on to the end of the file, so that all of it is in the fingerprint.
void readToEnd(DataFile& file) {
  while (refill(file)) {
  }
}

// Goes back to the start of the file, and of its fingerprint. Returns false,
// with `failed` set, when the file cannot be positioned.
bool rewind(DataFile& file) {
  file.next = 0;
  file.length = 0;
  file.fetched = ByteFingerprint{};
  if (!file.handle.rewind()) file.failed = true;
  return !file.failed;
}

// Opens the file at `path` for `file`. Returns why it cannot, if it cannot.
std::optional<ReadVerdict> openDataFile(DataFile& file, const char* path) {
  switch (file.handle.open(path)) {
    case FileOpening::kOpened: return std::nullopt;
    case FileOpening::kMissing: return ReadVerdict::kFileMissing;
    case FileOpening::kUnreadable: return ReadVerdict::kFileUnreadable;
    case FileOpening::kNotRegular: return ReadVerdict::kFileNotRegular;
  }
  assert(false && "not a FileOpening");
  return ReadVerdict::kFileUnreadable;
}

// True when the listing, having reached the end of the file, can tell that
// the file changed under it: its size is not the one that it had when the
// listing began, as when it was cut short or grew. The size is not compared
// with the bytes read: the system's own files hold other than their size
// says (a process's status file in Linux's /proc has the size 0, a file of
// /sys the size 4096), and they are listed and read like any other. A
// change that keeps the size is seen when the chosen entry is read.
bool changedUnderListing(const DataFile& file) { return file.handle.size() != file.listedSize; }

// Writes every entry of the file to `out` under its number, from its start
// to its end, and sets *count to their number. Returns why the listing
// could not be finished, if it could not: a change that the listing can see
// (changedUnderListing) is told before an entry with no ']'.
std::optional<ReadVerdict> listEntries(DataFile& file, std::ostream& out, std::int64_t* count) {
  *count = 0;
  file.listedSize = file.handle.size();
  for (;;) {
    Seek seek = skipPast(file, '[', nullptr);
    if (seek == Seek::kError) return ReadVerdict::kFileUnreadable;
    if (seek == Seek::kEnd) {
      if (changedUnderListing(file)) return ReadVerdict::kFileChanged;
      return std::nullopt;
    }
    ++*count;
    out << *count << "  [";
    seek = skipPast(file, ']', &out);
    if (seek != Seek::kFound) {
      out << '\n';
      if (seek == Seek::kError) return ReadVerdict::kFileUnreadable;
      if (changedUnderListing(file)) return ReadVerdict::kFileChanged;
      return ReadVerdict::kNoClosingBracket;
    }
    out << "]\n\n";
  }
}

// Asks for the number of an entry until the reply is 0 or lies in
// 1 .. `count`, and sets *choice to it. One character after each reply is
// dropped. A reply with no number leaves the choice as it was: 0 at the
// first prompt, which ends the asking quietly as the reply 0 does, and
// after a refused reply that reply, whose refusal is then printed again.
// Returns kNoneChosen for the choice 0, kEndOfInput when the input ends
// first, and nothing for a choice in range.
std::optional<ReadVerdict> askForChoice(std::int64_t count, std::istream& in, std::ostream& out,
                                        std::int64_t* choice) {
  *choice = 0;
  for (;;) {
    out << "Input number before the selected data-input (zero to abort):\n";
    if (scanInteger(in, choice) == ScanStatus::kEndOfInput) return ReadVerdict::kEndOfInput;
    readCharacter(in);
    if (*choice == 0) return ReadVerdict::kNoneChosen;
    if (*choice >= 1 && *choice <= count && fitsInt32(*choice)) return std::nullopt;
    out << "Number must be between 1 and " << count << '\n';
  }
}

// The steps of the second reading below return kFileChanged when the file
// ends, or fails, before they are done: a file that ends before the entry
// that was listed in it is not the file listed, and one that failed is told
// apart afterwards (readChosenBody).

// Reads the file from the read position up to and including the '[' of
// entry number `choice`. Returns why it cannot, if it cannot.
std::optional<ReadVerdict> findEntry(DataFile& file, std::int64_t choice) {
  // The entry is found again exactly as the listing delimited the entries,
  // so that a ']' outside every entry is passed over here as it was there.
  for (std::int64_t entry = 1; entry <= choice; ++entry) {
    Seek seek = skipPast(file, '[', nullptr);
    if (seek == Seek::kFound && entry < choice) seek = skipPast(file, ']', nullptr);
    if (seek != Seek::kFound) return ReadVerdict::kFileChanged;
  }
  return std::nullopt;
}

// Reads the character after an entry's '['. Returns why the entry is not a
// matrix entry, if it is not.
std::optional<ReadVerdict> readMatrixMarker(DataFile& file) {
  const int marker = nextCharacter(file);
  if (marker < 0) return ReadVerdict::kFileChanged;
  if (marker != 'M' && marker != 'm') return ReadVerdict::kNotMatrixEntry;
  return std::nullopt;
}

// Copies the rest of the entry, up to its ']', into `body` (ENTRY_BODY_CHARS
// characters at most), setting *length. Returns why it cannot, if it cannot.
std::optional<ReadVerdict> copyBody(DataFile& file, char* body, int* length) {
  *length = 0;
  for (;;) {
    const int c = nextCharacter(file);
    if (c < 0) return ReadVerdict::kFileChanged;
    if (c == ']') return std::nullopt;
    if (*length == ENTRY_BODY_CHARS) return ReadVerdict::kBodyTooLong;
    body[(*length)++] = static_cast<char>(c);
  }
}

// Reads the file again, from its start to its end, and copies the body of
// entry number `choice` into `body`, setting *length. Returns why there is
// no body to parse, if there is none: the file could not be read again, or
// its bytes differ from those `listed`, or else what is wrong with the
// entry. A change to the file is told before anything about the entry, and
// the whole file is read so that a change after the entry is told too.
std::optional<ReadVerdict> readChosenBody(DataFile& file, const ByteFingerprint& listed,
                                          std::int64_t choice, char* body, int* length) {
  if (!rewind(file)) return ReadVerdict::kFileUnreadable;
  std::optional<ReadVerdict> refusal = findEntry(file, choice);
  if (!refusal) refusal = readMatrixMarker(file);
  if (!refusal) refusal = copyBody(file, body, length);
  readToEnd(file);
  if (file.failed) return ReadVerdict::kFileUnreadable;
  if (file.fetched != listed) return ReadVerdict::kFileChanged;
  return refusal;
}

// Lists the entries of the file at `path`, asks for one and copies the body
// of the chosen matrix entry (the characters after its marker, before its
// ']') into `body`, setting *length. Returns why there is no body to parse,
// if there is none. The file is closed when this returns.
std::optional<ReadVerdict> fetchChosenBody(char* body, int* length, std::istream& in,
                                           std::ostream& out, const char* path) {
  DataFile file;
  if (const auto refusal = openDataFile(file, path)) return refusal;
  std::int64_t count = 0;
  if (const auto refusal = listEntries(file, out, &count)) return refusal;
  const ByteFingerprint listed = file.fetched;
  std::int64_t choice = 0;
  if (const auto refusal = askForChoice(count, in, out, &choice)) return refusal;
  return readChosenBody(file, listed, choice, body, length);
}

}  // namespace

ReadVerdict readMatrixFromFile(std::int32_t* matrix, std::istream& in, std::ostream& out,
                               const char* path) {
  assert(matrix != nullptr && path != nullptr);
  char body[ENTRY_BODY_CHARS];
  int length = 0;
  if (const auto refusal = fetchChosenBody(body, &length, in, out, path)) return *refusal;

  // The entry is parsed aside, so that a refused one leaves `matrix` as it was.
  MatrixBuffer parsed;
  const ReadVerdict verdict = parseMatrixEntry(body, length, parsed);
  if (verdict != ReadVerdict::kMatrix) return verdict;
  const int used = matrixRows(parsed) * matrixColumns(parsed) + 2;
  std::copy(parsed, parsed + used, matrix);
  return ReadVerdict::kMatrix;
}

}  // namespace quadrixel
