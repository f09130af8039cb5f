#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "cashflow/consolidated_projection.h"
#include "cashflow/projection_file.h"
#include "cashflow/spreadsheet_cash_flow_file.h"
#include "compute/transfer_status_file.h"
#include "shared/store_map.h"
#include "test_support.h"

namespace lr {
namespace {

std::string crlfLines(const std::vector<std::string>& texts) {
  std::string all;
  for (const std::string& text : texts) all += text + "\r\n";
  return all;
}

// ------------------------------------------------------------ projection file read back

TEST(ProjectionFileReader, HeaderRecordsAndDamage) {
  const ProjectionFileContent file = readProjectionFile(crlfLines({
      " 1, 95, 2,\"SUNSET PLAZA\",\"PRO FORMA ANALYSIS\"",
      "1840, 1200,-50,\"ALL TENANTS       \"",
  }));
  EXPECT_EQ(file.header.first_year, 95);
  EXPECT_EQ(file.header.years, 2);
  EXPECT_EQ(file.header.subtitle, "PRO FORMA ANALYSIS");
  ASSERT_EQ(file.lines.size(), 1u);
  EXPECT_EQ(file.lines[0].code, 1840);
  EXPECT_EQ(file.lines[0].amounts, (std::vector<double>{1200.0, -50.0}));
  for (const char* damaged : {" 1, 95, 2,\"T\"\r\n", " 13, 95, 2,\"T\",\"S\"\r\n", " 1, 95, 40,\"T\",\"S\"\r\n",
                              " 1, 95, 2,\"T\",\"S\"\r\n1840, 1,\"X\"\r\n", ""}) {
    EXPECT_THROW(readProjectionFile(damaged), DosError) << damaged;
  }
}

// ------------------------------------------------------------ consolidation

ProjectionFileContent projection(int firstYear, int years, std::vector<ProjectionLine> lines) {
  ProjectionFileContent file;
  file.header = ProjectionHeader{1, firstYear, years, "T", "PRO FORMA ANALYSIS"};
  file.lines = std::move(lines);
  return file;
}

TEST(ConsolidatedProjection, ProjectsAlignedByTheirFirstYear) {
  // The anchor AB12 runs 1995-1997; CD34 starts two years earlier (1993-1997)
  // and contributes from its third year; EF56 is missing.
  const ProjectionFileContent anchor = projection(95, 3, {{1840, {100, 100, 100}, "ALL TENANTS       "},
                                                          {2130, {10, 10, 10}, "CAM               "},
                                                          {2440, {5, 5, 5}, "VACANCY ALLOWANCE "},
                                                          {2820, {20, 20, 20}, "TAXES             "},
                                                          {2825, {1, 1, 1}, "MANAGEMENT FEE    "},
                                                          {3110, {0, 0, 0}, "ROOF              "}});
  const ProjectionFileContent other = projection(93, 5, {{1840, {1, 2, 300, 300, 300}, "OTHER TENANTS     "},
                                                         {1850, {0, 0, 1, 1, 1}, "SHOP              "},
                                                         {2045, {0, 0, -7, 0, 0}, "FREE RENT         "},
                                                         {2820, {9, 9, 9, 9, 9}, "INSURANCE         "}});
  const std::string text = consolidatedProjectionText(
      anchor, {{"AB12", anchor}, {"CD34", other}, {"EF56", std::nullopt}}, "CONSOLIDATED CASH FLOW");
  EXPECT_EQ(text, crlfLines({
                      " 1, 95, 3,\"CONSOLIDATED CASH FLOW\",\"PRO FORMA ANALYSIS\"",
                      "1840, 100, 100, 100,\"MINIMUM RENT -AB12\"",
                      "1850, 301, 301, 301,\"MINIMUM RENT -CD34\"",
                      "2045,-7, 0, 0,\"FREE RENT         \"",
                      "2130, 10, 10, 10,\"RECOVERIES   -AB12\"",
                      "2440, 5, 5, 5,\"VAC/CREDIT LOSS   \"",
                      "2820, 21, 21, 21,\"EXPENSES     -AB12\"",
                      "2825, 9, 9, 9,\"EXPENSES     -CD34\"",
                  }));
}

TEST(ConsolidatedProjection, StackFileRoundTripAndDamage) {
  test::TestMachine m;
  const ConsolidationStack stack{"CONS", "ALL \"EAST\" PROJECTS", {"AB12", "CD34"}};
  m.drives.replaceText("C:AB12.CCF", consolidationStackText(stack));
  EXPECT_EQ(m.drives.readText("C:AB12.CCF"), "\"CONS\",\"ALL 'EAST' PROJECTS\",1\r\n\"AB12\"\r\n\"CD34\"\r\n");
  const std::optional<ConsolidationStack> read = readConsolidationStack(m.drives, "C:AB12.CCF");
  ASSERT_TRUE(read);
  EXPECT_EQ(read->designators, (std::vector<std::string>{"AB12", "CD34"}));
  m.drives.replaceText("C:AB12.CCF", "\"CONS\",\"T\",99\r\n");
  EXPECT_FALSE(readConsolidationStack(m.drives, "C:AB12.CCF"));
  m.drives.replaceText("C:AB12.CCF", "\"CONS\",\"T\",0\r\n\"../X\"\r\n");
  EXPECT_FALSE(readConsolidationStack(m.drives, "C:AB12.CCF"));
}

// Two projects with projection files; the user picks the other one, names
// the consolidation CONS and takes the default title.
TEST(ConsolidatedProjection, ProgramPicksNamesAndHandsOn) {
  test::TestMachine m;
  SharedState& state = m.session.state;
  state.project_designator = "AB12";
  m.drives.replaceText("C:AB12.KYV", crlfLines({" 1, 95, 1,\"A\",\"PRO FORMA ANALYSIS\"", "1840, 100,\"ALL TENANTS       \""}));
  m.drives.replaceText("C:CD34.KYV", crlfLines({" 1, 95, 1,\"C\",\"PRO FORMA ANALYSIS\"", "1840, 50,\"ALL TENANTS       \""}));
  m.drives.replaceText("C:CD34.LRS", "");  // CD34 is a project: its name is refused for the consolidation
  m.type("{ENTER}{DOWN}{ENTER}");          // CD34, Exit
  m.type("AB1{ENTER}CD34{ENTER}");         // too short; selected
  m.type("CONS{ENTER}{ENTER}");            // the name, the default title
  EXPECT_EQ(m.runProgram("LRRPTCF2"), "LRRPTCFD");
  EXPECT_EQ(state.caller_code(), mode::CONSOLIDATED_CASH_FLOW);
  EXPECT_EQ(m.session.store.getText(kPseudoDesignatorOffset, 4), "CONS");
  EXPECT_EQ(m.drives.readText("C:CONS.KYV"),
            crlfLines({" 1, 95, 1,\"CONSOLIDATED CASH FLOW\",\"PRO FORMA ANALYSIS\"", "1840, 100,\"MINIMUM RENT -AB12\"",
                       "1850, 50,\"MINIMUM RENT -CD34\""}));
  EXPECT_EQ(m.drives.readText("C:AB12.CCF"), "\"CONS\",\"CONSOLIDATED CASH FLOW\",1\r\n\"AB12\"\r\n\"CD34\"\r\n");
  // The stored stack is offered next time.
  m.type("{ENTER}");
  EXPECT_EQ(m.runProgram("LRRPTCF2"), "LRRPTCFD");
  EXPECT_EQ(m.row(4, 2), "Pseudo-Desig:CONS   Title:CONSOLIDATED CASH FLOW");
}

// ------------------------------------------------------------ spreadsheet file

TEST(SpreadsheetCashFlowFile, RowsInOrderWithHeldVacancyCapitalItemsAndLoans) {
  const ProjectionFileContent file = projection(95, 2, {{1840, {1000, 1100}, "ALL TENANTS       "},
                                                        {2440, {-50, -55}, "VACANCY ALLOWANCE "},
                                                        {2505, {300, 310}, "SALES VOLUME (000)"},
                                                        {2640, {10, 10}, "PARKING           "},
                                                        {2642, {5, 5}, "VENDING           "},
                                                        {2820, {200, 210}, "TAXES             "},
                                                        {3090, {0, 0}, "ALTERATIONS       "},
                                                        {3110, {70, 0}, "ROOF              "},
                                                        {3120, {30, 40}, "HVAC              "}});
  // A loan over the window from January 1995: its interest by year, its
  // balance at the last month of each year.
  std::vector<LoanFileRow> loanRows{{20, "BANK-DS:I", std::vector<double>(24, 10.0)},
                                    {30, "BANK", {}}};
  for (int m = 1; m <= 24; ++m) loanRows[1].amounts.push_back(1000.0 - m);
  const std::vector<SpreadsheetLoanRow> loans = spreadsheetLoanRows(loanRows, 1, AnalysisCalendar{95, 1, false});
  EXPECT_EQ(spreadsheetCashFlowText(file, false, loans, 0),
            crlfLines({"10,\"T\",\"PRO FORMA ANALYSIS\", 950101, 2,\"C\"",
                       "20,\"ALL TENANTS       \", 1000, 1100", "47,\"SALES VOLUME (000)\", 300, 310",
                       "50,\"PARKING           \", 10, 10", "50,\"VENDING           \", 5, 5",
                       "70,\"VACANCY ALLOWANCE \",-50,-55", "80,\"TAXES             \", 200, 210",
                       "91,\"CAPITAL IMPRVMNTS \", 100, 40", "95,\"ALTERATIONS       \", 0, 0",
                       "110,\"BANK-DS:I         \", 120, 120", "140,\"BANK              \", 988, 976"}));
}

TEST(SpreadsheetCashFlowFile, TwentyFiveYearsGiveTwoBlocks) {
  std::vector<double> amounts;
  for (int y = 1; y <= 25; ++y) amounts.push_back(y);
  const std::string text = spreadsheetCashFlowText(projection(95, 25, {{1840, amounts, "A"}}), true, {}, 0);
  std::string first = "20,\"A                 \"";
  std::string second = first;
  for (int y = 1; y <= 25; ++y) (y <= 19 ? first : second) += ", " + std::to_string(y);
  EXPECT_EQ(text, crlfLines({"10,\"T\",\"PRO FORMA ANALYSIS\", 950101,25,\"F\"", first, second}));
}

// The spreadsheet file's fields are numbers or quoted labels as a
// spreadsheet's text import reads them; with LibreOffice at hand, its own
// import is asked.
TEST(SpreadsheetCashFlowFile, FieldsAreNumbersAndQuotedLabels) {
  const std::string text = spreadsheetCashFlowText(
      projection(95, 2, {{1840, {1000.4, -1100.6}, "A \"QUOTED\" NAME"}, {2820, {5, 0}, "TAXES"}}), false, {}, 0);
  std::size_t from = 0;
  for (std::size_t end; (end = text.find("\r\n", from)) != std::string::npos; from = end + 2) {
    const std::string line = text.substr(from, end - from);
    bool quoted = false;
    std::string field;
    std::vector<std::pair<bool, std::string>> fields;
    for (const char c : line + ",") {
      if (c == '"') {
        quoted = !quoted;
        field += c;
      } else if (c == ',' && !quoted) {
        fields.emplace_back(!field.empty() && field.front() == '"', field);
        field.clear();
      } else {
        field += c;
      }
    }
    for (const auto& [isText, value] : fields) {
      if (isText) {
        EXPECT_EQ(value.find('"', 1), value.size() - 1) << line;  // no quote inside a label
      } else {
        char* stop = nullptr;
        std::strtod(value.c_str(), &stop);
        EXPECT_EQ(*stop, '\0') << value << " in " << line;
      }
    }
  }
  if (std::system("command -v soffice >/dev/null 2>&1") != 0) return;
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("lrcfprn" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "ABCF.csv", std::ios::binary) << text;
  const std::string command = "cd " + folder.string() +
                              " && HOME=" + folder.string() + " timeout 120 soffice --headless --convert-to csv --outdir out ABCF.csv "
                              ">/dev/null 2>&1";
  if (std::system(command.c_str()) != 0) return;  // LibreOffice could not run here
  std::ifstream in(folder / "out" / "ABCF.csv", std::ios::binary);
  const std::string converted((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::filesystem::remove_all(folder);
  // Numbers come back as numbers (1000.4 rounded to 1000 in the file), the
  // label as text.
  EXPECT_NE(converted.find(",1000,-1101"), std::string::npos) << converted;
  EXPECT_NE(converted.find("A 'QUOTED' NAME"), std::string::npos) << converted;
}

}  // namespace
}  // namespace lr
