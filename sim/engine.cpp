/*
 * Carries every vocabulary from the root's random forms to the present. Simulate allocates the
 * forms and walks the mark dates from oldest to youngest, handing each date's events to Borrow and
 * Split, which bring languages up to date through Evolve before they copy forms. A language's
 * currentDate tells how far it has come, and its markCount falls as its marks are passed. All
 * draws come from the one generator in the Simulation, so changing the order of calls changes the
 * outcome of a run.
 */
#include "sim/engine.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {

constexpr std::uint16_t kWholeVocabulary = 1000;

void ClearFlags(Simulation& sim) {
  std::fill(sim.flags.begin(), sim.flags.end(), std::uint8_t{0});
}

// The new form may happen to equal the one it replaces; Evolve counts it as an innovation all the
// same.
std::uint16_t NewForm(Simulation& sim) {
  return static_cast<std::uint16_t>(RandomBelow(sim.random, sim.settings.accuracy) + 1);
}

// The date of the oldest mark a language has still to reach; 0 when none.
std::uint16_t OldestRemaining(const LanguageRecord& language) {
  return language.Date(language.markCount);
}

void Split(Simulation& sim, int i, std::uint16_t date) {
  WritePeriodHeader(sim.log, date);
  LanguageRecord& language = sim.family.Language(i);
  if (language.parent > 0) {
    int p = language.parent;
    // Stretch k ends at mark k - 1, so the years before mark splitMark belong to stretch splitMark
    // + 1. The parent must be evolved before its forms are copied; if it already stands at this
    // date, Evolve returns without a draw.
    Evolve(sim, p, date, language.splitMark + 1);
    language.forms = sim.family.Language(p).forms;
    language.currentDate = date;
    WriteSplit(sim.log, language.name, sim.family.Language(p).name);
    // The daughter has begun: at its later marks it must not be overwritten with the parent's
    // forms again.
    language.parent = 0;
  }
  // The schedule's last pass comes here with no marks left, and the count must not go below 0.
  if (language.markCount > 0) --language.markCount;
}

// The stretch a language lives in just before `date`: the first whose mark
// is older than it; 0 when the language has no such mark (it is already at
// that date).
int StretchBefore(const LanguageRecord& language, std::uint16_t date) {
  // With marks at 800 and 1200, date 1000 gives 2, and so does 800, because a mark at the date
  // itself is not older; 1200 gives 0.
  for (int k = 1; k <= language.RecordedMarks(); ++k) {
    if (language.Date(k) > date) return k;
  }
  return 0;
}

void BringTo(Simulation& sim, int x, std::uint16_t date) {
  int k = StretchBefore(sim.family.Language(x), date);
  if (k > 0) Evolve(sim, x, date, k);
}

void Borrow(Simulation& sim, const BorrowingEvent& event) {
  WritePeriodHeader(sim.log, event.date);
  // Both calls may draw random numbers, so lender before borrower is part of the result.
  BringTo(sim, event.lender, event.date);
  BringTo(sim, event.borrower, event.date);
  LanguageRecord& borrower = sim.family.Language(event.borrower);
  const LanguageRecord& lender = sim.family.Language(event.lender);
  if (event.amount == kWholeVocabulary) {
    borrower.forms = lender.forms;
    WriteWholeBorrowing(sim.log, borrower.name, lender.name);
  } else {
    // Evolve marks its replaced items in these same flags, so they are cleared only after both
    // languages are up to date.
    ClearFlags(sim);
    int count = 0;
    for (int j = 1; j <= sim.settings.items; ++j) {
      // Each item is drawn separately: an amount of 100 takes about a tenth of them, not exactly a
      // tenth. An amount of 0 takes none but still uses one draw per item.
      if (RandomBelow(sim.random, 1000) < event.amount) {
        borrower.forms[static_cast<std::size_t>(j)] = lender.forms[static_cast<std::size_t>(j)];
        sim.flags[static_cast<std::size_t>(j)] = 1;
        ++count;
      }
    }
    WritePartialBorrowing(sim.log, borrower.name, lender.name, count);
    if (count > 0 && sim.settings.logMode != LogMode::kShort) {
      WriteItemList(sim.log, sim.flags, "borrowed", count);
    }
  }
  borrower.currentDate = event.date;
}

// Carries out the borrowing at the end of the table and removes it.
void BorrowLast(Simulation& sim) {
  // Copied, because pop_back destroys the element before Borrow reads it.
  BorrowingEvent event = sim.family.borrowings.back();
  sim.family.borrowings.pop_back();
  Borrow(sim, event);
}

}  // namespace

