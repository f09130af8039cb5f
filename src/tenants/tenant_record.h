#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "shared/recovery_block.h"
#include "shared/resident_store.h"
#include "shared/value_codes.h"

// The tenant record: 4352 bytes of lease terms as entered, followed by the
// yearly results of the computation. Records move whole between the tenant
// file and the store's tenant record buffer; the first 64 bytes of any record
// (header, name, suite, lease begin) can be read alone into the header peek.
namespace lr {

// Where each block of a tenant record lies, in bytes from the record start.
namespace tenant_layout {
inline constexpr int kRecordBytes = 4352;
inline constexpr int kHeaderPeekBytes = 64;

inline constexpr int kHeader = 0;
inline constexpr int kHeaderInts = 11;
inline constexpr int kName = 22;
inline constexpr int kNameWidth = 18;
inline constexpr int kSuite = 40;
inline constexpr int kSuiteWidth = 8;
inline constexpr int kLeaseBlock = 48;
inline constexpr int kLeaseInts = 17;
inline constexpr int kLeaseData = 82;
inline constexpr int kLeaseSingles = 134;
inline constexpr int kRecaptureNames = 618;
inline constexpr int kRecaptures = 3;
inline constexpr int kRecaptureNameWidth = 18;
// R(i, j): column i = 0..6, attribute j = 0..10, at kRenewalBlock + 4(i + 7j).
inline constexpr int kRenewalBlock = 672;
inline constexpr int kRenewalColumns = 7;
inline constexpr int kRenewalAttributes = 11;
inline constexpr int kBaseRecoveries = 980;
inline constexpr int kBaseRecoveryNames = 1260;
inline constexpr int kRenewalRecoveries = 1386;
inline constexpr int kRenewalRecoveryNames = 1666;
inline constexpr int kRecoveriesPerKind = 7;
inline constexpr int kRecoveryValues = 10;
inline constexpr int kRecoveryBytes = 40;
inline constexpr int kRecoveryNameWidth = 18;
// R(code, year): codes 1..20, years 1..31, year row 32 the descriptors, at
// kResults + 4(20(year - 1) + code - 1).
inline constexpr int kResults = 1792;
inline constexpr int kResultCodes = 20;
inline constexpr int kResultYears = 31;
inline constexpr int kResultDescriptorRow = 32;

inline constexpr int kIntBytes = 2;
inline constexpr int kSingleBytes = 4;

constexpr int headerInt(int n) { return kHeader + kIntBytes * n; }
constexpr int leaseInt(int n) { return kLeaseBlock + kIntBytes * n; }
constexpr int leaseSingle(int n) { return kLeaseData + kSingleBytes * n; }
constexpr int recaptureName(int k) { return kRecaptureNames + kRecaptureNameWidth * (k - 1); }
constexpr int renewal(int i, int j) { return kRenewalBlock + kSingleBytes * (i + kRenewalColumns * j); }
constexpr int result(int code, int year) {
  return kResults + kSingleBytes * (kResultCodes * (year - 1) + code - 1);
}
}  // namespace tenant_layout

// Header ints H[0..10].
namespace header_int {
inline constexpr int kStatus = 0;
inline constexpr int kFreeLink = 1;
inline constexpr int kPreviousRecord = 5;
inline constexpr int kNextOption = 6;
inline constexpr int kReferenceNumber = 7;
inline constexpr int kOptionNumber = 8;
inline constexpr int kTenantNumber = 10;
}  // namespace header_int

// Lease block ints I[0..16].
namespace lease_int {
inline constexpr int kBeginMonth = 0;
inline constexpr int kBeginYear = 1;
inline constexpr int kEndMonth = 2;
inline constexpr int kEndYear = 3;
inline constexpr int kVacancyAllowance = 4;
inline constexpr int kPrimaryClass = 5;
inline constexpr int kSecondaryClass = 6;
inline constexpr int kRenewalTermCount = 7;
inline constexpr int kBaseRecoveryCount = 8;
inline constexpr int kRenewalRecoveryCount = 9;
inline constexpr int kTenantType = 10;
inline constexpr int kChanged = 12;
inline constexpr int kQuickModeFirst = 14;
inline constexpr int kQuickModeSecond = 15;
inline constexpr int kLeasePresentValue = 16;
}  // namespace lease_int

// Lease singles S[0..133]: the fields at fixed places, and the places of the
// numbered entries of the tables.
namespace lease_single {
inline constexpr int kRentYearCountOrInitialRent = 1;  // form 1: years listed; form 2: initial rent
inline constexpr int kRentStepCount = 2;               // form 2
inline constexpr int kRentGrowth = 26;                 // form 1: growth after the listed years
inline constexpr int kMinimumRentForm = 27;
inline constexpr int kInitialSales = 28;
inline constexpr int kSalesYearCount = 29;
inline constexpr int kSalesGrowth = 35;
inline constexpr int kBreakpointMethod = 36;
inline constexpr int kInitialBreakpoint = 37;
inline constexpr int kOverageTierCount = 46;
inline constexpr int kLeasePresentValueEntryCount = 96;
inline constexpr int kLeasePresentValueRecord = 97;
inline constexpr int kSquareFootage = 98;
inline constexpr int kAlternateArea = 99;
inline constexpr int kFreeRentMonths = 100;
inline constexpr int kFreeRentRecoveries = 101;
inline constexpr int kFreeRentCostCenters = 102;  // 102..104
inline constexpr int kCommissionsMethod = 105;
inline constexpr int kCommissionsFigure = 106;
inline constexpr int kCommissionsPayout = 107;
inline constexpr int kAlterationsMethod = 108;
inline constexpr int kAlterationsFigure = 109;
inline constexpr int kAlterationsPayout = 110;
inline constexpr int kAlterationsTaxTreatment = 111;
inline constexpr int kRenewalFreeRentRecoveries = 112;
inline constexpr int kRenewalFreeRentCostCenters = 113;  // 113..115
inline constexpr int kRenewalCommissionsMethod = 116;    // 116..118 as 105..107
inline constexpr int kRenewalAlterationsMethod = 119;    // 119..121 as 108..110
inline constexpr int kRenewalAlterationsTaxTreatment = 122;
inline constexpr int kDepreciationClass = 123;
inline constexpr int kExpensedAtLeaseEnd = 124;
inline constexpr int kBalancePercent = 125;
inline constexpr int kRenewalDepreciationClass = 126;  // 126..128 as 123..125
inline constexpr int kMarketRate = 132;
inline constexpr int kMarketRateGrowth = 133;

// Form 1: rent of lease year k (1..12).
constexpr int rentOfLeaseYear(int k) { return 1 + k; }
// Form 2: step k (1..12), its time and its new rent.
constexpr int stepTime(int k) { return 1 + 2 * k; }
constexpr int stepRent(int k) { return 2 + 2 * k; }
// Not by categories: sales of year k (1..5).
constexpr int salesOfYear(int k) { return 29 + k; }
// By categories: initial sales and growth of category k (1..3).
constexpr int categorySales(int k) { return 28 + 2 * k; }
constexpr int categoryGrowth(int k) { return 29 + 2 * k; }
// Breakpoint method 2: change k (1..4), its date and its new breakpoint.
constexpr int breakpointChangeDate(int k) { return 36 + 2 * k; }
constexpr int breakpointChangeValue(int k) { return 37 + 2 * k; }
// Overage tier k (1..4): its percentage and its sales ceiling.
constexpr int overagePercent(int k) { return 45 + 2 * k; }
constexpr int overageCeiling(int k) { return 46 + 2 * k; }
// Recapture k (1..3): its seven singles start here (the kind first).
constexpr int recapture(int k) { return 48 + 7 * k; }
}  // namespace lease_single

// Recapture singles from lease_single::recapture(k).
namespace recapture_field {
inline constexpr int kKind = 0;
inline constexpr int kPercentOfOverage = 1;
inline constexpr int kAnnualMaximumOrAmountOrBalance = 2;
inline constexpr int kPercentOfRecoveryOrYearsOrTerm = 3;
inline constexpr int kRecoveryFloorOrAnnualMaximum = 4;
inline constexpr int kCostCenterOrBalanceDate = 5;
}  // namespace recapture_field

// Attributes j of the renewal block R(i, j).
namespace renewal_attribute {
inline constexpr int kTermLength = 0;
inline constexpr int kRentMethod = 1;
inline constexpr int kMultiplier = 2;
inline constexpr int kVacantMonths = 3;
inline constexpr int kSales = 4;
inline constexpr int kSquareFootage = 5;
inline constexpr int kRentSteps = 6;
inline constexpr int kWentToMarket = 7;
inline constexpr int kAlterations = 8;
inline constexpr int kCommissions = 9;
inline constexpr int kFreeRentMonths = 10;
}  // namespace renewal_attribute

enum class TenantRecordStatus : std::int16_t {
  VACANT_RECORD = 0,
  BASE_LEASE_RECORD = 1,
  OPTION_RECORD = 3,
  REFERENCE_RECORD = 4,
};

enum class TenantType : std::int16_t { OFFICE = 0, RETAIL = 1, RESIDENTIAL = 2 };

// The recoveries of the base lease (kind 1) or of the renewals (kind 2).
enum class RecoveryKind { BASE_LEASE = 1, RENEWAL = 2 };
static_assert(RecoveryBlock::kValues == tenant_layout::kRecoveryValues);
static_assert(RecoveryBlock::kBytes == tenant_layout::kRecoveryBytes);
static_assert(kRecoveryNameChars == tenant_layout::kRecoveryNameWidth);

namespace tenant_detail {
std::int16_t intAt(std::span<const std::uint8_t> bytes, int offset);
void setIntAt(std::span<std::uint8_t> bytes, int offset, int value);
float singleAt(std::span<const std::uint8_t> bytes, int offset);
void setSingleAt(std::span<std::uint8_t> bytes, int offset, float value);
std::string textAt(std::span<const std::uint8_t> bytes, int offset, int width);
void setTextAt(std::span<std::uint8_t> bytes, int offset, int width, std::string_view text);
// n itself when first <= n <= last, else error 9 (subscript out of range),
// raised out of line.
[[noreturn]] void raiseSubscriptError(int n, const char* what);
inline int checkedIndex(int n, int first, int last, const char* what) {
  if (n < first || n > last) [[unlikely]]
    raiseSubscriptError(n, what);
  return n;
}
}  // namespace tenant_detail

// The fields of the first 64 bytes, shared by the whole record and by the
// header peek: the header ints, the name, the suite and the lease begin.
template <class Record>
class TenantHeaderFields {
 public:
  // H[n], n = 0..10.
  std::int16_t header(int n) const {
    return tenant_detail::intAt(fields(), tenant_layout::headerInt(checkedHeader(n)));
  }
  void setHeader(int n, int value) {
    tenant_detail::setIntAt(fields(), tenant_layout::headerInt(checkedHeader(n)), value);
  }

