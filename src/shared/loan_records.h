#pragma once

#include <array>
#include <string>

#include "shared/resident_store.h"
#include "shared/store_map.h"

// The financing records of a project: four loans and two participations
// with their names, kept in the store's Loans, LoanNames, Participations and
// ParticipationNames regions. Dates are singles year - 1900 + month / 100.
namespace lr {

inline constexpr int kLoanCount = 4;
inline constexpr int kParticipationCount = 2;

// The singles of a loan record.
namespace loan_field {
inline constexpr int kDefined = 0;
inline constexpr int kInvestorNumber = 1;
inline constexpr int kPrincipal = 2;
inline constexpr int kStartDate = 3;
inline constexpr int kTermMonths = 4;
inline constexpr int kBalloonDate = 5;
inline constexpr int kAnnualRate = 6;
inline constexpr int kInputKind = 7;
inline constexpr int kConstantMethod = 8;
inline constexpr int kEndDate = 9;
inline constexpr int kBalloonMonths = 10;
inline constexpr int kPrincipalMethod = 11;
inline constexpr int kPrincipalParm1 = 12;
inline constexpr int kPrincipalParm2 = 13;
inline constexpr int kPrincipalParm3 = 14;
inline constexpr int kFundingMethod = 15;
inline constexpr int kFundingPercent = 16;
inline constexpr int kFundingUntil = 17;
inline constexpr int kExtraFunding1 = 18;  // amount, date
inline constexpr int kExtraFunding2 = 20;  // amount, date
inline constexpr int kAccrualRates = 23;   // four pairs: rate, through date
inline constexpr int kPaymentSpecs = 31;   // four pairs: payment, through date
inline constexpr int kInitialFundingExcluded = 47;
inline constexpr int kPairs = 4;
}  // namespace loan_field

// The singles of a participation record.
namespace participation_field {
inline constexpr int kDefined = 0;
inline constexpr int kParticipatedLine = 1;
inline constexpr int kLinePercent = 2;
inline constexpr int kParticipatedExpense = 3;
inline constexpr int kExpensePercent = 4;
inline constexpr int kEndDate = 6;
inline constexpr int kBeginDate = 7;
inline constexpr int kBase = 8;
inline constexpr int kRates = 10;  // three pairs: rate, through date
inline constexpr int kResidualPercent = 21;
inline constexpr int kPaymentFrequency = 22;
inline constexpr int kInvestorNumber = 23;
inline constexpr int kRatePairs = 3;
}  // namespace participation_field

enum class LoanInputKind { FAST = 0, FULL = 1 };
enum class LoanConstantMethod { STANDARD = 0, CANADIAN = 1, SEMIANNUAL = 2 };
enum class PrincipalMethod { GIVEN = 0, DEBT_COVERAGE = 1, REFINANCING = 2, CAPITALIZED_NOI = 3 };
enum class FundingMethod { AT_START = 0, CASH_REQUIREMENTS = 1, S_CURVE = 2 };
enum class PaymentFrequency { MONTHLY = 0, CALENDAR_YEAR = 1, FISCAL_YEAR = 2 };

// The lines a participation or a coverage test refers to: 1 GRI, 2 EGI,
// 3 NOI, 4 CF, 5 NCF.
enum class LoanCashFlowLine { GRI = 1, EGI = 2, NOI = 3, CF = 4, NCF = 5 };
inline constexpr int kLoanCashFlowLines = 5;

struct LoanRecord {
  static constexpr int kSingles = 48;
  std::array<float, kSingles> values{};
  std::string name;  // 18 characters

  float operator[](int field) const { return values[static_cast<std::size_t>(field)]; }
  float& operator[](int field) { return values[static_cast<std::size_t>(field)]; }
  bool defined() const { return values[loan_field::kDefined] == 1.0f; }
  // Pair k (1..4) of the accrual rates or payment specifications.
  float pairValue(int first, int k) const { return (*this)[first + 2 * (k - 1)]; }
  float pairDate(int first, int k) const { return (*this)[first + 2 * (k - 1) + 1]; }

  // Loan k (1..4) of the store, and back.
  static LoanRecord fromStore(const ResidentStore& store, int k);
  void toStore(ResidentStore& store, int k) const;
};

struct ParticipationRecord {
  static constexpr int kSingles = 24;
  std::array<float, kSingles> values{};
  std::string name;

  float operator[](int field) const { return values[static_cast<std::size_t>(field)]; }
  float& operator[](int field) { return values[static_cast<std::size_t>(field)]; }
  bool defined() const { return values[participation_field::kDefined] == 1.0f; }

  static ParticipationRecord fromStore(const ResidentStore& store, int k);
  void toStore(ResidentStore& store, int k) const;
};

// The parameters of the yield analyses (store_map::kYieldParameters), which
// the annual cash flow report reads for its reversion statistics.
namespace yield_field {
inline constexpr int kReversionBasis = 0;  // 0 following, 1 preceding, 2 calendar year following, 3 including
inline constexpr int kCapRate = 1;         // percent; 0 stored means 10
inline constexpr int kCostOfSales = 2;
inline constexpr int kPriceBasis = 3;      // 0 NOI, 1 cash flow
inline constexpr int kYieldInvestor = 4;
inline constexpr int kEquityContributions = 5;   // three pairs: amount, date
inline constexpr int kLenderContributions = 11;  // three pairs: amount, date
inline constexpr int kPriceLessCapitalItems = 18;
inline constexpr int kNoiGrossedByLagVacancy = 19;
inline constexpr int kContributionPairs = 3;
}  // namespace yield_field

inline constexpr int kYieldParameterCount = 31;

struct YieldParameters {
  std::array<float, kYieldParameterCount> values{};
  float operator[](int field) const { return values[static_cast<std::size_t>(field)]; }
  float& operator[](int field) { return values[static_cast<std::size_t>(field)]; }
  static YieldParameters fromStore(const ResidentStore& store);
  void toStore(ResidentStore& store) const;
};

// The month and year of a stored date (the one year.month decoder), and its
// analysis month index (year - start year) x 12 + month.
int dateMonth(float date);
int dateYear(float date);
int dateMonthIndex(float date, int startYear);

}  // namespace lr
