/*
 * Writes the events of a simulated history as lines of the log. The functions share one SimLog:
 * periodHeaderDate suppresses a repeated header, and logOk turns the writers into no-ops once
 * WriteItemList has found the disk nearly full. WriteInnovation calls WriteItemList itself,
 * whereas WritePartialBorrowing writes only its own line.
 */
#include "sim/sim_log.h"

#include <cmath>

#include "common/arithmetic.h"
#include "platform/plain_text.h"

namespace {

constexpr std::int32_t kLogReserve = 1000;  // bytes the log keeps free
constexpr int kItemListWidth = 70;
constexpr std::string_view kPresent = "PRESENT";
constexpr std::string_view kBeforePresent = " BP";

}  // namespace

void WritePeriodHeader(SimLog& log, std::uint16_t date) {
  if (date == log.periodHeaderDate) return;
  if (log.logOk) {
    log.file->WriteLine();
    log.file->WriteLine(date == 0 ? std::string("PRESENT:") : std::to_string(date) + " BP:");
  }
  // Both forms fill eight columns: a 16-bit date has at most five digits, and " BP" adds three.
  log.periodStarted(date == 0 ? RightAligned(kPresent, 8)
                              : RightAligned(std::to_string(date), 5) + std::string(kBeforePresent));
  log.periodHeaderDate = date;
}

void WriteInnovation(SimLog& log, const std::string& language, int count, double expected,
                     int years, std::int16_t specifiedRate, const ItemFlags& flags) {
  if (!log.logOk) return;
  log.file->WriteLine("     " + language + " has innovated " + std::to_string(count) + " items (" +
                      OneDecimal(expected) + " expected) in " + std::to_string(years) + " years");
  // With every item replaced, kept would be 0 and its logarithm not finite, so no rate is shown.
  if (count < log.items) {
    // the rate per 1000 years that would have produced the losses observed
    double t = years / 1000.0;
    double kept = static_cast<double>(log.items - count) / log.items;
    // Scales the loss to 1000 years. For 13 of 100 items in 800 years, kept is 0.87 and t is 0.8,
    // so exp(ln 0.87 / 0.8) gives 84.0%.
    double effective = 100 * std::exp(std::log(kept) / t);
    log.file->WriteLine("       Effective retention rate: " + OneDecimal(effective) + "% (" +
                        OneDecimal(specifiedRate / 10.0) + "% specified)");
  }
  if (count > 0 && log.logMode != LogMode::kShort) WriteItemList(log, flags, "innovated", count);
}

void WriteSplit(SimLog& log, const std::string& daughter, const std::string& parent) {
  if (!log.logOk) return;
  log.file->WriteLine("  " + daughter + " splits from " + parent);
}

void WriteWholeBorrowing(SimLog& log, const std::string& borrower, const std::string& lender) {
  if (!log.logOk) return;
  log.file->WriteLine("  *" + borrower + " borrows the whole of " + lender);
}

void WritePartialBorrowing(SimLog& log, const std::string& borrower, const std::string& lender,
                           int count) {
  if (!log.logOk) return;
  log.file->WriteLine("  *" + borrower + " borrows " + std::to_string(count) + " items from " +
                      lender);
}

// The flags decide which numbers appear; count only picks singular or plural and the starting
// width.
void WriteItemList(SimLog& log, const ItemFlags& flags, std::string_view word, int count) {
  if (!log.logOk) return;
  TextWriter& file = *log.file;
  file.Write(std::string(count > 1 ? "       Items " : "       Item ") + std::string(word) + ":");
  // The running width counts "Items" as written, whatever the word.
  int width = count > 1 ? 23 : 22;
  for (int i = 1; i <= log.items; ++i) {
    if (!flags[static_cast<std::size_t>(i)]) continue;
    // Digits plus the blank before them: 42 takes 3 columns.
    int field = i < 10 ? 2 : i < 100 ? 3 : i < 1000 ? 4 : 5;
    width += field;
    if (width > kItemListWidth) {
      file.WriteLine();
      file.Write("      ");
      // The number that did not fit opens the new line, after its six blanks of indent.
      width = field + 6;
      if (log.disk->Free() < kLogReserve) {
        log.logOk = false;  // the line stays unended: the log ends here
        return;
      }
    }
    file.Write(" ");
    file.Write(std::to_string(i));
  }
  file.WriteLine();
}
