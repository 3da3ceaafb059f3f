#pragma once

#include "platform/gui/CommonDialog.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace vorlick::test {

// While it lives, every message box of the program is answered at once, and its text recorded.
class MessageBoxRecorder {
public:
    MessageBoxRecorder();
    ~MessageBoxRecorder();
    MessageBoxRecorder(const MessageBoxRecorder&) = delete;
    MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;

    QStringList texts;
};

// While it lives, every file dialog of the program is answered with `answer` (no value: cancelled), and what it
// was opened with recorded.
class FileDialogAnswer {
public:
    explicit FileDialogAnswer(std::optional<QString> answer);
    ~FileDialogAnswer();
    FileDialogAnswer(const FileDialogAnswer&) = delete;
    FileDialogAnswer& operator=(const FileDialogAnswer&) = delete;

    QList<CommonDialog::OpenRequest> requests;

private:
    std::optional<QString> answer_;
};

} // namespace vorlick::test
