#pragma once

#include <QString>

#include <functional>

namespace vorlick {

// The program's message box: the text alone, one OK button, no icon, the title "Vorlick"; modal, and it returns
// when the user has closed it. Timers and network events go on being handled while it is open.
void MsgBox(const QString& text);

// When set, MsgBox calls this with the text instead of showing anything, so that a test can answer it.
extern std::function<void(const QString& text)> MsgBoxAnswerForTests;

} // namespace vorlick
