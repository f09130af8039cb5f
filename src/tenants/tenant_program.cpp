// LRKYVT18: the tenant program. The MAIN TENANT MENU; creation, deletion,
// update and replication of tenants and reference tenants; the tenant input
// pages and the save; and the way out to the tenant side programs.
#include <optional>
#include <string>

#include "platform/dos_error.h"
#include "shared/program_registry.h"
#include "shared/screen_conventions.h"
#include "tenants/tenant_menus.h"
#include "tenants/tenant_pages.h"
#include "tenants/tenant_save.h"

namespace lr {

namespace {

// The refusal text in createReferenceTenant() spells out the 9 as well, so a new limit has to be
// changed in both places.
constexpr int kMaxReferenceTenants = 9;
constexpr int kTenantNumberRow = 11;

// Each step returns the one that follows instead of calling it, so going back and forth between
// menus does not nest calls, and run() stays the single place where drive faults are caught.
enum class Step {
  MAIN_TENANT_MENU,
  CREATION_MENU,
  CREATION_MENU_AGAIN,  // the Creation menu on the screen, chosen from again
  DELETION_MENU,
  UPDATE_MENU,
  REPLICATION_MENU,
  TENANT_PAGES,
  LEAVE,
};

// The ways out of the program.
enum class Exit {
  RETURN_TO_MAIN_MENU,
  EXIT_TO_BACKGROUND_DATA,
  RESET_TENANT_PROLOGUE,
  REORDER_TENANT_FILE,
  MAINTAIN_GLOBAL_RECOVERIES,
  MAINTAIN_CLASSIFICATION_CODES,
  MAINTAIN_SALES_VOLUME_PROFILES,
  ANALYZE_AND_RESORT,
  SEARCH_AND_REPLACE,
};

// The menu steps fill entry_ and record_, and the page step works on what they left there. A step
// that returns TENANT_PAGES must therefore have set both, along with the entry mode in the shared
// state.
class TenantProgram {
 public:
  explicit TenantProgram(Session& session)
      : session_(session), state_(session.state), engine_(session), settings_(TenantProgramSettings::load(session)) {}

  // Runs step after step until one returns LEAVE, then hands back the name of the program to start
  // next. Whoever returns LEAVE must have set nextProgram_ before.
  std::string run() {
    capsLockForce(session_);
    Step step = firstStep();
    for (;;) {
      try {
        step = next(step);
      } catch (const DosError& error) {
        // An error that is not a drive fault ends the program; the bare throw passes the same
        // exception on to the caller.
        if (!isDriveFault(error.number())) throw;
        // A drive the user can mend: they stay in the program and may try again.
        messageOverScreen(session_, 20,
                          {dosErrorText(error),
                           "Mend the drive and try again. Press any key to return to the Main Tenant Menu..."});
        // The main menu step blanks entry_ and record_, so whatever was half entered when the
        // fault struck is dropped.
        step = Step::MAIN_TENANT_MENU;
      }
      if (step == Step::LEAVE) return nextProgram_;
    }
  }

 private:
  // One step of the program; it returns the step that follows.
  Step next(Step step) {
    switch (step) {
      case Step::MAIN_TENANT_MENU:
        return mainTenantMenuStep();
      case Step::CREATION_MENU:
        return creation(classMenu(session_, ClassMenu::CREATION));
      case Step::CREATION_MENU_AGAIN:
        // The false suppresses the redraw: a limit message has just been shown with this menu, and
        // the user chooses again from what is on the screen.
        return creation(classMenu(session_, ClassMenu::CREATION, false));
      case Step::DELETION_MENU:
        return deletion();
      case Step::UPDATE_MENU:
        return update();
      case Step::REPLICATION_MENU:
        return replication();
      case Step::TENANT_PAGES:
        return tenantPages();
      case Step::LEAVE:
        break;
    }
    // Reached only for LEAVE, which run() does not pass in because it returns as soon as it sees
    // that step.
    return Step::LEAVE;
  }

  // Back from the single-tenant assumptions report, the menu it was asked
  // from opens again.
  Step firstStep() const {
    // With a zero argument the return code is not looked at, so a resume code left in the shared
    // state cannot reopen a menu on a plain start.
    if (session_.state.chain_argument() == 0) return Step::MAIN_TENANT_MENU;
    switch (session_.state.return_code()) {
      case mode::RESUME_CREATE:
        return Step::CREATION_MENU;
      case mode::RESUME_UPDATE:
        return Step::UPDATE_MENU;
      default:
        return Step::MAIN_TENANT_MENU;
    }
  }

