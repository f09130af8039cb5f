// LRRPTRR1: the rent roll, every tenant in occupancy on a month of the analysis with the revenue of its year.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "shared/store_map.h"
#include "reports/rent_roll_lines.h"
#include "shared/report_framework.h"
#include "reports/report_questions.h"
#include "shared/program_registry.h"
#include "shared/screen_conventions.h"
#include "shared/text_format.h"
#include "tenants/tenant_file.h"

namespace lr {

namespace {

using namespace rent_roll;

constexpr int kFillBlocks = 0;
constexpr int kDateRow = 5;
constexpr int kDateColumn = 27;
// The field columns follow from the prompt text: "Report Date  " is 13 characters from column 27,
// so the month starts at 40, the slash stands at 42 and the year starts at 43. Changing the prompt
// means moving these too.
constexpr int kMonthField = 40;
constexpr int kMonthWidth = 2;
constexpr int kYearField = 43;
constexpr int kYearWidth = 3;
// Both box lists put the blank between the brackets at column 40: "Subtotals [" starts at 29 and
// "Tenant Order [" at 26. Their start columns and texts must change together with this one.
constexpr int kBoxColumn = 40;
constexpr int kSubtotalRow = 8;
constexpr int kSubtotalColumn = 29;
constexpr int kNoneEnteredColumn = 59;
constexpr int kOrderRow = 13;
constexpr int kOrderColumn = 26;

const std::string kStopLine = "              [F10] = Stop report and return to Report Menu               ";
const std::string kMonthInstruction =
    "              For month, enter 1 through 12, and then " + std::string(glyph::kEnter) + "              ";
const std::string kYearInstruction =
    "              For year, enter ## through ###, and then " + std::string(glyph::kEnter) + "              ";

const std::vector<std::string> kNote{
    "   Note: The Rent Roll Report shows only tenants in occupancy as of the",
    "         month/year selected.  The report also displays revenue for the",
    "         full calendar or fiscal year which includes the Rent Roll date.",
};
const std::vector<std::string> kSubtotalEntries{
    "Subtotals [ ] Primary Codes",
    "          [ ] Secondary Codes",
    "          [ ] Totals Only",
};
const std::vector<std::string> kOrderEntries{
    "Tenant Order [ ] File",
    "             [ ] Name",
    "             [ ] Suite",
    "   Ascending [ ] Base Lease Opening Date",
    "  Descending [ ] Base Lease Opening Date",
    "             [ ] Base Lease Expiration Date",
};

struct RentRollChoice {
  YearMonth date;
  SubtotalMode subtotals = SubtotalMode::TOTALS_ONLY;
  RentRollOrder order = RentRollOrder::FILE;
};

ReportSettings rentRollSettings() {
  ReportSettings settings;
  settings.code = "RRL";
  settings.title = "RENT ROLL";
  settings.title_row = 2;
  settings.title_column = 37;
  settings.instruction.column = 5;
  settings.instruction.stop_row = 24;
  settings.instruction.stop_column = 5;
  settings.instruction.stop_text = kStopLine;
  settings.destination.confirm = ConfirmQuestion{17, 31, "Correct"};
  settings.destination.file_message_type = "          TYPE ";
  settings.destination.file_beep = false;
  settings.destination.file_stop_row = 25;
  settings.destination.file_stop_column = 5;
  settings.destination.file_stop_text = kStopLine;
  settings.printer.second_line = "  head is at the top of a page.  Then press any key to continue.";
  settings.printer.test_form_feed = true;
  settings.printer_width = 132;
  settings.page_line_template = "PAGE ##";
  settings.page_line_indent = 72;
  settings.column_headings = columnHeadings();
  settings.form_feed_at_end = true;
  return settings;
}

// ------------------------------------------------------------ questions

// A whole number typed into a field of fill blocks; refused answers redraw
// the blocks and are asked again.
int askWholeNumber(Session& session, int column, int width, int first, int last) {
  Screen& screen = session.screen();
  const std::string blocks = fillField(session, kFillBlocks, width);
  // The loop ends only with a whole number in first..last, so callers need no range check of their
  // own. The blocks are redrawn after a refusal to wipe what was typed.
  for (;;) {
    screen.locate(kDateRow, column);
    const FieldEntry entry = fieldInput(session, width, kFillBlocks, CharClass::Numeric);
    if (const std::optional<int> value = wholeNumberAnswer(entry.entered(), first, last)) return *value;
    screen.printAt(kDateRow, column, blocks);
  }
}

YearMonth askReportDate(ReportFramework& report) {
  Session& session = report.session();
  Screen& screen = session.screen();
  report.screenHeader();
  screen.printAt(24, 5, kStopLine);
  screen.printAt(25, 5, kMonthInstruction);
  for (std::size_t i = 0; i < kNote.size(); ++i) screen.printAt(8 + static_cast<int>(i), 1, kNote[i]);
  screen.printAt(kDateRow, kDateColumn,
                 "Report Date  " + fillField(session, kFillBlocks, kMonthWidth) + "/" +
                     fillField(session, kFillBlocks, kYearWidth));

  YearMonth date;
  // The month comes first because the range of valid years depends on it.
  date.month = askWholeNumber(session, kMonthField, kMonthWidth, 1, 12);
  // A one-digit month leaves the second fill block on the screen; this blanks it, at column 41.
  if (date.month < 10) screen.printAt(kDateRow, kMonthField + 1, " ");

  const ValidYears years = validYears(session.state, date.month);
  // This runs before the year is asked: with first above last, no number could pass the range
  // check in askWholeNumber.
  stopWithoutValidYears(report, years.first, years.last);
  screen.printAt(25, 5, formatTemplate(kYearInstruction, years.first, years.last));
  date.year = askWholeNumber(session, kYearField, kYearWidth, years.first, years.last);
  // A two-digit year such as 95 leaves the third block at column 45, while 105 fills the field.
  if (date.year < 100) screen.printAt(kDateRow, kYearField + 2, " ");
  return date;
}

// Keeps a stored count within the table's capacity, so a negative count is taken as no classes.
int classCount(int count, int size) { return std::clamp(count, 0, size); }

SubtotalMode askSubtotals(ReportFramework& report) {
  Session& session = report.session();
  SharedState& state = session.state;
  const int primary = classCount(state.primary_class_count(), store_map::kPrimaryClassNumbers.count);
  const int secondary = classCount(state.secondary_class_count(), store_map::kSecondaryClassNumbers.count);
  // Without classes of either kind the question is not shown, and the result is the mode that
  // leads on to the order question.
  if (primary == 0 && secondary == 0) return SubtotalMode::TOTALS_ONLY;
  Screen& screen = session.screen();
  for (std::size_t i = 0; i < kSubtotalEntries.size(); ++i) {
    screen.printAt(kSubtotalRow + static_cast<int>(i), kSubtotalColumn, kSubtotalEntries[i]);
  }
  const int lastRow = kSubtotalRow + static_cast<int>(kSubtotalEntries.size()) - 1;
  int row = kSubtotalRow;
  for (;;) {
    row = boxSelect(session, kSubtotalRow, lastRow, kBoxColumn, row);
    // The box rows must stay in the order of the enum: row 8 gives 1 (PRIMARY), row 9 gives 2
    // (SECONDARY) and row 10 gives 3 (TOTALS_ONLY).
    const auto mode = static_cast<SubtotalMode>(row - kSubtotalRow + 1);
    const bool noCodes = (mode == SubtotalMode::PRIMARY && primary == 0) ||
                         (mode == SubtotalMode::SECONDARY && secondary == 0);
    if (!noCodes) {
      markBox(session, row, kBoxColumn);
      return mode;
    }
    // A mode without codes is refused with a note beside its box, and the selection resumes on the
    // same row.
    screen.printAt(row, kNoneEnteredColumn, "(None Entered)");
  }
}

RentRollOrder askOrder(ReportFramework& report) {
  Session& session = report.session();
  for (std::size_t i = 0; i < kOrderEntries.size(); ++i) {
    session.screen().printAt(kOrderRow + static_cast<int>(i), kOrderColumn, kOrderEntries[i]);
  }
  const int lastRow = kOrderRow + static_cast<int>(kOrderEntries.size()) - 1;
  const int row = boxSelect(session, kOrderRow, lastRow, kBoxColumn, kOrderRow);
  markBox(session, row, kBoxColumn);
  // Rows 13 to 18 become orders 1 to 6, so kOrderEntries must list them in the order of
  // RentRollOrder.
  return static_cast<RentRollOrder>(row - kOrderRow + 1);
}

RentRollChoice askQuestions(ReportFramework& report) {
  Session& session = report.session();
  Screen& screen = session.screen();
  for (;;) {
    // A refused confirmation starts over from the date with fresh defaults, so no answer carries
    // over from the earlier pass.
    RentRollChoice choice;
    choice.date = askReportDate(report);
    // The note of the date question occupies rows 8 to 10, the same rows the subtotal boxes use
    // next.
    for (int row = 8; row <= 10; ++row) screen.printAt(row, 1, blanks(79));
    promptLine(session, 5);
    choice.subtotals = askSubtotals(report);
    // The order is asked only when there are no groups. With subtotals the file order is taken,
    // and sorting by group then keeps it within a group.
    choice.order = choice.subtotals == SubtotalMode::TOTALS_ONLY ? askOrder(report) : RentRollOrder::FILE;
    if (report.confirm(ConfirmQuestion{20, 26, " All Correct"})) return choice;
  }
}

// ------------------------------------------------------------ order

ClassTableSource classTableSource(Session& session, SubtotalMode mode) {
  const bool primary = mode == SubtotalMode::PRIMARY;
  const StoreArray<std::int16_t> numbers = primary ? store_map::kPrimaryClassNumbers : store_map::kSecondaryClassNumbers;
  const store_map::StoreTextArray names = primary ? store_map::kPrimaryClassNames : store_map::kSecondaryClassNames;
  ClassTableSource source;
  // The count is passed on as stored; groupTable limits it to the table size.
  source.count = primary ? session.state.primary_class_count() : session.state.secondary_class_count();
  source.size = numbers.count;
  // The whole table is read, not just the entries in use, because groupTable also takes entry
  // count + 1 for the unassigned group. The numbers are indexed from 0 here, the names from 1.
  for (int k = 1; k <= numbers.count; ++k) {
    source.numbers.push_back(session.store.get(numbers[k - 1]));
    source.names.push_back(session.store.get(names.name(k)));
  }
  return source;
}

// An integer of the record's first 64 bytes, read through the header peek.
int headerLeaseInt(TenantFile& file, int record, int leaseInt) {
  // Ordering needs one or two integers per tenant, so the header is enough; full records are read
  // later, in rentRollBody.
  const TenantHeaderPeek header = file.readHeader(record);
  return tenant_detail::intAt(header.bytes(), tenant_layout::leaseInt(leaseInt));
}

// The records in report order, each with its group index (modes 1 and 2).
std::vector<KeyedRecord> reportOrder(Session& session, TenantFile& file, const RentRollChoice& choice,
                                     const GroupTable& groups) {
  std::vector<KeyedRecord> list;
  const int count = reportTenantCount(session.state);
  if (choice.order == RentRollOrder::EXPIRATION_DATE) {
    for (int t = 1; t <= count; ++t) {
      // Positions in tenant_order are used from 1 here, hence the loop from 1 to count.
      const int record = session.state.tenant_order[static_cast<std::size_t>(t)];
      int key = 0;
      if (file.holds(record)) {
        // The year weighs 100 so that it decides before the month: 6/95 gives 9506 and 12/105
        // gives 10512. The dates are those of this record itself, not of options that follow it. A
        // record the file does not hold keeps key 0 and is skipped in rentRollBody.
        key = 100 * headerLeaseInt(file, record, lease_int::kEndYear) + headerLeaseInt(file, record, lease_int::kEndMonth);
      }
      list.push_back(KeyedRecord{record, key});
    }
    sortByExpiration(list);
    return list;
  }
  // The cast relies on orders 1 to 5 having the same numbers in both enums; order 6 has already
  // returned above.
  for (const int record : orderList(session, static_cast<TenantOrder>(choice.order))) {
    list.push_back(KeyedRecord{record, 0});
  }
  // The keys stay 0 here, which does no harm because the writer ignores the group when there are
  // no subtotals.
  if (choice.subtotals == SubtotalMode::TOTALS_ONLY) return list;
  const int classField = choice.subtotals == SubtotalMode::PRIMARY ? lease_int::kPrimaryClass : lease_int::kSecondaryClass;
  for (KeyedRecord& entry : list) {
    // A record the file does not hold counts as class code 0 and so lands in the unassigned group.
    entry.key = groups.groupOf(file.holds(entry.record) ? headerLeaseInt(file, entry.record, classField) : 0);
  }
  sortByGroup(list);
  return list;
}

// ------------------------------------------------------------ body

class RentRollWriter {
 public:
  RentRollWriter(ReportFramework& report, const RentRollChoice& choice, GroupTable groups)
      : report_(report), choice_(choice), groups_(std::move(groups)) {}