  TenantRecordStatus status() const { return static_cast<TenantRecordStatus>(header(header_int::kStatus)); }
  void setStatus(TenantRecordStatus status) { setHeader(header_int::kStatus, static_cast<int>(status)); }
  bool hasStatus(TenantRecordStatus wanted) const { return status() == wanted; }
  // Vacant records: the next vacant record, 0 at the end of the free list.
  int freeLink() const { return header(header_int::kFreeLink); }
  void setFreeLink(int record) { setHeader(header_int::kFreeLink, record); }
  // Option records: the previous record of the chain.
  int previousRecord() const { return header(header_int::kPreviousRecord); }
  void setPreviousRecord(int record) { setHeader(header_int::kPreviousRecord, record); }
  // The next option record of the chain, 0 = none.
  int nextOption() const { return header(header_int::kNextOption); }
  void setNextOption(int record) { setHeader(header_int::kNextOption, record); }
  // Reference records: their reference tenant number; base records created by
  // reference: the reference tenant they were copied from.
  int referenceNumber() const { return header(header_int::kReferenceNumber); }
  void setReferenceNumber(int number) { setHeader(header_int::kReferenceNumber, number); }
  // 0 for the base record, k for the k-th option record.
  int optionNumber() const { return header(header_int::kOptionNumber); }
  void setOptionNumber(int number) { setHeader(header_int::kOptionNumber, number); }
  // Base records: the position in tenant_order.
  int tenantNumber() const { return header(header_int::kTenantNumber); }
  void setTenantNumber(int number) { setHeader(header_int::kTenantNumber, number); }

