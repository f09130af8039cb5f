#pragma once

#include <array>

#include "shared/analysis_calendar.h"
#include "tenants/tenant_record.h"

// What the retail sales computation keeps between the terms of a tenant and
// while it works on one record. Kept apart from the computation itself so
// that the lease terms can hold it without knowing how sales are computed.
namespace lr {

inline constexpr int kSalesCategories = 3;
inline constexpr int kRecaptureDefinitions = tenant_layout::kRecaptures;

// A monthly sales level (before the seasonal profile) at the end of a term.
struct SalesLevel {
  bool held = false;
  float level = 0.0f;
  MonthIndex end = 0;
};

// Carried across the terms and records of one tenant (cleared with the
// tenant): the sales level at the end of the previous term (the three
// categories together when sales are by categories), and each category's
// own last level.
struct SalesCarryOver {
  SalesLevel previous;
  std::array<SalesLevel, kSalesCategories> categories{};
};

// Kept while one record is computed (its own term and its renewals).
struct RetailRecordState {
  // The record's lease singles as the sales computation works on them: a
  // renewal may re-establish the overage levels, their rate and the sales
  // growth, which then hold for the later renewals of the record. Never
  // written back.
  bool initialised = false;
  std::array<float, tenant_layout::kLeaseSingles> lease{};
  bool by_categories = false;

  // Recaptures of the record's own term: prepared after its overage, taken
  // by year, posted at its end. recaptured[y - 1] is RC(y) of series year y
  // (0 or negative); fund_rest[i] the part of definition i's sinking fund
  // not yet recaptured.
  bool recaptures_prepared = false;
  std::array<float, kAnalysisYearCount> recaptured{};
  std::array<float, kRecaptureDefinitions> fund_rest{};
};

}  // namespace lr
