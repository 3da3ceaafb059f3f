#pragma once

#include <QString>

namespace vorlick {

// Shows the message in frmProgress's Label1 and paints it at once, so that it is on screen during a blocking call
// that follows.
void SetProgressText(const QString& text);

// Appends the line to the transfer log, frmClient's ListView4, and scrolls it into view.
void AddLogLine(const QString& line);

} // namespace vorlick
