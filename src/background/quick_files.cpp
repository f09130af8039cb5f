/*
 * Names the quick files on the system drive, looks for the ones that are absent, loads the
 * template, and builds and writes the set from its sources. The runtime half works on a Session or
 * its state. The build half passes a QuickFileImages from buildQuickFiles to writeQuickFiles, so a
 * fault in any source is thrown before an output is touched. The screen and field files are left
 * to screen_files throughout.
 */
#include "background/quick_files.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "background/background_file.h"
#include "background/standard_background.h"

namespace lr::quick_files {

std::string templateFile(const SharedState& state) { return state.systemFile(kTemplateFileName); }
std::string imageFile(const SharedState& state) { return screen_files::imageFile(state, kScreenFiles); }
std::string fieldFile(const SharedState& state) { return screen_files::fieldFile(state, kScreenFiles); }

std::vector<std::string> missingFiles(Session& session, bool withTemplate) {
  std::vector<std::string> names;
  if (withTemplate) names.push_back(templateFile(session.state));
  names.push_back(imageFile(session.state));
  names.push_back(fieldFile(session.state));
  std::vector<std::string> missing;
  for (const std::string& name : names) {
    if (!session.drives().fileLength(name)) missing.push_back(name);
  }
  return missing;
}

void loadTemplate(Session& session) { background_file::loadProjectFrom(session, templateFile(session.state)); }

QuickFileImages buildQuickFiles(const std::filesystem::path& sourceFolder) {
  QuickFileImages files;
  files.screens = screen_files::buildScreenFiles(sourceFolder / "screens", kScreenFiles);
  const std::filesystem::path templateSource = sourceFolder / "template.txt";
  std::ifstream in(templateSource, std::ios::binary);
  if (!in) throw screen_files::ScreenSourceError(templateSource.string() + ": cannot be read");
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  const std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  try {
    files.template_image = standard_background::buildImage(source);
  } catch (const std::invalid_argument& error) {
    // buildImage gets only the text, so the file name is put in front of its message here.
    throw std::invalid_argument("template.txt: " + std::string(error.what()));
  }
  return files;
}

void writeQuickFiles(const QuickFileImages& files, const std::filesystem::path& outputFolder) {
  screen_files::writeScreenFiles(files.screens, outputFolder, kScreenFiles);
  const std::filesystem::path target = outputFolder / std::string(kTemplateFileName);
  std::filesystem::path fresh = target;
  // Appends to the name itself, giving LRQUICK.LRQ.new in the same folder.
  fresh += ".new";
  {
    std::ofstream out(fresh, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(files.template_image.data()),
              static_cast<std::streamsize>(files.template_image.size()));
    // Closing before the test flushes the buffer, so a late write error is seen before the old
    // template is replaced.
    out.close();
    if (!out) throw screen_files::ScreenSourceError(fresh.string() + ": cannot be written");
  }
  std::filesystem::rename(fresh, target);
}

}  // namespace lr::quick_files
