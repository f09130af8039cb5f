// LRINSTAL: the installer. Run once in the folder the system will be started
// from, it writes the configuration file LRCONF12.CON there.
#include "startup/installer.h"
#include "tools/standalone_program.h"

int main() { return lr::runStandaloneProgram("lrinstal", lr::runInstaller); }
