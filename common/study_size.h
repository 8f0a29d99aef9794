// How large a study can be: every program checks its inputs against it before
// they reach a table, and the tables are sized by the study itself, not by
// these limits. One constant for each limit, which the texts that tell the
// limit print too.
//
// At the limits the figures stay within the widths the files and tables
// use: a language's number (10,000, and 10,001 in the tree program's
// matrices) and an item's number fit a 16-bit cell; the pairs of languages
// (10,000 x 9,999 / 2 = 49,995,000) and the cells of a square table
// (10,001^2 = 100,020,001) fit 32-bit arithmetic; a product of them with an
// item count does not, and is taken in 64 bits where it is formed.
#pragma once

// The languages of a study: lists of a series, vocabularies of a list file,
// lines of a simulated tree, languages of a matrix the editor shows.
constexpr int kMaxLanguages = 10000;

// A study needs three languages at least: a tree of fewer tells nothing (the
// distances from ancestors divide by n - 2 and the times of splits by
// n div 3), and a count of cognates needs lists to compare.
constexpr int kFewestLanguages = 3;

// The items (meanings) of a study: of every list of a series, of the
// vocabularies of a lexicophonological comparison or of a merge, of a
// simulated family, of the studies written from a published dataset.
constexpr int kFewestItems = 10;
constexpr int kMostItems = 10000;

static_assert(kMaxLanguages + 1 <= 32767 && kMostItems <= 32767, "a number of the study fits 16 bits");
