#include <gtest/gtest.h>
#include <filesystem>
#include "shared/screen_files.h"
#include "test_support.h"
namespace lr { namespace {
TEST(RoadTest, Explore) {
  test::TestMachine m;
  const auto files = screen_files::buildScreenFiles(std::filesystem::path(LR_SOURCE_DIR) / "data" / "screens");
  m.drives.replaceFile("C:LRSCREEN.IMG", files.image);
  m.drives.replaceFile("C:LRSCREEN.TBL", files.fields);
  m.drives.replaceFile("C:LRSCREEN.MSG", files.help);
  m.drives.replaceText("LRCONF12.CON", test::configurationLine("\"C:\",\"C:\",2,10,66,1,1,1,0,0,0,0,0,0,0"));
  const char* env = std::getenv("ROAD_KEYS");
  m.type(env ? env : "");
  try { int rc = runPrograms(m.session, "LR"); std::printf("RC %d\n", rc); } catch (const KeyScriptExhausted&) {}
  std::printf("%s", m.dump().c_str()); if (m.drives.exists("C:ROADRRL.LRR")) std::printf("REPORT\n%s", m.drives.readText("C:ROADRRL.LRR").c_str()); std::printf("CURSOR %d %d\n", m.screen.cursorRow(), m.screen.cursorColumn());
}
}}
