/*
 * Shows modal messages and questions, or passes them to a hook when one is set, before any box is
 * built. An empty hook leaves the real box in use. Both functions parent their box to the active
 * window, which may be null, and return only after exec() ends.
 */
#include "platform/gui/MessageBox.h"

#include <QApplication>
#include <QMessageBox>

namespace vorlick {

std::function<void(const QString& text)> MsgBoxAnswerForTests;
std::function<Answer(const Question& question)> QuestionAnswerForTests;

void MsgBox(const QString& text) {
    if (MsgBoxAnswerForTests) {
        MsgBoxAnswerForTests(text);
        return;
    }
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Vorlick"), text, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText); // texts carry file and server names: never read them as markup
    box.exec();
}

Answer AskQuestion(const QString& text, QuestionButtons buttons, const QString& title) {
    if (QuestionAnswerForTests) {
        return QuestionAnswerForTests(Question{text, buttons, title});
    }
    const bool okCancel = buttons == QuestionButtons::OkCancel;
    const QMessageBox::StandardButton first = okCancel ? QMessageBox::Ok : QMessageBox::Yes;
    const QMessageBox::StandardButton second = okCancel ? QMessageBox::Cancel : QMessageBox::No;
    QMessageBox box(QMessageBox::Question, title, text, first | second, QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(first);
    box.setEscapeButton(second);
    box.exec();
    // Testing for the first button alone lets every other way of closing count as the second:
    // Escape on an OkCancel question gives Cancel.
    if (box.clickedButton() == box.button(first)) {
        return okCancel ? Answer::Ok : Answer::Yes;
    }
    return okCancel ? Answer::Cancel : Answer::No;
}

} // namespace vorlick
