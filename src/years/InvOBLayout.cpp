/*
 * Builds the three parts of the opening stock report: its data, its layout and its captions. The
 * data is a query of categories with a nested chapter of item lines, and the layout's group walks
 * that chapter to print a header, the lines and a footer for each category. The parts are tied by
 * text alone: chapter, column, section and control names must agree between the three functions.
 * Labels that depend on the year, location or currency are left empty in the layout and filled
 * from the captions.
 */
#include "years/InvOBLayout.h"

#include "db/DocumentKinds.h"
#include "platform/text/Format.h"

namespace years {

namespace {
// The second part is for negative values: 1234.5 prints as 1,234.50 and -1234.5 as (1,234.50).
// Zero takes the first part and prints as 0.00.
const QString AmountFormat = QStringLiteral("#,##0.00;(#,##0.00)");
}

// The categories are found by year and opening kind, but the lines by `tranNo`, so the caller must
// pass the opening entry of that same year. With another entry's number, the headers and the lines
// under them would not belong together.
db::ShapeQuery openingStockShape(int fyid, qint64 tranNo, int locationId)
{
    // The grouping leaves one row per category however many lines it has. The kind is put into the
    // text through %1, while the year and location are bound to the question marks in that order.
    db::ShapeQuery categories(
        QStringLiteral("SELECT StockLevel3.CatID, StockLevel1.CatName FROM Transactions "
                       "INNER JOIN StockFlow ON Transactions.TranNo = StockFlow.TranNo "
                       "INNER JOIN StockLevel3 ON StockLevel3.ItemCode = StockFlow.ItemCode "
                       "INNER JOIN StockLevel1 ON StockLevel1.CatID = StockLevel3.CatID "
                       "WHERE Transactions.fyid = ? AND Transactions.TranType = %1 AND StockFlow.LocationID = ? "
                       "GROUP BY StockLevel3.CatID, StockLevel1.CatName ORDER BY StockLevel3.CatID")
            .arg(appdb::kindOf(appdb::KindSide::None, appdb::KindRole::Opening)),
        {fyid, locationId});
    // CatID is selected though it is not printed: the chapter is matched to its category by it.
    const db::ShapeQuery lines(
        QStringLiteral("SELECT StockFlow.ItemCode, StockFlow.ItemName, StockFlow.StockIn, StockFlow.Unit, "
                       "StockFlow.Rate, StockFlow.ItemValue, StockLevel3.CatID FROM StockLevel3 "
                       "INNER JOIN StockFlow ON StockLevel3.ItemCode = StockFlow.ItemCode "
                       "WHERE StockFlow.TranNo = ? AND StockFlow.LocationID = ? ORDER BY StockFlow.ItemCode"),
        {tranNo, locationId});
    // The first name of the pair is the category's column and the second the line's. The chapter
    // name must be the one the layout's group gives as its chapter.
    categories.append(QStringLiteral("level3"), lines, {{QStringLiteral("CatID"), QStringLiteral("CatID")}});
    return categories;
}

// The five columns fill the report width without gaps: 1440 + 3960 + 1440 + 1440 + 1815 = 10095.
// Their left edges and widths are repeated in the heads, the detail and both footers, so a column
// that moves has to move in all of them.
report::Layout invOBLayout()
{
    using report::Align;
    using report::Control;
    using report::FontSpec;

    const QString arial = QStringLiteral("Arial");
    const int width = 10095;
    report::Layout l;
    l.name = QStringLiteral("InvOB");
    l.caption = QStringLiteral("Inventory Opening Balances");
    l.page.paper = report::Paper::A4;
    l.page.leftMargin = 1000;
    l.page.rightMargin = 500;
    l.page.topMargin = l.page.bottomMargin = 300;
    l.reportWidth = width;
    l.font = FontSpec{arial, 9};
    const FontSpec bold{arial, 9, true};

    report::setTitledReportHeader(l.reportHeader, width, QStringLiteral("Inventory Opening Balances"));
    // The height has to hold the two labels added below; the lower one ends at 1230 + 255 = 1485.
    l.reportHeader.height = 1560;
    l.reportHeader.add(Control::label(QStringLiteral("ReportDate"), {0, 930, width, 255}, QString()))
        .aligned(Align::Center);
    l.reportHeader.add(Control::label(QStringLiteral("LocLbl"), {0, 1230, width, 255}, QString())).withFont(bold);

    l.pageHeader.name = QStringLiteral("Section2");
    l.pageHeader.height = 0;

    report::Group& category = l.addGroup(QStringLiteral("Section6"), QStringLiteral("Section7"));
    category.chapter = QStringLiteral("level3");
    // The grey box takes 40 to 340 with the category name in it, and the column heads 420 to 675,
    // all within 720.
    category.header.height = 720;
    category.header.keepTogether = true;
    category.header.add(Control::box(QStringLiteral("Shape1"), {0, 40, width, 300}, QColor(224, 224, 224)));
    category.header.add(Control::field(QStringLiteral("Text1"), {144, 60, 7200, 255}, QStringLiteral("CatName")))
        .withFont(bold);
    // CLbl and VLbl have no caption here, because theirs carry the currency symbol and come from
    // invOBCaptions. The last member right-aligns the heads that stand over figures.
    const struct {
        const char* name;
        int left, w;
        const char* caption;
        bool right;
    } heads[] = {{"Label1", 0, 1440, "Item Code", false},
                 {"Label2", 1440, 3960, "Item Name", false},
                 {"Label3", 5400, 1440, "Quantity", true},
                 {"CLbl", 6840, 1440, "", true},
                 {"VLbl", 8280, 1815, "", true}};
    for (const auto& h : heads)
        category.header.add(Control::label(QString::fromLatin1(h.name), {h.left, 420, h.w, 255},
                                           QString::fromLatin1(h.caption)))
            .withFont(bold)
            .aligned(h.right ? Align::Right : Align::Left);
    category.footer.height = 330;
    category.footer.add(Control::label(QStringLiteral("Label4"), {1440, 30, 3960, 255}, QStringLiteral("Totals")))
        .withFont(bold);
    category.footer.add(Control::sum(QStringLiteral("Text8"), {5400, 30, 1440, 255}, QStringLiteral("StockIn"),
                                     AmountFormat))
        .withFont(bold)
        .aligned(Align::Right);
    // The same column is summed again in the report footer: here it gives the category's value,
    // there the value of the whole location. It is marked as money like the detail's field, while
    // the quantity's sum is not.
    category.footer.add(Control::sum(QStringLiteral("Text9"), {8280, 30, 1815, 255}, QStringLiteral("ItemValue"),
                                     AmountFormat, report::ValueKind::Money))
        .withFont(bold)
        .aligned(Align::Right);

    l.detail.name = QStringLiteral("Section1");
    l.detail.height = 270;
    l.detail.add(Control::field(QStringLiteral("Text3"), {0, 0, 1440, 255}, QStringLiteral("ItemCode"))).widestWhole();
    l.detail.add(Control::field(QStringLiteral("Text4"), {1440, 0, 3960, 255}, QStringLiteral("ItemName"))).growing();
    l.detail.add(Control::field(QStringLiteral("Text5"), {5400, 0, 1440, 255}, QStringLiteral("StockIn"), AmountFormat))
        .aligned(Align::Right);
    l.detail.add(Control::moneyField(QStringLiteral("Text6"), {6840, 0, 1440, 255}, QStringLiteral("Rate"),
                                     AmountFormat))
        .aligned(Align::Right);
    l.detail.add(Control::moneyField(QStringLiteral("Text7"), {8280, 0, 1815, 255}, QStringLiteral("ItemValue"),
                                     AmountFormat))
        .aligned(Align::Right);

    report::setPrintedByPageFooter(l.pageFooter, width, 2880);

    l.reportFooter.name = QStringLiteral("Section5");
    l.reportFooter.height = 400;
    l.reportFooter.add(Control::label(QStringLiteral("TtlLbl"), {1440, 60, 6840, 255}, QString())).withFont(bold);
    l.reportFooter.add(Control::sum(QStringLiteral("Text10"), {8280, 60, 1815, 255}, QStringLiteral("ItemValue"),
                                    AmountFormat, report::ValueKind::Money))
        .withFont(bold)
        .aligned(Align::Right);
    return l;
}

// Each entry names a section, a control in it and the text to write there. A control renamed in
// the layout must be renamed here too, or its label loses its text.
report::HeaderCaptions invOBCaptions(const QString& bizName, const QString& userName, const QDate& yearStart,
                                     const QString& locationName, const QString& currencySymbol)
{
    report::HeaderCaptions c;
    c.bizName = bizName;
    c.userName = userName;
    // A year starting on 1 July 2024 gives "As On Jul 01, 2024".
    c.own = {
        {QStringLiteral("Section4"), QStringLiteral("ReportDate"),
         QStringLiteral("As On ") + text::formatDate(yearStart, u"mmm dd, yyyy")},
        {QStringLiteral("Section4"), QStringLiteral("LocLbl"), QStringLiteral("Inventory Location: ") + locationName},
        {QStringLiteral("Section6"), QStringLiteral("VLbl"), QStringLiteral("Amount ") + currencySymbol},
        {QStringLiteral("Section6"), QStringLiteral("CLbl"), QStringLiteral("Cost ") + currencySymbol},
        {QStringLiteral("Section5"), QStringLiteral("TtlLbl"),
         QStringLiteral("Total Value of Opening Inventory  ") + currencySymbol},
    };
    return c;
}

} // namespace years
