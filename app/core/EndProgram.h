#pragma once

#include <functional>

namespace vorlick {

// Ends the program at once: no further handler of any window runs. The caller has saved what must be kept.
void EndProgram();

// When set, EndProgram calls this instead and returns, so that a test can see the program end and go on.
extern std::function<void()> EndProgramForTests;

} // namespace vorlick
