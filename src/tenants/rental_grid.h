#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "platform/drives.h"

// The rental grid LRRNTGRD.TBL on the system drive, one for all projects:
// for each secondary classification category (the position 1..50 of a
// secondary code) eleven square-footage ranges with a market-rent
// multiplier each. Range k runs from above the limit of range k - 1 (0 for
// range 1) up to its own limit; the limit of range 11 is -1, "And Up".
//
// The file is text, one line per category 1..N, each line the category
// ("##") and then eleven times "," + limit ("#####") + "," + multiplier
// ("##.##"): 134 characters and CR LF.
namespace lr::rental_grid {

inline constexpr std::string_view kFileName = "LRRNTGRD.TBL";
inline constexpr int kCategories = 50;
inline constexpr int kRanges = 11;
inline constexpr float kAndUp = -1.0f;
// Limits are typed in five digits; the range below "And Up" ends under this.
inline constexpr float kLimitCeiling = 100000.0f;

struct Range {
  float limit = 0.0f;
  float multiplier = 0.0f;
  friend bool operator==(const Range&, const Range&) = default;
};

class RentalGrid {
 public:
  // Range k (1..11) of category c (1..50); error 9 outside.
  Range& range(int category, int k);
  const Range& range(int category, int k) const;

  // True when the file held a line for the category.
  bool loaded(int category) const;
  // The number of categories read from the file, and the last one read
  // (0 when none was).
  int categoriesRead() const { return categoriesRead_; }
  int lastCategoryRead() const { return lastCategoryRead_; }
  void markRead(int category);

  friend bool operator==(const RentalGrid&, const RentalGrid&) = default;

 private:
  std::array<std::array<Range, kRanges>, kCategories> ranges_{};
  std::array<bool, kCategories> loaded_{};
  int categoriesRead_ = 0;
  int lastCategoryRead_ = 0;
};

// Reads the grid from the file's text, line by line. Reading stops at the
// end, at a category outside 1..50, and at a line that does not hold the
// category and eleven pairs of numbers or holds a limit or multiplier out of
// range (a limit -1 or 0..99999, a multiplier 0..99.99): what was read
// before stays.
RentalGrid readGrid(std::string_view content);

// The grid of the file on the system drive; nothing when the file is
// missing or cannot be read.
std::optional<RentalGrid> loadGrid(const Drives& drives, const std::string& fileName);

// The line of one category, with its CR LF.
std::string gridLine(const RentalGrid& grid, int category);
// The lines of categories 1..count.
std::string gridText(const RentalGrid& grid, int count);

// The multiplier of category c for a tenant of the square footage: that of
// the first of ranges 1..10 whose limit exceeds it, else that of range 11.
// Nothing for a category outside 1..50 or not in the file, and for a
// multiplier of 0: the tenant's own multiplier then stays.
std::optional<float> multiplierFor(const RentalGrid& grid, int category, float squareFootage);

// A multiplier as typed: 0 and above, and shown by "##.##" without growing
// past its five positions (so below 99.995).
bool acceptedMultiplier(double value);

}  // namespace lr::rental_grid
