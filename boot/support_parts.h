// A support run shared among machines: the N replicates of a run are cut
// into M shares of equal size (they differ by one at most), part K computes
// the replicates of its share alone and writes what it counted into a small
// text file; a last run adds up the files of all M parts and writes exactly
// the files one run of the N replicates writes. That holds because every
// replicate draws from a generator of its own, seeded from the run's seed
// and the replicate's number alone (boot/resampling.h): replicate 612 draws
// the same items in part 3 of 4 as in a run of its own.
//
// Part K of the series DATA is named DATA.B01 ... DATA.B99 (K in two
// digits): the name part of the series, as every file of the run, and an
// extension of FENKBOOT's "B" with the part's number, so that at most 99
// parts fit an 8.3 name. Its lines, ASCII, each ended with CR LF:
//
//   FENKBOOT: the counts of a part of the replicates
//   Series: DATA.S00                  the series' first file, without folder
//   Languages: 6
//   Items: 40
//   Data check: 5F1E0C9A83D2B467      a figure of the items' cognate sets
//   Replicates: 100                   N, of the whole run
//   Seed: 7
//   Dating: none                      or the dating option: --date 810
//   Part: 2 of 4                      K of M
//   Replicates of the part: 26 to 50
//   Groups: 3                         then one line per group of the tree
//   12                                of the whole data: how many of the
//   25                                part's replicates hold it
//   ...
//   Divisions: 3                      the same for the neighbour-joining
//   ...                               tree's divisions
//
// and, when the run builds the network (--network), the same for the splits
// of the whole data's network:
//
//   Splits: 14
//   ...
//
// and, when the run dates the branchings (--date, --calibrate), since their
// intervals come from the dates of every replicate:
//
//   Dates: 5 branchings in each replicate
//   1523.25 - 880.5 2210 371          one line per replicate of the part:
//   ...                               its date of every branching of the
//                                     whole data's tree, "-" for none
//
// each date in the shortest figures that read back as the same float, so
// that the combined intervals are those of one run to the last bit.
//
// The data check is 64-bit FNV-1a over the number of the cognate set of
// every list in every item, in order, each number in four bytes: a part of
// the same series edited since (the same counts of languages and items,
// other sets) is told apart.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "boot/replicates.h"
#include "platform/output_file.h"

inline constexpr std::int32_t kMostParts = 99;

// The replicates part `part` of `parts` computes: first .. last of the run's
// 1 .. replicates, (part - 1) * replicates / parts + 1 to part * replicates /
// parts.
struct PartShare {
  std::int32_t part = 1;
  std::int32_t parts = 1;
  std::int32_t first = 1;
  std::int32_t last = 0;
};
PartShare ShareOf(std::int32_t replicates, std::int32_t part, std::int32_t parts);

// "DATA.B07" for part 7 of the series named DATA.
std::string PartFileName(const std::string& name, std::int32_t part);

// What a part shares with every other part of its run and with the run that
// combines them.
struct PartRun {
  std::string series;  // the first file's name, without its folder: DATA.S00
  std::int32_t languages = 0;
  std::size_t items = 0;
  std::uint64_t check = 0;  // DataCheck of the items
  std::int32_t replicates = 0;
  std::uint64_t seed = 0;
  std::string dating;  // RequestKey of --date or --calibrate; empty when undated
};

std::uint64_t DataCheck(const MarkedItems& items);

// The part's file, one of the outputs, with the counts of support
// (groupsHeld and divisionsHeld of the share's replicates alone, splitsHeld
// when support.network, and its dates when support.dating:
// dates[k][r - share.first]).
void WritePartFile(Outputs& outputs, const std::string& fileName, const PartRun& run,
                   const PartShare& share, const Support& support);

// Reads the files of parts 1 .. parts of the run (named after `name`, in the
// current directory) and adds their counts into support's groupsHeld and
// divisionsHeld, whose groups and divisions are the whole data's, when
// support.network into splitsHeld, and when support.dating their dates into
// dates[k][r - 1] for every replicate r. Answers the refusal, naming the
// file, of the first part that is missing, that is not such a file, or that
// belongs to another series, the same series changed since, another number
// of replicates or parts, another seed or dating, a run with the network
// when this one is without it or the other way round, or is another part
// than its name says; support's counts are then not to be used.
std::optional<std::string> CombineParts(const std::string& name, const PartRun& run, std::int32_t parts,
                                        Support& support);
