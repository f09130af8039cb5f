// The expiring lease terms of the monthly revenue file and the lines of the expiration report.
#include "reports/expiration_lines.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

#include "reports/rent_roll_lines.h"
#include "reports/report_support.h"
#include "shared/text_format.h"

namespace lr::expiration {

namespace {

// Picks the ending lease terms out of a stream of monthly revenue lines, sorts them by month and
// formats the printed lines. A TermFinder gathers amounts until the tenant or term changes, then
// checks the gathered term against the tenant's lease records and keeps it if the months agree.
// The revenue lines must therefore arrive grouped by tenant and term. The caller adds the
// resulting entries into YearSums, which the text functions turn into rents per square foot.
constexpr int kOptionStep = 10;

class TermFinder {
  struct Pending {
    MonthIndex month;
    int tenant;
    int term;
  };

 public:
  TermFinder(const ReadingRules& rules, const ChainOf& chainOf) : rules_(rules), chainOf_(chainOf) {}

  // Codes 4 to 15 hold a recovery method in field3, not a term, so their field3 does not end a
  // group. After a code 1 line of term 0, a code 5 line with field3 2 stays in the group, while a
  // code 1 line with field3 10 closes it first.
  void line(const MonthlyRevenueLine& line) {
    const bool recovery = line.code >= 4 && line.code <= 15;
    if (started_ && (line.tenant != tenant_ || (!recovery && line.field3 != term_))) close();
    started_ = true;
    use(line);
    tenant_ = line.tenant;
    if (!recovery) term_ = line.field3;
  }

  // The last group has no following line to close it, so that happens here. It is callable only on
  // an rvalue, since the list is moved out.
  std::vector<ExpirationEntry> entries() && {
    if (started_) close();
    return std::move(entries_);
  }

 private:
  void use(const MonthlyRevenueLine& line) {
    if (line.isShort() || line.code == 3 || line.code > 17 || line.first > line.last) return;
    // Amounts are filed under the line's last month, so that entry() picks up just those that run
    // up to the end of the term.
    const MonthIndex last = line.last;
    const double amount = line.amountIn(last);
    if (line.code == 2 || line.code == 17) {
      if (!rules_.percentage_rents) return;
      double sum = amount;
      int count = 1;
      // Averages back to the start of the year that holds the last month: a line over months 20 to
      // 29 adds 28 down to 25, stops at 24, and yields the mean of five months times 12.
      for (MonthIndex m = last - 1; m >= line.first && m % 12 != 0 && count < 12; --m) {
        sum += line.amountIn(m);
        ++count;
      }
      base_[last] += sum / count * 12.0;
    } else if (line.code == 16) {
      base_[last] += amount * 12.0;
    } else if (line.code == 1) {
      base_[last] += amount * 12.0;
      // Only a code 1 line makes a group a candidate for an entry; a later one in the same group
      // replaces the earlier.
      pending_ = Pending{last, line.tenant, line.field3};
    } else {
      const int method = line.field3;
      if (method == 1 && rules_.cpi_adjustments) {
        base_[last] += amount * 12.0;
        return;
      }
      double a = amount;
      if (method == 1 || method == 2) {
        // With nothing in the month before, the last amount itself becomes the annual figure: 1200
        // / 12 * 12. With method 2, 1300 after 100 has a ratio of 13, above 10, so it is cut to
        // 100 and gives 1200 a year.
        const double before = last - 1 >= line.first ? line.amountIn(last - 1) : 0.0;
        if (before == 0.0) {
          a /= 12.0;
        } else if (method == 2 && a / before > 10.0) {
          a /= 13.0;
        }
      }
      recoveries_[last] += a * 12.0;
    }
  }

  void close() {
    if (pending_) {
      const Pending pending = *pending_;
      const std::vector<TenantRecord> chain = chainOf_(pending.tenant);
      if (!chain.empty()) entry(pending, chain);
    }
    pending_.reset();
    // Both maps must be emptied, or amounts of this term would be added to the next one that ends
    // in the same month.
    base_.clear();
    recoveries_.clear();
  }

  void entry(const Pending& pending, const std::vector<TenantRecord>& chain) {
    const int term = pending.term;
    const bool renewal = term >= 1 && term <= kMaxRenewals;
    const bool option = term >= kOptionStep;
    // Tested before termRecord, which would fall back to the last record for an option beyond the
    // chain.
    if (option && static_cast<std::size_t>(term / kOptionStep) >= chain.size()) return;
    const TenantRecord& record = termRecord(chain, term);
    const value_codes::YearMonth endDate = record.leaseEnd();
    // A lease that ended before the start month is treated as ending in it. For a renewal this is
    // still the end of the last record, replaced below by the one from the schedule.
    MonthIndex end = std::max(monthIndex(endDate.year, endDate.month, rules_.start_year), rules_.start_month);
    if (end > rules_.last_month) return;
    double area = record.squareFootage();
    if (renewal) {
      const std::vector<RenewalTerm> schedule = renewalSchedule(record, false, rules_.renewals, rules_.growth_rates);
      if (static_cast<std::size_t>(term) > schedule.size()) return;
      end = schedule[static_cast<std::size_t>(term - 1)].timing.end;
      area = std::floor(static_cast<double>(schedule[static_cast<std::size_t>(term - 1)].area) + 0.5);
    }
    // The revenue must stop in the very month the lease records give: a line ending in month 30
    // against a lease ending in 36 makes no entry. A month without recoveries reads as 0 from the
    // map.
    if (end != pending.month || end > rules_.months_needed) return;
    entries_.push_back(ExpirationEntry{end, pending.tenant, area, term, base_[end], recoveries_[end]});
  }

