#pragma once
// A fresh book (delivered year 1, 2026-27) with the helpers the year tests share.

#include "fixtures/TestDatabase.h"
#include "platform/db/Connection.h"
#include "platform/db/Value.h"

#include <gtest/gtest.h>

namespace text {
inline void PrintTo(const Money& m, std::ostream* os)
{
    *os << m.toPlainString(4).toStdString();
}
} // namespace text

namespace yearstest {

class YearsTest : public ::testing::Test {
protected:
    fixtures::TestDatabase db;

    QVariant scalar(const QString& sql, const db::Params& params = {}) { return db.conn().scalar(sql, params); }
    qint64 count(const QString& sql, const db::Params& params = {}) { return scalar(sql, params).toLongLong(); }
    text::Money money(const QString& sql, const db::Params& params = {})
    {
        return db::value::toMoney(scalar(sql, params));
    }
    // The item "A1" (cost 50) in the general category, and "SV" in the category Service.
    void addItems()
    {
        fixtures::Item a;
        a.code = QStringLiteral("A1");
        a.name = QStringLiteral("Apple juice");
        a.valuationCost = 50;
        db.addItem(a);
        const QString service = db.addSubCategory(QStringLiteral("Service"), QStringLiteral("Labour"));
        fixtures::Item s;
        s.code = QStringLiteral("SV");
        s.name = QStringLiteral("Fitting");
        s.subCatId = service;
        s.valuationCost = 7;
        db.addItem(s);
    }
    qint64 entryOf(int kind, int fyid = 1)
    {
        return count(QStringLiteral("SELECT TranNo FROM Transactions WHERE TranType = ? AND fyid = ?"), {kind, fyid});
    }
};

} // namespace yearstest
