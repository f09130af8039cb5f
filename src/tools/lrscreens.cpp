// lrscreens: builds the shipped screen files LRSCREEN.IMG, .TBL and .MSG from their readable sources.
#include <exception>
#include <filesystem>
#include <iostream>

#include "shared/screen_files.h"

// Hands both folders to the screen_files functions and turns a standard exception into a message
// and exit code 1; a wrong argument count gives 2.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: lrscreens <source folder> <output folder>\n"
                 "  reads record_map.txt and the page sources of the source folder and writes\n"
                 "  LRSCREEN.IMG, LRSCREEN.TBL and LRSCREEN.MSG into the output folder\n";
    return 2;
  }
  try {
    const std::filesystem::path sources = argv[1];
    const std::filesystem::path output = argv[2];
    // All images are built before any is written, so a build error ends the run with the output
    // folder untouched.
    const lr::screen_files::ScreenFileImages files = lr::screen_files::buildScreenFiles(sources);
    lr::screen_files::writeScreenFiles(files, output);
  } catch (const std::exception& error) {
    std::cerr << "lrscreens: " << error.what() << "\n";
    return 1;
  }
  return 0;
}
