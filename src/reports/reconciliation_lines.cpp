// The changes of minimum rent month by month and the lines of the reconciliation report.
#include "reports/reconciliation_lines.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "reports/report_support.h"
#include "shared/text_format.h"

namespace lr::reconciliation {

namespace {

// Derives rent changes from monthly revenue lines and formats them for the reconciliation report.
// findChanges feeds lines one at a time to a ChangeFinder, which matches each minimum rent line to
// a base lease, option record or speculative renewal and compares rents at its start, its end and
// between its months. The finder remembers the current tenant's amounts, so that tenant's lines
// must arrive together and in time order. The resulting entries go to entryLines for the detail
// and to Summary for the totals by kind and month.
constexpr int kMinimumRent = 1;

// A fiscal offset shortens the span, and the result never passes the last month the analysis can
// hold.
MonthIndex lastAnalysisMonth(const ReconciliationSettings& settings) {
  const int offset = fiscalOffset(settings.fiscal_years, settings.start_month);
  return std::min<MonthIndex>(12 * settings.analysis_years - offset, kLastAnalysisMonth);
}

// The amounts of one tenant's minimum rent lines, kept from line to line.
class TenantAmounts {
 public:
  void clear() { amounts_.clear(); }
  void store(const MonthlyRevenueLine& line) {
    // A later line for the same tenant overwrites months already stored, so the most recent line
    // read wins.
    for (MonthIndex m = line.first; m <= line.last; ++m) amounts_[m] = line.amountIn(m);
  }
  // Month 0 and months never read hold nothing.
  double at(MonthIndex m) const {
    const auto found = amounts_.find(m);
    return found == amounts_.end() ? 0.0 : found->second;
  }

 private:
  std::map<MonthIndex, double> amounts_;
};

// Walks the revenue lines while holding one tenant's record chain, renewal schedule and rent
// history. The range, settings and chain lookup are held by reference and must outlive the finder.
class ChangeFinder {
 public:
  ChangeFinder(const MonthRange& range, const ReconciliationSettings& settings, const ChainOf& chainOf)
      : range_(range), settings_(settings), chainOf_(chainOf) {}