  const ReadingRules& rules_;
  const ChainOf& chainOf_;
  bool started_ = false;
  int tenant_ = 0;
  int term_ = 0;
  std::optional<Pending> pending_;
  std::map<MonthIndex, double> base_;
  std::map<MonthIndex, double> recoveries_;
  std::vector<ExpirationEntry> entries_;
};

}  // namespace

std::vector<ExpirationEntry> expiringTerms(MonthlyRevenueReader& reader, const ReadingRules& rules,
                                           const ChainOf& chainOf) {
  TermFinder finder(rules, chainOf);
  while (const std::optional<MonthlyRevenueLine> line = reader.next()) finder.line(*line);
  std::vector<ExpirationEntry> found = std::move(finder).entries();
  std::vector<rent_roll::KeyedRecord> keyed;
  // The shared sort works on record numbers and months, so each entry's index stands in as its
  // record number and leads back to it afterwards.
  for (std::size_t k = 0; k < found.size(); ++k) keyed.push_back(rent_roll::KeyedRecord{static_cast<int>(k), found[k].month});
  rent_roll::sortByExpiration(keyed);
  std::vector<ExpirationEntry> sorted;
  for (const rent_roll::KeyedRecord& entry : keyed) sorted.push_back(found[static_cast<std::size_t>(entry.record)]);
  return sorted;
}

// The chain must not be empty. With three records, term 20 gives the third one, and so does
// renewal 1.
const TenantRecord& termRecord(const std::vector<TenantRecord>& chain, int term) {
  if (term >= kOptionStep) return chain[std::min(static_cast<std::size_t>(term / kOptionStep), chain.size() - 1)];
  if (term >= 1) return chain.back();
  return chain.front();
}

void YearSums::add(const ExpirationEntry& entry, double marketRent) {
  ++count;
  square_feet += entry.square_feet;
  base_rent += entry.base_rent;
  recoveries += entry.recoveries;
  // Weighting by area makes the later division an average: 1000 square feet at 10 and 3000 at 14
  // give 52000 / 4000 = 13.
  market += marketRent * entry.square_feet;
}

void YearSums::add(const YearSums& other) {
  count += other.count;
  square_feet += other.square_feet;
  base_rent += other.base_rent;
  recoveries += other.recoveries;
  market += other.market;
}

namespace {
std::string perFootColumns(double base, double recoveries, double market, double area) {
  using report_support::perSquareFoot;
  return formatTemplate("  ####.##  ####.##  ####.##  ####.##", perSquareFoot(base, area), perSquareFoot(recoveries, area),
                        perSquareFoot(base + recoveries, area), market);
}
}  // namespace

std::vector<std::string> entryLines(const ExpirationEntry& entry, const std::string& suite, const std::string& name,
                                    int shownMonth, int shownYear, double marketRent) {
  std::string first = formatTemplate("  _####", entry.tenant);
  if (trimmedRight(suite) != "") first += formatTemplate("-SUITE \\      \\", suite);
  first.resize(34, ' ');
  if (entry.term == 0) {
    first += " INITIAL";
  } else if (entry.term < kOptionStep) {
    first += formatTemplate("RENEWAL #", entry.term);
  } else {
    first += formatTemplate(" OPTION #", entry.term / kOptionStep);
  }
  const std::string second =
      formatTemplate("  \\                \\   ########,   ##/#### ", name, entry.square_feet, shownMonth, shownYear) +
      perFootColumns(entry.base_rent, entry.recoveries, marketRent, entry.square_feet);
  return {"", first, second};
}

// The year counts from 1900, so 1995 is passed as 95 and 2003 as 103.
std::string sumsLine(const YearSums& sums, int year, bool fiscal) {
  return formatTemplate(" ### ", sums.count) + (fiscal ? "FY" : "CY") +
         formatTemplate("### EXPIRATIONS ########,           ", year, sums.square_feet) +
         perFootColumns(sums.base_rent, sums.recoveries, report_support::perSquareFoot(sums.market, sums.square_feet),
                        sums.square_feet);
}

std::string cumulativeLine(const YearSums& sums) {
  return formatTemplate(" ### CUMULATIVE EXPS   ########,           ", sums.count, sums.square_feet) +
         perFootColumns(sums.base_rent, sums.recoveries, report_support::perSquareFoot(sums.market, sums.square_feet),
                        sums.square_feet);
}

std::string dashLine() { return "                       ---------             -------  -------  -------  -------"; }

std::vector<std::string> columnHeadings() {
  return {"                                     TERM/    BASE              TOTAL   MARKET ",
          "        TENANT         SQUARE FT   END DATE  RENT/SF  RECV/SF  RENT/SF  RENT/SF",
          "  -------------------  ---------  ---------  -------  -------  -------  -------"};
}

}  // namespace lr::expiration
