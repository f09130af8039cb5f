/*
 * Turns the reversions and discount series of one run into two results: present values by holding
 * period, and a matrix of terminal cap rates against IRR, purchase price or going-in cap rate.
 * presentValueLines goes straight to text, while the matrix takes two steps: pricingMatrix
 * calculates the numbers and matrixLines lays them out. Both steps must get the same run and
 * question, because the mode decides what the cells mean.
 */
#include "compute/yield_tables.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "compute/yield_screens.h"
#include "shared/text_format.h"

namespace lr::yield {

namespace {

constexpr std::string_view kPresentValueLine =
    "##/###  $$##########, $$##########, ###.#% $$##########, ###.#% $$##########,";
// The cells are eight characters wide, as are the Large and Small labels, so that the matrix
// columns line up.
constexpr std::string_view kRateCell = "  ##.## ";
constexpr std::string_view kThousandsCell = " ######,";
constexpr std::string_view kDashCell = "    -   ";
const std::string kSixBlanks(6, ' ');

// A total of 0 gives 0 percent instead of a division by zero.
double percentOf(double part, double total) { return total == 0.0 ? 0.0 : part / total * 100.0; }

std::string presentValueLine(MonthIndex date, int startYear, double residual, double residualValue, double cashValue) {
  const double total = residualValue + cashValue;
  return formatTemplate(kPresentValueLine, monthOf(date), yearOf(date, startYear), residual, residualValue,
                        percentOf(residualValue, total), cashValue, percentOf(cashValue, total), total);
}

// Exact comparison works because internalRate returns the label constants themselves, not
// calculated values.
std::string irrCell(double rate) {
  if (rate == kLargeRate) return "  Large ";
  if (rate == kSmallRate) return "  Small ";
  return formatTemplate(kRateCell, rate);
}

}  // namespace

// A number outside 1..12 takes the nearest month, which keeps the index in range.
std::string_view monthName(int month) {
  static constexpr std::array<std::string_view, 12> kNames{"January", "February", "March",     "April",
                                                           "May",     "June",     "July",      "August",
                                                           "September", "October", "November", "December"};
  return kNames[static_cast<std::size_t>(std::clamp(month, 1, 12) - 1)];
}

std::vector<std::string> presentValueLines(const YieldSeries& series, const Reversions& reversions,
                                           const YieldRun& run, const PresentValueChoice& choice, int startYear) {
  std::vector<std::string> lines;
  const MonthIndex p = run.purchase;
  auto residualOf = [&](double reversion, MonthIndex saleMonth) {
    // The debt is already off a leveraged reversion, so the participations share what is left:
    // 400,000 with a share of 0.25 leaves 300,000.
    return run.leveraged ? (1.0 - series.residualShare(saleMonth)) * reversion : reversion;
  };
  if (!choice.fixed_hold) {
    // One set of factors for the longest holding serves the shorter ones too, as they read its
    // first entries. The limit of 32 years matches the slots of Reversions.
    const int longest = 12 * std::min(reversions.holding_years, kHoldingYearSlots - 1);
    const DiscountFactors cashFlowFactors(choice.cash_flow_rate, run.monthly(), longest);
    const DiscountFactors residualFactors(choice.residual_rate, run.monthly(), longest);
    for (int y = 1; 12 * y <= longest; ++y) {
      const double reversion = reversions.valueOf(y);
      // Leaves out years for which no sale value was stored and years where the debt takes up the
      // whole sale value; later years are still tried.
      if (reversion <= 0.0) continue;
      const int months = 12 * y;
      const MonthIndex sale = p + months - 1;
      const double residual = residualOf(reversion, sale);
      lines.push_back(presentValueLine(sale, startYear, residual, residual * residualFactors.at(months),
                                       cashFlowPresentValue(reversions.discount_series, p, months, cashFlowFactors)));
    }
    return lines;
  }
  const int months = 12 * choice.hold_years;
  if (months <= 0) return lines;
  const DiscountFactors cashFlowFactors(choice.cash_flow_rate, run.monthly(), months);
  const DiscountFactors residualFactors(choice.residual_rate, run.monthly(), months);
  // The purchase moves a year ahead with each line while the hold stays fixed. With a hold of 5
  // years, y = 3 buys at p + 24 and sells in p + 83, so it takes the reversion of year 7, counted
  // from p.
  for (int y = 1;; ++y) {
    const MonthIndex anniversary = p + 12 * (y - 1);
    const MonthIndex end = anniversary + months - 1;
    // As end grows by 12 each time, the window test ends the loop even when years are skipped.
    if (end > series.window.last || y + choice.hold_years - 1 > reversions.holding_years) break;
    const double reversion = reversions.valueOf(y + choice.hold_years - 1);
    if (reversion <= 0.0) continue;
    const double residual = residualOf(reversion, end);
    // The factors count from the anniversary, so the line gives the value at its own purchase
    // date, not at p.
    lines.push_back(presentValueLine(anniversary, startYear, residual, residual * residualFactors.at(months),
                                     cashFlowPresentValue(reversions.discount_series, anniversary, months,
                                                          cashFlowFactors)));
  }
  return lines;
}

// (E) and (M) tell whether a year's cash flow counts at its end or its middle. A fixed hold covers
// several purchase dates, so its title gives the length of the hold instead of a date.
std::string presentValueTitle(const YieldRun& run, const PresentValueChoice& choice, double capRate, int startYear) {
  std::string title = run.compounding == Compounding::MONTHLY      ? "Monthly "
                      : run.compounding == Compounding::ANNUAL_END ? "Annual(E) "
                                                                   : "Annual(M) ";
  title += "NPV ";
  if (run.leveraged) title += "(lev) ";
  if (choice.fixed_hold) {
    return title + formatTemplate("for ## yr hold. Rates: CF%=##.### Res%=##.### Cap%=##.###", choice.hold_years,
                                  choice.cash_flow_rate, choice.residual_rate, capRate);
  }
  return title + formatTemplate("as of ##/###_. Rates: CF%=##.###% Res%=##.###% Cap%=##.###", monthOf(run.purchase),
                                yearOf(run.purchase, startYear), choice.cash_flow_rate, choice.residual_rate, capRate);
}

// ------------------------------------------------------------ pricing matrix

MatrixTable pricingMatrix(const YieldSeries& series, const Reversions& reversions, const ReversionSettings& settings,
                          const YieldRun& run, const MatrixQuestion& question, int holdingYears,
                          const std::function<void(int row, int column)>& progress) {
  MatrixTable table;
  // Keeps y within the slots read from base and capex below.
  const int y = std::clamp(holdingYears, 1, kHoldingYearSlots - 1);
  table.holding_years = y;
  const MonthIndex p = run.purchase;
  const int months = 12 * y;
  const double debtAtPurchase = YieldSeries::at(series.debt_at_month, p);
  // The sale falls in month p + months - 1, so the debt left is the balance at the start of the
  // month after it.
  const double debtAtSale = YieldSeries::at(series.debt_at_month, p + months);
  // The participations share the sale proceeds only where the debt counts.
  const double saleShare = run.leveraged ? series.residualShare(p + months - 1) : 0.0;
  const auto at = static_cast<std::size_t>(y);
  for (int j = 0; j < std::max(question.cap_iterations, 1); ++j) {
    const double cap = j * question.cap_increment + settings.cap_rate;
    // Recalculated from the stored base because the cap rate changes by column: 10 with an
    // increment of 0.5 gives 10, 10.5, 11.
    double reversion = saleValue(reversions.base[at], cap, reversions.capex[at], settings.cost_of_sales);
    if (run.leveraged) reversion = (reversion - debtAtSale) * (1.0 - saleShare);
    table.terminal_caps.push_back(cap);
    table.reversions.push_back(reversion);
    // Works back from the net reversion to the full sale price. A sale at 1,000,000 with debt of
    // 600,000 and a share of 0.25 leaves 300,000; 300,000 / 0.75 + 600,000 is 1,000,000 again,
    // stored as 1,000. A full share skips the division by zero.
    const double price = (saleShare >= 1.0 ? 0.0 : reversion / (1.0 - saleShare)) + (run.leveraged ? debtAtSale : 0.0);
    table.sale_prices.push_back(price / 1000.0);
  }
  const double firstBase = reversions.firstBase();
  // Taken without the cap of 1, so that the branches below can tell a share above 1 from exactly
  // 1.
  const double purchaseShare = run.leveraged ? series.residualShareTotal(p) : 0.0;
  for (int i = 0; i < std::max(question.iterations, 1); ++i) {
    const double ingoing = i * question.increment + question.start;
    table.ingoing.push_back(ingoing);
    std::vector<double> cells;
    if (question.mode == PricingMode::IRR_GIVEN) {
      const DiscountFactors factors(ingoing, run.monthly(), months);
      // Depends on the row's rate alone, so the columns share it.
      const double cashFlowValue = cashFlowPresentValue(reversions.discount_series, p, months, factors);
      for (std::size_t j = 0; j < table.reversions.size(); ++j) {
        // The callback may be empty. It gets row and column counted from 1, before the cell is
        // calculated.
        if (progress) progress(i + 1, static_cast<int>(j) + 1);
        double price = 0.0;
        if (purchaseShare > 1.0) {
          // At exactly 1 the next branch leaves the reversion out, which avoids dividing by 1 - 1.
          // An all-cash run has a share of 0 and reaches the last branch.
          price = 0.0;
        } else if (run.leveraged && purchaseShare == 1.0) {
          price = (debtAtPurchase + cashFlowValue) / 1000.0;
        } else {
          price = ((run.leveraged ? debtAtPurchase : 0.0) +
                   table.reversions[j] * factors.at(months) / (run.leveraged ? 1.0 - purchaseShare : 1.0) +
                   cashFlowValue) /
                  1000.0;
        }
        cells.push_back(price);
      }
      // Keeps prices as long as ingoing; matrixLines does not read them in this mode.
      table.prices.push_back(0.0);
    } else {
      // A purchase price is entered in thousands. A cap rate of 8 on a first base of 80,000 gives
      // 80,000 x 100 / 8 = 1,000,000.
      const double price = question.mode == PricingMode::PURCHASE_PRICE ? ingoing * 1000.0
                           : ingoing == 0.0                            ? 0.0
                                                                       : firstBase * 100.0 / ingoing;
      table.prices.push_back(price);
      double target = price;
      // A leveraged IRR is measured against the equity: 1,000,000 less 600,000 of debt, with a
      // share of 0.25, gives 300,000. Debt above the price gives 0, not a negative target.
      if (run.leveraged) target = std::max(0.0, (price - debtAtPurchase) * (1.0 - std::min(purchaseShare, 1.0)));
      // The tolerance stays at 10 up to a target of 1,000,000, then grows with it: 50 at
      // 5,000,000.
      const IrrQuestion irr{target, std::max(10.0, target * 0.00001), 128};
      for (std::size_t j = 0; j < table.reversions.size(); ++j) {
        if (progress) progress(i + 1, static_cast<int>(j) + 1);
        cells.push_back(internalRate(reversions.discount_series, p, y, table.reversions[j], run.monthly(), irr));
      }
    }
    table.cells.push_back(std::move(cells));
  }
  return table;
}

std::vector<std::string> matrixLines(const YieldSeries& series, const Reversions& reversions, const YieldRun& run,
                                     const MatrixQuestion& question, const MatrixTable& table, int startYear) {
  std::vector<std::string> lines;
  const bool irrGiven = question.mode == PricingMode::IRR_GIVEN;
  const MonthIndex p = run.purchase;
  // The last month of the hold, so sale + 1 below reads the same balance as debtAtSale in
  // pricingMatrix.
  const MonthIndex sale = p + 12 * table.holding_years - 1;
  lines.push_back(irrGiven ? "      Purchase Price(000's)/Cap Going In as a function of IRR"
                           : "      IRR as a function of Purchase Price(000's)/Cap Going In");
  lines.push_back(run.leveraged ? "      Leveraged analysis" : "      All Cash analysis");
  const std::string purchaseName(monthName(monthOf(p)));
  const std::string saleName(monthName(monthOf(sale)));
  if (run.leveraged) {
    lines.push_back(formatTemplate("  (Purchased & #### w/Debt of $$#########,)", purchaseName, 1900 + yearOf(p, startYear),
                                   YieldSeries::at(series.debt_at_month, p)));
    lines.push_back(formatTemplate("                          (     Sold & #### w/Debt of $$#########,)", saleName,
                                   1900 + yearOf(sale, startYear), YieldSeries::at(series.debt_at_month, sale + 1)));
  } else {
    lines.push_back(formatTemplate("  (Purchased & #### Sold & ####)", purchaseName, 1900 + yearOf(p, startYear), saleName,
                                   1900 + yearOf(sale, startYear)));
  }
  lines.push_back("                       Sale Price(000's)/Terminal Cap ");
  // The heading starts are 20 characters wide, like the row labels, so the columns added after
  // them begin at the same place.
  std::string first = !irrGiven ? "   Purchase Price/  " : run.monthly() ? "       IRR          " : std::string(20, ' ');
  std::string second = !irrGiven ? "    Cap Going In    "
                       : run.monthly() ? "  [eff]    nom      "
                                       : "         IRR        ";
  std::string dashes(20, '-');
  for (std::size_t j = 0; j < table.terminal_caps.size(); ++j) {
    first += formatTemplate(kThousandsCell, table.sale_prices[j]);
    second += formatTemplate(kRateCell, table.terminal_caps[j]);
    dashes += std::string(8, '-');
  }
  lines.push_back(first);
  lines.push_back(second);
  lines.push_back(dashes);
  const double firstBase = reversions.firstBase();
  // A matrix row takes two text lines. The cells go on the first; the second completes the row
  // label or, with the IRR given, shows the going-in cap rates.
  for (std::size_t i = 0; i < table.cells.size(); ++i) {
    const double ingoing = table.ingoing[i];
    const std::vector<double>& cells = table.cells[i];
    std::string line;
    std::string below;
    if (question.mode == PricingMode::PURCHASE_PRICE) {
      const double price = table.prices[i];
      line = kSixBlanks + formatTemplate(kThousandsCell, price / 1000.0) + kSixBlanks;
      below = kSixBlanks + (price == 0.0 ? std::string(kDashCell) : formatTemplate(kRateCell, firstBase * 100.0 / price));
    } else if (question.mode == PricingMode::CAP_RATE_GOING_IN) {
      // Ten times the rate accounts for both percent and thousands: 80,000 / (8 x 10) = 1,000,
      // meaning 1,000,000.
      line = kSixBlanks +
             (ingoing == 0.0 ? std::string(kDashCell) : formatTemplate(kThousandsCell, firstBase / (ingoing * 10.0))) +
             kSixBlanks;
      below = kSixBlanks + formatTemplate(kRateCell, ingoing);
    } else {
      // A monthly run shows the effective rate in brackets before the nominal rate the row was
      // calculated with; an annual run shows one rate.
      line = run.monthly() ? formatTemplate(" [##.##]", effectiveRate(ingoing)) + formatTemplate(kRateCell, ingoing) +
                                 std::string(4, ' ')
                           : kSixBlanks + formatTemplate(kRateCell, ingoing) + kSixBlanks;
      below = std::string(20, ' ');
    }
    for (const double cell : cells) {
      if (irrGiven) {
        line += formatTemplate(kThousandsCell, cell);
        // The cap rate that the price implies, with the cell in thousands: 80,000 / (1,000 x 10) =
        // 8 percent. A price of 0 shows a dash.
        below += cell == 0.0 ? std::string(kDashCell) : formatTemplate(kRateCell, firstBase / (cell * 10.0));
      } else {
        line += irrCell(cell);
      }
    }
    lines.push_back(line);
    lines.push_back(below);
  }
  return lines;
}

}  // namespace lr::yield