  void line(const MonthlyRevenueLine& line) {
    // The switch comes before the code test below, so a line of another kind also moves the finder
    // to its tenant. Clearing the amounts keeps one tenant's rent from appearing as another's old
    // rent.
    if (line.tenant != tenant_) {
      tenant_ = line.tenant;
      amounts_.clear();
      chain_ = chainOf_(tenant_);
      schedule_.clear();
      if (!chain_.empty()) schedule_ = renewalSchedule(chain_.back(), false, settings_.renewals, settings_.growth_rates);
    }
    if (line.code != kMinimumRent || chain_.empty()) return;
    amounts_.store(line);
    const MonthIndex first = line.first;
    const MonthIndex last = line.last;
    // The term number is 0 for the base lease, a multiple of ten for an option record (30 is chain
    // position 3), or a renewal number. Multiples of ten are tested first, so 10 means option 1
    // and not a tenth renewal.
    const int term = line.field3;
    std::optional<MonthIndex> end;
    bool followed = false;       // an option record follows the term
    const RenewalTerm* next = nullptr;
    if (term == 0) {
      const TenantRecord& base = chain_.front();
      area_ = base.squareFootage();
      const MonthIndex b = held(base.leaseBegin());
      const value_codes::YearMonth begin = base.leaseBegin();
      // Holding an earlier lease date moves it to the start month, where it would look like a new
      // lease. Comparing the unheld dates prevents that: with a start of April 95, a February 95
      // lease gives 1142 against 1144 and is no lease-up.
      const bool fromAnalysisStart = 12 * begin.year + begin.month >= 12 * settings_.start_year + settings_.start_month;
      if (first == b && range_.contains(first) && fromAnalysisStart) add(ChangeKind::LEASE_UP, first, 0.0, amounts_.at(first));
      end = held(base.leaseEnd());
      followed = chain_.size() > 1;
      if (!schedule_.empty()) next = &schedule_.front();
    } else if (term >= 10 && term % 10 == 0) {
      const std::size_t k = static_cast<std::size_t>(term / 10);
      if (k >= chain_.size()) return;
      const TenantRecord& option = chain_[k];
      area_ = option.squareFootage();
      if (first == held(option.leaseBegin()) && range_.contains(first)) {
        // The old rent is the month before, stored from an earlier line; if none was stored it
        // reads as 0. The entry is added even when the two rents are equal.
        add(ChangeKind::PER_LEASE, first, amounts_.at(first - 1), amounts_.at(first));
      }
      end = held(option.leaseEnd());
      followed = k + 1 < chain_.size();
      if (!schedule_.empty()) next = &schedule_.front();
    } else if (term >= 1 && term <= kMaxRenewals) {
      const std::size_t r = static_cast<std::size_t>(term);
      if (r > schedule_.size()) return;
      const RenewalTerm& renewal = schedule_[r - 1];
      // Renewal areas are rounded to whole square feet, unlike the recorded areas used for the
      // base lease and options.
      area_ = std::floor(static_cast<double>(renewal.area) + 0.5);
      if (first == renewal.timing.first && range_.contains(first)) {
        add(ChangeKind::RENEWAL, first, amounts_.at(first - 1), amounts_.at(first));
      }
      end = renewal.timing.end;
      if (r < schedule_.size()) next = &schedule_[r];
    } else {
      return;
    }
    // An expiration is dated the month after the last rent. It is left out when an option record
    // follows, or when the next renewal starts with no vacant months, since those terms report the
    // change at their own start.
    if (end && last == *end && range_.contains(last + 1) && !followed) {
      const bool renewedWithoutDowntime = next != nullptr && next->timing.vacantMonths() == 0;
      if (!renewedWithoutDowntime) add(ChangeKind::EXPIRATION, last + 1, amounts_.at(last), 0.0);
    }
    // Steps inside a line are dated by the month the new rent starts: 1,000 in month 12 and 1,100
    // in month 13 give an entry for month 13. The line's own first month is left to the cases
    // above.
    for (MonthIndex m = first; m < last; ++m) {
      if (amounts_.at(m) != amounts_.at(m + 1) && range_.contains(m + 1)) {
        add(ChangeKind::PER_LEASE, m + 1, amounts_.at(m), amounts_.at(m + 1));
      }
    }
  }

  // Moves the list out, so it can be called only on a finder that is being given up.
  std::vector<ChangeEntry> entries() && { return std::move(entries_); }

 private:
  MonthIndex held(value_codes::YearMonth date) const { return heldLeaseMonth(date.year, date.month, settings_); }

  void add(ChangeKind kind, MonthIndex month, double oldRent, double newRent) {
    entries_.push_back(ChangeEntry{tenant_, area_, oldRent, newRent, kind, month});
  }

