#include "sim/borrowings.h"

#include <cstdint>
#include <string_view>
#include <utility>

#include "common/arithmetic.h"
#include "platform/characters.h"
#include "platform/plain_text.h"
#include "sim/command_text.h"
#include "sim/tree.h"

namespace {

constexpr std::string_view kNoDate = "No date given";
constexpr std::string_view kTooEarly = "Date is too early";
constexpr std::string_view kNoBorrower = "No borrower";
constexpr std::string_view kNoLender = "No lender";
constexpr std::string_view kBadAmount = "Amount borrowed is missing or ill-formed";
constexpr std::string_view kAmountRange = "Amount borrowed is outside range 0.1% to 100%";
constexpr std::string_view kBeforeSplit = "(BS)";

// The problems of one command, each a report line, in the order they are reported.
struct CommandProblems {
  std::string date;      // no date, too early
  std::string borrower;  // does not exist, did not exist yet, none
  std::string lender;
  std::string amount;    // missing or ill-formed, out of range

  bool Any() const {
    return !date.empty() || !borrower.empty() || !lender.empty() || !amount.empty();
  }
};

// A language can borrow or lend from the date at which its branch begins.
std::string LookUp(const Family& family, std::string_view name, std::uint16_t date, int& language) {
  language = FindLanguage(family, name);
  if (language == 0) return std::string(name) + " does not exist";
  std::uint16_t splitDate = family.Language(language).SplitDate();
  if (splitDate < date) {
    return std::string(name) + " did not exist until " + std::to_string(splitDate) + " BP";
  }
  return {};
}

std::string ReadAmount(std::string_view text, std::uint16_t& amount) {
  if (!text.empty() && text.back() == '%') {
    double percent = 0;
    if (!ParseDecimal(text.substr(0, text.size() - 1), percent)) return std::string(kBadAmount);
    if (!(percent > 0 && percent <= 100)) return std::string(kAmountRange);
    // below 0.05 % this is 0 thousandths: a borrowing that takes nothing
    amount = static_cast<std::uint16_t>(RoundHalfAway(percent * 10));
    return {};
  }
  std::int64_t whole = 0;
  if (!ParseWhole(text, whole)) return std::string(kBadAmount);
  if (whole < 1 || whole > 1000) return std::string(kAmountRange);
  amount = static_cast<std::uint16_t>(whole);
  return {};
}

class BorrowingReader {
 public:
  BorrowingReader(Family& family, ErrorFile& errors)
      : family_(family), errors_(errors), rootDate_(family.Language(1).SplitDate()) {}

  void Read(const std::string& asRead) {
    std::string_view line = TrimLeadingBlanks(TrimTrailing(asRead));
    if (CharacterCount(line) < 5) return;
    BorrowingEvent event;
    if (line.back() == ')') {
      std::string tail(line.substr(line.size() - 4));
      for (std::size_t k = 1; k <= 2; ++k) {
        tail[k] = UpperCaseAscii(tail[k]);
      }
      if (tail == kBeforeSplit) {
        event.beforeSplit = true;
        line = TrimTrailing(line.substr(0, line.size() - 4));
      }
    }

    CommandProblems problems;
    // The amount is the last word: after the last blank, searched for from
    // the next-to-last character down to the second.
    std::size_t blank = std::string_view::npos;
    for (std::size_t k = line.size() >= 2 ? line.size() - 2 : 0; k >= 1 && k < line.size(); --k) {
      if (line[k] == ' ') {
        blank = k;
        break;
      }
    }
    if (blank == std::string_view::npos) {
      problems.amount = kBadAmount;
    } else {
      problems.amount = ReadAmount(line.substr(blank + 1), event.amount);
      line = line.substr(0, blank);
    }

    std::size_t pos = 0;
    std::string_view word = NextWord(line, pos);
    std::int64_t date = 0;
    if (ParseWhole(word, date)) {
      // A negative date or one beyond 16 bits lies before any root.
      lastDate_ = date < 0 || date > 65535 ? std::uint16_t{65535} : static_cast<std::uint16_t>(date);
      if (lastDate_ > rootDate_) problems.date = kTooEarly;
      word = NextWord(line, pos);
    } else if (lastDate_ == 0) {
      problems.date = kNoDate;
    }
    event.date = lastDate_;

    if (word.empty()) {
      problems.borrower = kNoBorrower;
    } else {
      problems.borrower = LookUp(family_, word, event.date, event.borrower);
      std::string_view lender = NextWord(line, pos);
      problems.lender = lender.empty() ? std::string(kNoLender)
                                       : LookUp(family_, lender, event.date, event.lender);
    }

    if (!problems.Any()) {
      family_.borrowings.push_back(event);
      return;
    }
    // The command as read heads its problems, each of them one error.
    errors_.Note(std::string(kBorrowingNote) + asRead);
    for (const std::string* problem :
         {&problems.date, &problems.borrower, &problems.lender, &problems.amount}) {
      if (!problem->empty()) errors_.Record({"   " + *problem});
    }
  }

 private:
  Family& family_;
  ErrorFile& errors_;
  std::uint16_t rootDate_;
  std::uint16_t lastDate_ = 0;
};

// Entry k comes before entry j: an older date, or at one date an ordinary
// command before a before-split one.
bool Precedes(const BorrowingEvent& k, const BorrowingEvent& j) {
  return k.date < j.date || (k.date == j.date && j.beforeSplit && !k.beforeSplit);
}

}  // namespace

void ReadBorrowings(TextReader& file, const std::string& firstLine, Family& family,
                    ErrorFile& errors) {
  BorrowingReader reader(family, errors);
  reader.Read(firstLine);
  std::string line;
  while (file.ReadLine(line)) reader.Read(line);
}

void SortBorrowings(std::vector<BorrowingEvent>& table) {
  int n = static_cast<int>(table.size());
  auto entry = [&table](int i) -> BorrowingEvent& { return table[static_cast<std::size_t>(i - 1)]; };
  int gap = 1;
  while (gap <= n) gap *= 2;
  gap = (gap - 1) / 2;
  while (gap > 0) {
    for (int i = 1; i <= n - gap; ++i) {
      int j = i;
      while (j > 0) {
        int k = j + gap;
        if (!Precedes(entry(k), entry(j))) break;
        std::swap(entry(k), entry(j));
        j -= gap;
      }
    }
    gap /= 2;
  }
}
