// FENKBOOT: how firmly the data support every group of the tree. It reads a
// marked series as the cognate percentage program does, reconstructs the
// tree of the whole data as the tree program does, then reconstructs it
// again from many replicates of the data, each n items drawn from the n
// items with replacement, and counts for every group of the whole data's
// tree the share of replicate trees that hold it; the same for the
// neighbour-joining tree.
//
//   FENKBOOT DATA.S00                 1000 replicates, seed from the clock
//   FENKBOOT DATA.S00 200 SEED=7      200 replicates, seed 7
//   FENKBOOT DATA --threads 4         DATA.000 and DATA.NAM, on 4 threads
//
//   FENKBOOT DATA.S00 --network       also the network program's network,
//                                     with the support of each split
//
// Writes DATA.BTR (the drawing with the support), DATA.BNW and DATA.BNJ
// (Newick with the support as labels) into the current directory, with
// --network also DATA_B.NEX and DATA_B.SVG (the network program's files of
// the whole data's network, with the share of the replicates whose own
// network holds each split); the errors of a faulty series go to DATA.ERR
// beside the lists, as the cognate percentage program reports them.
#pragma once

#include "platform/program.h"

// Answers the exit code: 0 when the files are written, 1 when the run was
// refused (usage, a wrong number, a series that cannot be read or holds
// errors, fewer than 10 items, fewer than 4 languages with --network).
int RunBoot(const Arguments& arguments, const Machine& machine, Console& console);
