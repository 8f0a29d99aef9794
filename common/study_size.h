// How large a study can be: the suite's fixed tables are made for it, and
// every program checks its inputs against it before they reach a table. One
// constant for each limit, which the texts that tell the limit print too.
#pragma once

// The languages of a study: lists of a series, vocabularies of a list file,
// lines of a simulated tree, languages of a matrix the editor shows.
constexpr int kMaxLanguages = 10000;

// A study needs three languages at least: a tree of fewer tells nothing (the
// distances from ancestors divide by n - 2 and the times of splits by
// n div 3), and a count of cognates needs lists to compare.
constexpr int kFewestLanguages = 3;

// The items (meanings) of a study: of every list of a series, of the
// vocabularies of a lexicophonological comparison, of a simulated family.
constexpr int kFewestItems = 10;
constexpr int kMostItems = 2000;
// The merge takes vocabularies of at most 1000 items, and so the studies
// written from a published dataset, which are merged like any other.
constexpr int kMostMergedItems = 1000;
