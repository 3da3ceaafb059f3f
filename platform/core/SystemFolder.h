#pragma once

#include <QString>

#include <optional>

namespace vorlick {

// The system's own folder, where the platform keeps its configuration; on this platform /etc. No value when it is
// not there.
std::optional<QString> SystemFolder();

} // namespace vorlick
