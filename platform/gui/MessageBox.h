#pragma once

#include <QString>

#include <functional>

namespace vorlick {

// The program's message box: the text alone, one OK button, no icon, the title "Vorlick"; modal, and it returns
// when the user has closed it. Timers and network events go on being handled while it is open.
void MsgBox(const QString& text);

// When set, MsgBox calls this with the text instead of showing anything, so that a test can answer it.
extern std::function<void(const QString& text)> MsgBoxAnswerForTests;

// A question to the user: the text, the question icon, the caller's title and two buttons, the first of them the
// default. Escape and the title bar's close give the second answer (Cancel, No). Modal like MsgBox.
enum class QuestionButtons { OkCancel, YesNo };
enum class Answer { Ok, Cancel, Yes, No };

struct Question {
    QString text;
    QuestionButtons buttons;
    QString title;
};

Answer AskQuestion(const QString& text, QuestionButtons buttons, const QString& title);

// When set, AskQuestion hands the question to this and returns its answer instead of showing anything.
extern std::function<Answer(const Question& question)> QuestionAnswerForTests;

} // namespace vorlick
