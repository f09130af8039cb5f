// LRRPTTA1: the project assumptions report, every datum of the project in
// words, and the immediate report of one tenant that the tenant program
// asks for right after a tenant is saved.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "reports/assumption_sections.h"
#include "reports/assumption_terms.h"
#include "reports/assumption_words.h"
#include "reports/report_questions.h"
#include "shared/mnemonic_reference_file.h"
#include "shared/program_registry.h"
#include "shared/report_framework.h"
#include "shared/screen_conventions.h"
#include "shared/text_format.h"
#include "tenants/tenant_file.h"

namespace lr {

namespace {

using namespace assumptions;

constexpr std::string_view kTenantProgram = "LRKYVT18";
constexpr std::string_view kReportName = "PROJECT ASSUMPTIONS REPORT";
// Upper limit for the stored reference tenant count, applied before the count is printed or used
// as a loop bound.
constexpr int kMostReferenceTenants = 9;

// The values follow the order of the boxes in askSection, which casts a screen row to this type; a
// new or moved box needs the matching change here.
enum class ReportSection { ALL = 1, TENANTS_ONLY = 2, OTHER_INFORMATION_ONLY = 3 };

// The report's lines go to the framework's pages.
class ReportSink : public LineSink {
 public:
  // Keeps only a reference, so the framework object must outlive the sink.
  explicit ReportSink(ReportFramework& report) : report_(report) {}
  void reserve(int lines) override { report_.block(lines); }
  // This is the framework's line, not LineSink::line. The inherited line() calls reserve(1) and
  // then this method, so single lines pass the page test too.
  void print(std::string_view text) override { report_.line(text); }
  void blank() override { report_.countedLine(); }