  // Prints one tenant and adds it to the running totals. Tenants must arrive sorted by group: a
  // change of group closes the previous one, so a group that came back later would be headed and
  // subtotalled twice.
  void tenant(int group, int tenantNumber, const TenantRecord& printed, const Occupancy& occupancy) {
    if (grouped()) {
      if (!currentGroup_) {
        groupHeading(group);
      } else if (*currentGroup_ != group) {
        // The subtotal must come before the new heading, since groupHeading replaces the current
        // group and clears its totals.
        groupSubtotal();
        groupHeading(group);
      }
    }
    const Amounts amounts =
        amountsOf(printed, analysisYearOf(report_.state(), choice_.date), occupancy.square_feet);
    const std::vector<std::string> lines = tenantLines(tenantNumber, printed.suite(), printed.name(), occupancy, amounts);
    // The block size is taken from the lines themselves, so it stays right when tenantLines
    // changes.
    report_.block(static_cast<int>(lines.size()));
    for (const std::string& text : lines) report_.line(text);
    groupTotals_ += amounts;
    totals_ += amounts;
  }

  // Must be called once, after the last tenant. No further tenant arrives to close the last group,
  // so that is done here; with no tenants printed there is no open group, and the totals come out
  // as zeros.
  void end() {
    if (grouped() && currentGroup_) groupSubtotal();
    report_.countedLine(underline());
    const std::vector<std::string> lines = totalLines(totals_);
    // One more than the total lines, for the closing double rule.
    report_.block(static_cast<int>(lines.size()) + 1);
    for (const std::string& text : lines) report_.line(text);
    report_.line(underline('='));
  }

