#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "compute/renewal_schedule.h"
#include "reports/report_questions.h"
#include "shared/analysis_calendar.h"
#include "tenants/tenant_record.h"

// The annual tenant revenue report's figures, worked out without screens:
// a tenant's yearly revenues summed over its base record and option
// records, the occupied area per year, the report totals, and the lines of
// the year table.
namespace lr::tenant_revenue {

inline constexpr int kYears = 31;
inline constexpr int kRecoverySlots = 11;

// One value per analysis year, element y - 1 for year y.
using YearSeries = std::array<float, kYears>;

// Which optional rows a table shows.
struct RevenueFlags {
  bool free_rent = false;
  bool free_recoveries = false;
  bool recaptures = false;
  bool percentage_rent = false;
  bool alterations = false;
  bool commissions = false;

  RevenueFlags& operator|=(const RevenueFlags& other);
  friend bool operator==(const RevenueFlags&, const RevenueFlags&) = default;
};

// A named row of recovery detail.
struct RecoverySlot {
  std::string name;  // 18 characters; empty while the slot is unnamed
  YearSeries amounts{};
};

// The recovery rows of a tenant or of the report: a name takes the slot
// that already has it, else the first unnamed slot, else the last slot,
// which is renamed "OTHER RECOVERIES  ".
struct RecoverySlots {
  std::array<RecoverySlot, kRecoverySlots> slots;

  RecoverySlot& slotNamed(const std::string& name);
};

// A tenant's (or the report's) figures per analysis year.
struct RevenueFigures {
  YearSeries minimum_rent{};
  YearSeries free_rent{};        // negative amounts
  YearSeries percentage_rent{};
  YearSeries recaptures{};       // negative amounts
  YearSeries sales{};
  YearSeries free_recoveries{};  // negative amounts
  YearSeries alterations{};
  YearSeries commissions{};
  YearSeries total_recoveries{};
  YearSeries square_feet{};      // occupied square footage
  YearSeries market_rent{};
  RecoverySlots recoveries;
  RevenueFlags flags;
  // The market-rent comparison has figures for this tenant (or the report).
  bool market_rent_found = false;

  // MIN + FR + PR + REC + TOTREC + FRR of analysis year y (1..31).
  float totalRevenue(int y) const;
};

// What the figures of a tenant depend on.
struct FigureSettings {
  AnalysisCalendar calendar;
  int analysis_years = 1;
  RenewalCalendar renewals;
  GrowthRateLookup growth_rates;
  bool recovery_detail = false;
  // The name of a recovery identifier of a record; nullopt when it names
  // none (the other recoveries).
  std::function<std::optional<std::string>(const TenantRecord&, int identifier)> recovery_name;

  // The last month of the analysis: 12 x analysis years - fiscal offset.
  MonthIndex lastMonth() const;
};

// A tenant's figures from its chain of records (the base record first),
// without the market rent.
RevenueFigures tenantFigures(const std::vector<TenantRecord>& chain, const FigureSettings& settings);

// Adds the tenant's market-rent line (months start_month .. 12 x analysis
// years) into its yearly market rent, as absolute amounts.
void addMarketRent(RevenueFigures& figures, const std::vector<double>& amounts, const FigureSettings& settings);

// Adds a tenant's figures into the report totals.
void addToTotals(RevenueFigures& totals, const RevenueFigures& tenant);

// ------------------------------------------------------------ the table

// A line of the report and the PageBreak it is printed under: the lines it
// reserves with the line itself (the lines after it marked kReservedBefore),
// or kCountedLine for a line counted without the fit test.
inline constexpr int kCountedLine = 0;
inline constexpr int kReservedBefore = -1;
struct ReportLine {
  int reserve = 1;
  std::string text;
  friend bool operator==(const ReportLine&, const ReportLine&) = default;
};

struct TableOptions {
  bool statistics = false;       // the per-square-foot rows
  bool market_comparison = false;
  bool recovery_detail = false;
  bool fiscal_years = false;
};

// The year table of the figures for one block of chosen years; the
// per-square-foot rows divide by `perSquareFoot` (0 prints 0).
std::vector<ReportLine> yearTable(const RevenueFigures& figures, const YearSeries& perSquareFoot,
                                  const std::vector<ChosenYear>& years, const TableOptions& options);

// The chosen years split into blocks of `columns` years.
std::vector<std::vector<ChosenYear>> yearBlocks(const std::vector<ChosenYear>& years, int columns);

// The line width W = 11 x figure columns + 19.
int lineWidth(int figureColumns);

// The two lines that introduce a tenant's table.
struct TenantIntroduction {
  int tenant_number = 0;
  std::string suite;
  std::string name;
  float square_feet = 0.0f;
  // With square-footage statistics and an area in the first chosen year:
  // that area and its mnemonic.
  std::optional<float> reference_area;
  std::string area_mnemonic;
  value_codes::YearMonth begin;
  value_codes::YearMonth end;
};
std::vector<std::string> tenantIntroduction(const TenantIntroduction& tenant);

// "REPORT TOTAL FOR " and its area statistics.
struct TotalIntroduction {
  std::string title;             // the project title, or the group name + " TENANTS"
  bool statistics = false;
  bool group = false;
  float group_square_feet = 0.0f;  // GROUP: the group's occupied SF in the first chosen year
  float reference_area = 0.0f;     // AREA of the first chosen year
  std::string area_mnemonic;
};
std::string totalIntroduction(const TotalIntroduction& total);

// The heading's selection line of a tenant choice.
std::string selectionLine(const TenantChoice& choice);

}  // namespace lr::tenant_revenue
