/*
 * Builds the SQL text and bound values for the trade reports, on screen and in print; nothing here
 * runs a query. The public builders put together shared fragments: a column list, the side's
 * joins, the year-and-kind WHERE, the caller's filter, then grouping or order. Placeholders are
 * positional, so the year is bound first and the filter's values follow in the order of its
 * clauses. Document and register prints become stepwise statements, while party and item prints
 * become parent and child queries. The fragments rely on each other's spacing, trailing commas and
 * " ORDER BY " spelling, so a change to one must be checked against its users.
 */
#include "reports/sales/TradeReportRules.h"

#include "platform/text/Format.h"

namespace reports {

namespace {

// A column negated on the side's return kind.
QString signedColumn(const TradeSideSpec& side, const QString& expression, const QString& alias)
{
    return tradeSigned(side, expression) + QStringLiteral(" AS ") + alias;
}

// The amounts are worked back from tramount: with tramount 1000, carriage 50 and Discount 100,
// TotExTax is 950 and TotGross is 1050. On a return the same figures come out as -950 and -1050,
// so adding up the column gives the net. documentReportTotalColumns names these aliases, so rename
// them in both places.
QString signedColumns(const TradeSideSpec& side)
{
    return QStringList{
        signedColumn(side, QStringLiteral("Transactions.Tax2"), QStringLiteral("TotCrtn")),
        signedColumn(side, QStringLiteral("Transactions.AdditionalTax"), QStringLiteral("TotBonus")),
        signedColumn(side, QStringLiteral("Transactions.tramount"), QStringLiteral("TotAmount")),
        signedColumn(side, QStringLiteral("Transactions.carriage"), QStringLiteral("TotCarriage")),
        signedColumn(side, QStringLiteral("Transactions.tramount - Transactions.carriage"), QStringLiteral("TotExTax")),
        signedColumn(side, QStringLiteral("Transactions.Discount"), QStringLiteral("TotDiscount")),
        signedColumn(side, QStringLiteral("Transactions.tramount - Transactions.carriage + Transactions.Discount"),
                     QStringLiteral("TotGross")),
    }
        .join(QStringLiteral(", "));
}

// The text ends in a comma and a space because it is spliced in ahead of further columns. A side
// without the account join gets an empty string, as naming AccLevel3 there would make the
// statement invalid.
QString accountColumns(const TradeSideSpec& side)
{
    if (!side.accountJoin)
        return {};
    return QStringLiteral("AccLevel3.Level2ID AS Level2ID, AccLevel3.Region1ID AS Region1ID, "
                          "AccLevel3.Region2ID AS Region2ID, AccLevel3.SectorID AS SectorID, ");
}

// The year's live documents of the side's two kinds: the index on (fyid, Cancel, TranType,
// TranDate) reads them without the rest of the book.
QString documentsWhere(const TradeSideSpec& side)
{
    // The year is the one placeholder here, and the kinds are written in as numbers, so filter
    // values bind straight after the year. The clause is left open with no trailing space:
    // whatever follows must bring its own leading space, as the " AND ..." clauses do.
    return QStringLiteral("WHERE Transactions.fyid = ? AND Transactions.Cancel = 0 "
                          "AND Transactions.TranType IN (%1, %2)")
        .arg(side.invoiceKind)
        .arg(side.returnKind);
}

// Sale rows by date then serial; purchase rows by date then the vendor's bill number as text.
QString documentsOrder(const TradeSideSpec& side)
{
    // Each text starts with exactly " ORDER BY ", which stepsByKind searches for when it takes the
    // statement apart. As text, bill "10" comes before bill "9".
    return side.side == TradeSide::Sale ? QStringLiteral(" ORDER BY Transactions.TranDate, Transactions.DocNo")
                                        : QStringLiteral(" ORDER BY Transactions.TranDate, Transactions.D1");
}

// The list ends in a comma, either its own or the one from accountColumns, so the caller must add
// at least one more column before the FROM.
QString documentColumns(const TradeSideSpec& side)
{
    return QStringLiteral("SELECT Transactions.TranNo AS TranNo, Transactions.DocNo AS DocNo, "
                          "Transactions.TranType AS TranType, Transactions.TranDate AS TranDate, %1 AS TranRefShort, "
                          "Transactions.D1 AS D1, Transactions.text1 AS Text1, Employees.EmpName AS EmpName, "
                          "Employees.Department AS Department, %2")
        .arg(TranRefShort(), accountColumns(side));
}

db::ShapeQuery kindParents(const TradeSideSpec& side)
{
    // The five values follow the placeholders from left to right: the return kind tested in the
    // CASE, the two names, then both kinds in the WHERE. Swapping the names would label invoices
    // as returns.
    return db::ShapeQuery(
        QStringLiteral("SELECT TranType, CASE WHEN TranType = ? THEN ? ELSE ? END AS TypeName FROM TranType "
                       "WHERE TranType = ? OR TranType = ? ORDER BY TranType"),
        {side.returnKind, QString::fromLatin1(side.returnsName), QString::fromLatin1(side.invoicesName),
         side.invoiceKind, side.returnKind});
}

// `childSql` (ending in its ORDER BY) read a step at a time under the side's kinds, the parents
// kindParents gives.
TradePrintSteps stepsByKind(const TradeSideSpec& side, const QString& childSql, int fyId, const TradeFilter& filter)
{
    // `childSql` must begin with "SELECT ", select from Transactions and end in an ORDER BY,
    // because it is cut at those places and put back together below.
    TradePrintSteps s;
    const db::ShapeQuery parents = kindParents(side);
    s.count = {QStringLiteral("SELECT COUNT(*) FROM (%1)").arg(parents.sql()), parents.params()};
    // Numbers the kinds from 1 in TranType order: kinds 5 and 9 would get KindNo 1 and 2. The
    // lines statement embeds this same text, which keeps its numbers equal to those of the kind
    // rows.
    s.kinds.sql = QStringLiteral("SELECT ROW_NUMBER() OVER (ORDER BY p.TranType) AS KindNo, p.* FROM (%1) AS p "
                                 "ORDER BY p.TranType")
                      .arg(parents.sql());
    s.kinds.params = parents.params();
    // Kind by kind (their numbers follow their TranType), each in the report's order; each line
    // carries the number its kind's row has, numbered by that row's own statement.
    const qsizetype order = childSql.lastIndexOf(QStringLiteral(" ORDER BY "));
    // The last " ORDER BY " is taken as the outer one, so the child's text must not have another
    // after it, for instance in a closing subquery.
    const QString select = childSql.left(order);
    db::Params params{fyId};
    params += filter.params;
    // MATERIALIZED has SQLite work out the numbered kinds once and look each line's number up in
    // the stored rows. "SELECT " is cut off the child so that KindNo can go in as the first
    // column. TranType is put before the child's own order, which keeps a kind's lines together
    // and in step with the kind rows.
    s.lines.sql = QStringLiteral("WITH Kinds AS MATERIALIZED (%1) SELECT (SELECT Kinds.KindNo FROM Kinds WHERE "
                                 "Kinds.TranType = Transactions.TranType) AS KindNo, %2 ORDER BY Transactions.TranType, %3")
                      .arg(s.kinds.sql, select.mid(QStringLiteral("SELECT ").size()),
                           childSql.mid(order + QStringLiteral(" ORDER BY ").size()));
    // The WITH clause stands first in the text, so its values must be bound before the year and
    // the filter's values.
    s.lines.params = s.kinds.params;
    s.lines.params += params;
    // The bare child select, with neither the WITH clause nor the order, so it takes the year and
    // filter values alone.
    s.counted = {select, params};
    return s;
}

// Puts the child rows under their kind by matching TranType, so `childSql` must return a column of
// that name. The parents come from kindParents whether or not a kind has rows in the period.
db::ShapeQuery byKind(const TradeSideSpec& side, const QString& childSql, int fyId, const TradeFilter& filter)
{
    db::ShapeQuery types = kindParents(side);
    db::Params params{fyId};
    params += filter.params;
    types.append(QStringLiteral("Details"), db::ShapeQuery(childSql, params),
                 {{QStringLiteral("TranType"), QStringLiteral("TranType")}});
    return types;
}

// The register's columns; `print` makes TotExAmt the signed net value the layout totals.
QString registerSql(const TradeSideSpec& side, bool print)
{
    const bool sale = side.side == TradeSide::Sale;
    // A return moves stock the opposite way, so its quantity stands in the other column. On the
    // sale side an invoice line with StockOut 10 gives TotQty 10, and a return line with StockIn 3
    // gives -3. Qty reads the side's own column on both kinds.
    const QString own = sale ? QStringLiteral("StockFlow.StockOut") : QStringLiteral("StockFlow.StockIn");
    const QString other = sale ? QStringLiteral("StockFlow.StockIn") : QStringLiteral("StockFlow.StockOut");
    // Lines alike in these (an invoice and a return of one number and date) by their own key.
    const QString lineOrder = sale ? QStringLiteral(" ORDER BY Transactions.TranDate, Transactions.DocNo, StockFlow.Serial, "
                                                    "StockFlow.FlowId")
                                   : QStringLiteral(" ORDER BY Transactions.TranDate, Transactions.D1, StockFlow.Serial, "
                                                    "StockFlow.FlowId");
    // The arg calls fill %1 to %4, then %5, then %6 to %9, each taking the lowest markers left, so
    // a new marker shifts the later ones. The "%1" near the end is joined on after that and stays
    // open for the caller, who must fill it with the whole WHERE clause. The inner join leaves out
    // documents without stock lines.
    return QStringLiteral("SELECT Transactions.TranNo AS TranNo, Transactions.DocNo AS DocNo, Transactions.D1 AS D1, "
                          "Transactions.TranDate AS TranDate, Transactions.EmpID AS EmpID, "
                          "Transactions.TranType AS TranType, Transactions.partycode2 AS PartyCode2, "
                          "Transactions.text1 AS Text1, Transactions.text2 AS Text2, Employees.Department AS Department, "
                          "%1StockFlow.Serial AS Serial, StockFlow.FlowId AS FlowId, StockFlow.ItemCode AS ItemCode, StockFlow.ItemName AS ItemName, "
                          "StockFlow.Crtn AS Crtn, StockFlow.Bonus AS Bonus, %2 AS Qty, StockFlow.Unit AS Unit, "
                          "StockFlow.Rate AS Rate, StockFlow.GrossAmt AS GrossAmt, StockFlow.DiscAmt AS DiscAmt, "
                          "StockFlow.ItemValue AS ItemValue, %3 AS TotCrtn, %4 AS TotBonus, "
                          "CASE WHEN Transactions.TranType = %5 THEN -IFNULL(%6, 0) ELSE IFNULL(%2, 0) END AS TotQty, "
                          "%7 AS TotExAmt, %8 AS TotDiscount, %9 AS TotInAmt ")
               .arg(accountColumns(side), own, tradeSigned(side, QStringLiteral("StockFlow.Crtn")),
                    tradeSigned(side, QStringLiteral("StockFlow.Bonus")))
               .arg(side.returnKind)
               .arg(other,
                    tradeSigned(side, print ? QStringLiteral("StockFlow.ItemValue") : QStringLiteral("StockFlow.GrossAmt")),
                    tradeSigned(side, QStringLiteral("StockFlow.DiscAmt")), tradeSigned(side, QStringLiteral("StockFlow.ItemValue")))
        + tradeFrom(side) + QStringLiteral("INNER JOIN StockFlow ON StockFlow.TranNo = Transactions.TranNo ")
        + QStringLiteral("%1") + lineOrder;
}

// Party rows are told apart by the texts written on the documents, without regard to case.
QString partyGroups(bool withKind)
{
    // With the kind, a party having both invoices and returns gets a row for each; without it they
    // merge into one row, but documents that differ in text5 stay apart. Texts differing only in
    // case share a group, and the spelling shown is that of one of its documents.
    return QStringLiteral(" GROUP BY Transactions.partycode2, Transactions.text1 COLLATE NOCASE, "
                          "Transactions.text2 COLLATE NOCASE, Transactions.text4 COLLATE NOCASE%1 "
                          "ORDER BY Transactions.text1 COLLATE NOCASE, Transactions.partycode2")
        .arg(withKind ? QStringLiteral(", Transactions.TranType") : QStringLiteral(", Transactions.text5 COLLATE NOCASE"));
}

// The item summary's columns; the print's rows also carry the sub-category they fall under.
QString itemSql(const TradeSideSpec& side, bool withSubCategory)
{
    // `own` and `other` work as in registerSql, but here the signed quantities are summed per
    // item, so 10 sold and 3 returned give a Quantity of 7.
    const bool sale = side.side == TradeSide::Sale;
    const QString own = sale ? QStringLiteral("StockFlow.StockOut") : QStringLiteral("StockFlow.StockIn");
    const QString other = sale ? QStringLiteral("StockFlow.StockIn") : QStringLiteral("StockFlow.StockOut");
    const QString sub = withSubCategory ? QStringLiteral("StockLevel3.SubCatID AS SubCatID, ") : QString();
    // The plain average of the line rates (ten-thousandths) in integer arithmetic, rounded
    // half away from zero.
    const QString avg = QStringLiteral("CASE WHEN SUM(StockFlow.Rate) >= 0 "
                                       "THEN (2 * SUM(StockFlow.Rate) + COUNT(StockFlow.Rate)) / (2 * COUNT(StockFlow.Rate)) "
                                       "ELSE -((-2 * SUM(StockFlow.Rate) + COUNT(StockFlow.Rate)) / (2 * COUNT(StockFlow.Rate))) END");
    // Unlike registerSql, this text already holds the year-and-kind WHERE, and its open "%1" takes
    // only the filter's extra clauses. Item name, unit and category come from StockLevel3, not
    // from the line, and lines whose code is not there drop out. MinRate, MaxRate and AvgRate take
    // return lines in as they are, without a sign change. The average adds half the divisor before
    // dividing: rates summing to 7 over 2 lines give (14 + 2) / 4 = 4.
    return QStringLiteral("SELECT StockLevel3.ItemCode AS ItemCode, StockLevel3.ItemName AS ItemName, "
                          "StockLevel3.CatID AS CatID, %1SUM(%2) AS Crtns, SUM(%3) AS CrtnsPcs, SUM(%4) AS Bonuss, "
                          "SUM(%5) AS BonussPcs, SUM(CASE WHEN Transactions.TranType = %6 THEN -IFNULL(%7, 0) "
                          "ELSE IFNULL(%8, 0) END) AS Quantity, StockLevel3.Unit AS Unit, MIN(StockFlow.Rate) AS MinRate, "
                          "MAX(StockFlow.Rate) AS MaxRate, %9 AS AvgRate, ")
               .arg(sub, tradeSigned(side, QStringLiteral("StockFlow.Crtn")), tradeSigned(side, QStringLiteral("StockFlow.CrtnPcs")),
                    tradeSigned(side, QStringLiteral("StockFlow.Bonus")), tradeSigned(side, QStringLiteral("StockFlow.BonusPcs")))
               .arg(side.returnKind)
               .arg(other, own, avg)
        + QStringLiteral("SUM(%1) AS ItemValues ").arg(tradeSigned(side, QStringLiteral("StockFlow.ItemValue"))) + tradeFrom(side)
        + QStringLiteral("INNER JOIN StockFlow ON StockFlow.TranNo = Transactions.TranNo "
                         "INNER JOIN StockLevel3 ON StockLevel3.ItemCode = StockFlow.ItemCode ")
        + documentsWhere(side) + QStringLiteral("%1 GROUP BY StockLevel3.ItemCode, StockLevel3.ItemName, StockLevel3.CatID, ")
        + (withSubCategory ? QStringLiteral("StockLevel3.SubCatID, ") : QString())
        + QStringLiteral("StockLevel3.Unit ORDER BY StockLevel3.ItemCode");
}

} // namespace

ReportQuery documentReportQuery(const TradeSideSpec& side, int fyId, const TradeFilter& filter)
{
    ReportQuery q;
    q.sql = documentColumns(side) + signedColumns(side) + QLatin1Char(' ') + tradeFrom(side) + documentsWhere(side)
        + filter.where + documentsOrder(side);
    q.params << fyId;
    q.params += filter.params;
    return q;
}

TradePrintSteps documentReportPrintSteps(const TradeSideSpec& side, int fyId, const TradeFilter& filter)
{
    // The plain amounts stand beside the signed ones: a return of 500 has TrAmount 500 and
    // TotAmount -500. The first set shows the document as written, the second adds up to the net.
    const QString sql = documentColumns(side)
        + QStringLiteral("Transactions.Nature AS Nature, Transactions.tramount AS TrAmount, "
                         "Transactions.carriage AS Carriage, Transactions.Discount AS Discount, "
                         "Transactions.tramount - Transactions.carriage AS TrExclAmount, "
                         "Transactions.tramount - Transactions.carriage + Transactions.Discount AS TrGross, ")
        + signedColumns(side) + QLatin1Char(' ') + tradeFrom(side) + documentsWhere(side) + filter.where
        + documentsOrder(side);
    return stepsByKind(side, sql, fyId, filter);
}

ReportQuery registerReportQuery(const TradeSideSpec& side, int fyId, const TradeFilter& filter)
{
    ReportQuery q;
    // The WHERE and filter go in as one text in a single arg call, so a percent sign within the
    // filter is not taken for another marker.
    q.sql = registerSql(side, false).arg(documentsWhere(side) + filter.where);
    q.params << fyId;
    q.params += filter.params;
    return q;
}

PagedQuery registerReportPages(const TradeSideSpec& side, int fyId, const TradeFilter& filter)
{
    QString sql = registerSql(side, false).arg(documentsWhere(side) + filter.where);
    // The order is cut off because the paged query states it through its keys instead. The cut
    // finds the right place since the filter stands before the closing ORDER BY.
    sql.truncate(sql.lastIndexOf(QStringLiteral(" ORDER BY ")));
    PagedQuery q{sql, {fyId}, {}};
    q.params += filter.params;
    const bool sale = side.side == TradeSide::Sale;
    // These are the output names of the columns in registerSql's line order, in the same sequence;
    // change both together. FlowId comes last to separate lines that agree in the other three.
    q.keys = {{QStringLiteral("TranDate")}, {sale ? QStringLiteral("DocNo") : QStringLiteral("D1")},
              {QStringLiteral("Serial")}, {QStringLiteral("FlowId")}};
    return q;
}

TradePrintSteps registerReportPrintSteps(const TradeSideSpec& side, int fyId, const TradeFilter& filter)
{
    return stepsByKind(side, registerSql(side, true).arg(documentsWhere(side) + filter.where), fyId, filter);
}

ReportQuery partyReportQuery(const TradeSideSpec& side, int fyId, const TradeFilter& filter)
{
    const QString net = QStringLiteral("Transactions.tramount");
    const QString carriage = QStringLiteral("Transactions.carriage");
    const QString discount = QStringLiteral("Transactions.Discount");
    ReportQuery q;
    // TotIncAmount, TtlCarriage, TotExcAmount and TtlDiscount add invoices and returns alike,
    // while the columns from TotTrAmount on are signed. An invoice of 1000 and a return of 200
    // give TotIncAmount 1200 but TotTrAmount 800. TotInvoices counts both documents.
    q.sql = QStringLiteral("SELECT Transactions.partycode2 AS PartyCode2, Transactions.text1 AS Text1, "
                           "Transactions.text2 AS Text2, Transactions.text4 AS Text4, Transactions.text5 AS Text5, "
                           "COUNT(Transactions.DocNo) AS TotInvoices, SUM(%1) AS TotIncAmount, SUM(%2) AS TtlCarriage, "
                           "SUM(%1 - %2) AS TotExcAmount, SUM(%3) AS TtlDiscount, SUM(%4) AS TotTrAmount, "
                           "SUM(%5) AS TotCarriage, SUM(%6) AS TotExTax, SUM(%7) AS TotDiscount, SUM(%8) AS TotGross ")
                .arg(net, carriage, discount, tradeSigned(side, net), tradeSigned(side, carriage),
                     tradeSigned(side, net + QStringLiteral(" - ") + carriage), tradeSigned(side, discount),
                     tradeSigned(side, net + QStringLiteral(" - ") + carriage + QStringLiteral(" + ") + discount))
        + tradeFrom(side) + documentsWhere(side) + filter.where + partyGroups(false);
    q.params << fyId;
    q.params += filter.params;
    return q;
}

db::ShapeQuery partyReportPrintQuery(const TradeSideSpec& side, int fyId, const TradeFilter& filter)
{
    const QString net = QStringLiteral("Transactions.tramount");
    const QString carriage = QStringLiteral("Transactions.carriage");
    const QString discount = QStringLiteral("Transactions.Discount");
    const QString gross = net + QStringLiteral(" - ") + carriage + QStringLiteral(" + ") + discount;
    // TotExcAmount and TotExTax are built from `gross` here, so they include the discount, whereas
    // the same names in partyReportQuery leave it out. TranType is selected because byKind links
    // the rows to their kind by it.
    const QString sql =
        QStringLiteral("SELECT Transactions.partycode2 AS PartyCode2, Transactions.text1 AS Text1, "
                       "Transactions.text2 AS Text2, Transactions.text4 AS Text4, COUNT(Transactions.DocNo) AS TotInvoices, "
                       "SUM(%1) AS TotIncAmount, SUM(%2) AS TtlCarriage, SUM(%3) AS TtlDiscount, SUM(%4) AS TotExcAmount, "
                       "SUM(%5) AS TotTrAmount, SUM(%6) AS TotCarriage, SUM(%7) AS TotDiscount, SUM(%8) AS TotExTax, "
                       "Transactions.TranType AS TranType ")
            .arg(net, carriage, discount, gross, tradeSigned(side, net), tradeSigned(side, carriage), tradeSigned(side, discount),
                 tradeSigned(side, gross))
        + tradeFrom(side) + documentsWhere(side) + filter.where + partyGroups(true);
    return byKind(side, sql, fyId, filter);
}

ReportQuery itemReportQuery(const TradeSideSpec& side, int fyId, const TradeFilter& filter)
{
    ReportQuery q;
    q.sql = itemSql(side, false).arg(filter.where);
    q.params << fyId;
    q.params += filter.params;
    return q;
}

// Three levels: categories, their sub-categories, and the item rows. `category` and `subCategory`
// narrow only the two parent levels; the item rows are narrowed by `filter` alone. With no
// category given, "Service" is left out, but it can still be asked for by its code.
db::ShapeQuery itemReportPrintQuery(const TradeSideSpec& side, int fyId, const TradeFilter& filter,
                                    const std::optional<QVariant>& category, const std::optional<QVariant>& subCategory)
{
    // Codes are NOCASE columns: "= ?" matches the code itself, whatever its case or characters.
    db::ShapeQuery categories =
        category ? db::ShapeQuery(QStringLiteral("SELECT CatID, CatName FROM StockLevel1 WHERE CatID = ? ORDER BY CatID"),
                                  {*category})
                 : db::ShapeQuery(QStringLiteral("SELECT CatID, CatName FROM StockLevel1 WHERE CatID <> ? ORDER BY CatID"),
                                  {QStringLiteral("Service")});
    db::ShapeQuery subCategories =
        subCategory ? db::ShapeQuery(QStringLiteral("SELECT SubCatID, SubCatName, CatID FROM StockLevel2 WHERE SubCatID = ? "
                                                    "ORDER BY SubCatID"),
                                     {*subCategory})
                    : db::ShapeQuery(QStringLiteral("SELECT SubCatID, SubCatName, CatID FROM StockLevel2 ORDER BY SubCatID"));
    db::Params params{fyId};
    params += filter.params;
    // Items hang under a sub-category by SubCatID, which is why itemSql is asked for that column
    // here. This is done before the sub-categories are handed to the categories below, so that
    // they already carry their items.
    subCategories.append(QStringLiteral("level3"), db::ShapeQuery(itemSql(side, true).arg(filter.where), params),
                         {{QStringLiteral("SubCatID"), QStringLiteral("SubCatID")}});
    categories.append(QStringLiteral("level2"), subCategories, {{QStringLiteral("CatID"), QStringLiteral("CatID")}});
    return categories;
}

QString itemCategoryClause()
{
    // Usable only where StockLevel3 is joined, as in the item queries. The chosen code must be
    // added to the filter's params at the same position as this clause has in its text.
    return QStringLiteral(" AND StockLevel3.CatID = ?");
}

QString itemSubCategoryClause()
{
    return QStringLiteral(" AND StockLevel3.SubCatID = ?");
}

QStringList documentReportTotalColumns()
{
    // The sequence is that of the document report's total boxes, TC to TIn, and differs from the
    // column order in signedColumns.
    return {QStringLiteral("TotCrtn"),     QStringLiteral("TotBonus"), QStringLiteral("TotGross"),
            QStringLiteral("TotDiscount"), QStringLiteral("TotExTax"), QStringLiteral("TotCarriage"),
            QStringLiteral("TotAmount")};
}

} // namespace reports
