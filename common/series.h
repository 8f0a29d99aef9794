// A data set of item lists may span a series of numbered files sharing one
// base name: DATA.000, DATA.001, ... or DATA.S00, DATA.S01, ... The kind of
// the series comes from the extension of its first file: a dot, a kind letter
// (0 for the plain item-by-item lists, S or C for item-by-item lists with a
// header, G for list-by-list lists with a header) and two digits.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/output_file.h"

enum class SeriesKind { kPlain, kS, kC, kG };

// Answers false for an extension not of the form dot, kind letter, two digits.
bool SeriesKindOf(std::string_view extension, SeriesKind& kind);

// The next file's extension: the last character goes up ("0" .. "8" and
// "A" .. "Y" by one), a "9" becomes "0" and carries into the character before
// it, over at most 3 characters for the plain kind and 2 for the others; a "9"
// that can carry no further becomes "A"; a "Z" does not count up.
//   .009 -> .010   .999 -> .A00   .S09 -> .S10   .S99 -> .SA0   .SA9 -> .SB0
// So the numbering has no successor after .Z99 or .SZ9: the next name is one
// that came before, and a reader ends the series at the first repeat.
std::string NextSeriesExtension(std::string_view extension, SeriesKind kind);

// The names the numbering has from its first: .000 to .Z99 for the plain
// kind, .S00 to .SZ9 (.C00 to .CZ9, .G00 to .GZ9) for the others. A writer
// whose series would need more refuses the run, never coming round to a
// name of its own.
constexpr int kPlainSeriesNames = 3600;
constexpr int kHeaderSeriesNames = 360;

// Whether the extension is the last name of the numbering (.Z99, .SZ9): a
// file after it would take a name the series already has.
bool IsLastSeriesExtension(std::string_view extension, SeriesKind kind);

// The files of a series that exist, in order: base + firstExtension, then each
// next name as long as its file exists and the name has not come up before.
// A file that is there but cannot be read is one of them (reading it is the
// I/O error report): the series does not end before it. A directory, a FIFO
// or a device under the name is no file of the series.
std::vector<std::string> ExistingSeriesFiles(std::string_view base, std::string_view firstExtension,
                                             SeriesKind kind);

// The files of a series that a program reads for its lists: as
// ExistingSeriesFiles, but a later name under which a directory, a FIFO or a
// device stands is one of them too. The series' next file is there and
// cannot be read: ReadableSeriesFile says so when its turn comes, as the
// reading of a file that cannot be opened does, instead of a series that
// ends before it in silence.
std::vector<std::string> SeriesFilesToRead(std::string_view base, std::string_view firstExtension,
                                           SeriesKind kind);

// The name, for a reader to open. A directory, a FIFO or a device under it
// is the I/O error report 5 (access denied), the way a file that cannot be
// opened is; it is never opened (a FIFO would keep the reader waiting for
// ever, a device give bytes without end).
const std::string& ReadableSeriesFile(const std::string& name);

// A file of the series that a gap leaves out: the first file that stands
// under a later name of the numbering than `missingExtension`, the first
// name of the series that is missing (where every reader ends it). Nothing
// when no later file is there. The folder is listed once, so the names are
// looked up without regard to letter case, as a reader opens them.
std::optional<std::string> SeriesFileAfterGap(std::string_view base,
                                              std::string_view missingExtension, SeriesKind kind);

// Deletes the files of the series after base + lastExtension, the last one a
// run has written: those an earlier, longer run left behind (readable or
// not), up to the first one that does not exist. Where the numbering comes round to a name before
// (after .Z99 or .SZ9) it stops, so no file of this run is deleted.
void RemoveSeriesAfter(Outputs& outputs, std::string_view base, std::string_view lastExtension,
                       SeriesKind kind);
