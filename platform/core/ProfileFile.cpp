#include "platform/core/ProfileFile.h"

#include "platform/core/WholeFile.h"

#include <QFileInfo>
#include <QList>

#include <utility>

namespace vorlick::ProfileFile {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

QByteArray Trimmed(QByteArrayView text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && IsBlank(text[begin])) {
        ++begin;
    }
    while (end > begin && (IsBlank(text[end - 1]) || text[end - 1] == '\r')) {
        --end;
    }
    return text.sliced(begin, end - begin).toByteArray();
}

bool SameName(QByteArrayView a, QByteArrayView b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// One line of the file, kept with its line end so that a rewrite can give it back byte for byte.
struct Line {
    QByteArray text; // without the line end
    QByteArray end;  // "\r\n", "\n" or empty for a last line without one
};

QList<Line> SplitLines(const QByteArray& content) {
    QList<Line> lines;
    qsizetype pos = 0;
    while (pos < content.size()) {
        qsizetype nl = content.indexOf('\n', pos);
        if (nl < 0) {
            lines.append({content.mid(pos), {}});
            break;
        }
        const bool crlf = nl > pos && content[nl - 1] == '\r';
        lines.append({content.mid(pos, nl - pos - (crlf ? 1 : 0)), crlf ? QByteArrayLiteral("\r\n") : "\n"});
        pos = nl + 1;
    }
    return lines;
}

// The section a header line opens, or a null array when the line is no header.
QByteArray SectionName(const QByteArray& line) {
    const QByteArray t = Trimmed(line);
    if (!t.startsWith('[')) {
        return {};
    }
    qsizetype close = t.indexOf(']');
    if (close < 0) {
        close = t.size();
    }
    QByteArray name = Trimmed(QByteArrayView(t).sliced(1, close - 1));
    if (name.isNull()) {
        name = QByteArray(""); // "[]" is a header all the same
    }
    return name;
}

// Position of the equals sign of an entry line, -1 for anything else.
qsizetype EntrySeparator(const QByteArray& line, QByteArray* key) {
    const qsizetype eq = line.indexOf('=');
    if (eq < 0) {
        return -1;
    }
    *key = Trimmed(QByteArrayView(line).first(eq));
    return eq;
}

// Only a regular file holds settings: a FIFO or a device at the path would hold the read up for ever.
bool ReadAll(const QString& path, QByteArray* content) {
    std::optional<QByteArray> read = ReadRegularFile(path);
    if (!read) {
        return false;
    }
    *content = std::move(*read);
    return true;
}

} // namespace

QByteArray read(const QString& path, const QByteArray& section, const QByteArray& key, bool* found) {
    if (found != nullptr) {
        *found = false;
    }
    QByteArray content;
    if (!ReadAll(path, &content)) {
        return {};
    }
    bool inSection = false;
    for (const Line& line : SplitLines(content)) {
        const QByteArray header = SectionName(line.text);
        if (!header.isNull()) {
            if (inSection) {
                break; // only the first section of that name counts
            }
            inSection = SameName(header, section);
            continue;
        }
        QByteArray name;
        const qsizetype eq = inSection ? EntrySeparator(line.text, &name) : -1;
        if (eq < 0 || !SameName(name, key)) {
            continue;
        }
        QByteArray value = Trimmed(QByteArrayView(line.text).sliced(eq + 1));
        if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"')) {
            value = value.mid(1, value.size() - 2);
        }
        if (found != nullptr) {
            *found = true;
        }
        return value;
    }
    return {};
}

bool write(const QString& path, const QByteArray& section, const QByteArray& key, const QByteArray& value) {
    // A line break in any part would split the entry and plant lines of its own in the file.
    for (const QByteArray* part : {&section, &key, &value}) {
        if (part->contains('\n') || part->contains('\r')) {
            return false;
        }
    }
    if (key.isEmpty() || section.isEmpty()) {
        return false;
    }

    // Write through a link to the file it names, as a plain write would.
    QString target = path;
    const QFileInfo linkInfo(path);
    if (linkInfo.isSymLink()) {
        target = linkInfo.symLinkTarget();
    }
    const QFileInfo info(target);

    QByteArray content;
    if (info.exists()) {
        if (!info.isFile() || !info.isWritable() || !ReadAll(target, &content)) {
            return false; // a read-only settings file stays as it is
        }
    }

    QList<Line> lines = SplitLines(content);
    QByteArray newline = content.contains("\r\n") ? QByteArrayLiteral("\r\n") : QByteArrayLiteral("\n");

    qsizetype sectionHeader = -1;
    qsizetype lastContent = -1; // last non-blank line of the section
    qsizetype entry = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArray header = SectionName(lines[i].text);
        if (!header.isNull()) {
            if (sectionHeader >= 0) {
                break;
            }
            if (SameName(header, section)) {
                sectionHeader = i;
                lastContent = i;
            }
            continue;
        }
        if (sectionHeader < 0) {
            continue;
        }
        if (!Trimmed(lines[i].text).isEmpty()) {
            lastContent = i;
        }
        QByteArray name;
        const qsizetype eq = EntrySeparator(lines[i].text, &name);
        if (eq >= 0 && SameName(name, key)) {
            entry = i;
            lines[i].text = lines[i].text.first(eq + 1) + value;
            break;
        }
    }

    if (entry < 0) {
        // Anything appended must start on a line of its own.
        const auto endLineAt = [&](qsizetype i) {
            if (lines[i].end.isEmpty()) {
                lines[i].end = newline;
            }
        };
        if (sectionHeader >= 0) {
            endLineAt(lastContent);
            lines.insert(lastContent + 1, {key + '=' + value, newline});
        } else {
            if (!lines.isEmpty()) {
                endLineAt(lines.size() - 1);
            }
            lines.append({'[' + section + ']', newline});
            lines.append({key + '=' + value, newline});
        }
    }

    QByteArray out;
    out.reserve(content.size() + key.size() + value.size() + section.size() + 8);
    for (const Line& line : lines) {
        out += line.text;
        out += line.end;
    }

    // The new file is written whole beside the old one and renamed over it: a crash or a full disk leaves the old
    // file as it was. A new file is readable and writable by its owner only, which is what a file holding a
    // password needs; an existing file keeps the permissions it had.
    return WriteBesideAndRename(info, out) == BesideWrite::Renamed;
}

} // namespace vorlick::ProfileFile
