// lrquick: builds the quick input mode's files LRQUICK.IMG, .TBL and .LRQ from their readable sources.
#include <exception>
#include <filesystem>
#include <iostream>

#include "background/quick_files.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: lrquick <source folder> <output folder>\n"
                 "  reads template.txt and the page sources of screens/ in the source folder and\n"
                 "  writes LRQUICK.IMG, LRQUICK.TBL and LRQUICK.LRQ into the output folder\n";
    return 2;
  }
  try {
    const lr::quick_files::QuickFileImages files = lr::quick_files::buildQuickFiles(argv[1]);
    lr::quick_files::writeQuickFiles(files, argv[2]);
  } catch (const std::exception& error) {
    std::cerr << "lrquick: " << error.what() << "\n";
    return 1;
  }
  return 0;
}
