#pragma once
// The guard of a document shown in a window: the version the book holds of it (Transactions.Version,
// which the book's triggers raise at every write of its header, lines or rows that changes what a
// window shows or saves), the version a window showed held while its save, cancel, delete or
// conversion runs and compared inside that write's transaction, and the raise of the version
// once for the whole of a write.

#include <QtGlobal>

#include <optional>
#include <utility>

namespace db {
class Connection;
}

namespace vouchers {

// The version of document `tranNo` as the book holds it; nullopt when there is no such document.
// Read before the document itself, so that a write in between leaves the window holding an older
// version than it shows, and its next save shows that write rather than overwrite it. Throws
// db::Error.
std::optional<qint64> documentVersion(db::Connection& conn, qint64 tranNo);

// The version of the document a window showed, held while that window's save, cancel, delete or
// conversion runs on `conn`: the write of `tranNo` inside its transaction is refused
// (EditedMeanwhile) when the book holds another version of it, or none; and the version that
// write leaves is kept (written()). `tranNo` 0 guards nothing but keeps the version of the new
// document the window writes. One at a time per connection, innermost first.
class ShownVersion {
public:
    ShownVersion(db::Connection& conn, qint64 tranNo, std::optional<qint64> version);
    ~ShownVersion();
    ShownVersion(const ShownVersion&) = delete;
    ShownVersion& operator=(const ShownVersion&) = delete;
    // The document written under the guard and the version it left; nullopt before.
    std::optional<std::pair<qint64, qint64>> written() const { return m_written; }

private:
    friend void refuseEditedMeanwhile(db::Connection&, qint64);
    friend void keepWrittenVersion(db::Connection&, qint64, qint64);
    db::Connection& m_conn;
    qint64 m_tranNo;
    std::optional<qint64> m_version;
    std::optional<std::pair<qint64, qint64>> m_written;
    ShownVersion* m_outer;
};
// Inside a write's transaction, before anything of `tranNo` is written: throws EditedMeanwhile
// when a ShownVersion on `conn` guards it and the book holds another version, or none.
void refuseEditedMeanwhile(db::Connection& conn, qint64 tranNo);
// At the end of the write of `tranNo` (`editTranNo` 0 for a new one), inside its transaction: the
// guard of that write keeps the version it leaves.
void keepWrittenVersion(db::Connection& conn, qint64 tranNo, qint64 editTranNo);

// A write of document `tranNo` raising its version once, inside the write's transaction, made
// after the checks and before the write's first statement of the document (after the insert of
// a new one's header): the version is raised, and the triggers of its header and rows stand aside
// (RaisedVersions) until release(), which the write calls before its transaction commits; the
// guard releases what it holds when it goes out of scope otherwise than by a throw (a throw
// rolls the transaction back, the raise with it). Throws db::Error.
class RaisedVersion {
public:
    RaisedVersion(db::Connection& conn, qint64 tranNo);
    ~RaisedVersion();
    RaisedVersion(const RaisedVersion&) = delete;
    RaisedVersion& operator=(const RaisedVersion&) = delete;
    void release();

private:
    db::Connection& m_conn;
    qint64 m_tranNo;
    bool m_held = false; // raised by this guard, not by one around it
    int m_throwing;
};

} // namespace vouchers
