// LRKYVFLX: the way out of the system. It ends the run; writing the import
// file for the outside cash-flow product is added with that file.
#include "shared/program_registry.h"

namespace lr {

namespace {

std::string runTransferImportExit(Session& session) {
  session.screen().clear();
  return kReturnToOperatingSystem;
}

const ProgramRegistration kRegistration{"LRKYVFLX", &runTransferImportExit};

}  // namespace

}  // namespace lr
