#pragma once

#include <QFont>

namespace vorlick {

// The lettering of every window. The layouts were drawn for a small 8-point sans-serif face; Liberation Sans has
// nearly the same metrics, so the texts fit the sizes the controls were given.
QFont ProgramFont(double pointSize, bool bold = false);

} // namespace vorlick
