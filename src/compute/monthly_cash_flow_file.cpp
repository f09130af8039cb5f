/*
 * Builds the text of a monthly cash-flow file and parses such text back into rows. The builder
 * walks the monthly revenue lines tenant by tenant, adds each line to accumulators that clip it to
 * the window, and then takes other income, vacancy, fee, expenses and capital items from the
 * store. Revenue rows are formatted only after the last line, when their sums and the recovery
 * names are settled. While the lines are walked, the tenant records follow along: a tenant must be
 * moved to before a term's record is asked for, and the record last chosen stays current for later
 * lines.
 */
#include "compute/monthly_cash_flow_file.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "compute/monthly_files.h"
#include "compute/monthly_revenue_reader.h"
#include "compute/market_rent_file.h"
#include "compute/recovery_names.h"
#include "compute/renewal_schedule.h"
#include "platform/worker_pool.h"
#include "shared/screen_conventions.h"
#include "shared/store_map.h"
#include "shared/text_format.h"

namespace lr {

namespace {

namespace sm = store_map;

constexpr int kLabelWidth = 18;
constexpr int kMostMinimumRentRows = 11;
constexpr int kMostClassRows = 10;
constexpr int kRecoveryRows = 10;
constexpr std::string_view kGroupedTenants = "GROUPED TENANTS   ";
constexpr std::string_view kOtherRecoveries = "OTHER RECOVERIES";

enum RowCode {
  MINIMUM_RENT_ROW = 20,
  FREE_RENT_ROW = 25,
  RECOVERY_ROW = 30,
  OVERAGE_ROW = 40,
  RECAPTURE_ROW = 45,
  MISC_INCOME_ROW = 50,
  VACANCY_ROW = 70,
  EXPENSE_ROW = 80,
  COMMISSION_ROW = 90,
  CAPITAL_EXPENDITURE_ROW = 91,
  TAX_COMMISSION_ROW = 92,
  FREE_RENT_AMORTISATION_ROW = 93,
  ALTERATION_ROW = 95,
};

constexpr int kVacancyItem = 140;

// Pads a short text with blanks and cuts a long one, so every label has the same width.
std::string label18(std::string text) {
  text.resize(kLabelWidth, ' ');
  return text;
}

// An item without an input slot reads as 0, the same as an input left empty.
float inputOf(const ResidentStore& store, int item, int element) {
  const std::optional<StoreArray<float>> slot = sm::noiInputSlot(item);
  return slot ? store.get((*slot)[element]) : 0.0f;
}

// Years outside the series read as 0 instead of reaching past the array.
float seriesOf(const ResidentStore& store, int item, int year) {
  const std::optional<StoreArray<float>> slot = sm::noiSeriesSlot(item);
  if (!slot || year < 1 || year > kAnalysisYearCount) return 0.0f;
  return store.get((*slot)[year - 1]);
}

// Counts held in the state serve as loop bounds and item numbers, so a negative or oversized one
// is brought into range here first.
int heldCount(int count, int most) { return std::clamp(count, 0, most); }

// The rows of the minimum rents and the row of each tenant.
struct MinimumRentRows {
  std::vector<std::string> labels;
  MinimumRentDisplay display = MinimumRentDisplay::ALL_TENANTS;
  std::vector<int> selected;
  int class_rows = 0;
  bool primary = true;

