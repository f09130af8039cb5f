#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/drives.h"
#include "shared/screen_files.h"
#include "shared/session.h"

// The files of the quick input mode on the system drive: the template a new
// quick project starts from (a whole background image), and the screen
// images and field tables of its pages. All three are generated at build
// time from data/quick: template.txt in the language of the standard
// background file, and the page sources of screens/ with their record map.
namespace lr::quick_files {

inline constexpr std::string_view kTemplateFileName = "LRQUICK.LRQ";  // QuickTemplateFile
inline constexpr std::string_view kImageFileName = "LRQUICK.IMG";     // QuickImageFile
inline constexpr std::string_view kFieldFileName = "LRQUICK.TBL";     // QuickFieldFile

// Images of 21 rows shown from screen row 3; no help pages.
inline constexpr screen_files::ScreenFileSet kScreenFiles{kImageFileName, kFieldFileName, "", 21, 3};

// <system drive>LRQUICK.LRQ, .IMG and .TBL.
std::string templateFile(const SharedState& state);
std::string imageFile(const SharedState& state);
std::string fieldFile(const SharedState& state);

// The full names of the quick files that the system drive does not hold (the
// template only when it is asked for); empty when every one is there.
std::vector<std::string> missingFiles(Session& session, bool withTemplate);

// Reads the template into the store as the project selection reads a
// background file (records 0..4 and 64..66), then the project header, the
// tenant order and the tenant directory into the shared state. A missing
// or short template is a DosError (53, 62) that leaves the store as it was.
void loadTemplate(Session& session);

// ------------------------------------------------------- build time

struct QuickFileImages {
  screen_files::ScreenFileImages screens;  // image and fields
  Bytes template_image;                    // 53600 bytes
};

// Builds the three files from a source folder holding template.txt and
// screens/; a fault of the sources is a ScreenSourceError or an
// std::invalid_argument naming the file and line.
QuickFileImages buildQuickFiles(const std::filesystem::path& sourceFolder);
// Writes LRQUICK.IMG, .TBL and .LRQ into a host folder, each written whole to
// a new file and renamed over the old one.
void writeQuickFiles(const QuickFileImages& files, const std::filesystem::path& outputFolder);

}  // namespace lr::quick_files
