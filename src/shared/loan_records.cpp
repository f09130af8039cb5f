/*
 * Copies loan, participation and yield records between the resident store and plain structs, and
 * splits stored dates into year and month. Both record kinds pass through one pair of templates,
 * so their layout in the store is handled in one place. The structs are copies: a changed field
 * reaches the store when toStore is called.
 */
#include "shared/loan_records.h"

#include "shared/value_codes.h"

namespace lr {

namespace {

// Record supplies kSingles, the number of singles to copy (48 for a loan, 24 for a participation).
// Index j is the same in the struct and in the store slot, so the field constants serve both.
template <class Record>
Record recordFromStore(const ResidentStore& store, store_map::StoreRecords<float> region, const store_map::StoreTextArray& names,
                       int k) {
  Record record;
  const StoreArray<float> slot = region.record(k);
  for (int j = 0; j < Record::kSingles; ++j) record.values[static_cast<std::size_t>(j)] = store.get(slot[j]);
  record.name = store.get(names.name(k));
  return record;
}

template <class Record>
void recordToStore(const Record& record, ResidentStore& store, store_map::StoreRecords<float> region,
                   const store_map::StoreTextArray& names, int k) {
  const StoreArray<float> slot = region.record(k);
  for (int j = 0; j < Record::kSingles; ++j) store.put(slot[j], record.values[static_cast<std::size_t>(j)]);
  store.put(names.name(k), record.name);
}

}  // namespace

LoanRecord LoanRecord::fromStore(const ResidentStore& store, int k) {
  return recordFromStore<LoanRecord>(store, store_map::kLoans, store_map::kLoanNames, k);
}

void LoanRecord::toStore(ResidentStore& store, int k) const {
  recordToStore(*this, store, store_map::kLoans, store_map::kLoanNames, k);
}

ParticipationRecord ParticipationRecord::fromStore(const ResidentStore& store, int k) {
  return recordFromStore<ParticipationRecord>(store, store_map::kParticipations, store_map::kParticipationNames, k);
}

void ParticipationRecord::toStore(ResidentStore& store, int k) const {
  recordToStore(*this, store, store_map::kParticipations, store_map::kParticipationNames, k);
}

YieldParameters YieldParameters::fromStore(const ResidentStore& store) {
  YieldParameters parameters;
  for (int j = 0; j < kYieldParameterCount; ++j) {
    parameters.values[static_cast<std::size_t>(j)] = store.get(store_map::kYieldParameters[j]);
  }
  return parameters;
}

void YieldParameters::toStore(ResidentStore& store) const {
  for (int j = 0; j < kYieldParameterCount; ++j) {
    store.put(store_map::kYieldParameters[j], values[static_cast<std::size_t>(j)]);
  }
}

int dateYear(float date) { return value_codes::decodeYearMonth(date).year; }

int dateMonth(float date) { return value_codes::decodeYearMonth(date).month; }

// The first month of the start year is 1, not 0: a start year of 1990 and a date decoded as March
// 1992 give 2 x 12 + 3 = 27. Dates before the start year give 0 or less. startYear must count
// years as the decoder does.
int dateMonthIndex(float date, int startYear) { return (dateYear(date) - startYear) * 12 + dateMonth(date); }

}  // namespace lr
