// LRRNTGRD.TBL, the rental grid, as the tenant generator reads it.
#include "fuzz_machine.h"
#include "fuzz_target.h"
#include "tenants/rental_grid.h"

namespace lr::fuzz {
namespace {

void read(std::span<const std::uint8_t> file) {
  const rental_grid::RentalGrid grid =
      rental_grid::readGrid(std::string_view(reinterpret_cast<const char*>(file.data()), file.size()));
  // Looks up each category, whether or not the file gave it ranges.
  for (int category = 1; category <= rental_grid::kCategories; ++category) {
    for (const float area : {0.0f, 500.0f, 99999.0f, 250000.0f}) (void)rental_grid::multiplierFor(grid, category, area);
  }
}

std::vector<Bytes> seeds() {
  rental_grid::RentalGrid grid;
  // Fills and marks three categories, the same number gridText() is given below.
  for (int category = 1; category <= 3; ++category) {
    for (int k = 1; k <= rental_grid::kRanges; ++k) {
      // Range 2, for example, gets 2000 and the multiplier 1.1; the last range takes kAndUp in
      // place of k times 1000.
      grid.range(category, k) = {k == rental_grid::kRanges ? rental_grid::kAndUp : 1000.0f * static_cast<float>(k),
                                  1.0f + 0.05f * static_cast<float>(k)};
    }
    grid.markRead(category);
  }
  return {bytesOf(rental_grid::gridText(grid, 3))};
}

const TargetRegistration kTarget{{"rental_grid", &read, &seeds}};

}  // namespace
}  // namespace lr::fuzz
