// How large a study can be: the suite's fixed tables are made for it, and
// every program checks its inputs against it before they reach a table.
#pragma once

// The languages of a study: lists of a series, vocabularies of a list file,
// lines of a simulated tree, languages of a matrix the editor shows.
constexpr int kMaxLanguages = 180;
