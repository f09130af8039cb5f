/*
 * Parses the rental grid's text into a table in memory, writes it back as text, and looks up the
 * multiplier for a tenant's area. Reading splits the text into lines, checks each value, and
 * stores a category once its whole line is accepted, so a bad line never leaves half a category
 * behind. Access to the ranges is one-based and throws a DosError outside the bounds; the lookup
 * asks first whether the category was loaded and so returns nothing instead.
 */
#include "tenants/rental_grid.h"

#include <cctype>
#include <cmath>
#include <vector>

#include "platform/dos_error.h"
#include "shared/text_format.h"

namespace lr::rental_grid {

namespace {

void checkCategory(int category) {
  if (category < 1 || category > kCategories) {
    throw DosError(dos::kSubscriptOutOfRange, "rental grid category " + std::to_string(category));
  }
}

void checkRange(int k) {
  if (k < 1 || k > kRanges) throw DosError(dos::kSubscriptOutOfRange, "rental grid range " + std::to_string(k));
}

// A -1 is accepted in ranges 1..10 too; multiplierFor then passes over that range, because -1
// exceeds no area of 0 or more.
bool acceptedLimit(double limit) { return limit == kAndUp || (limit >= 0.0 && limit < kLimitCeiling); }

}  // namespace

Range& RentalGrid::range(int category, int k) {
  checkCategory(category);
  checkRange(k);
  return ranges_[static_cast<std::size_t>(category - 1)][static_cast<std::size_t>(k - 1)];
}

// Casting const away shares the two bounds checks; the other overload changes nothing itself, and
// the result is const again.
const Range& RentalGrid::range(int category, int k) const { return const_cast<RentalGrid&>(*this).range(category, k); }

// A category outside 1..50 gives false instead of an error, which lets multiplierFor ask before it
// calls range().
bool RentalGrid::loaded(int category) const {
  return category >= 1 && category <= kCategories && loaded_[static_cast<std::size_t>(category - 1)];
}

// The last category follows the order of the calls, not the highest number, and a category marked
// twice is counted twice.
void RentalGrid::markRead(int category) {
  checkCategory(category);
  loaded_[static_cast<std::size_t>(category - 1)] = true;
  ++categoriesRead_;
  lastCategoryRead_ = category;
}

bool acceptedMultiplier(double value) { return value >= 0.0 && value < 99.995; }

// The values of one line: numbers written as the templates write them
// (blanks, an optional "-", digits, an optional point and digits); nothing
// when a value is anything else.
std::optional<std::vector<double>> lineValues(std::string_view line) {
  std::vector<double> values;
  CsvReader reader{std::string(line)};
  while (const auto field = reader.text()) {
    std::string_view text = *field;
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    std::size_t i = text.starts_with('-') ? 1 : 0;
    const std::size_t digits = i;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
    if (i < text.size() && text[i] == '.') {
      ++i;
      while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
    }
    // An empty field or a lone "-" leaves i at digits; "12x" or a trailing blank leaves it short
    // of the end.
    if (i == digits || i != text.size()) return std::nullopt;
    values.push_back(readNumber(text));
  }
  return values;
}

RentalGrid readGrid(std::string_view content) {
  RentalGrid grid;
  constexpr std::size_t kLineValues = 1 + 2 * kRanges;
  while (!content.empty()) {
    const std::size_t end = content.find('\n');
    std::string_view line = content.substr(0, end);
    // A last line without a line feed is still read: the rest becomes empty and the loop ends
    // after it.
    content = end == std::string_view::npos ? std::string_view() : content.substr(end + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    const auto values = lineValues(line);
    if (!values || values->size() != kLineValues) break;
    const double category = (*values)[0];
    // The floor test refuses a category such as 2.5, which the cast to int below would turn into
    // 2.
    if (category != std::floor(category) || category < 1 || category > kCategories) break;
    std::array<Range, kRanges> ranges{};
    bool accepted = true;
    for (std::size_t k = 0; k < ranges.size(); ++k) {
      // Value 0 is the category, so k = 0 takes values 1 and 2, and k = 10 takes 21 and 22.
      const double limit = (*values)[1 + 2 * k];
      const double multiplier = (*values)[2 + 2 * k];
      accepted = accepted && acceptedLimit(limit) && acceptedMultiplier(multiplier);
      ranges[k] = Range{static_cast<float>(limit), static_cast<float>(multiplier)};
    }
    if (!accepted) break;
    const int c = static_cast<int>(category);
    for (int k = 1; k <= kRanges; ++k) grid.range(c, k) = ranges[static_cast<std::size_t>(k - 1)];
    grid.markRead(c);
  }
  return grid;
}

std::optional<RentalGrid> loadGrid(const Drives& drives, const std::string& fileName) {
  try {
    if (!drives.exists(fileName)) return std::nullopt;
    return readGrid(drives.readText(fileName));
  } catch (const DosError&) {
    return std::nullopt;
  }
}

std::string gridLine(const RentalGrid& grid, int category) {
  std::string line = formatTemplate("##", category);
  for (int k = 1; k <= kRanges; ++k) {
    const Range& range = grid.range(category, k);
    line += "," + formatTemplate("#####", range.limit) + "," + formatTemplate("##.##", range.multiplier);
  }
  return line + "\r\n";
}

std::string gridText(const RentalGrid& grid, int count) {
  std::string text;
  // Categories that were never loaded are written too, with whatever their ranges hold, so the
  // lines have no gaps. A count above 50 is cut to 50.
  for (int c = 1; c <= count && c <= kCategories; ++c) text += gridLine(grid, c);
  return text;
}

std::optional<float> multiplierFor(const RentalGrid& grid, int category, float squareFootage) {
  if (!grid.loaded(category)) return std::nullopt;
  // Range 11 is the fallback when no limit exceeds the area. With limits 1000 and 2000, an area of
  // 999 takes range 1, while exactly 1000 takes range 2.
  float multiplier = grid.range(category, kRanges).multiplier;
  for (int k = 1; k < kRanges; ++k) {
    if (grid.range(category, k).limit > squareFootage) {
      multiplier = grid.range(category, k).multiplier;
      break;
    }
  }
  if (multiplier == 0.0f) return std::nullopt;
  return multiplier;
}

}  // namespace lr::rental_grid