  // ------------------------------------------------------ MAIN TENANT MENU

  Step mainTenantMenuStep() {
    // Nothing of an earlier choice survives the menu, not even the tenant
    // an assumptions report was declined for.
    entry_ = TenantEntryState{};
    record_ = TenantRecord{};
    // firstStep() has already read the argument by the time this runs, so clearing it here loses
    // nothing.
    state_.chain_argument() = mode::NO_ARGUMENT;
    switch (mainTenantMenu(session_, engine_)) {
      case MainTenantMenuItem::CREATE:
        return Step::CREATION_MENU;
      case MainTenantMenuItem::DELETE:
        return Step::DELETION_MENU;
      case MainTenantMenuItem::UPDATE:
        return Step::UPDATE_MENU;
      case MainTenantMenuItem::RESET_PROLOGUE:
        return leave(Exit::RESET_TENANT_PROLOGUE);
      case MainTenantMenuItem::REORDER:
        return leave(Exit::REORDER_TENANT_FILE);
      case MainTenantMenuItem::GLOBAL_RECOVERIES:
        return leave(Exit::MAINTAIN_GLOBAL_RECOVERIES);
      case MainTenantMenuItem::CLASSIFICATION_CODES:
        return leave(Exit::MAINTAIN_CLASSIFICATION_CODES);
      case MainTenantMenuItem::SALES_VOLUME_PROFILES:
        return leave(Exit::MAINTAIN_SALES_VOLUME_PROFILES);
      case MainTenantMenuItem::ANALYZE_AND_RESORT:
        return leave(Exit::ANALYZE_AND_RESORT);
      case MainTenantMenuItem::SEARCH_AND_REPLACE:
        return leave(Exit::SEARCH_AND_REPLACE);
      case MainTenantMenuItem::EXIT_TO_BACKGROUND:
        return leave(Exit::EXIT_TO_BACKGROUND_DATA);
      case MainTenantMenuItem::RETURN_TO_MAIN_MENU:
        return leave(Exit::RETURN_TO_MAIN_MENU);
    }
    return Step::MAIN_TENANT_MENU;
  }

  // -------------------------------------------------------------- creation

  Step creation(ClassMenuChoice choice) {
    // The Creation menu can be chosen from again without passing the main menu, for instance when
    // a replication meets the tenant limit, so the class, method and placement of the earlier
    // attempt are wiped here too.
    entry_ = TenantEntryState{};
    entry_.menu_choice = TenantMenuChoice::CREATE;
    switch (choice) {
      case ClassMenuChoice::LEASEHOLD:
        return createLeaseholdTenant();
      case ClassMenuChoice::REFERENCE:
        return createReferenceTenant();
      case ClassMenuChoice::MAIN_TENANT_MENU:
        break;
    }
    return Step::MAIN_TENANT_MENU;
  }

  // Asks for the method and then the placement, and fills entry_ only when both are answered.
  // Backing out of either menu goes to the main menu, while a full tenant file leads back to the
  // Creation menu.
  Step createLeaseholdTenant() {
    if (state_.tenant_count() >= state_.max_tenants) {
      showTenantLimit(session_);
      return Step::CREATION_MENU_AGAIN;
    }
    const auto method = creationMethodMenu(session_, engine_);
    if (!method) return Step::MAIN_TENANT_MENU;
    PlacementChoice placement;
    // The first tenant has no others to be placed among, so the question is skipped and the
    // default PlacementChoice stands.
    if (state_.tenant_count() > 0) {
      const auto chosen = placementMenu(session_);
      if (!chosen) return Step::MAIN_TENANT_MENU;
      placement = *chosen;
    }
    entry_.tenant_class = TenantClass::LEASEHOLD;
    entry_.creation_method = *method;
    entry_.placement = placement.placement;
    entry_.insert_position = placement.insert_position;
    // The number is one past the last tenant whatever the placement: with 12 tenants the new one
    // is 13, and a wished position travels separately in insert_position.
    entry_.current_tenant = state_.tenant_count() + 1;
    switch (*method) {
      case CreationMethod::DIRECT_INPUT:
        state_.entry_mode() = mode::FIRST_ENTRY;
        record_ = TenantRecord{};
        return Step::TENANT_PAGES;
      case CreationMethod::BY_REFERENCE: {
        const auto reference = selectReferenceTenant(session_);
        if (!reference) return Step::MAIN_TENANT_MENU;
        // The true selects the reference tenants; update() passes false to open a leasehold tenant
        // by its number.
        auto source = openTenantRecord(session_, *reference, true);
        if (!source) return Step::MAIN_TENANT_MENU;
        record_ = std::move(*source);
        entry_.reference_source = *reference;
        // The tenant is new, yet the mode is that of an update, because the record already carries
        // the values of the reference tenant.
        state_.entry_mode() = mode::UPDATE_ENTRY;
        return Step::TENANT_PAGES;
      }
      case CreationMethod::BY_REPLICATION:
        // Kept in a member because replication() runs as a step of its own. It also survives a
        // declined replication, which opens the replication menu again with the same placement.
        placement_ = placement;
        return Step::REPLICATION_MENU;
    }
    return Step::MAIN_TENANT_MENU;
  }

