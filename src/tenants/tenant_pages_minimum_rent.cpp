// Tenant Minimum Rent Data, one rent per lease year: the page is drawn here,
// one row for each lease year up to twelve, and a final growth rate.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "shared/analysis_calendar.h"
#include "shared/analysis_calendar.h"
#include "shared/screen_conventions.h"
#include "shared/text_format.h"
#include "tenants/tenant_pages.h"
#include "tenants/tenant_pages_kit.h"
#include "shared/value_codes.h"

namespace lr {

namespace {

using namespace tenant_page_kit;
using value_codes::YearMonth;

constexpr std::array<int, 3> kHelpPages{kGeneralHelpPage, 2, 0};
constexpr int kMostRows = 12;

// ------------------------------------------------------- rent per lease year

// The lease years of the table, as the computation applies the rents: each
// ends in the month of the lease end, counted from the lease's own begin;
// the first row is the lease year in force at the analysis start (or the
// first lease year, for a lease that begins later), so no row names a year
// that lies wholly before the analysis.
struct LeaseYears {
  int startYear = 0;
  LeaseYearRows rows;
  int rowCount = 1;

  // The month and year row k ends in.
  YearMonth rowEnd(int row) const {
    return YearMonth::fromMonthCount(12 * startYear + rows.rowEnd(row) - 1);
  }
};

LeaseYears leaseYearsOf(SharedState& state, const TenantRecord& record) {
  LeaseYears years;
  years.startYear = state.start_year();
  const YearMonth begin = record.leaseBegin();
  const YearMonth end = record.leaseEnd();
  years.rows = leaseYearRows(monthIndex(begin.year, begin.month, years.startYear),
                             monthIndex(end.year, end.month, years.startYear), std::clamp(AnalysisCalendar::of(state).start_month, 1, 12));
  years.rowCount = std::clamp(years.rows.rowsToTermEnd(), 1, kMostRows);
  return years;
}

class RentPerLeaseYearPage {
 public:
  explicit RentPerLeaseYearPage(TenantInput& input)
      : input_(input),
        record_(input.record),
        years_(leaseYearsOf(input.session.state, input.record)),
        engine_(input.session, style()) {
    engine_.setImageAttribute(input.engine.imageAttribute());
  }

  PageMove show() {
    buildTable();
    draw();
    for (;;) {
      const PageResult result = engine_.run();
      if (const auto move = leavingMove(result.action)) return *move;
      switch (result.action) {
        case PageAction::ENTERED:
          take(result);
          break;
        case PageAction::INSERT:
          insertYear(result.field);
          break;
        case PageAction::DELETE:
          deleteYear(result.field);
          break;
        default:
          break;
      }
    }
  }

 private:
  static constexpr int kFirstRow = 7;
  static constexpr int kDateColumn = 3;
  static constexpr int kRentColumn = 14;

  // The rows' prompt names the two keys as one choice.
  static PageEngineStyle style() {
    PageEngineStyle s;
    s.ins_and_del_words = ", Ins or Del";
    return s;
  }

  int rows() const { return years_.rowCount; }
  int growthField() const { return rows() + 1; }
  int rowOf(int year) const { return kFirstRow + year - 1; }

  // The number of rows is the table's length; rents past it are cleared.
  void buildTable() {
    record_.setLeaseSingle(lease_single::kRentYearCountOrInitialRent, static_cast<float>(rows()));
    for (int k = rows() + 1; k <= kMostRows; ++k) record_.setLeaseSingle(lease_single::rentOfLeaseYear(k), 0.0f);
    for (int n = lease_single::rentOfLeaseYear(kMostRows) + 1; n < lease_single::kRentGrowth; ++n) {
      record_.setLeaseSingle(n, 0.0f);
    }
  }

