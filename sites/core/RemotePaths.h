#pragma once

#include <QString>

namespace vorlick {

// Remote paths as the transfers, walks and deletes build and compare them.

// The remote path and the name with one "/" between them, none added when the path ends in "/" already.
QString JoinRemotePath(const QString& path, const QString& name);

// Whether two remote paths name the same folder as a server writes them: runs of "/" count as one and a trailing
// "/" as none ("//a/" and "/a" are one folder). Nothing else is resolved, "." and ".." included, so a path
// that steps out of a folder never matches one inside it.
bool SameRemoteFolder(const QString& first, const QString& second);

// A listing shows a symbolic link as its name, an arrow and its target ("docs -> /srv/docs"). For an entry that the
// listing marked as a link (kind "l"), its own name: the text before the arrow, all of it when there is none.
// Only the kind tells a link: a folder may be called "docs -> old" itself. With more than one arrow the text has no
// single name ("x -> y -> z" is the link "x -> y" to z as well as the link x to "y -> z"), and the result is the
// empty text, which names no entry.
QString RemoteLinkName(const QString& listedName);

} // namespace vorlick