  // Reference tenants are added at the end without a method or placement question: with 3 of them
  // the new one is number 4, and with 9 the creation is refused.
  Step createReferenceTenant() {
    if (state_.reference_tenant_count() >= kMaxReferenceTenants) {
      showLimitMessage(session_, 20, 19, "NO MORE REFERENCE TENANTS ALLOWED (9 MAX)");
      return Step::CREATION_MENU_AGAIN;
    }
    entry_.tenant_class = TenantClass::REFERENCE;
    entry_.current_reference = state_.reference_tenant_count() + 1;
    state_.entry_mode() = mode::FIRST_ENTRY;
    record_ = TenantRecord{};
    return Step::TENANT_PAGES;
  }

  // ----------------------------------------------------------- replication

  // The tenant limit reached: the Creation menu with the limit message.
  Step creationAtLimit() {
    // The replication screen may be showing at this point, so the Creation menu is drawn before
    // the message. createLeaseholdTenant() needs no such drawing, as its menu is still there.
    drawClassMenu(session_, ClassMenu::CREATION);
    showTenantLimit(session_);
    return Step::CREATION_MENU_AGAIN;
  }

  Step replication() {
    // Tested on each entry, also when a declined replication comes round again; replicateTenant()
    // can still report the limit itself through AT_LIMIT.
    if (state_.tenant_count() >= state_.max_tenants) return creationAtLimit();
    // Only the first pass draws the menu. Choosing a class that has no tenants continues the loop,
    // which asks again on the same screen without a message.
    for (bool redraw = true;; redraw = false) {
      const ClassMenuChoice choice = classMenu(session_, ClassMenu::REPLICATION, redraw);
      ReplicationSource source;
      if (choice == ClassMenuChoice::MAIN_TENANT_MENU) return Step::MAIN_TENANT_MENU;
      if (choice == ClassMenuChoice::LEASEHOLD) {
        if (state_.tenant_count() <= 0) continue;
        const auto tenant = enterTenantNumber(session_, kTenantNumberRow, 1, "   Enter the Tenant to be Replicated: ");
        if (!tenant) return Step::MAIN_TENANT_MENU;
        // The flag tells the two numberings apart: false for a leasehold tenant, true for a
        // reference tenant, so tenant 2 and reference tenant 2 are different sources.
        source = {false, *tenant};
      } else {
        if (state_.reference_tenant_count() <= 0) continue;
        const auto reference = selectReferenceTenant(session_);
        if (!reference) return Step::MAIN_TENANT_MENU;
        source = {true, *reference};
      }
      switch (replicateTenant(session_, source, placement_)) {
        case ReplicationOutcome::DONE:
        case ReplicationOutcome::CANCELLED:
          return Step::MAIN_TENANT_MENU;
        case ReplicationOutcome::DECLINED:
          // Returning the step, rather than continuing the loop, draws the menu afresh and tests
          // the limit again.
          return Step::REPLICATION_MENU;
        case ReplicationOutcome::AT_LIMIT:
          return creationAtLimit();
        case ReplicationOutcome::NO_ROOM:
          return leave(Exit::RETURN_TO_MAIN_MENU);
      }
    }
  }

