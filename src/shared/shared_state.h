#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace lr {

// Values of the mode words of chain_context.
namespace mode {
// startup_marker
inline constexpr std::int16_t STARTUP_COMPLETE = 18;
// new_project_flag
inline constexpr std::int16_t EXISTING_PROJECT = 0;
inline constexpr std::int16_t NEW_PROJECT = 2;
// entry_mode
inline constexpr std::int16_t FIRST_ENTRY = 0;
inline constexpr std::int16_t UPDATE_ENTRY = 1;
// continuation_code
inline constexpr std::int16_t NO_CONTINUATION = 0;
inline constexpr std::int16_t CONFORM_THEN_MAIN_MENU = 1;
inline constexpr std::int16_t CONFORM_THEN_REPORT_MENU = 2;
inline constexpr std::int16_t REPEAT_COMPUTATION = 3;
inline constexpr std::int16_t COMPUTATION_DONE = 4;
// chain_argument
inline constexpr std::int16_t NO_ARGUMENT = 0;
inline constexpr std::int16_t QUICK_MODE_CALLER = 1;
inline constexpr std::int16_t ORDER_BY_NAME = 5;
inline constexpr std::int16_t ORDER_BY_SUITE = 6;
inline constexpr std::int16_t ORDER_BY_DATE = 7;
// return_code
inline constexpr std::int16_t TO_TENANT_MENU = 0;
inline constexpr std::int16_t RESUME_CREATE = 1;
inline constexpr std::int16_t TO_MAIN_MENU = 2;
inline constexpr std::int16_t TO_BACKGROUND_DATA = 3;
inline constexpr std::int16_t RESUME_UPDATE = 3;
inline constexpr std::int16_t TO_REORDER = 4;
// pending_mode
inline constexpr std::int16_t NO_PENDING = 0;
inline constexpr std::int16_t RESORT_NEEDED = 1;
inline constexpr std::int16_t MONTHLY_COMPUTE = 5;
// caller_code
inline constexpr std::int16_t NO_CALLER = 0;
inline constexpr std::int16_t MONTHLY_REVENUE_FILE = 5;
inline constexpr std::int16_t LEASE_PV_FILE = 6;
inline constexpr std::int16_t MREF_FROM_BACKGROUND = 8;
inline constexpr std::int16_t LOANS_FROM_YIELD = 12;
inline constexpr std::int16_t ANNUAL_CASH_FLOW = 16;
inline constexpr std::int16_t CONSOLIDATED_CASH_FLOW = 18;
inline constexpr std::int16_t RECOVERIES_FROM_BACKGROUND = 19;
// caller_code: the background data menu keeps the row of its own menu here
// when it starts itself again.
inline constexpr std::int16_t BACKGROUND_MENU_FIRST_ROW = 6;
inline constexpr std::int16_t BACKGROUND_MENU_LAST_ROW = 14;
}  // namespace mode

// project_mode values.
namespace project_mode_value {
inline constexpr std::int16_t FULL_PROJECT = 0;
inline constexpr std::int16_t QUICK_PROJECT = 1;
inline constexpr std::int16_t CONVERSION_PENDING = -1;
}  // namespace project_mode_value

// The computation kind is the pair (pending_mode, caller_code).
enum class ComputationKind { NORMAL_COMPUTATION, CASH_FLOW_FILE, MONTHLY_REVENUE_FILE, LEASE_PV_FILE };

// The block that every program shares and that survives each hand-over. A
// new block is as start-up clears it, before the configuration is read.
struct SharedState {
  static constexpr int kMaxTenants = 400;
  static constexpr std::size_t kPrinterSequenceWidth = 60;

  std::int16_t monitor_type = 0;
  std::int16_t columns_per_page = 0;
  std::int16_t lines_per_page = 0;
  std::int16_t store_segment = 0;
  std::int16_t max_tenants = kMaxTenants;
  std::array<std::int16_t, 11> chain_context{};
  std::array<std::int16_t, 20> project_header{};
  std::array<std::int16_t, 28> tenant_directory{};
  std::array<std::int16_t, 401> tenant_order{};
  std::array<std::int16_t, 10> config_options{};
  std::string project_designator = "    ";
  std::string system_drive = "C:";
  std::string data_drive = "C:";
  std::array<std::string, 2> fill_strings{std::string(1, '\xB1'), "_"};
  // Elements 1..5, 60 blanks each when none is set; element 0 holds nothing.
  std::array<std::string, 6> printer_sequences = blankPrinterSequences();

