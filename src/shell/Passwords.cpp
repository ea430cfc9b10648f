/*
 * Hashes and checks passwords with libsodium, and converts stored plain texts to hashes. The
 * prefix test in isPasswordHash ties the parts together: it lets verifyPassword refuse plain text
 * and lets hashPlainPasswords skip rows already done, so a second run changes nothing.
 */
#include "shell/Passwords.h"

#include "platform/db/Connection.h"

#include <sodium.h>

#include <stdexcept>

namespace shell {

namespace {
void initSodium()
{
    // sodium_init returns 0 the first time, 1 when already initialised and -1 on failure. The
    // static keeps the first answer, so after a failure each later call throws too.
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw std::runtime_error("libsodium could not be initialised");
}
} // namespace

QString hashPassword(const QString& password)
{
    initSodium();
    const QByteArray utf8 = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, utf8.constData(), static_cast<unsigned long long>(utf8.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE)
        != 0)
        throw std::runtime_error("out of memory while hashing a password");
    // The text carries its own salt and cost limits, so verifying needs nothing else stored.
    return QString::fromLatin1(out);
}

bool verifyPassword(const QString& stored, const QString& typed)
{
    if (!isPasswordHash(stored))
        return false;
    initSodium();
    const QByteArray hash = stored.toLatin1();
    const QByteArray utf8 = typed.toUtf8();
    return crypto_pwhash_str_verify(hash.constData(), utf8.constData(),
                                    static_cast<unsigned long long>(utf8.size()))
        == 0;
}

bool isPasswordHash(const QString& stored)
{
    return stored.startsWith(QLatin1String("$argon2id$"));
}

int hashPlainPasswords(db::Connection& conn)
{
    const auto rows = conn.select(QStringLiteral("SELECT UserID, Password FROM Users"));
    db::Transaction tx(conn);
    int changed = 0;
    for (const auto& row : rows.rows) {
        // A NULL password reads as an empty text and is hashed as the empty password.
        const QString stored = row[1].toString();
        if (isPasswordHash(stored))
            continue;
        changed += conn.execute(QStringLiteral("UPDATE Users SET Password = ? WHERE UserID = ?"),
                                {hashPassword(stored), row[0]});
    }
    tx.commit();
    return changed;
}

} // namespace shell
