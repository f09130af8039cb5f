/*
 * Pins down the layout and the clearing rules of the state block that the programs share. The
 * block is a set of fixed arrays of 16-bit words plus a few strings, and named accessors return
 * references into those arrays, so the tests check positions and numeric values as well as
 * behaviour. Several operations clear different parts of the block, from two menu words up to the
 * full start-up reset. The tests fill the block with recognisable values first, then check both
 * what was cleared and what was kept. The last tests cover values derived from the block: the kind
 * of computation and the file names.
 */
#include "shared/shared_state.h"

#include <gtest/gtest.h>

#include <string>

namespace lr {
namespace {

// Shared by the tests for a new block and a reset one, so both are held to the same values. It
// uses EXPECT throughout, so one wrong field does not hide the others.
void expectAsAfterStartUp(const SharedState& s) {
  EXPECT_EQ(s.max_tenants, 400);
  for (auto v : s.chain_context) EXPECT_EQ(v, 0);
  for (auto v : s.project_header) EXPECT_EQ(v, 0);
  for (auto v : s.tenant_directory) EXPECT_EQ(v, 0);
  for (auto v : s.tenant_order) EXPECT_EQ(v, 0);
  for (auto v : s.config_options) EXPECT_EQ(v, 0);
  // Four blanks, not an empty string, stand for no project; projectSelected() at the end must be
  // false for this value.
  EXPECT_EQ(s.project_designator, "    ");
  // Code 177 lies above the range of a signed char, so the cast is needed to build a one-character
  // string with that byte.
  EXPECT_EQ(s.fill_strings[0], std::string(1, static_cast<char>(177)));
  EXPECT_EQ(s.fill_strings[1], "_");
  // Sequences are numbered from 1 and start as 60 blanks. Element 0 is left out because it is not
  // used.
  for (int n = 1; n <= 5; ++n) EXPECT_EQ(s.printer_sequences[static_cast<std::size_t>(n)], std::string(60, ' ')) << n;
  EXPECT_FALSE(s.projectSelected());
}

// Changing one of these sizes moves or removes elements that other code reaches by index. The last
// index of tenant_order, 400, equals the start-up value of max_tenants, so positions 1 to 400 can
// be used directly as indexes.
TEST(SharedStateBlock, ArraysHaveTheirElementCounts) {
  const SharedState s;
  EXPECT_EQ(s.chain_context.size(), 11u);     // elements 0..10
  EXPECT_EQ(s.project_header.size(), 20u);    // 0..19
  EXPECT_EQ(s.tenant_directory.size(), 28u);  // 0..27
  EXPECT_EQ(s.tenant_order.size(), 401u);     // 0..400
  EXPECT_EQ(s.config_options.size(), 10u);    // 0..9
  EXPECT_EQ(s.fill_strings.size(), 2u);
  EXPECT_EQ(s.printer_sequences.size(), 6u);  // 1..5 used
}

// Each field that the helper checks is first given a value it never has at start-up, so a field
// that the reset forgot shows up as a failure. Unlike clearProject(), this reset also covers the
// options and the designator.
TEST(SharedStateBlock, ANewBlockAndAResetOneHoldTheStartUpValues) {
  expectAsAfterStartUp(SharedState{});
  SharedState s;
  s.max_tenants = 1;
  s.chain_context.fill(7);
  s.project_header.fill(7);
  s.tenant_directory.fill(7);
  s.tenant_order.fill(7);
  s.config_options.fill(7);
  s.project_designator = "AB12";
  s.fill_strings = {"x", "y"};
  s.printer_sequences.fill("027");
  s.resetAtStartup();
  expectAsAfterStartUp(s);
}

// The expected numbers are written out as literals, so renumbering a constant fails here instead
// of passing unnoticed. A number means something only together with the word it is stored in: 5 is
// ORDER_BY_NAME, MONTHLY_COMPUTE and MONTHLY_REVENUE_FILE, and 0 has several names as well.
TEST(SharedStateBlock, ModeWordValues) {
  struct Value {
    const char* name;
    int constant;
    int expected;
  };
  // Gaps and repeats in the numbers are intended to stay as they are. CONVERSION_PENDING is the
  // one negative value, so the word that holds it has to remain signed.
  const Value values[] = {
      {"STARTUP_COMPLETE", mode::STARTUP_COMPLETE, 18},
      {"NEW_PROJECT", mode::NEW_PROJECT, 2},
      {"EXISTING_PROJECT", mode::EXISTING_PROJECT, 0},
      {"FIRST_ENTRY", mode::FIRST_ENTRY, 0},
      {"UPDATE_ENTRY", mode::UPDATE_ENTRY, 1},
      {"NO_CONTINUATION", mode::NO_CONTINUATION, 0},
      {"CONFORM_THEN_MAIN_MENU", mode::CONFORM_THEN_MAIN_MENU, 1},
      {"CONFORM_THEN_REPORT_MENU", mode::CONFORM_THEN_REPORT_MENU, 2},
      {"REPEAT_COMPUTATION", mode::REPEAT_COMPUTATION, 3},
      {"COMPUTATION_DONE", mode::COMPUTATION_DONE, 4},
      {"QUICK_MODE_CALLER", mode::QUICK_MODE_CALLER, 1},
      {"ORDER_BY_NAME", mode::ORDER_BY_NAME, 5},
      {"ORDER_BY_SUITE", mode::ORDER_BY_SUITE, 6},
      {"ORDER_BY_DATE", mode::ORDER_BY_DATE, 7},
      {"NO_ARGUMENT", mode::NO_ARGUMENT, 0},
      {"TO_TENANT_MENU", mode::TO_TENANT_MENU, 0},
      {"TO_MAIN_MENU", mode::TO_MAIN_MENU, 2},
      {"TO_BACKGROUND_DATA", mode::TO_BACKGROUND_DATA, 3},
      {"TO_REORDER", mode::TO_REORDER, 4},
      {"RESUME_CREATE", mode::RESUME_CREATE, 1},
      {"RESUME_UPDATE", mode::RESUME_UPDATE, 3},
      {"RESORT_NEEDED", mode::RESORT_NEEDED, 1},
      {"MONTHLY_COMPUTE", mode::MONTHLY_COMPUTE, 5},
      {"NO_PENDING", mode::NO_PENDING, 0},
      {"NO_CALLER", mode::NO_CALLER, 0},
      {"MONTHLY_REVENUE_FILE", mode::MONTHLY_REVENUE_FILE, 5},
      {"LEASE_PV_FILE", mode::LEASE_PV_FILE, 6},
      {"MREF_FROM_BACKGROUND", mode::MREF_FROM_BACKGROUND, 8},
      {"LOANS_FROM_YIELD", mode::LOANS_FROM_YIELD, 12},
      {"ANNUAL_CASH_FLOW", mode::ANNUAL_CASH_FLOW, 16},
      {"CONSOLIDATED_CASH_FLOW", mode::CONSOLIDATED_CASH_FLOW, 18},
      {"RECOVERIES_FROM_BACKGROUND", mode::RECOVERIES_FROM_BACKGROUND, 19},
      {"BACKGROUND_MENU_FIRST_ROW", mode::BACKGROUND_MENU_FIRST_ROW, 6},
      {"BACKGROUND_MENU_LAST_ROW", mode::BACKGROUND_MENU_LAST_ROW, 14},
      {"FULL_PROJECT", project_mode_value::FULL_PROJECT, 0},
      {"QUICK_PROJECT", project_mode_value::QUICK_PROJECT, 1},
      {"CONVERSION_PENDING", project_mode_value::CONVERSION_PENDING, -1},
  };
  // The name is added to the message because many rows share a number, and the values alone would
  // not tell which constant failed.
  for (const Value& v : values) EXPECT_EQ(v.constant, v.expected) << v.name;
}

// Compares addresses rather than contents. In a new block these words are all 0, so an accessor
// that returned the wrong element would still give the right value.
TEST(SharedStateBlock, AccessorsNameTheirElements) {
  SharedState s;
  struct Element {
    const char* name;
    // A pointer to a member function that returns a modifiable reference. An accessor that
    // returned a copy, or a reference to const, would not fit this type and the table would not
    // compile.
    std::int16_t& (SharedState::*accessor)();
    const std::int16_t* element;
  };
  // The element pointers refer to this particular s, so the accessors must be called on the same
  // object. The table names all elements of chain_context, project_header and config_options, but
  // only some of tenant_directory; a new accessor needs a row here to be covered.
  const Element elements[] = {
      {"startup_marker", &SharedState::startup_marker, &s.chain_context[0]},
      {"reserved_context_1", &SharedState::reserved_context_1, &s.chain_context[1]},
      {"new_project_flag", &SharedState::new_project_flag, &s.chain_context[2]},
      {"reserved_context_3", &SharedState::reserved_context_3, &s.chain_context[3]},
      {"entry_mode", &SharedState::entry_mode, &s.chain_context[4]},
      {"continuation_code", &SharedState::continuation_code, &s.chain_context[5]},
      {"chain_argument", &SharedState::chain_argument, &s.chain_context[6]},
      {"return_code", &SharedState::return_code, &s.chain_context[7]},
      {"pending_mode", &SharedState::pending_mode, &s.chain_context[8]},
      {"caller_code", &SharedState::caller_code, &s.chain_context[9]},
      {"reserved_context_10", &SharedState::reserved_context_10, &s.chain_context[10]},
      {"project_mode", &SharedState::project_mode, &s.project_header[0]},
      {"tenant_count", &SharedState::tenant_count, &s.project_header[1]},
      {"expense_count", &SharedState::expense_count, &s.project_header[2]},
      {"market_rate_count", &SharedState::market_rate_count, &s.project_header[3]},
      {"area_measure_count", &SharedState::area_measure_count, &s.project_header[4]},
      {"growth_rate_count", &SharedState::growth_rate_count, &s.project_header[5]},
      {"misc_income_count", &SharedState::misc_income_count, &s.project_header[6]},
      {"global_recovery_count", &SharedState::global_recovery_count, &s.project_header[7]},
      {"capital_expenditure_count", &SharedState::capital_expenditure_count, &s.project_header[8]},
      {"cost_center_count", &SharedState::cost_center_count, &s.project_header[9]},
      {"fiscal_year_flag", &SharedState::fiscal_year_flag, &s.project_header[10]},
      {"recompute_flag", &SharedState::recompute_flag, &s.project_header[11]},
      {"min_rent_unit", &SharedState::min_rent_unit, &s.project_header[12]},
      {"sales_volume_unit", &SharedState::sales_volume_unit, &s.project_header[13]},
      {"monthly_revenue_last_year", &SharedState::monthly_revenue_last_year, &s.project_header[14]},
      {"start_year", &SharedState::start_year, &s.project_header[15]},
      {"start_month", &SharedState::start_month, &s.project_header[16]},
      {"analysis_years", &SharedState::analysis_years, &s.project_header[17]},
      {"primary_class_count", &SharedState::primary_class_count, &s.project_header[18]},
      {"secondary_class_count", &SharedState::secondary_class_count, &s.project_header[19]},
      {"reference_tenant_count", &SharedState::reference_tenant_count, &s.tenant_directory[0]},
      {"computation_pass", &SharedState::computation_pass, &s.tenant_directory[10]},
      {"free_record_head", &SharedState::free_record_head, &s.tenant_directory[12]},
      {"free_record_count", &SharedState::free_record_count, &s.tenant_directory[13]},
      {"market_rent_compounding", &SharedState::market_rent_compounding, &s.tenant_directory[24]},
      {"downtime_conditional", &SharedState::downtime_conditional, &s.tenant_directory[25]},
      {"show_designator", &SharedState::show_designator, &s.config_options[0]},
      {"show_revision", &SharedState::show_revision, &s.config_options[1]},
      {"show_date_time", &SharedState::show_date_time, &s.config_options[2]},
      {"use_form_feed", &SharedState::use_form_feed, &s.config_options[3]},
      {"generate_transfer_files", &SharedState::generate_transfer_files, &s.config_options[4]},
      {"lease_pv_mode", &SharedState::lease_pv_mode, &s.config_options[5]},
      {"bypass_keyboard_control", &SharedState::bypass_keyboard_control, &s.config_options[6]},
      {"store_load_offset", &SharedState::store_load_offset, &s.config_options[7]},
      {"reserved_option_8", &SharedState::reserved_option_8, &s.config_options[8]},
      {"printer_sequence_choice", &SharedState::printer_sequence_choice, &s.config_options[9]},
  };
  // Calls the accessor on s through the member pointer and takes the address of the word it
  // returns. The parentheses are needed, because a call binds more tightly than the .* operator.
  for (const Element& e : elements) EXPECT_EQ(&(s.*e.accessor)(), e.element) << e.name;
  // Record numbers run from 1 to 9 and are used as the index without subtracting 1, since element
  // 0 of the directory holds the count.
  for (int n = 1; n <= 9; ++n) EXPECT_EQ(&s.reference_tenant_record(n), &s.tenant_directory[static_cast<std::size_t>(n)]);
}

// Element i gets i + 20, so the words run from 20 to 30. None is 0, which makes a cleared word
// visible, and no two are equal, which makes a shifted one visible. The other arrays keep their
// start-up values.
SharedState withEveryModeWordSet() {
  SharedState s;
  for (std::size_t i = 0; i < s.chain_context.size(); ++i) s.chain_context[i] = static_cast<std::int16_t>(i + 20);
  return s;
}

// The four rules differ only in which words they leave alone, so each starts again from a fully
// set block; words cleared by one rule would otherwise hide a mistake in the next.
TEST(SharedStateBlock, ClearingRules) {
  // Report menu, backup and deletion: elements 1..10 cleared, element 3 kept.
  SharedState s = withEveryModeWordSet();
  // Element 3 is the word behind reserved_context_3(). It must still hold 3 + 20 = 23 afterwards,
  // and it is missing from the list of cleared indexes below.
  s.clearModeWordsKeepingReserved();
  EXPECT_EQ(s.chain_context[0], 20) << "the start-up marker stays";
  EXPECT_EQ(s.chain_context[3], 23);
  for (std::size_t i : {1u, 2u, 4u, 5u, 6u, 7u, 8u, 9u, 10u}) EXPECT_EQ(s.chain_context[i], 0) << i;

  // Restoration: elements 1..10 cleared.
  s = withEveryModeWordSet();
  // The difference from the previous rule is element 3, which is cleared here too. The marker in
  // element 0 survives both.
  s.clearModeWords();
  EXPECT_EQ(s.chain_context[0], 20);
  for (std::size_t i = 1; i <= 10; ++i) EXPECT_EQ(s.chain_context[i], 0) << i;

  // Main menu at its start: chain_argument and return_code only.
  s = withEveryModeWordSet();
  s.clearMenuArguments();
  for (std::size_t i = 0; i < s.chain_context.size(); ++i) {
    // The condition covers both indexes before the choice is made: 6 and 7 must be 0, and the
    // others keep their own value, for example 28 in element 8.
    EXPECT_EQ(s.chain_context[i], i == 6 || i == 7 ? 0 : static_cast<int>(i) + 20) << i;
  }

  // Start-up: all eleven.
  s = withEveryModeWordSet();
  // This is the one rule of the four that clears element 0 as well, so the start-up marker has to
  // be set again afterwards.
  s.resetAtStartup();
  for (auto v : s.chain_context) EXPECT_EQ(v, 0);
}

// Each array gets its own fill value, so a failure message shows where a leftover came from. The
// header, the directory and the tenant order belong to the project and go to 0. The mode words,
// the options and the designator must survive, so a caller that wants a different designator has
// to set it separately.
TEST(SharedStateBlock, ANewProjectClearsTheProjectPartOnly) {
  SharedState s = withEveryModeWordSet();
  s.project_header.fill(3);
  s.tenant_directory.fill(4);
  s.tenant_order.fill(5);
  s.config_options.fill(1);
  s.project_designator = "AB12";
  s.clearProject();
  for (auto v : s.project_header) EXPECT_EQ(v, 0);
  for (auto v : s.tenant_directory) EXPECT_EQ(v, 0);
  for (auto v : s.tenant_order) EXPECT_EQ(v, 0);
  for (auto v : s.config_options) EXPECT_EQ(v, 1);
  // Element 5 was set to 5 + 20 by the helper, so 25 shows that the mode words were not touched.
  EXPECT_EQ(s.chain_context[5], 25);
  EXPECT_EQ(s.project_designator, "AB12");
}

// The pending mode decides first: only 5, the value of MONTHLY_COMPUTE, makes the caller code
// count. Then caller 5 selects the monthly revenue file, 6 the lease PV file, and 0 the cash flow
// file. With pending 0 or 1, a caller code left over from earlier has no effect.
TEST(SharedStateBlock, ComputationKindIsThePendingModeAndCallerCode) {
  struct Case {
    int pending;
    int caller;
    ComputationKind kind;
  };
  const Case cases[] = {
      {0, 0, ComputationKind::NORMAL_COMPUTATION},
      {5, 0, ComputationKind::CASH_FLOW_FILE},
      {5, 5, ComputationKind::MONTHLY_REVENUE_FILE},
      {5, 6, ComputationKind::LEASE_PV_FILE},
      {0, 5, ComputationKind::NORMAL_COMPUTATION},  // no monthly computation pending
      {1, 6, ComputationKind::NORMAL_COMPUTATION},
  };
  for (const Case& c : cases) {
    SharedState s;
    // The accessors return references, so these assignments write straight into chain_context[8]
    // and chain_context[9]. The casts narrow the table's int values to the 16-bit words.
    s.pending_mode() = static_cast<std::int16_t>(c.pending);
    s.caller_code() = static_cast<std::int16_t>(c.caller);
    EXPECT_EQ(s.computationKind(), c.kind) << c.pending << "," << c.caller;
  }
}

// Names are joined as drive, designator and suffix with nothing in between. The caller therefore
// supplies the dot itself, as in ".LRS", or further letters of the name, as in "FLX.TBL", which
// gives D:AB12FLX.TBL.
TEST(SharedStateBlock, FileNamesOfTheProjectAndTheSystem) {
  SharedState s;
  s.data_drive = "D:";
  s.system_drive = "C:";
  s.project_designator = "AB12";
  EXPECT_TRUE(s.projectSelected());
  EXPECT_EQ(s.projectFile(".LRS"), "D:AB12.LRS");
  EXPECT_EQ(s.projectFile("FLX.TBL"), "D:AB12FLX.TBL");
  // System files take the other drive and leave out the designator, so their names are the same
  // for all projects.
  EXPECT_EQ(s.systemFile("LRSCREEN.TBL"), "C:LRSCREEN.TBL");
  EXPECT_EQ(s.dataDriveLetter(), 'D');
  // The drive may be entered in lower case. The letter is returned as a capital and without its
  // colon, so e: gives E.
  s.data_drive = "e:";
  EXPECT_EQ(s.dataDriveLetter(), 'E');
}

}  // namespace
}  // namespace lr
