// lrinitlot: builds the shipped standard background file INIT.LOT from its readable source.
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "background/standard_background.h"

// Exits with 2 on a wrong argument count, 1 on any standard exception and 0 once the file is
// written. The image is complete in memory before the output is opened, so a source that
// buildImage rejects leaves an existing INIT.LOT untouched.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: lrinitlot <source file> <output folder>\n"
                 "  reads the standard background source and writes INIT.LOT into the output folder\n";
    return 2;
  }
  try {
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) throw std::runtime_error(std::string("cannot read ") + argv[1]);
    const std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const lr::Bytes image = lr::standard_background::buildImage(source);
    const std::filesystem::path output =
        std::filesystem::path(argv[2]) / std::string(lr::standard_background::kFileName);
    std::ofstream out(output, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
    // Closing flushes the last buffered bytes, so the test below also catches a failed open or a
    // full disk.
    out.close();
    if (!out) throw std::runtime_error("cannot write " + output.string());
  } catch (const std::exception& error) {
    std::cerr << "lrinitlot: " << argv[1] << ": " << error.what() << "\n";
    return 1;
  }
  return 0;
}
