#include "platform/gui/MessageBox.h"

#include <QApplication>
#include <QMessageBox>

namespace vorlick {

std::function<void(const QString& text)> MsgBoxAnswerForTests;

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

} // namespace vorlick
