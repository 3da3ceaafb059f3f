#pragma once

#include <QString>

namespace vorlick {

// Shows the file in the web browser that serves under `application`, through frmClient's txtDDE: a first
// conversation on "WWW_ShowFile" asks the browser to show the file and answers with its window, a second on
// "WWW_Activate" brings that window to the front. False only when no browser takes up the first conversation;
// every later step that fails is passed over. Window messages are handled once, between the two.
bool ShowInBrowser(const QString& application, const QString& file);

} // namespace vorlick
