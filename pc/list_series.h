// Reading a list-by-list series (kind G). The marks of one item are spread
// over all the lists, each list giving the marks of every item in order, so
// the marks of a range of items are gathered from every list into one
// MarkBuffer per list and the items of the range are then counted one by one.
// When the marks do not all fit in memory, the series is read once per range
// (a pass); the first pass also checks the numbers of items and lists.
// Every item is handed to the sink (the cognate counts, say), in order.
#pragma once

#include <cstdint>
#include <string>

#include "pc/cognate_counts.h"
#include "pc/error_records.h"
#include "pc/list_header.h"

// Reads the series base + firstExtension, .G01 ... into the sink, the first
// file after its header lines, with buffers sized from the largest free
// block. Answers the number of passes whose items were counted.
int ReadListSeries(const std::string& base, const std::string& firstExtension,
                   std::int32_t headerLines, const ListHeader& header,
                   std::int32_t largestFreeBlock, const ItemSink& sink, ErrorFile& errors);
