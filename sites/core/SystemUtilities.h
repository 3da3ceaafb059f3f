#pragma once

#include <QString>

#include <optional>

namespace vorlick {

// Blocks for that many seconds, measured on a monotonic clock (a change of the wall clock or midnight does not
// shorten or lengthen it), sleeping rather than spinning and handling no window message meanwhile. 0 or less
// returns at once.
void WaitSeconds(int seconds);

// Starts the program directly, with the argument as its one argument (none when it is empty): no shell sees the
// command, so blanks, quotes and ";" in either are passed as they stand. The caller does not wait for it. Returns
// the started process's id. A program that cannot be started raises FileNotFound when there is no such file and
// InvalidCall otherwise.
// Its window is not asked to open maximised and take the focus: a program started here opens its windows as it
// sees fit, and the window system decides which gets the focus; nothing lets the starter choose either for an
// arbitrary program.
qint64 RunProgram(const QString& program, const QString& argument);

// The system's own folder (platform/core/SystemFolder.h); no value when it cannot be found.
std::optional<QString> WindowsDirectory();

} // namespace vorlick
