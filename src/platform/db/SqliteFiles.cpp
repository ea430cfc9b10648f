#include "platform/db/SqliteFiles.h"

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <utility>

namespace db {

namespace {

sqlite3_vfs* systemFiles = nullptr;
sqlite3_vfs sqliteFiles;
sqlite3_io_methods fileMethods;

// Pieces a statement's undo or a temporary database's journal is written in.
constexpr int Piece = 64 * 1024;

// See takeFailedFileCallError.
thread_local int failedCall = 0;

struct SqliteFile {
    sqlite3_file base;
    sqlite3_file* file; // the system's, right after
    bool inPieces;      // a statement's or a temporary database's journal
};

sqlite3_file* systemFile(sqlite3_file* f)
{
    return reinterpret_cast<SqliteFile*>(f)->file;
}

// `rc` of a call that writes, passed on: the system's error number kept when it failed.
int kept(int rc)
{
    if (rc != SQLITE_OK)
        failedCall = errno;
    return rc;
}

// `rc` of a lock taken, passed on: a shared one begins a read, which every transaction does
// first, so a failure before it is no longer the one SQLite will report.
int begun(int rc, bool shared)
{
    if (rc == SQLITE_OK && shared)
        failedCall = 0;
    return rc;
}

int writeFile(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset)
{
    sqlite3_file* file = systemFile(f);
    if (!reinterpret_cast<SqliteFile*>(f)->inPieces)
        return kept(file->pMethods->xWrite(file, data, amount, offset));
    for (int done = 0; done < amount;) {
        const int piece = std::min(Piece, amount - done);
        if (const int rc = file->pMethods->xWrite(file, static_cast<const char*>(data) + done, piece, offset + done);
            rc != SQLITE_OK)
            return kept(rc);
        done += piece;
    }
    return SQLITE_OK;
}

int openFile(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags)
{
    auto* ours = reinterpret_cast<SqliteFile*>(f);
    ours->file = reinterpret_cast<sqlite3_file*>(ours + 1);
    ours->file->pMethods = nullptr;
    ours->inPieces = flags & (SQLITE_OPEN_SUBJOURNAL | SQLITE_OPEN_TEMP_JOURNAL);
    const int rc = systemFiles->xOpen(systemFiles, name, ours->file, flags, outFlags);
    // SQLite closes a file whose methods are set, even when its open failed.
    ours->base.pMethods = ours->file->pMethods ? &fileMethods : nullptr;
    return rc;
}

} // namespace

void installSqliteFiles()
{
    if (systemFiles)
        return;
    systemFiles = sqlite3_vfs_find(nullptr);
    if (!systemFiles)
        return;
    fileMethods = {};
    // The system's files answer the calls of the WAL's shared index and of mapped reads too.
    fileMethods.iVersion = 3;
    fileMethods.xClose = [](sqlite3_file* f) { return systemFile(f)->pMethods->xClose(systemFile(f)); };
    fileMethods.xRead = [](sqlite3_file* f, void* data, int amount, sqlite3_int64 offset) {
        return systemFile(f)->pMethods->xRead(systemFile(f), data, amount, offset);
    };
    fileMethods.xWrite = writeFile;
    fileMethods.xTruncate = [](sqlite3_file* f, sqlite3_int64 size) {
        return kept(systemFile(f)->pMethods->xTruncate(systemFile(f), size));
    };
    fileMethods.xSync = [](sqlite3_file* f, int how) { return kept(systemFile(f)->pMethods->xSync(systemFile(f), how)); };
    fileMethods.xFileSize = [](sqlite3_file* f, sqlite3_int64* size) {
        return systemFile(f)->pMethods->xFileSize(systemFile(f), size);
    };
    fileMethods.xLock = [](sqlite3_file* f, int level) {
        return begun(systemFile(f)->pMethods->xLock(systemFile(f), level), level == SQLITE_LOCK_SHARED);
    };
    fileMethods.xUnlock = [](sqlite3_file* f, int level) {
        return systemFile(f)->pMethods->xUnlock(systemFile(f), level);
    };
    fileMethods.xCheckReservedLock = [](sqlite3_file* f, int* held) {
        return systemFile(f)->pMethods->xCheckReservedLock(systemFile(f), held);
    };
    fileMethods.xFileControl = [](sqlite3_file* f, int op, void* arg) {
        return systemFile(f)->pMethods->xFileControl(systemFile(f), op, arg);
    };
    fileMethods.xSectorSize = [](sqlite3_file* f) { return systemFile(f)->pMethods->xSectorSize(systemFile(f)); };
    fileMethods.xDeviceCharacteristics = [](sqlite3_file* f) {
        return systemFile(f)->pMethods->xDeviceCharacteristics(systemFile(f));
    };
    // Where the system's file has no such call (a version before it), SQLite is told so.
    fileMethods.xShmMap = [](sqlite3_file* f, int region, int size, int extend, void volatile** at) {
        const sqlite3_io_methods* m = systemFile(f)->pMethods;
        if (m->iVersion < 2 || !m->xShmMap)
            return SQLITE_IOERR_SHMMAP;
        return kept(m->xShmMap(systemFile(f), region, size, extend, at));
    };
    fileMethods.xShmLock = [](sqlite3_file* f, int offset, int n, int how) {
        const sqlite3_io_methods* m = systemFile(f)->pMethods;
        if (m->iVersion < 2 || !m->xShmLock)
            return SQLITE_IOERR_SHMLOCK;
        // In WAL mode a read begins with a shared lock of the WAL's index.
        return begun(m->xShmLock(systemFile(f), offset, n, how), how == (SQLITE_SHM_LOCK | SQLITE_SHM_SHARED));
    };
    fileMethods.xShmBarrier = [](sqlite3_file* f) {
        const sqlite3_io_methods* m = systemFile(f)->pMethods;
        if (m->iVersion >= 2 && m->xShmBarrier)
            m->xShmBarrier(systemFile(f));
    };
    fileMethods.xShmUnmap = [](sqlite3_file* f, int remove) {
        const sqlite3_io_methods* m = systemFile(f)->pMethods;
        return m->iVersion < 2 || !m->xShmUnmap ? SQLITE_OK : m->xShmUnmap(systemFile(f), remove);
    };
    fileMethods.xFetch = [](sqlite3_file* f, sqlite3_int64 offset, int amount, void** at) {
        const sqlite3_io_methods* m = systemFile(f)->pMethods;
        if (m->iVersion < 3 || !m->xFetch) {
            *at = nullptr;
            return SQLITE_OK;
        }
        return m->xFetch(systemFile(f), offset, amount, at);
    };
    fileMethods.xUnfetch = [](sqlite3_file* f, sqlite3_int64 offset, void* at) {
        const sqlite3_io_methods* m = systemFile(f)->pMethods;
        return m->iVersion < 3 || !m->xUnfetch ? SQLITE_OK : m->xUnfetch(systemFile(f), offset, at);
    };
    sqliteFiles = *systemFiles;
    sqliteFiles.zName = "tarvo-files";
    sqliteFiles.szOsFile = int(sizeof(SqliteFile)) + systemFiles->szOsFile;
    sqliteFiles.pNext = nullptr;
    sqliteFiles.xOpen = openFile;
    sqlite3_vfs_register(&sqliteFiles, 1);
}

int takeFailedFileCallError()
{
    return std::exchange(failedCall, 0);
}

} // namespace db
