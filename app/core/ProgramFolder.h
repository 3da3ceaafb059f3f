#pragma once

#include <QString>

namespace vorlick {

// The folder that holds the program's executable file, symbolic links resolved, without a trailing separator
// (except for the root folder itself).
QString ProgramFolder();

} // namespace vorlick