  // The result indexes the labels, whose last entry is the grouped row. With three selected
  // tenants, an unselected one gets index 3, which is that row; a class code outside 1..class_rows
  // lands there in the same way. The two displays without a choice put every tenant into row 0.
  int rowOf(int tenant, const TenantRecord& base) const {
    switch (display) {
      case MinimumRentDisplay::SELECTED_TENANTS: {
        const auto it = std::find(selected.begin(), selected.end(), tenant);
        return it == selected.end() ? static_cast<int>(selected.size()) : static_cast<int>(it - selected.begin());
      }
      case MinimumRentDisplay::GROUPED_BY_PRIMARY:
      case MinimumRentDisplay::GROUPED_BY_SECONDARY: {
        const int code = base.leaseInt(primary ? lease_int::kPrimaryClass : lease_int::kSecondaryClass);
        return code >= 1 && code <= class_rows ? code - 1 : class_rows;
      }
      case MinimumRentDisplay::ALL_TENANTS:
      case MinimumRentDisplay::LAG_VACANCY:
        break;
    }
    return 0;
  }
};

MinimumRentRows minimumRentRows(Session& session, const TransferMinimumRents& setting) {
  SharedState& state = session.state;
  MinimumRentRows rows;
  rows.display = setting.display;
  switch (setting.display) {
    case MinimumRentDisplay::SELECTED_TENANTS: {
      TenantFile file = TenantFile::ofProject(session);
      const int count = std::clamp<int>(state.tenant_count(), 0, SharedState::kMaxTenants);
      for (const int tenant : setting.selected) {
        // The range is tested before the number indexes the tenant order. A number passed over
        // here gets no row, so that tenant's rent goes to the grouped row.
        if (tenant < 1 || tenant > count || rows.selected.size() >= static_cast<std::size_t>(kMaxSelectedTenants)) continue;
        const int record = state.tenant_order[static_cast<std::size_t>(tenant)];
        // Number and label are added together, since a tenant's position in one list is its row in
        // the other. A tenant whose record the file does not hold keeps its row with a blank
        // label.
        rows.selected.push_back(tenant);
        rows.labels.push_back(label18(file.holds(record) ? file.readHeader(record).name() : std::string()));
      }
      break;
    }
    case MinimumRentDisplay::GROUPED_BY_PRIMARY:
    case MinimumRentDisplay::GROUPED_BY_SECONDARY: {
      rows.primary = setting.display == MinimumRentDisplay::GROUPED_BY_PRIMARY;
      const sm::StoreTextArray names = rows.primary ? sm::kPrimaryClassNames : sm::kSecondaryClassNames;
      rows.class_rows = heldCount(rows.primary ? state.primary_class_count() : state.secondary_class_count(),
                                  kMostClassRows);
      for (int k = 1; k <= rows.class_rows; ++k) rows.labels.push_back(label18(session.store.get(names.name(k))));
      break;
    }
    case MinimumRentDisplay::LAG_VACANCY:
      rows.labels = {"GROSS RENTS       ", "LESS LAG VACANCY  "};
      break;
    case MinimumRentDisplay::ALL_TENANTS:
      break;
  }
  // This has to stay the last label, because rowOf gives the index after the selected tenants or
  // classes to everyone else.
  rows.labels.emplace_back(kGroupedTenants);
  return rows;
}

// The ten recovery rows, keyed by name in the order names first appear.
class RecoveryRows {
 public:
  // An empty label marks a row as free; all ten rows exist from the start, so references to them
  // stay valid while names are added.
  explicit RecoveryRows(const CashFlowWindow& window) : labels_(kRecoveryRows) {
    for (int k = 0; k < kRecoveryRows; ++k) rows_.emplace_back(window);
  }

  // The row of a name: the row that has it, else the first row without a
  // name. Beyond the ten names, and for the other recoveries (no name): the
  // tenth row, its label then starting with "OTHER RECOVERIES".
  WindowAmounts& rowNamed(const std::optional<std::string>& name) {
    if (name) {
      for (std::size_t k = 0; k < labels_.size(); ++k) {
        if (labels_[k] == *name) return rows_[k];
      }
      for (std::size_t k = 0; k < labels_.size(); ++k) {
        if (labels_[k].empty()) {
          labels_[k] = *name;
          return rows_[k];
        }
      }
    }
    // The tenth row may already carry a name and amounts: the amounts stay and are joined by the
    // others, while the first 16 characters of the label are overwritten. Padding first gives a
    // free row's empty label the full width and also marks it as taken.
    std::string& last = labels_.back();
    last = label18(last);
    last.replace(0, kOtherRecoveries.size(), kOtherRecoveries);
    return rows_.back();
  }

  const std::vector<std::string>& labels() const { return labels_; }
  const WindowAmounts& row(std::size_t k) const { return rows_[k]; }

