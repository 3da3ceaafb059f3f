/*
 * Joins and splits local paths as plain text; only FileExists touches the disk.
 */
#include "app/core/Paths.h"

#include <QFile>
#include <QFileInfo>

namespace vorlick {

QString JoinPath(const QString& directory, const QString& name) {
    if (directory.endsWith(LocalSeparator)) {
        return name.startsWith(LocalSeparator) ? directory + name.mid(1) : directory + name;
    }
    // An empty directory gives the name back untouched, so no added separator turns it into an
    // absolute path.
    if (!directory.isEmpty()) {
        return name.startsWith(LocalSeparator) ? directory + name : directory + LocalSeparator + name;
    }
    return name;
}

int InStrRevFrom(int start, const QString& text, const QString& search) {
    const int n = static_cast<int>(search.size());
    if (start < 0) {
        return 0;
    }
    // Positions count from 1: for "/a/b" and "/" the search starts at 4 - 1 + 1 = 4 and matches at
    // 3.
    int p = start != 0 ? start : static_cast<int>(text.size()) - n + 1;
    for (; p > 0; --p) {
        // A start too close to the end is stepped down until the search text fits.
        if (p - 1 + n <= text.size() && QStringView(text).mid(p - 1, n) == search) {
            return p;
        }
    }
    return 0;
}

QString FileNameOf(const QString& path) {
    if (path.isEmpty()) {
        return {};
    }
    const int p = InStrRevFrom(0, path, QString(LocalSeparator));
    if (p == 0) {
        return path;
    }
    // The separator's position from 1 is also the index from 0 just after it: "/a/b" gives 3,
    // hence "b".
    return path.mid(p);
}

QString DropRight(const QString& text, int count) {
    if (count <= 0) {
        return text;
    }
    return text.size() > count ? text.left(text.size() - count) : QString();
}

bool FileExists(const QString& fileName) {
    if (fileName.isEmpty()) {
        return false;
    }
    // The file is opened and closed again at once: a file that exists but cannot be read is as good as missing
    // for an upload.
    if (!QFileInfo(fileName).isFile()) {
        return false;
    }
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly);
}

} // namespace vorlick
