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

// The plain layout: every item is its "item #" line and exactly one line per
// list, so the "item #" lines show where an item ends. An item with a line
// too many or too few (a line deleted or added by hand would shift every
// later item) is an error record on the line where the next item line
// should stand or where it came, and is not handed on; so is a file that
// does not begin with an item line, and an empty file. An empty line counts
// as a line wherever it stands, after the file's last item too. The error
// file first notes the file's name.
void ReadPlainFile(const std::string& fileName, std::int16_t listCount, const ItemSink& sink,
                   ErrorFile& errors);

// One file of a header series: skips `headerLines` lines (the first file
// only), then hands on every item holding exactly listCount marks and
// reports the others, until the end of the file or the 50th error.
void ReadItemFile(const std::string& fileName, std::int32_t headerLines, MarkKind markKind,
                  std::int16_t listCount, const ItemSink& sink, ErrorFile& errors);
