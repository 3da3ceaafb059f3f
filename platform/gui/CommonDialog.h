#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace vorlick {

// The file dialog the main window opens for its local file. Code writes the file name, the initial folder and the
// filter before ShowOpen and reads the file name afterwards; a cancelled dialog leaves the name as it was.
class CommonDialog : public QObject {
    Q_OBJECT
public:
    explicit CommonDialog(QObject* parent = nullptr);

    QString FileName() const { return fileName_; }
    void setFileName(const QString& name) { fileName_ = name; }
    QString InitDir() const { return initDir_; }
    void setInitDir(const QString& folder) { initDir_ = folder; }
    // Pairs of description and pattern joined by "|": "AnyFile|*.*".
    QString Filter() const { return filter_; }
    void setFilter(const QString& filter) { filter_ = filter; }

    // Shows the Open dialog over `owner` and returns when it closes.
    void ShowOpen(QWidget* owner = nullptr);

    // The filter list in the form the platform's dialog takes ("AnyFile (*)"); "*.*" means every file, with or
    // without a dot in its name.
    static QString QtNameFilters(const QString& filter);

    // What ShowOpen would have shown: when AnswerForTests is set, ShowOpen hands it this and shows nothing; the
    // answer is the chosen file, or no value for a cancel.
    struct OpenRequest {
        QString fileName;
        QString initDir;
        QString filter;
    };
    static std::function<std::optional<QString>(const OpenRequest&)> AnswerForTests;

private:
    QString fileName_;
    QString initDir_;
    QString filter_;
};

} // namespace vorlick
