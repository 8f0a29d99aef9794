// The network as SplitsTree and the other split-network tools read it: a
// NEXUS file with a TAXA block (the languages) and a SPLITS block (every
// kept split's weight and its languages, the least-squares fit and the
// circular order), lines ended by CR LF:
//
//   #NEXUS
//
//   BEGIN TAXA;
//   DIMENSIONS ntax=4;
//   TAXLABELS
//   [1] Finnish
//   [2] 'North Saami'
//   ...
//   ;
//   END;
//
//   BEGIN SPLITS;
//   DIMENSIONS ntax=4 nsplits=6;
//   FORMAT labels=no weights=yes confidences=no intervals=no;
//   PROPERTIES fit=99.32 cyclic;
//   CYCLE 1 3 2 4;
//   MATRIX
//   [1, size=1]<TAB>12.500000<TAB>3,
//   ...
//   ;
//   END;
//
// A split is written as its side without language 1, languages by their
// numbers; the comments in square brackets are for the reader.
//
// With the support of every split (FENKBOOT --network), the SPLITS block has
// a confidence column after the weight, the percentage of the replicates
// whose network holds the split, as SplitsTree reads confidences:
//
//   FORMAT labels=no weights=yes confidences=yes intervals=no;
//   ...
//   [1, size=1]<TAB>12.500000<TAB>100<TAB>3,
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/percentage_matrix.h"
#include "net/neighbor_net.h"

// The names of languages 1 .. n as the Newick files show them (two alike
// carry their numbers), by language from 0: the labels of the network's
// files.
std::vector<std::string> NetworkLabels(const LanguageNames& names, int n);

// labels: the name of every language (by language, from 0), quoted here
// where NEXUS needs it; support: none, or the support of every split of the
// network in its order. Answers the text of the file.
std::string NetworkNexus(const Network& network, const std::vector<std::string>& labels,
                         const std::string& comment, const std::vector<std::int32_t>& support = {});
