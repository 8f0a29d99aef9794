// The log of a simulation (base name + ".LOG"), and each period of the
// family's history told as it starts, for the console line that shows the
// progress.
//
//   Simulation of the tree in MYDATA.SIM
//
//   2000 BP:
//     German splits from Proto
//
//   1200 BP:
//        Proto has innovated 13 items (16.3 expected) in 800 years
//          Effective retention rate: 84.0% (80.0% specified)
//          Items innovated: 3 4 6 14 15 24 34 38 43 48 53 78 90
//     English splits from Proto
//
//   1000 BP:
//        ...
//     *English borrows 14 items from Proto
//          Items borrowed: 1 7 8 10 25 32 33 42 46 56 58 64 72 89
//
// Item lists are written in the LONG log and the ones that save word lists;
// the SHORT log leaves them out.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text_file.h"
#include "sim/disk_gauge.h"
#include "sim/settings.h"

struct SimLog {
  TextWriter* file = nullptr;
  // A period starts: " PRESENT" or " 1200 BP", eight characters either way.
  std::function<void(const std::string& period)> periodStarted;
  DiskGauge* disk = nullptr;
  LogMode logMode = LogMode::kShort;
  int items = 0;
  // Cleared when the disk fills while an item list is written: the log ends
  // there, and nothing more is written into it (the console still shows the
  // periods, as the history goes on).
  bool logOk = true;
  std::uint16_t periodHeaderDate = 0; // the date of the last period header
};

// One flag per item, flags[1 .. items]: the items an innovation or a
// borrowing has just replaced.
using ItemFlags = std::vector<std::uint8_t>;

// A new period: only when `date` differs from the last header's date. In the
// log an empty line and "2000 BP:" (or "PRESENT:"), then periodStarted.
void WritePeriodHeader(SimLog& log, std::uint16_t date);

void WriteInnovation(SimLog& log, const std::string& language, int count, double expected,
                     int years, std::int16_t specifiedRate, const ItemFlags& flags);
void WriteSplit(SimLog& log, const std::string& daughter, const std::string& parent);
void WriteWholeBorrowing(SimLog& log, const std::string& borrower, const std::string& lender);
void WritePartialBorrowing(SimLog& log, const std::string& borrower, const std::string& lender,
                           int count);

// The flagged items in ascending order, after "Items <word>:" ("Item" for
// one), wrapped before a line outgrows 70 columns. On a wrap the free space
// is checked: below 1000 bytes the log stops there and logOk is cleared.
void WriteItemList(SimLog& log, const ItemFlags& flags, std::string_view word, int count);
