// The history of the family, run forward from the root's date to the
// present.
//
// A vocabulary is `items` words; a word is a form number 1 .. accuracy, and
// two languages share a cognate for an item when their forms are equal. The
// root starts with random forms. A language replaces words at random at the
// retention rate of the stretch it lives in: a rate r (thousandths per 1000
// years) keeps a word over t thousand years with probability (r/1000)^t, and
// a replacement is a new random form. With variation the rate is spread
// between the items along normal quantiles, keeping its mean. At a split the
// daughter starts as a copy of its parent; at a borrowing the borrower takes
// over the lender's forms for some or all items.
//
// The schedule goes from the oldest mark of the tree to the present: at each
// date the borrowings dated earlier (or at that date and marked before-split),
// then the splits of that date in line order, then the other borrowings of
// that date. Languages are brought forward lazily, over the whole span since
// they were last touched, when a daughter splits from them, when they take
// part in a borrowing, and at the end.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "sim/family.h"
#include "sim/random.h"
#include "sim/settings.h"
#include "sim/sim_log.h"

struct Simulation {
  Family& family;
  const SimSettings& settings;
  RandomGenerator& random;
  const std::vector<double>& quantiles;   // FillQuantiles, when settings.variation > 0
  SimLog& log;
  std::vector<double> itemRates = {};     // one Evolve's rate per item, as a fraction
  ItemFlags flags = {};
};

// Allocates the vocabularies (while `largestFreeBlock` says there is room),
// gives the root its forms and runs the schedule; the borrowing table is
// emptied. Answers 0, or the number of the first language that found no
// room, in which case nothing was drawn. A log whose disk fills (log.logOk
// cleared) stops there, the history goes on whole: every other output is the
// one a run with room gives.
int Simulate(Simulation& simulation, const std::function<std::int32_t()>& largestFreeBlock);

// Language x from its current date to `target` at the rate of its stretch k.
void Evolve(Simulation& simulation, int x, std::uint16_t target, int k);

// Rates above 1 give their excess to the lowest rates, then negative rates
// take from the highest, keeping the mean. rates[1 .. items] are in
// descending order; each pass stops at the first rate in range, or where
// its two ends meet.
void BalanceRates(std::vector<double>& rates, int items);
