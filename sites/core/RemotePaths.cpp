/*
 * Builds and compares remote paths purely as text, so a match says nothing about whether the
 * folder exists.
 */
#include "sites/core/RemotePaths.h"

#include <QRegularExpression>

namespace vorlick {

namespace {

const QLatin1String LinkArrow(" -> ");

QString normalized(const QString& path) {
    static const QRegularExpression slashes(QStringLiteral("/{2,}"));
    QString text = path;
    text.replace(slashes, QStringLiteral("/"));
    // The size test keeps the root: "//" becomes "/", not the empty text.
    if (text.size() > 1 && text.endsWith(QLatin1Char('/')))
        text.chop(1);
    return text;
}

} // namespace

QString JoinRemotePath(const QString& path, const QString& name) {
    return path.endsWith(QLatin1Char('/')) ? path + name : path + QLatin1Char('/') + name;
}

bool SameRemoteFolder(const QString& first, const QString& second) {
    // Testing the first text is enough: a non-empty one never normalizes to the empty text, so an
    // empty second cannot match.
    return !first.isEmpty() && normalized(first) == normalized(second);
}

QString RemoteLinkName(const QString& listedName) {
    const qsizetype arrow = listedName.indexOf(LinkArrow);
    if (arrow < 0)
        return listedName;
    if (listedName.indexOf(LinkArrow, arrow + LinkArrow.size()) >= 0)
        return QString();
    return listedName.left(arrow);
}

} // namespace vorlick