 private:
  ReportFramework& report_;
};

ReportSettings assumptionsSettings(bool singleTenant) {
  ReportSettings settings;
  settings.code = "ASM";
  settings.title = std::string(kReportName);
  settings.title_row = 2;
  settings.title_column = 28;
  settings.form_feed_at_end = true;
  if (singleTenant) {
    // On the screen for the tenant program: F10 and the end return there,
    // and a page break leaves an empty line where the page line would stand.
    settings.exit_program = std::string(kTenantProgram);
    settings.page_line_template.clear();
    settings.destination.screen_legend =
        "[ANY KEY] = Next page    [F10] = Stop report and return to Tenant Input";
  }
  return settings;
}

// The base (or reference) record and its option records.
std::vector<TenantRecord> tenantChain(TenantFile& file, int record) {
  std::vector<TenantRecord> chain;
  // Records are kept in the order optionChain lists them, which printTenant relies on to tell the
  // base record from its options and to find the last one.
  for (const int r : file.optionChain(record).records) chain.push_back(file.read(r));
  return chain;
}

// ------------------------------------------------------------ one tenant

std::string singleTenantReport(ReportFramework& report) {
  Session& session = report.session();
  SharedState& state = session.state;
  // The sign selects the kind of tenant: 12 means leasehold tenant 12, -3 means reference tenant
  // 3. Zero doesn't arrive here, because runAssumptionsReport sends it to the menu report.
  const int argument = state.chain_argument();
  session.screen().clear();
  // The destination is fixed to the screen without a question, and the page is started before the
  // first tenant line is printed.
  report.openDestination(ReportDestination::SCREEN);
  report.pageTop();

  const ProjectLists lists = ProjectLists::load(session.store, state);
  TenantFile file = TenantFile::ofProject(session);
  const int number = std::abs(argument);
  const std::optional<int> record =
      argument > 0 ? file.tenantRecord(state, number) : file.referenceTenantRecord(state, number);
  ReportSink sink(report);
  // When the lookup finds no record, no tenant text is printed, but finish() still runs and
  // supplies the function's result.
  if (record) printTenant(sink, lists, tenantChain(file, *record), number);
  return report.finish();
}

// ------------------------------------------------------------ questions

ReportSection askSection(ReportFramework& report) {
  Session& session = report.session();
  Screen& screen = session.screen();
  constexpr int kFirstRow = 8;
  constexpr int kColumn = 23;
  constexpr int kBoxColumn = 40;
  // The question is drawn afresh until the choice is confirmed; a refusal discards the marked box
  // and starts over.
  for (;;) {
    report.screenHeader();
    report.instructionLine();
    screen.printAt(kFirstRow, kColumn, "Report Sections [ ] All");
    screen.printAt(kFirstRow + 1, kColumn, "                [ ] Tenants Only");
    screen.printAt(kFirstRow + 2, kColumn, "                [ ] Other Information Only");
    const int row = boxSelect(session, kFirstRow, kFirstRow + 2, kBoxColumn, kFirstRow);
    markBox(session, row, kBoxColumn);
    // Rows count from kFirstRow and the enum from 1, so row 8 gives ALL and row 10 gives 8 fewer
    // plus 1, which is 3, OTHER_INFORMATION_ONLY.
    if (report.confirm(ConfirmQuestion{16, 31, "Correct"})) return static_cast<ReportSection>(row - kFirstRow + 1);
  }
}

std::vector<HeadingLine> headingLines(ReportSection section, const TenantChoice& choice) {
  std::vector<HeadingLine> lines{HeadingLine(std::string(kReportName))};
  if (section == ReportSection::TENANTS_ONLY) lines.emplace_back("FOR TENANTS ONLY");
  // Returns before the switch because menuReport asks for no tenants in this case and choice holds
  // only its defaults. A tenants-only report goes on and gets a third line for the chosen tenants.
  if (section == ReportSection::OTHER_INFORMATION_ONLY) {
    lines.emplace_back("EXCLUDING TENANTS");
    return lines;
  }
  switch (choice.mode) {
    case TenantMode::RANGE:
      lines.emplace_back(formatTemplate("INCLUDING TENANTS ### THROUGH ###", choice.first, choice.last));
      break;
    case TenantMode::SELECT:
      lines.emplace_back("INCLUDING SELECTED TENANTS");
      break;
    case TenantMode::ALL:
    case TenantMode::GROUP:
      lines.emplace_back("INCLUDING ALL TENANTS");
      break;
  }
  return lines;
}

// ------------------------------------------------------------ tenant sections

void referenceTenants(LineSink& out, Session& session, const ProjectLists& lists, TenantFile& file) {
  SharedState& state = session.state;
  sectionHeading(out, "REFERENCE TENANTS");
  // A stored count of 12 is treated as 9 and a negative one as 0, which prints NONE.
  const int count = std::clamp<int>(state.reference_tenant_count(), 0, kMostReferenceTenants);
  if (count == 0) {
    out.line("NONE");
    return;
  }
  out.line(formatTemplate("THERE ARE A TOTAL OF ## REFERENCE TENANT(S):", count));
  for (int n = 1; n <= count; ++n) {
    const std::optional<int> record = file.referenceTenantRecord(state, n);
    // A number without a record is passed over, and the tenants after it keep their own numbers.
    if (record) printTenant(out, lists, tenantChain(file, *record), n);
  }
}

void leaseholdTenants(LineSink& out, Session& session, const ProjectLists& lists, TenantFile& file,
                      const TenantChoice& choice) {
  sectionHeading(out, "TENANTS");
  // The count is taken from the state without regard to the choice, so a range of 3 tenants in a
  // project of 40 still announces 40.
  const int count = reportTenantCount(session.state);
  if (count == 0) {
    out.line("NONE");
    return;
  }
  out.line(formatTemplate("THERE ARE A TOTAL OF ### LEASEHOLD TENANT(S):", count));
  // Each chosen tenant brings the record where its chain starts and the number for its heading, so
  // no lookup by number is needed as for reference tenants.
  for (const ReportTenant& tenant : chosenTenants(session, choice)) {
    printTenant(out, lists, tenantChain(file, tenant.record), tenant.tenant_number);
  }
}

std::string menuReport(ReportFramework& report) {
  Session& session = report.session();
  // All questions come before any output: the section decides whether tenants are asked for, and
  // the heading needs both answers.
  const ReportSection section = askSection(report);
  TenantChoice choice;
  if (section != ReportSection::OTHER_INFORMATION_ONLY) choice = chooseTenants(report);
  report.chooseDestination();
  report.heading(headingLines(section, choice));

  const ProjectLists lists = ProjectLists::load(session.store, session.state);
  ReportSink sink(report);
  // Each section excludes just one part, so ALL passes both tests. The descriptions and the tenant
  // file are obtained only in the branch that uses them.
  if (section != ReportSection::TENANTS_ONLY) {
    const MnemonicDescriptions descriptions = MnemonicDescriptions::ofProject(session.drives(), session.state);
    printProjectSections(sink, lists, session.store, descriptions);
  }
  if (section != ReportSection::OTHER_INFORMATION_ONLY) {
    TenantFile file = TenantFile::ofProject(session);
    // Reference tenants appear only in the full report; Tenants Only covers the leasehold tenants
    // alone.
    if (section == ReportSection::ALL) referenceTenants(sink, session, lists, file);
    leaseholdTenants(sink, session, lists, file, choice);
  }
  return report.finish();
}

std::string runAssumptionsReport(Session& session) {
  // One flag picks both the settings and the report body. They must stay paired, since the
  // single-tenant settings return to the tenant program and the menu body asks questions first.
  const bool singleTenant = session.state.chain_argument() != 0;
  return runReport(session, assumptionsSettings(singleTenant), singleTenant ? singleTenantReport : menuReport);
}

// The entry function is local to this namespace, so this object is what makes it reachable under
// its program name.
const ProgramRegistration kRegistration{"LRRPTTA1", &runAssumptionsReport};

}  // namespace

}  // namespace lr
