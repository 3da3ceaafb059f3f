#pragma once

#include <QString>

namespace vorlick {

// The folder that holds the program's executable file, symbolic links resolved, without a trailing separator
// (except for the root folder itself); the folder set by SetProgramFolder while one is set.
QString ProgramFolder();

// Puts `folder` in place of the executable's folder for every later ProgramFolder(); an empty text puts the real one
// back. The site routines find their options file and pictures there, so a test gives each run a folder of its own
// instead of sharing (and changing) the build's.
void SetProgramFolder(const QString& folder);

} // namespace vorlick
