#pragma once

#include <filesystem>

#include "background/quick_files.h"
#include "test_support.h"

// The quick input mode's files as the build generates them from data/quick.
namespace lr::test {

inline const quick_files::QuickFileImages& shippedQuickFiles() {
  static const quick_files::QuickFileImages files =
      quick_files::buildQuickFiles(std::filesystem::path(LR_SOURCE_DIR) / "data" / "quick");
  return files;
}

// LRQUICK.LRQ, .IMG and .TBL on a drive ("C:").
inline void installQuickFiles(Drives& drives, const std::string& drive = "C:") {
  const quick_files::QuickFileImages& files = shippedQuickFiles();
  drives.replaceFile(drive + std::string(quick_files::kTemplateFileName), files.template_image);
  drives.replaceFile(drive + std::string(quick_files::kImageFileName), files.screens.image);
  drives.replaceFile(drive + std::string(quick_files::kFieldFileName), files.screens.fields);
}

}  // namespace lr::test