void BalanceRates(std::vector<double>& rates, int items) {
  auto at = [&rates](int i) -> double& { return rates[static_cast<std::size_t>(i)]; };
  int j = 1;
  int m = items;
  // For example, 1.2, 0.9, 0.7 becomes 1, 0.9, 0.9: the excess of 0.2 goes to the last item and
  // the sum stays 2.8.
  while (j < m && at(j) > 1) {
    // Summed left to right: m + (j - 1) rounds otherwise, and a rate left a
    // hair below 1 costs a draw that shifts every later one of the run.
    at(m) = at(m) + at(j) - 1;
    at(j) = 1;
    ++j;
    --m;
  }
  j = 1;
  m = items;
  while (j < m && at(m) < 0) {
    at(j) += at(m);
    at(m) = 0;
    ++j;
    --m;
  }
}

void Evolve(Simulation& sim, int x, std::uint16_t target, int k) {
  LanguageRecord& language = sim.family.Language(x);
  // Dates count back from the present, so a target at or above currentDate leaves no years to live
  // through: no draw, no log entry, flags untouched.
  if (target >= language.currentDate) return;
  int years = language.currentDate - target;
  double t = years / 1000.0;
  double r = language.Rate(k) / 1000.0;
  int items = sim.settings.items;
  int count = 0;
  ClearFlags(sim);
  auto innovate = [&](int i) {
    language.forms[static_cast<std::size_t>(i)] = NewForm(sim);
    sim.flags[static_cast<std::size_t>(i)] = 1;
    ++count;
  };

  // A rate of 810 over 500 years gives 0.81^0.5 = 0.9, so about one word in ten is replaced.
  double p = std::exp(t * std::log(r));
  if (sim.settings.variation == 0) {
    if (p < 1) {
      for (int i = 1; i <= items; ++i) {
        if (RandomReal(sim.random) >= p) innovate(i);
      }
    }
  } else {
    for (int i = 1; i <= items; ++i) {
      sim.itemRates[static_cast<std::size_t>(i)] =
          sim.quantiles[static_cast<std::size_t>(i)] * r * sim.settings.variation + r;
    }
    BalanceRates(sim.itemRates, items);
    for (int i = 1; i <= items; ++i) {
      double rate = sim.itemRates[static_cast<std::size_t>(i)];
      // A rate of 0 has no logarithm; its item is given probability 0 and is replaced for certain,
      // though it still uses a draw.
      double itemP = rate > 0 ? std::exp(t * std::log(rate)) : 0;
      if (itemP < 1 && RandomReal(sim.random) >= itemP) innovate(i);
    }
  }
  WriteInnovation(sim.log, language.name, count, (1 - p) * items, years, language.Rate(k),
                  sim.flags);
  language.currentDate = target;
}

int Simulate(Simulation& sim, const std::function<std::int32_t()>& largestFreeBlock) {
  Family& family = sim.family;
  int items = sim.settings.items;
  std::size_t slots = static_cast<std::size_t>(items) + 1;
  std::int32_t vocabularyBytes = 2 * items;
  for (int i = 1; i <= family.languageCount; ++i) {
    if (largestFreeBlock() <= vocabularyBytes) return i;
    try {
      family.Language(i).forms.assign(slots, 0);
    } catch (const std::bad_alloc&) {
      return i;
    }
  }
  sim.itemRates.assign(slots, 0.0);
  sim.flags.assign(slots, 0);

  LanguageRecord& root = family.Language(1);
  for (int j = 1; j <= items; ++j) root.forms[static_cast<std::size_t>(j)] = NewForm(sim);
  root.currentDate = root.SplitDate();

  std::uint16_t oldest = 0;
  for (int i = 1; i <= family.languageCount; ++i) {
    oldest = std::max(oldest, family.Language(i).SplitDate());
  }
  sim.log.periodHeaderDate = static_cast<std::uint16_t>(oldest + 100);

  std::vector<BorrowingEvent>& table = family.borrowings;
  // Taken before the splits of a pass, so one more pass follows the last mark. With no marks left
  // its date is 0, which lets through the borrowings younger than every mark.
  int marksLeft = 0;
  do {
    std::uint16_t current = 0;
    marksLeft = 0;
    for (int i = 1; i <= family.languageCount; ++i) {
      current = std::max(current, OldestRemaining(family.Language(i)));
      marksLeft = std::max(marksLeft, family.Language(i).markCount);
    }
    // Relies on the order SortBorrowings leaves: the oldest command is at the back, and at one
    // date the before-split ones come off first.
    while (!table.empty() && (table.back().date > current ||
                              (table.back().date == current && table.back().beforeSplit))) {
      BorrowLast(sim);
    }
    for (int i = 1; i <= family.languageCount; ++i) {
      if (OldestRemaining(family.Language(i)) != current) continue;
      Split(sim, i, current);
    }
    while (!table.empty() && table.back().date == current) {
      BorrowLast(sim);
    }
  } while (marksLeft > 0);

  // Stretch 1 is the youngest, from a language's last mark to the present.
  for (int i = 1; i <= family.languageCount; ++i) {
    Evolve(sim, i, 0, 1);
  }
  return 0;
}