  static std::array<std::string, 6> blankPrinterSequences();

  // chain_context
  std::int16_t& startup_marker() { return chain_context[0]; }
  std::int16_t& reserved_context_1() { return chain_context[1]; }
  std::int16_t& new_project_flag() { return chain_context[2]; }
  std::int16_t& reserved_context_3() { return chain_context[3]; }
  std::int16_t& entry_mode() { return chain_context[4]; }
  std::int16_t& continuation_code() { return chain_context[5]; }
  std::int16_t& chain_argument() { return chain_context[6]; }
  std::int16_t& return_code() { return chain_context[7]; }
  std::int16_t& pending_mode() { return chain_context[8]; }
  std::int16_t& caller_code() { return chain_context[9]; }
  std::int16_t& reserved_context_10() { return chain_context[10]; }

  // project_header
  std::int16_t& project_mode() { return project_header[0]; }
  std::int16_t& tenant_count() { return project_header[1]; }
  std::int16_t& expense_count() { return project_header[2]; }
  std::int16_t& market_rate_count() { return project_header[3]; }
  std::int16_t& area_measure_count() { return project_header[4]; }
  std::int16_t& growth_rate_count() { return project_header[5]; }
  std::int16_t& misc_income_count() { return project_header[6]; }
  std::int16_t& global_recovery_count() { return project_header[7]; }
  std::int16_t& capital_expenditure_count() { return project_header[8]; }
  std::int16_t& cost_center_count() { return project_header[9]; }
  std::int16_t& fiscal_year_flag() { return project_header[10]; }
  std::int16_t& recompute_flag() { return project_header[11]; }
  std::int16_t& min_rent_unit() { return project_header[12]; }
  std::int16_t& sales_volume_unit() { return project_header[13]; }
  std::int16_t& monthly_revenue_last_year() { return project_header[14]; }
  std::int16_t& start_year() { return project_header[15]; }
  std::int16_t& start_month() { return project_header[16]; }
  std::int16_t& analysis_years() { return project_header[17]; }
  std::int16_t& primary_class_count() { return project_header[18]; }
  std::int16_t& secondary_class_count() { return project_header[19]; }

  // tenant_directory
  std::int16_t& reference_tenant_count() { return tenant_directory[0]; }
  // Reference tenant n, 1..9.
  std::int16_t& reference_tenant_record(int n) { return tenant_directory[static_cast<std::size_t>(n)]; }
  std::int16_t& computation_pass() { return tenant_directory[10]; }
  std::int16_t& free_record_head() { return tenant_directory[12]; }
  std::int16_t& free_record_count() { return tenant_directory[13]; }
  std::int16_t& market_rent_compounding() { return tenant_directory[24]; }
  std::int16_t& downtime_conditional() { return tenant_directory[25]; }

  // config_options
  std::int16_t& show_designator() { return config_options[0]; }
  std::int16_t& show_revision() { return config_options[1]; }
  std::int16_t& show_date_time() { return config_options[2]; }
  std::int16_t& use_form_feed() { return config_options[3]; }
  std::int16_t& generate_transfer_files() { return config_options[4]; }
  std::int16_t& lease_pv_mode() { return config_options[5]; }
  std::int16_t& bypass_keyboard_control() { return config_options[6]; }
  std::int16_t& store_load_offset() { return config_options[7]; }
  std::int16_t& reserved_option_8() { return config_options[8]; }
  std::int16_t& printer_sequence_choice() { return config_options[9]; }

  bool projectSelected() const { return project_designator != "    "; }
  ComputationKind computationKind() const;
  // Letter of the data drive, upper case ('C' for "C:").
  char dataDriveLetter() const;
  // A project file: data_drive + project_designator + suffix (".LRS", ".LRT", "FLX.TBL").
  std::string projectFile(std::string_view suffix) const;
  // A system file: system_drive + name.
  std::string systemFile(std::string_view name) const;

  // Start-up: every array and mode word cleared, max_tenants 400, fill
  // strings and blank printer sequences, no project.
  void resetAtStartup();
  // Elements 1..10 of chain_context cleared, element 3 kept.
  void clearModeWordsKeepingReserved();
  // Elements 1..10 of chain_context cleared.
  void clearModeWords();
  // chain_argument and return_code cleared.
  void clearMenuArguments();
  // project_header, tenant_directory and tenant_order all zero.
  void clearProject();
};

}  // namespace lr