 private:
  std::vector<std::string> labels_;
  std::vector<WindowAmounts> rows_;
};

// The months of a code 16 line's term: a renewal's length, or the record's
// own term from its begin to its end.
int freeRentTermMonths(const TenantRecord& record, int termId, int startYear) {
  // Ids outside the renewals, 0 among them, use the record's own dates. Both ends count, hence the
  // 1 added below: a lease from month 13 to month 72 has 60 months.
  if (termId >= 1 && termId <= kMaxRenewals) return renewalLengthMonths(record, termId);
  return leaseEndMonth(record, startYear) - leaseBeginMonth(record, startYear) + 1;
}

}  // namespace

// ------------------------------------------------------------ window and rows

std::optional<CashFlowWindow> cashFlowWindowOf(const TransferWindow& window, int analysisStartYear) {
  // Month indexes count from January of the analysis start year, so an earlier year has no index.
  if (window.start_year < analysisStartYear) return std::nullopt;
  CashFlowWindow months;
  // With an analysis from year 90, a window of 12 months from April 91 starts at 12 + 4 = 16 and
  // ends at 27. A start past the last analysis month leaves last before first, and WindowAmounts
  // then holds no months.
  months.first = (window.start_year - analysisStartYear) * 12 + window.start_month;
  const int term = std::clamp(window.term_months, 1, kLastAnalysisMonth);
  months.last = std::min(months.first + term - 1, kLastAnalysisMonth);
  return months;
}

WindowAmounts::WindowAmounts(const CashFlowWindow& window)
    : first_(window.first), amounts_(static_cast<std::size_t>(std::max(0, window.months())), 0.0) {}

void WindowAmounts::addRun(MonthIndex from, std::span<const double> amounts, double sign) {
  // Begin and end form a half-open range cut to the window, computed in a wider type so that
  // adding a length to a month cannot overflow. For a window from month 13 to 24 and six amounts
  // from month 10, the range is 13 to 16: the first three amounts are skipped and the other three
  // go to the window's first months.
  const long long windowEnd = static_cast<long long>(first_) + static_cast<long long>(amounts_.size());
  const long long begin = std::max<long long>(from, first_);
  const long long end = std::min<long long>(static_cast<long long>(from) + static_cast<long long>(amounts.size()), windowEnd);
  if (begin >= end) return;
  const double* source = amounts.data() + (begin - from);
  double* target = amounts_.data() + (begin - first_);
  const long long count = end - begin;
  // Two months at a time: the same products and sums, month by month.
  using Pair = double __attribute__((vector_size(16)));
  long long i = 0;
  for (; i + 2 <= count; i += 2) {
    Pair row, line;
    // Copying in and out puts no alignment demand on either array; a run may begin at any month,
    // so its address need not suit a 16-byte access.
    std::memcpy(&row, target + i, sizeof row);
    std::memcpy(&line, source + i, sizeof line);
    row += sign * line;
    std::memcpy(target + i, &row, sizeof row);
  }
  // An odd count leaves one last month for this loop.
  for (; i < count; ++i) target[i] += sign * source[i];
}

void WindowAmounts::addEach(MonthIndex from, MonthIndex to, double amount) {
  const long long begin = std::max<long long>(from, first_);
  // The month "to" is included, hence the 1 added; a "to" before "from" gives an empty range and
  // adds nothing.
  const long long end =
      std::min<long long>(static_cast<long long>(to) + 1, static_cast<long long>(first_) + static_cast<long long>(amounts_.size()));
  if (begin >= end) return;
  double* target = amounts_.data() + (begin - first_);
  for (long long i = 0; i < end - begin; ++i) target[i] += amount;
}

double WindowAmounts::at(MonthIndex m) const {
  // Months outside the window read as 0, so a caller need not test the range first.
  if (m < first_ || m - first_ >= static_cast<int>(amounts_.size())) return 0.0;
  return amounts_[static_cast<std::size_t>(m - first_)];
}

bool WindowAmounts::reachesOne() const {
  // One month of at least 1 in either direction is enough. A row with 0.9 in each month fails,
  // even though its total may be well above 1.
  return std::any_of(amounts_.begin(), amounts_.end(), [](double a) { return std::fabs(a) >= 1.0; });
}

bool WindowAmounts::anyNonZero() const {
  // Unlike reachesOne, this lets through a row whose amounts are all smaller than 1.
  return std::any_of(amounts_.begin(), amounts_.end(), [](double a) { return a != 0.0; });
}

std::string transferRow(int code, std::string_view label, std::span<const double> amounts) {
  std::string line = formatTemplate("###_,", code) + "\"" + quotable(label18(std::string(label))) + "\"";
  line.reserve(line.size() + amounts.size() * 8 + 2);
  for (const double amount : amounts) appendAmount(line, amount);
  return line + "\r\n";
}

std::string cashFlowHeaderLine(std::string_view title, const TransferWindow& window, int months, bool fiscalYears) {
  // The title is made quotable before it is sized, so the field comes out at exactly 36 characters
  // and the numbers after it stay in the columns that parseCashFlowHeader reads. Year 95 and month
  // 7 are written as the single number 9507.
  std::string padded = quotable(std::string(title));
  padded.resize(36, ' ');
  return "10,\"" + padded + "\"" + formatTemplate("_,#####_,###_,", 100 * window.start_year + window.start_month, months) +
         (fiscalYears ? "\"F\"" : "\"C\"") + "\r\n";
}

// ------------------------------------------------------------ reading back

std::optional<CashFlowFileHeader> parseCashFlowHeader(std::string_view line) {
  line = trimmedField(line);
  if (line.size() < 51 || line.substr(0, 4) != "10,\"" || line[40] != '"') return std::nullopt;
  // Year and month share the five columns from 42: " 9507" splits into " 95" and "07". The month
  // count follows the comma, in columns 48 to 50.
  const std::optional<int> year = readWholeNumber(line.substr(42, 3));
  const std::optional<int> month = readWholeNumber(line.substr(45, 2));
  const std::optional<int> months = readWholeNumber(line.substr(48, 3));
  if (!year || !month || !months || *month < 1 || *month > 12 || *months < 1 || *months > kLastAnalysisMonth ||
      *year < 0 || *year > 199) {
    return std::nullopt;
  }
  CashFlowFileHeader header;
  header.title = std::string(line.substr(4, 36));
  header.start_year = *year;
  header.start_month = *month;
  header.months = *months;
  // The search starts behind the title, so nothing in the title can be taken for the flag. Without
  // an "F" the file counts as one in calendar years.
  header.fiscal_years = line.find("\"F\"", 51) != std::string_view::npos;
  return header;
}

std::optional<CashFlowRow> parseCashFlowRow(std::string_view line) {
  line = trimmedField(line);
  const std::size_t open = line.find('"');
  if (open == std::string_view::npos) return std::nullopt;
  const std::size_t close = line.find('"', open + 1);
  if (close == std::string_view::npos) return std::nullopt;
  std::string_view codeText = trimmedField(line.substr(0, open));
  // The comma between code and label is required, and is removed before the code is read as a
  // number.
  if (codeText.empty() || codeText.back() != ',') return std::nullopt;
  codeText.remove_suffix(1);
  const std::optional<int> code = readWholeNumber(codeText);
  if (!code || *code < 0 || *code > 999) return std::nullopt;
  CashFlowRow row;
  row.code = *code;
  row.label = label18(std::string(line.substr(open + 1, close - open - 1)));
  std::string_view rest = trimmedField(line.substr(close + 1));
  // A line that ends after its label is accepted with no amounts; readCashFlowRows then turns it
  // away unless it was asked for rows of 0 months.
  if (!rest.empty()) {
    if (rest.front() != ',') return std::nullopt;
    const std::optional<std::vector<double>> amounts = readNumberList(rest.substr(1));
    if (!amounts) return std::nullopt;
    row.amounts = *amounts;
  }
  return row;
}

std::vector<CashFlowRow> readCashFlowRows(std::string_view content, int months, bool hasHeader) {
  std::vector<CashFlowRow> rows;
  int lineNumber = 0;
  bool headerPending = hasHeader;
  while (!content.empty()) {
    const std::size_t end = content.find('\n');
    const std::string_view line = trimmedField(content.substr(0, end));
    content = end == std::string_view::npos ? std::string_view{} : content.substr(end + 1);
    // Empty lines and the header are counted too, so the number in an error is the line's place in
    // the content.
    ++lineNumber;
    if (line.empty() || line == "\x1a") continue;
    // The first line that is not empty is dropped as the header without being parsed.
    if (headerPending) {
      headerPending = false;
      continue;
    }
    std::optional<CashFlowRow> row = parseCashFlowRow(line);
    // One bad row fails the whole reading, so a caller gets either every row with the expected
    // number of months or none.
    if (!row || static_cast<int>(row->amounts.size()) != months) {
      throw DosError(dos::kInputPastEnd, "line " + std::to_string(lineNumber) + " of a cash-flow file");
    }
    rows.push_back(std::move(*row));
  }
  return rows;
}

std::string monthlyCashFlowFileName(const SharedState& state) { return state.projectFile("FLX.PRN"); }
std::string depreciationFileName(const SharedState& state) { return state.projectFile(".$$T"); }

// ------------------------------------------------------------ tenant records

TenantTermRecords::TenantTermRecords(Session& session)
    : session_(session), file_(TenantFile::ofProject(session)), runs_(file_) {}

bool TenantTermRecords::moveTo(int tenant) {
  SharedState& state = session_.state;
  // The previous tenant is dropped before any test. After a false result there may be no record to
  // hand out, so termRecord and the current record may be used only after a true one.
  tenant_ = 0;
  chain_.clear();
  current_ = 0;
  if (tenant < 1 || tenant > std::clamp<int>(state.tenant_count(), 0, SharedState::kMaxTenants)) return false;
  const int record = state.tenant_order[static_cast<std::size_t>(tenant)];
  if (!file_.holds(record)) return false;
  // Each record is read once, whole, and the walk takes its links from the
  // records read. A linked record the walk turns away (not an option record)
  // is the last one read; it is left out of the chain.
  const OptionChain chain = walkOptionChain(record, file_.recordCount(), [this](int r) {
    const TenantRecord& kept = chain_.emplace_back(runs_.bytes(r));
    return ChainLink{kept.status(), kept.nextOption()};
  });
  chain_.resize(chain.records.size());
  if (chain_.empty()) return false;
  tenant_ = tenant;
  return true;
}

const TenantRecord& TenantTermRecords::termRecord(int termId) {
  // Id 0 chooses the tenant's first record and ids from 10 the option record given by the tens: 20
  // and 23 both choose option 2. Ids 1 to 9 are renewals of the record already current and leave
  // it in place, which makes the result depend on the order of the calls. An option beyond the
  // chain also changes nothing.
  if (termId == 0) {
    current_ = 0;
  } else if (termId >= 10) {
    const std::size_t option = static_cast<std::size_t>(termId / 10);
    if (option < chain_.size()) current_ = option;
  }
  return chain_[current_];
}

// ------------------------------------------------------------ background items

double monthlyShareOfItem(Session& session, int item, MonthIndex m) {
  const ResidentStore& store = session.store;
  const std::optional<sm::NoiInputMethod> method = sm::noiInputMethodOf(inputOf(store, item, sm::kInputMethodElement));
  // Items of the other methods spread their series year evenly over 12 months; an item figured as
  // a percentage of cash flow follows the analysis calendar instead, which may have fiscal years
  // or a short first year.
  if (method != sm::NoiInputMethod::PERCENT_OF_CASH_FLOW) {
    return static_cast<double>(seriesOf(store, item, seriesYearOfMonth(m))) / 12.0;
  }
  const AnalysisCalendar calendar = AnalysisCalendar::of(session.state);
  if (!calendar.fiscal_years && m < calendar.start_month) return 0.0;
  const int year = calendar.yearOfMonth(m);
  double value = seriesOf(store, item, year);
  // A short first year holds only the amount of its own months, so it is scaled up before the
  // division by 12. Starting in month 4, a value of 900 covers 9 months: 900 x 12 / 9 = 1200, or
  // 100 a month.
  if (year == 1 && !calendar.fiscal_years && calendar.start_month > 1) value *= 12.0 / (13 - calendar.start_month);
  return value / 12.0;
}

WindowAmounts capitalExpenditureAmounts(Session& session, int item, const CashFlowWindow& window, bool& received) {
  const ResidentStore& store = session.store;
  WindowAmounts amounts(window);
  received = false;
  const int startYear = session.state.start_year();
  if (sm::noiInputMethodOf(inputOf(store, item, sm::kInputMethodElement)) == sm::NoiInputMethod::DATED_INPUT) {
    const int pairs = heldCount(static_cast<int>(inputOf(store, item, sm::kEnteredCountElement)), sm::kMaxDatedPairs);
    for (int k = 1; k <= pairs; ++k) {
      // Pair k holds its amount in input 2k and its date in input 2k + 1, so the first pair is
      // inputs 2 and 3.
      const value_codes::YearMonth date = value_codes::decodeYearMonth(inputOf(store, item, 2 * k + 1));
      // A month outside 1..12 is passed over before it can be turned into the index of a month in
      // another year.
      if (date.month < 1 || date.month > 12) continue;
      const MonthIndex m = monthIndex(date.year, date.month, startYear);
      if (!window.contains(m)) continue;
      amounts.add(m, inputOf(store, item, 2 * k));
      received = true;
    }
    return amounts;
  }
  const int startMonthOfYear = monthOfYear(session.state.start_month());
  for (MonthIndex m = window.first; m <= window.last; ++m) {
    // Each yearly amount falls whole into one month, the one in which the analysis started. With a
    // start in month 4 these are months 4, 16, 28 and so on, as far as the window holds them.
    if (monthOfYear(m) != startMonthOfYear) continue;
    amounts.add(m, seriesOf(store, item, seriesYearOfMonth(m)));
    // Set even when the amount is 0: it tells that a payment month lies in the window, not that
    // money was paid.
    received = true;
  }
  return amounts;
}

// ------------------------------------------------------------ the file

MonthlyCashFlowFile buildMonthlyCashFlowFile(Session& session, const CashFlowWindow& window,
                                             const std::function<void(int tenant, const std::string& name)>& showTenant,
                                             const std::function<void()>& showOtherData) {
  SharedState& state = session.state;
  const ResidentStore& store = session.store;
  Drives& drives = session.drives();
  const std::string statusFile = transferStatusFileName(state);
  const std::optional<TransferWindow> transfer = readTransferWindow(drives, statusFile);
  if (!transfer) throw DosError(dos::kFileNotFound, statusFile);
  const TransferMinimumRents minimumRentSetting = readTransferMinimumRents(drives, statusFile);

  MonthlyCashFlowFile result;
  // The month count comes from the same window that sizes the rows, so it agrees with the number
  // of amounts on each of them.
  result.text = cashFlowHeaderLine(store.get(sm::kProjectTitle), *transfer, window.months(), state.fiscal_year_flag() != 0);

  const MinimumRentRows minimumRows = minimumRentRows(session, minimumRentSetting);
  // One accumulator for each label, in the same order, so the index from rowOf fits both lists.
  std::vector<WindowAmounts> minimumRent(minimumRows.labels.size(), WindowAmounts(window));
  WindowAmounts overage(window), freeRent(window), freeRecoveries(window), recaptures(window), alterations(window),
      commissions(window), taxCommissions(window), freeRentAmortisation(window);
  RecoveryRows recoveries(window);

  if (minimumRows.display == MinimumRentDisplay::LAG_VACANCY) {
    const std::string marketFile = marketRentFileName(state);
    if (drives.exists(marketFile)) {
      const MarketRentLines market =
          readMarketRentLines(drives.readText(marketFile), state.start_month(), state.analysis_years());
      for (const auto& [tenant, amounts] : market.by_tenant) {
        MonthIndex m = std::clamp<int>(state.start_month(), 1, 12);
        for (const double amount : amounts) {
          // A negative market rent is that of a vacant month. An amount of -2000 adds 2000 to the
          // gross rents and -2000 to the lag vacancy, so the two rows together still come to the
          // rent really charged.
          if (amount < 0.0) {
            minimumRent[0].add(m, -amount);
            minimumRent[1].add(m, amount);
          }
          // The month advances for occupied months too, since the amounts run on without gaps from
          // the start month.
          ++m;
        }
      }
    }
  }

  const std::string revenueFile = monthlyRevenueFileName(state);
  if (!drives.exists(revenueFile)) throw DosError(dos::kFileNotFound, revenueFile);
  // Parsing a line takes about as long as using it: three threads keep the
  // parsing ahead; more would cost their start and little else.
  constexpr int kParsingThreads = 3;
  // The reader is given a pointer to the pool, so the pool is declared first and outlives it.
  WorkerPool pool(std::min(WorkerPool::threadsForMachine(), kParsingThreads));
  MonthlyRevenueReader reader(drives.open(revenueFile, OpenMode::EXISTING), std::nullopt, &pool);
  TenantTermRecords records(session);
  int rentRow = 0;
  bool tenantKnown = false;
  int lastTenant = 0;
  while (const std::optional<MonthlyRevenueLineView> line = reader.nextView()) {
    // The tenant's records are read once for a run of lines with the same number, not for each
    // line. When the move fails, all lines of that run are passed over.
    if (line->tenant != lastTenant) {
      lastTenant = line->tenant;
      tenantKnown = records.moveTo(line->tenant);
      if (tenantKnown) {
        if (showTenant) showTenant(line->tenant, records.base().name());
        rentRow = minimumRows.rowOf(line->tenant, records.base());
      }
    }
    if (!tenantKnown) continue;
    const auto addLine = [&](WindowAmounts& row, double sign) {
      // The run is cut to the line's own term, so amounts beyond its last month are not added; a
      // line whose last month is before its first adds nothing.
      const MonthIndex months = std::max(0, line->last - line->first + 1);
      row.addRun(line->first, std::span<const double>(line->amounts).first(
                                  std::min<std::size_t>(static_cast<std::size_t>(months), line->amounts.size())),
                 sign);
    };
    switch (line->code) {
      case 1:
        // The returned record is not needed here. The call makes the term's record current, and
        // the recovery lines that follow look up their names in it.
        records.termRecord(line->field3);
        addLine(minimumRent[static_cast<std::size_t>(rentRow)], 1.0);
        break;
      case 2:
        records.termRecord(line->field3);
        addLine(overage, 1.0);
        break;
      case 3:
        // A line of this code adds no amounts, but its term still has to become the current one.
        records.termRecord(line->field3);
        break;
      case 15:
        addLine(freeRecoveries, 1.0);
        break;
      case 16: {
        const TenantRecord& record = records.termRecord(line->field3);
        // Free rent enters its row with the sign turned, while the amortisation below uses the
        // size of the sum and is positive.
        addLine(freeRent, -1.0);
        double sum = 0.0;
        // The sum takes the whole line, including months outside the window, so the monthly share
        // does not depend on the window chosen. Three months of 1000 in a term of 60 months give
        // 50 a month.
        for (const double amount : line->amounts) sum += amount;
        const int termMonths = freeRentTermMonths(record, line->field3, state.start_year());
        if (termMonths > 0) {
          const double monthly = std::fabs(sum) / termMonths;
          // The spreading begins in the first free month and runs for the length of the term, so
          // it can reach past the term's end when the free months do not open the term.
          freeRentAmortisation.addEach(line->first, line->first + termMonths - 1, monthly);
        }
        break;
      }
      case 17:
        records.termRecord(line->field3);
        addLine(recaptures, -1.0);
        break;
      case 18:
        records.termRecord(line->field3);
        addLine(alterations, 1.0);
        break;
      case 19:
        records.termRecord(line->field3);
        addLine(commissions, 1.0);
        break;
      case 20: {
        records.termRecord(line->field3);
        const int months = line->last - line->first + 1;
        if (months > 0 && !line->amounts.empty()) {
          // The first amount is taken as the total and spread evenly over the line's months: 6000
          // over 60 months gives 100 a month.
          const double monthly = line->amounts.front() / months;
          taxCommissions.addEach(line->first, line->last, monthly);
        }
        break;
      }
      case 21:
        records.termRecord(line->field3);
        // Only the presence of such a line is passed on to the caller; its amounts enter no row.
        result.alterations_tax_basis = true;
        break;
      default:  // 4..14: the recovery row of its name
        // The identifier of the other recoveries is given no name, which sends it to the tenth
        // row. Other identifiers are resolved through the current record, so this depends on the
        // term chosen by an earlier line.
        addLine(recoveries.rowNamed(line->field4 == kOtherRecoveriesIdentifier
                                        ? std::nullopt
                                        : recoveryIdentifierName(store, records.current(), line->field4)),
                1.0);
        break;
    }
  }

  if (showOtherData) showOtherData();
  std::string& text = result.text;
  const auto row = [&](int code, std::string_view label, const WindowAmounts& amounts) {
    // Rows in which no month reaches 1 are left out, so a reader cannot count on finding every
    // row.
    if (amounts.reachesOne()) text += transferRow(code, label, amounts.amounts());
  };
  for (std::size_t k = 0; k < minimumRent.size(); ++k) row(MINIMUM_RENT_ROW, minimumRows.labels[k], minimumRent[k]);
  row(FREE_RENT_ROW, "FREE RENT", freeRent);
  for (std::size_t k = 0; k < recoveries.labels().size(); ++k) {
    row(RECOVERY_ROW, recoveries.labels()[k], recoveries.row(k));
  }
  row(RECOVERY_ROW, "FREE RECOVERIES", freeRecoveries);
  row(OVERAGE_ROW, "OVERAGE RENT", overage);
  row(RECAPTURE_ROW, "RECAPTURES", recaptures);

  WindowAmounts miscIncome(window);
  // The count is held to the category's maximum, so the item lookup in the loop is asked only for
  // numbers within the category.
  const int miscIncomes = heldCount(state.misc_income_count(), sm::categoryInfo(sm::NoiCategory::MISC_INCOMES).max);
  for (int n = 1; n <= miscIncomes; ++n) {
    const int item = *sm::itemOf(sm::NoiCategory::MISC_INCOMES, n);
    for (MonthIndex m = window.first; m <= window.last; ++m) miscIncome.add(m, monthlyShareOfItem(session, item, m));
  }
  row(MISC_INCOME_ROW, "MISC INCOME", miscIncome);

  WindowAmounts vacancy(window), fee(window);
  for (MonthIndex m = window.first; m <= window.last; ++m) {
    // Months count from 1 and the stored arrays from 0.
    vacancy.add(m, store.get(sm::kMonthlyVacancyLoss[m - 1]));
    fee.add(m, store.get(sm::kMonthlyManagementFee[m - 1]));
  }
  // Vacancy and the fee are written as soon as one month is not 0, whereas the rows above need a
  // month of at least 1.
  if (vacancy.anyNonZero()) {
    const bool creditLoss = inputOf(store, kVacancyItem, sm::kTreatmentElement) == 1.0f;
    text += transferRow(VACANCY_ROW, creditLoss ? "CREDIT LOSS" : "VACANCY ALLOWANCE", vacancy.amounts());
  }

  const int expenses = heldCount(state.expense_count(), sm::categoryInfo(sm::NoiCategory::EXPENSES).max);
  for (int n = 1; n <= expenses; ++n) {
    const int item = *sm::itemOf(sm::NoiCategory::EXPENSES, n);
    // Expenses with any other treatment get no row.
    if (sm::expenseTreatmentOf(inputOf(store, item, sm::kTreatmentElement)) != sm::ExpenseTreatment::CHARGED_AGAINST_NOI) {
      continue;
    }
    WindowAmounts expense(window);
    for (MonthIndex m = window.first; m <= window.last; ++m) expense.add(m, monthlyShareOfItem(session, item, m));
    row(EXPENSE_ROW, store.get(sm::kExpenseReferenceNames.name(n)), expense);
  }
  if (fee.anyNonZero()) text += transferRow(EXPENSE_ROW, "MANAGEMENT FEE", fee.amounts());
  row(COMMISSION_ROW, "COMMISSIONS", commissions);

  const int capitalExpenditures =
      heldCount(state.capital_expenditure_count(), sm::categoryInfo(sm::NoiCategory::CAPITAL_EXPENDITURES).max);
  for (int n = 1; n <= capitalExpenditures; ++n) {
    bool received = false;
    const WindowAmounts amounts =
        capitalExpenditureAmounts(session, *sm::itemOf(sm::NoiCategory::CAPITAL_EXPENDITURES, n), window, received);
    // The test is whether a payment month fell into the window, so an item with a payment of 0 or
    // a few cents still gets its row and sets the flag for the caller.
    if (!received) continue;
    text += transferRow(CAPITAL_EXPENDITURE_ROW, store.get(sm::kCapitalExpenditureNames.name(n)), amounts.amounts());
    result.capital_expenditure_row = true;
  }
  row(TAX_COMMISSION_ROW, "TAX COMMISSIONS", taxCommissions);
  row(FREE_RENT_AMORTISATION_ROW, "AMORT OF FREE RENT", freeRentAmortisation);
  row(ALTERATION_ROW, "ALTERATIONS", alterations);
  return result;
}

void showTransferFileError(Session& session, const DosError& error, const std::string& fileName) {
  Screen& screen = session.screen();
  screen.bell();
  // The whole block is cleared first, so that no earlier text shows between or beside the three
  // messages.
  for (int row = 11; row <= 16; ++row) screen.clearRow(row);
  screen.printAt(12, 1, centred(dosErrorText(error)));
  screen.printAt(14, 1, centred(fileName + " was not written."));
  screen.printAt(16, 1, centred("Press any key to return to the Report Menu..."));
  // Holds the messages on the screen until a key is pressed; the caller goes on only after that.
  anyKeyWait(session);
}

}  // namespace lr
