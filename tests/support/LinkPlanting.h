#pragma once

#include <QString>

namespace vorlick::test {

// Plants a symbolic link at a path the moment the program first looks at that path (stat, lstat or statx of it,
// by our code or Qt's), right after that look has returned: the road of a link that appears between a routine's
// look at a name and its use of the name, which a test cannot otherwise reach. A program that uses this defines
// those functions itself, as DiskSyncs does; each passes the call on.
//
// One at a time; it watches from its making until its end, and plants the link once.
class LinkPlantedAtFirstLook {
public:
    LinkPlantedAtFirstLook(const QString& path, const QString& target);
    ~LinkPlantedAtFirstLook();
    LinkPlantedAtFirstLook(const LinkPlantedAtFirstLook&) = delete;
    LinkPlantedAtFirstLook& operator=(const LinkPlantedAtFirstLook&) = delete;

    bool planted() const;
};

} // namespace vorlick::test
