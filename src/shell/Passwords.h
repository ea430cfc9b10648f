#pragma once
// Passwords are kept as salted Argon2id hashes. What the user sees does not change: the
// comparison is exact and case-sensitive, and the empty password is a valid password.

#include <QString>

namespace db {
class Connection;
}

namespace shell {

// The longest password: every box a password is typed into (the login's, Password Settings'
// three) takes this many characters, so that a password typed as it was set is the same text.
inline constexpr int PasswordLength = 20;

QString hashPassword(const QString& password);
// True when `typed` is the password that `stored` was made from.
bool verifyPassword(const QString& stored, const QString& typed);
// True when `stored` is one of our hashes (and not a password kept as text).
bool isPasswordHash(const QString& stored);
// Replaces every password of Users that is still kept as text (the delivered administrator's
// empty one, rows written by hand) by its hash. One transaction; returns the rows changed.
int hashPlainPasswords(db::Connection& conn);

} // namespace shell