  std::string name() const { return tenant_detail::textAt(fields(), tenant_layout::kName, tenant_layout::kNameWidth); }
  void setName(std::string_view text) {
    tenant_detail::setTextAt(fields(), tenant_layout::kName, tenant_layout::kNameWidth, text);
  }
  std::string suite() const {
    return tenant_detail::textAt(fields(), tenant_layout::kSuite, tenant_layout::kSuiteWidth);
  }
  void setSuite(std::string_view text) {
    tenant_detail::setTextAt(fields(), tenant_layout::kSuite, tenant_layout::kSuiteWidth, text);
  }

  // I[0], I[1]: begin month and year - 1900.
  value_codes::YearMonth leaseBegin() const {
    return value_codes::YearMonth{tenant_detail::intAt(fields(), tenant_layout::leaseInt(lease_int::kBeginYear)),
                                  tenant_detail::intAt(fields(), tenant_layout::leaseInt(lease_int::kBeginMonth))};
  }
  void setLeaseBegin(value_codes::YearMonth begin) {
    tenant_detail::setIntAt(fields(), tenant_layout::leaseInt(lease_int::kBeginMonth), begin.month);
    tenant_detail::setIntAt(fields(), tenant_layout::leaseInt(lease_int::kBeginYear), begin.year);
  }
  // The start-date sort key: 100 x begin year + begin month.
  int startDateKey() const { return 100 * leaseBegin().year + leaseBegin().month; }

  friend bool operator==(const TenantHeaderFields&, const TenantHeaderFields&) = default;

