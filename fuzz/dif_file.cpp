// A Data Interchange Format sheet as the spreadsheet tenant generator reads it.
#include <vector>

#include "fuzz_machine.h"
#include "fuzz_target.h"
#include "tenants/dif_file.h"

namespace lr::fuzz {
namespace {

void read(std::span<const std::uint8_t> file) {
  try {
    const dif::Sheet sheet = dif::readSheet(file);
    for (const auto& row : sheet.rows) (void)row.size();
  } catch (const dif::ReadError&) {
    // A damaged sheet is refused with the row and column it names.
  }
}

std::vector<Bytes> seeds() {
  // Two columns, two rows: a label and a number, as spreadsheets write them.
  return {bytesOf("TABLE\r\n0,1\r\n\"TENANTS\"\r\nVECTORS\r\n0,2\r\n\"\"\r\nTUPLES\r\n0,2\r\n\"\"\r\nDATA\r\n0,0\r\n\"\"\r\n"
                  "-1,0\r\nBOT\r\n1,0\r\n\"NAME\"\r\n1,0\r\n\"SF\"\r\n-1,0\r\nBOT\r\n1,0\r\n\"ALPHA \"\"A\"\"\"\r\n"
                  "0,1500\r\nV\r\n-1,0\r\nEOD\r\n\x1a"),
          bytesOf("TABLE\n0,1\n\"\"\nVECTORS\n0,1\n\"\"\nTUPLES\n0,1\n\"\"\nDATA\n0,0\n\"\"\n-1,0\nBOT\n0,0\nNA\n-1,0\nEOD\n")};
}

const TargetRegistration kTarget{{"dif_file", &read, &seeds}};

}  // namespace
}  // namespace lr::fuzz
