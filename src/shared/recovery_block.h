#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "shared/resident_store.h"
#include "shared/value_codes.h"

// One recovery: ten singles C[0..9], C[0] the method, C[1..8] its
// parameters, C[9] the cost center (its position 1..20 in the project's cost
// center list, 0 none). A tenant's recoveries and the project's global
// recoveries are described by the same block; the readers of the parameters
// that more than one program interprets (the pages, the computation, the
// reports) decode them here.
namespace lr {

enum class RecoveryMethod : int {
  CPI_RENTAL_ADJUSTMENT = 1,
  EXPENSE_SHARE = 2,
  AMOUNTS_WITH_GROWTH = 3,
  RATES_IN_COMBINATION = 4,
  GLOBAL_ESCALATION = 5,
  PERCENT_OF_RENT = 6,
  DIRECT_INPUT = 7,
};
inline constexpr int kRecoveryMethods = 7;

struct RecoveryBlock {
  static constexpr int kValues = 10;
  static constexpr int kBytes = 40;
  static constexpr int kCostCenter = 9;

  std::array<float, kValues> values{};

  // C[c], c = 0..9 (error 9 outside).
  float value(int c) const;
  void setValue(int c, float v);
  RecoveryMethod method() const { return static_cast<RecoveryMethod>(value_codes::wholeCode(values[0])); }
  int methodNumber() const { return value_codes::wholeCode(values[0]); }
  bool hasMethod() const { return methodNumber() >= 1 && methodNumber() <= kRecoveryMethods; }
  int costCenter() const { return value_codes::wholeCode(values[kCostCenter]); }
  void clear() { values.fill(0.0f); }

  static RecoveryBlock fromBytes(std::span<const std::uint8_t> bytes);
  void writeTo(std::span<std::uint8_t> bytes) const;
  friend bool operator==(const RecoveryBlock&, const RecoveryBlock&) = default;
};

// When a pro rata share of expenses is paid (C[6]): any value of 0 or
// below is the accrual basis (the current year), 1 the cash basis (one year
// in arrears), any value above 1 the standard passthrough. The pages store
// 0, 1 or 2; the computation and the reports read the field through this.
enum class ProRataTiming { ACCRUAL = 0, CASH = 1, STANDARD_PASSTHROUGH = 2 };
ProRataTiming proRataTiming(float c6);

// ------------------------------------------------------------ globals

// The project's global recoveries in the store: mnemonic, name and block of
// global recovery g (1..30).
inline constexpr int kMostGlobalRecoveries = 30;
// The members a global escalation group holds (C[2]..C[8]).
inline constexpr int kMostGroupMembers = 7;
inline constexpr int kGlobalMnemonicWidth = 4;
inline constexpr int kRecoveryNameChars = 18;

RecoveryBlock globalRecoveryBlock(const ResidentStore& store, int g);
void putGlobalRecoveryBlock(ResidentStore& store, int g, const RecoveryBlock& block);
std::string globalRecoveryMnemonic(const ResidentStore& store, int g);
void putGlobalRecoveryMnemonic(ResidentStore& store, int g, std::string_view mnemonic);
std::string globalRecoveryName(const ResidentStore& store, int g);
void putGlobalRecoveryName(ResidentStore& store, int g, std::string_view name);

// A whole number first..last read from a block; anything else is a damaged
// block (error 9).
int checkedBlockNumber(float value, int first, int last, const char* what);
// A global recovery a block names: one of the project's 1..globalCount
// (error 9 otherwise).
int checkedGlobalRecovery(float value, int globalCount, const char* what);

// The components of global recovery g, in order: g itself when its method
// is not a global escalation, else its members, a member that is itself a
// group giving its own members (groups one level further down are left
// out). At most 15; further components are left out. A group whose size or
// members the block cannot hold is error 9.
inline constexpr int kMostGlobalComponents = 15;
std::vector<int> globalRecoveryComponents(const ResidentStore& store, int g, int globalCount);

}  // namespace lr