  const MonthRange& range_;
  const ReconciliationSettings& settings_;
  const ChainOf& chainOf_;
  int tenant_ = 0;
  std::vector<TenantRecord> chain_;
  std::vector<RenewalTerm> schedule_;
  TenantAmounts amounts_;
  double area_ = 0.0;
  std::vector<ChangeEntry> entries_;
};

}  // namespace

MonthRange monthRange(const ReconciliationSettings& settings, int firstYear, int lastYear) {
  MonthRange range;
  if (settings.fiscal_years) {
    // With start year 95 and start month 4, fiscal year 96 runs from month 4 to month 15.
    range.first = (firstYear - 1 - settings.start_year) * 12 + settings.start_month;
    range.last = (lastYear - 1 - settings.start_year) * 12 + 12 + settings.start_month - 1;
  } else {
    range.first = (firstYear - settings.start_year) * 12 + 1;
    range.last = (lastYear - settings.start_year) * 12 + 12;
  }
  return range;
}

MonthIndex heldLeaseMonth(int year, int month, const ReconciliationSettings& settings) {
  const MonthIndex m = monthIndex(year, month, settings.start_year);
  // The upper bound is raised to the start month when needed, because std::clamp requires its
  // bounds in order.
  return std::clamp(m, settings.start_month, std::max(settings.start_month, lastAnalysisMonth(settings)));
}

std::vector<ChangeEntry> findChanges(MonthlyRevenueReader& reader, const MonthRange& range,
                                     const ReconciliationSettings& settings, const ChainOf& chainOf) {
  ChangeFinder finder(range, settings, chainOf);
  while (const std::optional<MonthlyRevenueLine> line = reader.next()) finder.line(*line);
  return std::move(finder).entries();
}

std::string kindText(ChangeKind kind) {
  switch (kind) {
    case ChangeKind::LEASE_UP: return "LEASE-UP";
    case ChangeKind::PER_LEASE: return "PER LEASE";
    case ChangeKind::RENEWAL: return "RENEWAL";
    case ChangeKind::EXPIRATION: return "EXPIRATION";
  }
  return {};
}

int monthOfEntry(MonthIndex m) { return monthOfYear(m); }

std::vector<std::string> entryLines(const ChangeEntry& entry, const std::string& suite, const std::string& name,
                                    int shownYear) {
  std::string first = formatTemplate(" _####", entry.tenant);
  if (trimmedRight(suite) != "") first += formatTemplate("-SUITE \\      \\", suite);
  // Rents are held by the month and multiplied by 12 for the yearly figures per square foot, while
  // the last column stays a monthly difference.
  const std::string second = formatTemplate(
      " \\                \\  ########,  ####.##  ####.##  \\        \\  \\ \\ #### #######,", name, entry.square_feet,
      report_support::perSquareFoot(entry.old_rent * 12.0, entry.square_feet),
      report_support::perSquareFoot(entry.new_rent * 12.0, entry.square_feet), kindText(entry.kind),
      std::string(monthAbbreviation(monthOfEntry(entry.month))), shownYear, entry.new_rent - entry.old_rent);
  return {first, second};
}

std::vector<std::string> detailHeadings() {
  return {"                                OLD MIN  NEW MIN   TYPE OF    DATE OF  MONTHLY ",
          "        TENANT       SQUARE FT  RENT/SF  RENT/SF    CHANGE     CHANGE   CHANGE ",
          " ------------------- ---------  -------  -------  ----------  -------- --------"};
}

// The column groups follow the order of ChangeKind, which is also the order monthLine prints them
// in.
std::vector<std::string> summaryHeadings() {
  return {"        LEASE-UP      PER LEASE       RENEWAL      EXPIRATION       TOTAL",
          "    -------------- -------------- -------------- -------------- ---------------",
          "    MONTHLY SQUARE MONTHLY SQUARE MONTHLY SQUARE MONTHLY SQUARE MONTHLY  SQUARE",
          "     CHANGE  FEET  CHANGE   FEET   CHANGE  FEET   CHANGE  FEET   CHANGE   FEET",
          "    ------- ------ ------- ------ ------- ------ ------- ------ ------- -------"};
}

void Summary::add(const ChangeEntry& entry) {
  // Kinds are numbered from 1 and the rows from 0, so RENEWAL, 3, goes to row 2.
  const int kind = static_cast<int>(entry.kind) - 1;
  const int month = monthOfEntry(entry.month) - 1;
  change[kind][month] += entry.new_rent - entry.old_rent;
  // Area is added per change and not per tenant: two changes by one 1,000 square foot tenant add
  // 2,000 to the year's feet.
  square_feet[kind][month] += entry.square_feet;
}

std::string Summary::monthLine(int month) const {
  const int m = month - 1;
  std::string line = formatTemplate("\\ \\", std::string(monthAbbreviation(month)));
  double totalChange = 0.0;
  double totalFeet = 0.0;
  for (int kind = 0; kind < kKinds; ++kind) {
    line += formatTemplate(" ####### ######", change[kind][m], square_feet[kind][m]);
    totalChange += change[kind][m];
    totalFeet += square_feet[kind][m];
  }
  return line + formatTemplate(" ####### #######", totalChange, totalFeet);
}

}  // namespace lr::reconciliation
