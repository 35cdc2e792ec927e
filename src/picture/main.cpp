#include "picture/ProgramEntry.h"

// Hands control to the picture edition's entry and returns its code.
int main(int argc, char** argv) {
    return dtk::picture::programEntry(argc, argv);
}
