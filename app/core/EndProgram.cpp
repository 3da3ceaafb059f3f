/*
 * Flushes all C output streams first, because _Exit runs no destructors or atexit handlers.
 */
#include "app/core/EndProgram.h"

#include <cstdio>
#include <cstdlib>

namespace vorlick {

std::function<void()> EndProgramForTests;

void EndProgram() {
    if (EndProgramForTests) {
        EndProgramForTests();
        return;
    }
    std::fflush(nullptr);
    std::_Exit(0);
}

} // namespace vorlick