  // -------------------------------------------------------------- deletion

  Step deletion() {
    // As in replication(), an empty class is simply asked again without a redraw. One deletion
    // call ends the loop: a declined one reopens this menu, any other outcome goes to the main
    // menu.
    for (bool redraw = true;; redraw = false) {
      const ClassMenuChoice choice = classMenu(session_, ClassMenu::DELETION, redraw);
      if (choice == ClassMenuChoice::MAIN_TENANT_MENU) return Step::MAIN_TENANT_MENU;
      DeletionOutcome outcome = DeletionOutcome::CANCELLED;
      if (choice == ClassMenuChoice::LEASEHOLD) {
        if (state_.tenant_count() <= 0) continue;
        outcome = deleteLeaseholdTenants(session_);
      } else {
        if (state_.reference_tenant_count() <= 0) continue;
        outcome = deleteReferenceTenant(session_);
      }
      return outcome == DeletionOutcome::DECLINED ? Step::DELETION_MENU : Step::MAIN_TENANT_MENU;
    }
  }

  // ---------------------------------------------------------------- update

  Step update() {
    entry_ = TenantEntryState{};
    entry_.menu_choice = TenantMenuChoice::UPDATE;
    for (bool redraw = true;; redraw = false) {
      const ClassMenuChoice choice = classMenu(session_, ClassMenu::UPDATE, redraw);
      if (choice == ClassMenuChoice::MAIN_TENANT_MENU) return Step::MAIN_TENANT_MENU;
      if (choice == ClassMenuChoice::LEASEHOLD) {
        if (state_.tenant_count() <= 0) continue;
        const auto tenant = enterTenantNumber(session_, kTenantNumberRow, 1, "   Enter the Tenant to be Updated: ");
        if (!tenant) return Step::MAIN_TENANT_MENU;
        auto opened = openTenantRecord(session_, *tenant, false);
        if (!opened) return Step::MAIN_TENANT_MENU;
        // Set only after the record has opened, so a failed or cancelled opening leaves no tenant
        // number behind in entry_.
        entry_.tenant_class = TenantClass::LEASEHOLD;
        entry_.current_tenant = *tenant;
        record_ = std::move(*opened);
      } else {
        if (state_.reference_tenant_count() <= 0) continue;
        const auto reference = selectReferenceTenant(session_);
        if (!reference) return Step::MAIN_TENANT_MENU;
        auto opened = openTenantRecord(session_, *reference, true);
        if (!opened) return Step::MAIN_TENANT_MENU;
        entry_.tenant_class = TenantClass::REFERENCE;
        entry_.current_reference = *reference;
        record_ = std::move(*opened);
      }
      state_.entry_mode() = mode::UPDATE_ENTRY;
      // Marked before the pages open, so the record counts as changed even if the user edits no
      // field.
      record_.markChanged();
      return Step::TENANT_PAGES;
    }
  }

  // --------------------------------------------------- pages and the save

  Step tenantPages() {
    // Built once outside the loop, so that input.page still names the page the user was on when a
    // save fails.
    TenantInput input{session_, engine_, settings_, entry_, record_};
    // The pages start at BACKGROUND; each later pass resumes at the page held in the input.
    for (TenantPage page = TenantPage::BACKGROUND;; page = input.page) {
      switch (runTenantPages(input, page)) {
        case TenantPagesOutcome::SAVE:
          // A drive fault reported as an outcome keeps the entered record and returns to the
          // pages. One thrown as a DosError would reach run(), and the entry would be lost at the
          // main menu.
          switch (saveTenantFromPage(session_, entry_, record_).outcome) {
            case TenantSaveOutcome::SAVED:
              return questionAfterSave();
            case TenantSaveOutcome::NO_ROOM:
              return leave(Exit::RETURN_TO_MAIN_MENU);
            case TenantSaveOutcome::DRIVE_FAULT:
              // Back to the page the save was asked from, with everything
              // entered taken as stored, so that End saves again at once.
              state_.entry_mode() = mode::UPDATE_ENTRY;
              // Inside the switch this continues the for loop, whose step expression picks up
              // input.page.
              continue;
          }
          break;
        case TenantPagesOutcome::SAVED:
          // The pages have already stored the tenant in this case, so no second save is made.
          return questionAfterSave();
        case TenantPagesOutcome::ABANDONED:
          return Step::MAIN_TENANT_MENU;
        case TenantPagesOutcome::NO_ROOM:
          return leave(Exit::RETURN_TO_MAIN_MENU);
      }
      return Step::MAIN_TENANT_MENU;
    }
  }

