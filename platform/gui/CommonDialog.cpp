/*
 * Keeps the file name, folder and filter between calls and lets ShowOpen replace the name once a
 * file is chosen.
 */
#include "platform/gui/CommonDialog.h"

#include <QFileDialog>
#include <QStringList>

namespace vorlick {

std::function<std::optional<QString>(const CommonDialog::OpenRequest&)> CommonDialog::AnswerForTests;

CommonDialog::CommonDialog(QObject* parent) : QObject(parent) {}

QString CommonDialog::QtNameFilters(const QString& filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList entries;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts.at(i + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString& pattern : patterns) {
            pattern = pattern.trimmed();
            if (pattern == QLatin1String("*.*")) {
                pattern = QStringLiteral("*");
            }
        }
        // Both values go into one arg call, so a "%2" inside a description is not taken for a
        // placeholder.
        entries << QStringLiteral("%1 (%2)").arg(parts.at(i), patterns.join(QLatin1Char(' ')));
    }
    return entries.join(QStringLiteral(";;"));
}

void CommonDialog::ShowOpen(QWidget* owner) {
    if (AnswerForTests) {
        // The answer function gets the raw filter, not the converted one.
        const std::optional<QString> answer = AnswerForTests(OpenRequest{fileName_, initDir_, filter_});
        if (answer) {
            fileName_ = *answer;
        }
        return;
    }
    QFileDialog dialog(owner);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (!initDir_.isEmpty()) {
        dialog.setDirectory(initDir_);
    }
    const QString filters = QtNameFilters(filter_);
    // Without a usable pair no name filter is set, and the dialog keeps its default.
    if (!filters.isEmpty()) {
        dialog.setNameFilter(filters);
    }
    if (!fileName_.isEmpty()) {
        dialog.selectFile(fileName_);
    }
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
        fileName_ = dialog.selectedFiles().constFirst();
    }
}

} // namespace vorlick