  std::vector<FieldDescriptor> fields() const {
    std::vector<FieldDescriptor> table;
    for (int k = 1; k <= rows(); ++k) {
      FieldDescriptor d = numericField(rowOf(k), kRentColumn, kRentWidth, kMarketRateList, 3);
      d.up_field = static_cast<std::int16_t>(k == 1 ? growthField() : k - 1);
      d.down_field = static_cast<std::int16_t>(k + 1);
      d.left_field = d.right_field = static_cast<std::int16_t>(k);
      table.push_back(d);
    }
    FieldDescriptor growth = numericField(rowOf(rows()) + 2, kRentColumn, kGrowthWidth, kGrowthRateList, 0);
    growth.up_field = static_cast<std::int16_t>(rows());
    growth.down_field = 1;
    growth.left_field = growth.right_field = static_cast<std::int16_t>(growthField());
    table.push_back(growth);
    return table;
  }

  void draw() {
    Session& session = input_.session;
    Screen& screen = session.screen();
    drawPageHeading(input_, pageRow(TenantPage::MINIMUM_RENT).title);
    PageParameters parameters;
    parameters.page = static_cast<int>(TenantPage::MINIMUM_RENT);
    parameters.field_count = growthField();
    parameters.help_pages = kHelpPages;
    engine_.loadPage(parameters, fields());
    screen.printAt(kFirstRow - 2, kDateColumn, "Lease");
    screen.printAt(kFirstRow - 1, kDateColumn - 1, "year ending");
    const std::string unit(rentUnitText(session.state));
    for (int k = 1; k <= rows(); ++k) {
      const YearMonth yearEnd = years_.rowEnd(k);
      screen.printAt(rowOf(k), kDateColumn, formatTemplate("##/###", yearEnd.month, yearEnd.year));
      screen.printAt(rowOf(k), kRentColumn - 1, " " + fillField(session, 1, kRentWidth) + " Rent " + unit);
    }
    screen.printAt(rowOf(rows()) + 2, kRentColumn, fillField(session, 1, kGrowthWidth) + "    Final Growth Rate");
    showValues();
  }

  void showValues() {
    Session& session = input_.session;
    for (int k = 1; k <= rows(); ++k) {
      showField(session, engine_, k, rentText(input_, record_.leaseSingle(lease_single::rentOfLeaseYear(k))));
    }
    showField(session, engine_, growthField(), growthText(input_, record_.leaseSingle(lease_single::kRentGrowth)));
  }

  void take(const PageResult& result) {
    const int field = result.field;
    const bool growth = field == growthField();
    const auto value = amountOrReferenceEntry(input_, result, growth ? kGrowthRateList : kMarketRateList);
    if (value)
      record_.setLeaseSingle(growth ? lease_single::kRentGrowth : lease_single::rentOfLeaseYear(field), *value);
    showValues();
    if (value) engine_.setCurrentField(fieldAfter(engine_, field));
  }

  // An empty year at the cursor: the later years move down, the last falls off.
  void insertYear(int year) {
    if (year < 1 || year > rows()) return;
    for (int k = rows(); k > year; --k) {
      record_.setLeaseSingle(lease_single::rentOfLeaseYear(k),
                             record_.leaseSingle(lease_single::rentOfLeaseYear(k - 1)));
    }
    record_.setLeaseSingle(lease_single::rentOfLeaseYear(year), 0.0f);
    showValues();
  }

  // The year at the cursor goes; the later years move up.
  void deleteYear(int year) {
    if (year < 1 || year > rows()) return;
    for (int k = year; k < rows(); ++k) {
      record_.setLeaseSingle(lease_single::rentOfLeaseYear(k),
                             record_.leaseSingle(lease_single::rentOfLeaseYear(k + 1)));
    }
    record_.setLeaseSingle(lease_single::rentOfLeaseYear(rows()), 0.0f);
    showValues();
  }

  TenantInput& input_;
  TenantRecord& record_;
  LeaseYears years_;
  ScreenPageEngine engine_;
};

}  // namespace

PageMove showMinimumRentPage(TenantInput& input) {
  if (input.record.leaseSingle(lease_single::kMinimumRentForm) == 2.0f) return showRentStepsPage(input);
  return RentPerLeaseYearPage(input).show();
}

}  // namespace lr