  // The one way out that does not pass through leave(), reached only after a successful save.
  Step questionAfterSave() {
    if (askForAssumptionsReport(session_, entry_) == AfterSaveChoice::ASSUMPTIONS_REPORT) {
      // The report comes back here; the arrays were saved with the tenant.
      nextProgram_ = "LRRPTTA1";
      return Step::LEAVE;
    }
    return Step::MAIN_TENANT_MENU;
  }

  // ------------------------------------------------------------------ exits

  // Every way out saves the project arrays and the sort lists first.
  Step leave(Exit exit) {
    // Done before an exit is prepared: if it throws a drive fault, run() shows the main menu again
    // and the user has not left.
    saveProjectArraysAndSortLists(session_);
    const bool resortPending = state_.pending_mode() == mode::RESORT_NEEDED;
    switch (exit) {
      case Exit::RETURN_TO_MAIN_MENU:
        // The direct way is taken only when the return code is not TO_MAIN_MENU and no resort is
        // pending. Otherwise LRCONVA7 runs, and the return code names the destination: with
        // TO_TENANT_MENU and a pending resort, the code becomes TO_MAIN_MENU.
        if (state_.return_code() != mode::TO_MAIN_MENU && !resortPending) {
          nextProgram_ = "LRCONVA5";
        } else {
          state_.return_code() = mode::TO_MAIN_MENU;
          nextProgram_ = "LRCONVA7";
        }
        break;
      case Exit::EXIT_TO_BACKGROUND_DATA:
        // The same test as for the main menu, but here the old return code must be overwritten, or
        // TO_MAIN_MENU would remain as the destination instead of the background data.
        if (state_.return_code() == mode::TO_MAIN_MENU || resortPending) {
          state_.return_code() = mode::TO_BACKGROUND_DATA;
          nextProgram_ = "LRCONVA7";
        } else {
          state_.chain_argument() = mode::NO_ARGUMENT;
          nextProgram_ = "LRKYVN16";
        }
        break;
      // Goes to LRCONVA7 whether or not a resort is pending, with the tenant menu as the place to
      // come back to.
      case Exit::ANALYZE_AND_RESORT:
        state_.return_code() = mode::TO_TENANT_MENU;
        nextProgram_ = "LRCONVA7";
        break;
      case Exit::RESET_TENANT_PROLOGUE:
        startSideProgram("LRKYV09");
        break;
      case Exit::REORDER_TENANT_FILE:
        startSideProgram("LRKYV11R");
        break;
      case Exit::MAINTAIN_GLOBAL_RECOVERIES:
        startSideProgram("LRKYVT11");
        break;
      case Exit::MAINTAIN_CLASSIFICATION_CODES:
        startSideProgram("LRKYV10");
        break;
      case Exit::MAINTAIN_SALES_VOLUME_PROFILES:
        startSideProgram("LRSVOPT1");
        break;
      case Exit::SEARCH_AND_REPLACE:
        startSideProgram("LRSANDD0");
        break;
    }
    return Step::LEAVE;
  }

  // Leaves the return code and the pending mode as they are, so a pending resort is still noted in
  // the shared state when a side program starts.
  void startSideProgram(std::string_view name) {
    state_.chain_argument() = mode::NO_ARGUMENT;
    nextProgram_ = std::string(name);
  }

  // Both references point into the caller's session, which must outlive this object.
  Session& session_;
  SharedState& state_;
  ScreenPageEngine engine_;
  const TenantProgramSettings settings_;
  TenantEntryState entry_;
  TenantRecord record_;
  PlacementChoice placement_;
  // Stays empty until an exit or the assumptions report is chosen.
  std::string nextProgram_;
};

// Each run gets a fresh object, so only what lies in the session carries over from one run to the
// next.
std::string runTenantProgram(Session& session) { return TenantProgram(session).run(); }

// The tenant prologue returns this same name after an update, so the two strings must stay equal.
const ProgramRegistration kRegistration{"LRKYVT18", &runTenantProgram};

}  // namespace

}  // namespace lr
