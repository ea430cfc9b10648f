#include "platform/files/KeptAttributes.h"

#include "platform/files/WritingRecords.h"

#include <QList>

#include <cerrno>
#include <optional>

#include <sys/types.h>
#include <sys/xattr.h>

namespace files {

namespace {

constexpr char AccessList[] = "system.posix_acl_access";
// Said of a file whose attributes cannot even be listed.
constexpr char Unlisted[] = "extended attributes";

// The names of the extended attributes of `path`; nullopt where they cannot be listed, a disk that
// keeps none answering with none.
std::optional<QList<QByteArray>> attributeNames(const QByteArray& path)
{
    QByteArray names;
    for (;;) {
        const ssize_t size = ::listxattr(path.constData(), nullptr, 0);
        if (size < 0)
            return errno == ENOTSUP ? std::optional(QList<QByteArray>()) : std::nullopt;
        names.resize(size);
        const ssize_t got = size == 0 ? 0 : ::listxattr(path.constData(), names.data(), std::size_t(size));
        if (got >= 0) {
            names.resize(got);
            break;
        }
        if (errno != ERANGE)
            return std::nullopt;
    }
    QList<QByteArray> list = names.split('\0');
    list.removeAll(QByteArray());
    return list;
}

// The value of the attribute `name` of `path`, or of `fd` when `path` is null.
std::optional<QByteArray> attribute(const char* path, int fd, const QByteArray& name)
{
    QByteArray value;
    for (;;) {
        const ssize_t size = path ? ::getxattr(path, name.constData(), nullptr, 0)
                                  : ::fgetxattr(fd, name.constData(), nullptr, 0);
        if (size < 0)
            return std::nullopt;
        value.resize(size);
        const ssize_t got = size == 0 ? 0
                            : path    ? ::getxattr(path, name.constData(), value.data(), std::size_t(size))
                                      : ::fgetxattr(fd, name.constData(), value.data(), std::size_t(size));
        if (got >= 0) {
            value.resize(got);
            return value;
        }
        if (errno != ERANGE)
            return std::nullopt;
    }
}

} // namespace

QStringList giveAttributes(const QByteArray& path, int fd)
{
    const std::optional<QList<QByteArray>> names = attributeNames(path);
    if (!names)
        return {QString::fromLatin1(Unlisted)};
    QStringList lost;
    for (const QByteArray& name : *names) {
        if (name == WritingMark)
            continue;
        const std::optional<QByteArray> value = attribute(path.constData(), -1, name);
        // One the new file has already as it is (a security label given by the folder) is kept.
        if (!value || (attribute(nullptr, fd, name) != value
                       && ::fsetxattr(fd, name.constData(), value->constData(), std::size_t(value->size()), 0) != 0))
            lost << QString::fromLocal8Bit(name);
    }
    // The folder's default access list, which a new file in it takes, is not the file's own.
    if (!names->contains(AccessList) && ::fremovexattr(fd, AccessList) != 0 && errno != ENODATA && errno != ENOTSUP)
        lost << QString::fromLatin1(AccessList);
    return lost;
}

QString attributesInWords(const QStringList& lost)
{
    if (lost.contains(QLatin1String(Unlisted)))
        return QStringLiteral("extended attributes");
    QStringList others = lost;
    const bool list = others.removeAll(QString::fromLatin1(AccessList)) > 0;
    QStringList words;
    if (list)
        words << QStringLiteral("an access list");
    if (others.size() == 1)
        words << QStringLiteral("the attribute %1").arg(others.first());
    else if (!others.isEmpty())
        words << QStringLiteral("the attributes %1 and %2").arg(others.mid(0, others.size() - 1).join(QStringLiteral(", ")),
                                                                others.last());
    return words.join(QStringLiteral(" and "));
}

} // namespace files
