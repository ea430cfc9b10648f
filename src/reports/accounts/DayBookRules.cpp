#include "reports/accounts/DayBookRules.h"

namespace reports {

ReportQuery dayBookQuery(int fyid, const QDate& from, const QDate& to)
{
    const QString shortRef = TranRefShort();
    const QString sql =
        QStringLiteral(
            "SELECT Transactions.TranNo AS TranNo, Transactions.TranDate AS TranDate, "
            "Transactions.TranType AS TranType, %1 AS TranRefLong, %2 AS TranRefShort, "
            "SubTransactions.AccCode AS AccCode, SubTransactions.AccName AS AccName, "
            "SubTransactions.\"Desc\" AS \"Desc\", SubTransactions.Debit AS Debit, SubTransactions.Credit AS Credit, "
            "Transactions.FYID AS FYID, Transactions.Cancel AS Cancel "
            "FROM Transactions INNER JOIN SubTransactions ON Transactions.TranNo = SubTransactions.TranNo "
            "INNER JOIN TranType ON TranType.TranType = Transactions.TranType "
            "WHERE Transactions.TranDate >= ? AND Transactions.TranDate <= ? "
            "AND (SubTransactions.Debit <> 0 OR SubTransactions.Credit <> 0) AND Transactions.FYID = ? "
            "ORDER BY Transactions.TranDate, %2, SubTransactions.Debit DESC, SubTransactions.Credit DESC")
            .arg(TranRefLong(), shortRef);
    return {sql,
            {from.toString(Qt::ISODate), to.toString(Qt::ISODate), fyid}};
}

} // namespace reports