 private:
  static int checkedHeader(int n) { return tenant_detail::checkedIndex(n, 0, tenant_layout::kHeaderInts - 1, "H"); }
  std::span<const std::uint8_t> fields() const { return static_cast<const Record&>(*this).bytes(); }
  std::span<std::uint8_t> fields() { return static_cast<Record&>(*this).bytes(); }
};

// The first 64 bytes of a tenant record, as the header peek holds them.
class TenantHeaderPeek : public TenantHeaderFields<TenantHeaderPeek> {
 public:
  static constexpr int kBytes = tenant_layout::kHeaderPeekBytes;

  // All numbers 0, name and suite blank.
  TenantHeaderPeek();
  // Exactly 64 bytes (error 62 otherwise).
  static TenantHeaderPeek fromBytes(std::span<const std::uint8_t> bytes);
  // From and to the store's TenantHeaderPeek region.
  static TenantHeaderPeek fromStore(const ResidentStore& store);
  void toStore(ResidentStore& store) const;

  std::span<const std::uint8_t> bytes() const { return bytes_; }
  std::span<std::uint8_t> bytes() { return bytes_; }
  friend bool operator==(const TenantHeaderPeek&, const TenantHeaderPeek&) = default;

 private:
  std::array<std::uint8_t, kBytes> bytes_{};
};

class TenantRecord : public TenantHeaderFields<TenantRecord> {
 public:
  static constexpr int kBytes = tenant_layout::kRecordBytes;

  // A new record: all numbers 0, all texts blank.
  TenantRecord();
  // Exactly 4352 bytes (error 62 otherwise), kept byte for byte.
  static TenantRecord fromBytes(std::span<const std::uint8_t> bytes);
  // The same, made in place.
  explicit TenantRecord(std::span<const std::uint8_t> bytes);
  // The same bytes taken in place of this record's.
  void assign(std::span<const std::uint8_t> bytes);
  // From and to the store's TenantRecordBuffer.
  static TenantRecord fromStore(const ResidentStore& store);
  void toStore(ResidentStore& store) const;

  std::span<const std::uint8_t> bytes() const { return bytes_; }
  std::span<std::uint8_t> bytes() { return bytes_; }
  friend bool operator==(const TenantRecord&, const TenantRecord&) = default;

  // The first 64 bytes, and writing them back over this record's.
  TenantHeaderPeek headerPeek() const;
  void setHeaderPeek(const TenantHeaderPeek& peek);

  // A vacant record: every number 0 and every text blank, except the free
  // list link H[1].
  void vacate(int freeLink);

  // I[n], n = 0..16.
  std::int16_t leaseInt(int n) const;
  void setLeaseInt(int n, int value);
  // I[2], I[3]: end month and year - 1900.
  value_codes::YearMonth leaseEnd() const;
  void setLeaseEnd(value_codes::YearMonth end);
  TenantType tenantType() const { return static_cast<TenantType>(leaseInt(lease_int::kTenantType)); }
  bool isRetail() const { return tenantType() == TenantType::RETAIL; }
  // I[12]: set by every program that changes the tenant, cleared by the
  // computation.
  bool changedSinceComputation() const { return leaseInt(lease_int::kChanged) == 1; }
  void markChanged() { setLeaseInt(lease_int::kChanged, 1); }
  void clearChanged() { setLeaseInt(lease_int::kChanged, 0); }

  // S[n], n = 0..133.
  float leaseSingle(int n) const;
  void setLeaseSingle(int n, float value);
  float squareFootage() const { return leaseSingle(lease_single::kSquareFootage); }

  // Name of recapture k, 1..3.
  std::string recaptureName(int k) const;
  void setRecaptureName(int k, std::string_view text);

  // R(i, j), i = 0..6, j = 0..10.
  float renewal(int i, int j) const;
  void setRenewal(int i, int j, float value);

  // Recovery k (1..7) of a kind and its name.
  RecoveryBlock recovery(RecoveryKind kind, int k) const;
  void setRecovery(RecoveryKind kind, int k, const RecoveryBlock& block);
  std::string recoveryName(RecoveryKind kind, int k) const;
  void setRecoveryName(RecoveryKind kind, int k, std::string_view text);

  // Results R(code, year), code 1..20, year 1..31 (32: the descriptor row).
  float result(int code, int year) const;
  void setResult(int code, int year, float value);
  float resultDescriptor(int code) const { return result(code, tenant_layout::kResultDescriptorRow); }
  void setResultDescriptor(int code, float value) { setResult(code, tenant_layout::kResultDescriptorRow, value); }
  void clearResults();

 private:
  // Every constructor sets all the bytes: a new record zeroes them and
  // blanks its texts, a record from bytes copies them all in.
  std::array<std::uint8_t, kBytes> bytes_;
};

}  // namespace lr
