#include "support/FileTree.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <stdexcept>

namespace vorlick::test {

void WriteTree(const QString& root, const FileTree& tree) {
    QDir().mkpath(root);
    for (auto entry = tree.cbegin(); entry != tree.cend(); ++entry) {
        const QString path = root + QLatin1Char('/') + entry.key();
        if (entry.key().endsWith(QLatin1Char('/'))) {
            QDir().mkpath(path);
            continue;
        }
        // Parent folders are made on the way, so "a/b/c.txt" needs no entries for "a/" and "a/b/".
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(entry.value()) != entry.value().size())
            throw std::runtime_error("cannot write " + path.toStdString());
    }
}

FileTree ReadTree(const QString& root) {
    FileTree tree;
    QDirIterator entries(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
    const QDir base(root);
    while (entries.hasNext()) {
        entries.next();
        const QFileInfo info = entries.fileInfo();
        const QString relative = base.relativeFilePath(info.filePath());
        // Links are tested first because isDir() and isFile() look at the target; a link to a
        // folder would otherwise be listed as a folder.
        if (info.isSymLink())
            tree.insert(relative, "-> " + QFile::encodeName(info.symLinkTarget()));
        else if (info.isDir())
            tree.insert(relative + QLatin1Char('/'), QByteArray());
        else if (info.isFile()) {
            QFile file(info.filePath());
            tree.insert(relative, file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>"));
        } else
            tree.insert(relative, "<special>");
    }
    return tree;
}

FileTree ReadTreeOutside(const QString& root, const QStringList& chosen) {
    FileTree tree = ReadTree(root);
    tree.removeIf([&chosen](const auto& entry) {
        for (const QString& path : chosen) {
            const QString folder = path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
            if (entry.key() == path || entry.key() == folder || entry.key().startsWith(folder))
                return true;
        }
        return false;
    });
    return tree;
}

FileTree WithFolders(const FileTree& tree) {
    FileTree full = tree;
    for (auto entry = tree.cbegin(); entry != tree.cend(); ++entry) {
        // Each slash except a final one ends a parent folder: "a/b/c.txt" adds "a/" and "a/b/",
        // while "a/b/" adds just "a/", being in the map itself already.
        for (qsizetype slash = entry.key().indexOf(QLatin1Char('/')); slash >= 0 && slash + 1 < entry.key().size();
             slash = entry.key().indexOf(QLatin1Char('/'), slash + 1))
            full.insert(entry.key().left(slash + 1), QByteArray());
    }
    return full;
}

FileTree Digest(const FileTree& tree) {
    FileTree digest;
    for (auto entry = tree.cbegin(); entry != tree.cend(); ++entry) {
        const QByteArray& bytes = entry.value();
        // Contents of up to 24 bytes stay as they are, so short ones remain readable in a failed
        // comparison; 25 bytes become "25 bytes " and 12 hex digits.
        digest.insert(entry.key(),
                      bytes.size() <= 24
                          ? bytes
                          : QByteArray::number(bytes.size()) + " bytes " +
                                QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex().left(12));
    }
    return digest;
}

QByteArray NamedBytes(const QString& name, int length) {
    // The newline keeps the unit from being empty, so the loop below ends even for an empty name.
    // For "a.txt" and length 8 the result is "a.txt", a newline and "a.".
    const QByteArray unit = name.toUtf8() + '\n';
    QByteArray bytes;
    while (bytes.size() < length)
        bytes += unit;
    bytes.truncate(length);
    return bytes;
}

} // namespace vorlick::test
