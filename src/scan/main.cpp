/*
 * Starts the scanner edition by passing the command line to programEntry.
 */
#include "scan/ProgramEntry.h"

int main(int argc, char** argv) {
    return dtk::scan::programEntry(argc, argv);
}
