// Reading the item-by-item layouts: the plain layout (no header, a block of
// 1 + L lines per item) and the layout with a header (kinds S and C: items
// opened by "item" lines, marks checked against L). Every item read is
// handed to the sink (the cognate counts, say).
#pragma once

#include <cstdint>
#include <string>

#include "common/item_lists.h"
#include "pc/cognate_counts.h"
#include "pc/error_records.h"

// The plain layout has no error records: a line where an item line belongs
// but that is none is skipped, and the marks go on into the same item.
// A block without any mark (before the first item line, say) is no item.
void ReadPlainFile(const std::string& fileName, std::int16_t listCount, const ItemSink& sink);

// One file of a header series: skips `headerLines` lines (the first file
// only), then hands on every item holding exactly listCount marks and
// reports the others, until the end of the file or the 50th error.
void ReadItemFile(const std::string& fileName, std::int32_t headerLines, MarkKind markKind,
                  std::int16_t listCount, const ItemSink& sink, ErrorFile& errors);