 private:
  bool grouped() const { return choice_.subtotals != SubtotalMode::TOTALS_ONLY; }

  void groupHeading(int group) {
    currentGroup_ = group;
    groupTotals_ = Amounts{};
    // Groups count from 1 and the table from 0. GroupTable::groupOf returns 1 up to the unassigned
    // group's index, so the last entry is reached but not passed.
    const std::size_t k = static_cast<std::size_t>(group - 1);
    const std::vector<std::string> lines = groupHeadingLines(groups_.numbers[k], groups_.names[k]);
    report_.block(static_cast<int>(lines.size()));
    for (const std::string& text : lines) report_.line(text);
  }

  void groupSubtotal() {
    report_.countedLine(underline());
    const std::vector<std::string> lines =
        subtotalLines(groups_.names[static_cast<std::size_t>(*currentGroup_ - 1)], groupTotals_);
    report_.block(static_cast<int>(lines.size()));
    for (const std::string& text : lines) report_.line(text);
  }

  ReportFramework& report_;
  // Held by reference, so the choice must outlive the writer; rentRollBody keeps both as locals,
  // the choice declared first.
  const RentRollChoice& choice_;
  GroupTable groups_;
  // Empty until the first group heading, which tells the first tenant from a change of group.
  std::optional<int> currentGroup_;
  Amounts groupTotals_;
  Amounts totals_;
};

std::string rentRollBody(ReportFramework& report) {
  Session& session = report.session();
  const RentRollChoice choice = askQuestions(report);
  report.chooseDestination();

  const bool fiscal = session.state.fiscal_year_flag() == 1;
  report.heading({HeadingLine(reportDateLine(choice.date), kReportDateIndent),
                  HeadingLine(yearBasisLine(fiscal), fiscal ? kFiscalBasisIndent : kCalendarBasisIndent)});

  TenantFile file = TenantFile::ofProject(session);
  const RenewalCalendar calendar = RenewalCalendar::of(session.state);
  const GrowthRateLookup growthRates = growthRatesOf(session.store, session.state);
  GroupTable groups;
  // For totals only the table stays empty; neither reportOrder nor the writer looks into it in
  // that mode.
  if (choice.subtotals != SubtotalMode::TOTALS_ONLY) groups = groupTable(classTableSource(session, choice.subtotals));
  RentRollWriter writer(report, choice, groups);

  for (const KeyedRecord& entry : reportOrder(session, file, choice, groups)) {
    if (!file.holds(entry.record)) continue;
    // The chain holds the tenant's record and its options in order; occupancyOn relies on this,
    // taking position 0 as the base lease and the last record as the one the renewals follow.
    std::vector<TenantRecord> chain;
    for (const int record : file.optionChain(entry.record).records) chain.push_back(file.read(record));
    if (chain.empty()) continue;
    const std::vector<RenewalPlacement> renewals = scheduledRenewals(chain.back(), calendar, growthRates);
    const std::optional<Occupancy> occupancy = occupancyOn(chain, renewals, choice.date);
    // A tenant not in occupancy is dropped before the writer sees it, so a group with no such
    // tenant gets neither heading nor subtotal.
    if (!occupancy) continue;
    const int tenantNumber = tenantNumberOf(session.state, entry.record);
    // The printed name, suite and results come from the record in occupancy, which may be an
    // option, while the tenant number comes from the entry that starts the chain.
    writer.tenant(entry.key, tenantNumber, chain[occupancy->chain_index], *occupancy);
  }
  writer.end();
  return report.finish();
}

std::string runRentRoll(Session& session) { return runReport(session, rentRollSettings(), rentRollBody); }

const ProgramRegistration kRegistration{"LRRPTRR1", &runRentRoll};

}  // namespace

}  // namespace lr
