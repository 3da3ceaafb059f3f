/*
 * Each object installs a callback that captures itself in a process-wide hook and clears that hook
 * when destroyed, so two of the same kind must not overlap: the first to end would disconnect the
 * other.
 */
#include "support/DialogAnswers.h"

#include "platform/gui/MessageBox.h"

namespace vorlick::test {

MessageBoxRecorder::MessageBoxRecorder() {
    MsgBoxAnswerForTests = [this](const QString& text) { texts << text; };
}

MessageBoxRecorder::~MessageBoxRecorder() {
    MsgBoxAnswerForTests = nullptr;
}

FileDialogAnswer::FileDialogAnswer(std::optional<QString> answer) : answer_(std::move(answer)) {
    CommonDialog::AnswerForTests = [this](const CommonDialog::OpenRequest& request) {
        requests << request;
        return answer_;
    };
}

FileDialogAnswer::~FileDialogAnswer() {
    CommonDialog::AnswerForTests = nullptr;
}

} // namespace vorlick::test
