#pragma once
// What a file replaced keeps beyond its bytes, owner, group and mode: its access list (on Linux
// the extended attribute system.posix_acl_access, whose mask the group's bits of the mode are)
// and its other extended attributes. The writer gives them to the new file before it is named.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace files {

// Gives the new file `fd` the extended attributes of the file at `path`, its access list among
// them, and takes from it an access list it took from its folder that the file there has not.
// The names of those it could not give (or read), in the order found; empty when all are kept.
QStringList giveAttributes(const QByteArray& path, int fd);

// What `lost` names, as a user reads it: "an access list", "the attribute user.note", "an access
// list and the attributes user.a and user.b".
QString attributesInWords(const QStringList& lost);

} // namespace files
