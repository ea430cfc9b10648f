#include "db/VersionTriggers.h"

#include <QRegularExpression>
#include <QStringList>

namespace appdb {

namespace {

// The columns of table `table` as the script's CREATE TABLE names them, in their order (a
// quoted name with its quotes).
QStringList columnsOf(const QString& script, const QString& table)
{
    const QRegularExpression create(
        QStringLiteral("\\bCREATE TABLE (?:IF NOT EXISTS )?%1 \\(\\n").arg(QRegularExpression::escape(table)));
    const QRegularExpressionMatch found = create.match(script);
    Q_ASSERT_X(found.hasMatch(), "withVersionTriggers", "a versioned table the script does not make");
    const qsizetype end = script.indexOf(QStringLiteral("\n);"), found.capturedEnd());
    static const QRegularExpression name(QStringLiteral("^\\s*(\"[^\"]+\"|\\w+)"));
    static const QStringList constraints{QStringLiteral("PRIMARY"), QStringLiteral("UNIQUE"), QStringLiteral("CHECK"),
                                         QStringLiteral("FOREIGN"), QStringLiteral("CONSTRAINT")};
    QStringList columns;
    for (const QString& line : script.mid(found.capturedEnd(), end - found.capturedEnd()).split(u'\n')) {
        const QRegularExpressionMatch m = name.match(line);
        if (m.hasMatch() && !constraints.contains(m.captured(1)))
            columns << m.captured(1);
    }
    return columns;
}

// What a token names: its table and the columns whose change counts (all but Version when the
// token names none: `listed` false).
struct Versioned {
    QString table;
    QStringList counted;
    bool listed = false;
};

Versioned versionedOf(const QString& script, const QString& argument)
{
    static const QRegularExpression shape(QStringLiteral("^(\\w+)(?:\\s+(but|of)\\s+(.+))?$"),
                                          QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = shape.match(argument.simplified());
    Q_ASSERT_X(m.hasMatch(), "withVersionTriggers", "a version token of another shape");
    Versioned v{m.captured(1), {}, !m.captured(2).isEmpty()};
    QStringList named;
    for (const QString& c : m.captured(3).split(u',', Qt::SkipEmptyParts))
        named << c.trimmed();
    if (m.captured(2) == u"of")
        v.counted = named;
    else {
        const QStringList all = columnsOf(script, v.table);
        for (const QString& c : named)
            Q_ASSERT_X(all.contains(c), "withVersionTriggers", "a column left out that the table does not have");
        for (const QString& c : all)
            if (c != u"Version" && !named.contains(c))
                v.counted << c;
    }
    return v;
}

QString rowOf(const char* alias, const QStringList& columns)
{
    QStringList out;
    for (const QString& c : columns)
        out << QLatin1String(alias) + u'.' + c;
    return u'(' + out.join(QStringLiteral(", ")) + u')';
}

// The update that counts: of the counted columns, when one of them holds another value; any
// update of a master record that lists none.
QString updateOf(const Versioned& v, bool whenChanged)
{
    if (!v.listed && !whenChanged)
        return QStringLiteral("AFTER UPDATE ON %1").arg(v.table);
    QString sql = QStringLiteral("AFTER UPDATE OF %1 ON %2").arg(v.counted.join(QStringLiteral(", ")), v.table);
    if (whenChanged)
        sql += QStringLiteral("\nWHEN %1 IS NOT %2").arg(rowOf("new", v.counted), rowOf("old", v.counted));
    return sql;
}

// A master record's own version, from the one counter: a record deleted and added again under
// its key never takes a version a window may still hold.
QString recordVersion(const Versioned& v)
{
    const QString raise = QStringLiteral("BEGIN\n    UPDATE MasterVersion SET Last = Last + 1;\n    UPDATE %1 SET "
                                         "Version = (SELECT Last FROM MasterVersion) WHERE rowid = new.rowid;\nEND;")
                              .arg(v.table);
    return QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1_VersionIn AFTER INSERT ON %1\n%2\n"
                          "CREATE TRIGGER IF NOT EXISTS %1_VersionChange %3\nWHEN new.Version IS old.Version\n%2")
        .arg(v.table, raise, updateOf(v, false));
}

// A document's version, kept in its header: raised by a write of the header or of a row the
// document holds, once in a write that raised it itself (RaisedVersions).
QString documentVersion(const Versioned& v)
{
    const QString notRaised = QStringLiteral("NOT EXISTS (SELECT 1 FROM RaisedVersions WHERE TranNo = %1.TranNo)");
    if (v.table == u"Transactions")
        return QStringLiteral("CREATE TRIGGER IF NOT EXISTS Transactions_Version %1\n    AND %2\nBEGIN\n"
                              "    UPDATE Transactions SET Version = old.Version + 1 WHERE TranNo = new.TranNo;\nEND;")
            .arg(updateOf(v, true), notRaised.arg(QStringLiteral("new")));
    const QString raise = QStringLiteral("BEGIN\n    UPDATE Transactions SET Version = Version + 1 WHERE TranNo = %1.TranNo;"
                                         "\nEND;");
    return QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1_VersionIn AFTER INSERT ON %1\nWHEN %2\n%3\n"
                          "CREATE TRIGGER IF NOT EXISTS %1_VersionOut AFTER DELETE ON %1\nWHEN %4\n%5\n"
                          "CREATE TRIGGER IF NOT EXISTS %1_VersionChange %6\nBEGIN\n"
                          "    UPDATE Transactions SET Version = Version + 1 WHERE TranNo IN (old.TranNo, new.TranNo)\n"
                          "        AND TranNo NOT IN (SELECT TranNo FROM RaisedVersions);\nEND;")
        .arg(v.table, notRaised.arg(QStringLiteral("new")), raise.arg(QStringLiteral("new")),
             notRaised.arg(QStringLiteral("old")), raise.arg(QStringLiteral("old")), updateOf(v, true));
}

} // namespace

QString withVersionTriggers(const QString& script)
{
    // A token stands on a line of its own, never in a comment.
    static const QRegularExpression token(QStringLiteral("^\\{\\{(record|document)-version:([^}]*)\\}\\}$"),
                                          QRegularExpression::MultilineOption);
    QString out;
    qsizetype done = 0;
    for (auto it = token.globalMatch(script); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const Versioned v = versionedOf(script, m.captured(2));
        out += script.mid(done, m.capturedStart() - done);
        out += m.captured(1) == u"record" ? recordVersion(v) : documentVersion(v);
        done = m.capturedEnd();
    }
    return out + script.mid(done);
}

} // namespace appdb
