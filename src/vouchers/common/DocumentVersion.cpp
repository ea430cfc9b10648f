#include "vouchers/common/DocumentVersion.h"

#include "platform/db/Connection.h"
#include "platform/db/Value.h"
#include "vouchers/common/Log.h"
#include "vouchers/common/Posting.h"

#include <exception>

namespace vouchers {

namespace {

// The guards held now, the innermost last (a window's save runs one at a time; a test's second
// copy holds its own connection).
ShownVersion* innermostVersion = nullptr;

} // namespace

std::optional<qint64> documentVersion(db::Connection& conn, qint64 tranNo)
{
    const QVariant v = conn.scalar(QStringLiteral("SELECT Version FROM Transactions WHERE TranNo = ?"), {tranNo});
    if (v.isNull())
        return std::nullopt;
    return db::value::toInteger(v);
}

ShownVersion::ShownVersion(db::Connection& conn, qint64 tranNo, std::optional<qint64> version)
    : m_conn(conn), m_tranNo(tranNo), m_version(version), m_outer(innermostVersion)
{
    innermostVersion = this;
}

ShownVersion::~ShownVersion()
{
    innermostVersion = m_outer;
}

void refuseEditedMeanwhile(db::Connection& conn, qint64 tranNo)
{
    if (tranNo == 0)
        return;
    for (ShownVersion* g = innermostVersion; g; g = g->m_outer) {
        if (&g->m_conn != &conn || g->m_tranNo != tranNo || !g->m_version)
            continue;
        if (documentVersion(conn, tranNo) != g->m_version)
            throw EditedMeanwhile(QStringLiteral("This document was changed or deleted elsewhere while it was shown "
                                                 "here. Show it again to see it as it stands."));
        return;
    }
}

void keepWrittenVersion(db::Connection& conn, qint64 tranNo, qint64 editTranNo)
{
    for (ShownVersion* g = innermostVersion; g; g = g->m_outer) {
        if (&g->m_conn != &conn || g->m_tranNo != editTranNo || g->m_written)
            continue;
        if (const auto v = documentVersion(conn, tranNo))
            g->m_written = std::pair{tranNo, *v};
        return;
    }
}

RaisedVersion::RaisedVersion(db::Connection& conn, qint64 tranNo)
    : m_conn(conn), m_tranNo(tranNo), m_throwing(std::uncaught_exceptions())
{
    // A write inside another that raised it already raises it no further.
    m_held = conn.execute(QStringLiteral("INSERT OR IGNORE INTO RaisedVersions (TranNo) VALUES (?)"), {tranNo}) == 1;
    if (m_held)
        conn.execute(QStringLiteral("UPDATE Transactions SET Version = Version + 1 WHERE TranNo = ?"), {tranNo});
}

RaisedVersion::~RaisedVersion()
{
    // Thrown through: the transaction is rolled back, the raise with it.
    if (!m_held || std::uncaught_exceptions() > m_throwing)
        return;
    try {
        release();
    } catch (const std::exception& e) {
        // The write's commit fails the same way; the triggers count again once it is rolled back.
        qCWarning(documentKitLog).noquote() << "The raised version of a document could not be let go:" << e.what();
    }
}

void RaisedVersion::release()
{
    if (!m_held)
        return;
    m_conn.execute(QStringLiteral("DELETE FROM RaisedVersions WHERE TranNo = ?"), {m_tranNo});
    m_held = false;
}

} // namespace vouchers
