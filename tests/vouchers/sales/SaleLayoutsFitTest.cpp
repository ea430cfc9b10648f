// The fit of the printed invoices, delivery challans and sale orders.

#include "fixtures/LayoutFit.h"
#include "platform/report/Engine.h"
#include "vouchers/common/DocumentHeader.h"
#include "vouchers/sales/InvoiceLayouts.h"
#include "vouchers/sales/OrderLayouts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <vector>

namespace {

using namespace vouchers;

struct LayoutCase {
    const char* name;
    fixtures::StartedLayout started;
    // The A5 layouts cannot turn (their sheet is half an A4 one): checked over the values a
    // business commonly prints, not the hardest.
    fixtures::Ordinary ordinary = fixtures::Ordinary::Hard;
};

// The invoice form's boxes at their widest, the invoice cancelled.
InvoiceBoxes widestInvoice()
{
    InvoiceBoxes b = fixtures::widestBoxes<InvoiceBoxes>();
    // Quantities are never below nought; the carton totals show four decimals.
    b.TCtn = QStringLiteral("9999999999.9900");
    b.TCtn2 = QStringLiteral("9999999999.99");
    b.TBonus = b.TCtn;
    b.TBonus2 = b.TCtn2;
    for (QString* total : {&b.GrTot, &b.Disc, &b.TExc})
        *total = fixtures::widestAmountText();
    return b;
}

InvoiceLogin widestInvoiceLogin(int layoutCode, bool bare)
{
    InvoiceLogin login = fixtures::widestLogin<InvoiceLogin>();
    if (bare)
        login = fixtures::bareLetterhead(login);
    login.invoiceType = layoutCode;
    return login;
}

OrderPrintLogin widestOrderLogin(bool bare)
{
    OrderPrintLogin login = fixtures::widestLogin<OrderPrintLogin>();
    if (bare)
        login = fixtures::bareLetterhead(login);
    login.layoutCode = 1;
    return login;
}

// Every line at the widest a line takes, so that each column sum is thirteen of them; the
// document cancelled, its number the widest.
fixtures::ColumnValues widestSaleLines()
{
    fixtures::ColumnValues lines = fixtures::documentLineWidest();
    lines.insert(QStringLiteral("cstatus"), QStringLiteral("CANCELLED"));
    lines.insert(QStringLiteral("docno"), fixtures::widestDocNo().toLongLong());
    return lines;
}

report::Layout startedInvoice(InvoiceLayoutKind kind, int layoutCode, bool bare)
{
    report::Layout l = invoiceLayout(kind);
    initInvoiceLayout(l, kind, widestInvoice(), widestInvoiceLogin(layoutCode, bare));
    return l;
}

// Every layout started as it prints, over the widest boxes, names and amounts, with the logo
// and without it, cancelled: no text covers another or runs off the sheet, and no amount
// loses a digit; with a company that has no address, telephone or e-mail, what moves up into
// the letterhead's place moves row by row.
TEST(SaleLayoutsFitTest, NoTextCoversAnotherOrRunsOffThePage)
{
    const LayoutCase cases[] = {
        {"Invoice", [](bool bare) { return startedInvoice(InvoiceLayoutKind::Invoice, 1, bare); }},
        {"Invoice0", [](bool bare) { return startedInvoice(InvoiceLayoutKind::Invoice0, 2, bare); }},
        {"Invoice01", [](bool bare) { return startedInvoice(InvoiceLayoutKind::Invoice01, 3, bare); },
         fixtures::Ordinary::Common},
        {"Invoice02", [](bool bare) { return startedInvoice(InvoiceLayoutKind::Invoice02, 4, bare); },
         fixtures::Ordinary::Common},
        {"Invoice6", [](bool bare) { return startedInvoice(InvoiceLayoutKind::Invoice6, 6, bare); }},
        {"Invoice60", [](bool bare) {
             report::Layout l = invoice60Layout();
             initInvoice60Layout(l, widestInvoiceLogin(6, bare));
             return l;
         }},
    };
    const fixtures::ColumnValues lines = widestSaleLines();
    for (const LayoutCase& c : cases)
        EXPECT_EQ(fixtures::startedLayoutFaults(c.started, lines, LogoFile, c.ordinary).toStdString(), std::string())
            << c.name;
}

// The sale order and the delivery challan the same way, each line at the widest it takes, so
// that the column sums are as large as thirteen lines make them.
TEST(SaleLayoutsFitTest, OrderAndChallanFitTheirWidestLines)
{
    const LayoutCase cases[] = {
        {"DeliveryChallan", [](bool bare) {
             report::Layout l = deliveryChallanLayout();
             initDeliveryChallanLayout(l, fixtures::widestBoxes<OrderPrintBoxes>(), widestOrderLogin(bare));
             return l;
         }},
        {"SaleOrder", [](bool bare) {
             report::Layout l = saleOrderLayout();
             initSaleOrderLayout(l, fixtures::widestBoxes<OrderPrintBoxes>(), widestOrderLogin(bare));
             return l;
         }},
    };
    const fixtures::ColumnValues lines = widestSaleLines();
    for (const LayoutCase& c : cases)
        EXPECT_EQ(fixtures::startedLayoutFaults(c.started, lines, LogoFile, c.ordinary).toStdString(), std::string())
            << c.name;
}

// Each line column of the page-sized invoices keeps its heading, which stands exactly over its
// box, and its sum (or the form's total printed under it) ends where the column ends; the
// columns run left to right in the order listed.
TEST(SaleLayoutsFitTest, HeadingsAndTotalsStayWithTheirColumns)
{
    struct ColumnCase {
        const char* field;
        const char* heading;
        const char* total; // nullptr: none under it
    };
    const struct {
        InvoiceLayoutKind kind;
        std::vector<ColumnCase> columns;
    } cases[] = {
        {InvoiceLayoutKind::Invoice,
         {{"serial", "S.No", nullptr}, {"itemname", "Particulars", nullptr}, {"Crtn", "Qty(Ctn)", "Function4"},
          {"CrtnPcs", "Qty(Pcs)", "Function6"}, {"Bonus", "FOC(Ctn)", "Function5"}, {"BonusPcs", "FOC(Pcs)", "Function7"},
          {"rate", "Rate", nullptr}, {"grossamt", "Gr. Amount", "Function1"}, {"discamt", "Disc.", "Function2"},
          {"itemvalue", "Net Amount", "Function3"}}},
        {InvoiceLayoutKind::Invoice0,
         {{"serial", "S.No.", nullptr}, {"itemname", "Particulars", nullptr}, {"Crtn", "Qty (Crtns)", "Function2"},
          {"CrtnPcs", "Qty (Pcs)", "Function4"}, {"Bonus", "FOC (Ctns)", "Function3"}, {"BonusPcs", "FOC (Pcs)", "Function5"},
          {"rate", "Rate", nullptr}, {"grossamt", "Amount", "Function1"}}},
        {InvoiceLayoutKind::Invoice01,
         {{"serial", "S.No", nullptr}, {"itemname", "Particulars", nullptr}, {"Crtn", "Qty(Ctn)", "TC"},
          {"CrtnPcs", "Qty(Pcs)", "TCPcs"}, {"Bonus", "FOC(Ctn)", "TB"}, {"BonusPcs", "FOC(Pcs)", "TBPcs"},
          {"rate", "Rate", nullptr}, {"grossamt", "Gr. Amount", "TG"}, {"discamt", "Disc.", "TD"},
          {"itemvalue", "Net Amount", "T"}}},
        {InvoiceLayoutKind::Invoice02,
         {{"serial", "S.No", nullptr}, {"itemname", "Particulars", nullptr}, {"Crtn", "Quantity", "TC"},
          {"Bonus", "Bonus", "TB"}, {"rate", "Rate", nullptr}, {"grossamt", "Amount", "T"}}},
    };
    for (const auto& c : cases) {
        const report::Layout l = invoiceLayout(c.kind);
        SCOPED_TRACE(l.name.toStdString());
        ASSERT_EQ(l.detail.controls.size(), c.columns.size());
        int left = -1;
        for (const ColumnCase& column : c.columns) {
            SCOPED_TRACE(column.field);
            const auto box = std::find_if(l.detail.controls.begin(), l.detail.controls.end(), [&](const report::Control& b) {
                return b.column.compare(QLatin1String(column.field), Qt::CaseInsensitive) == 0;
            });
            ASSERT_NE(box, l.detail.controls.end());
            EXPECT_GT(box->rect.left(), left);
            left = box->rect.left();
            const auto heading =
                std::find_if(l.pageHeader.controls.begin(), l.pageHeader.controls.end(), [&](const report::Control& h) {
                    return h.caption == QLatin1String(column.heading);
                });
            ASSERT_NE(heading, l.pageHeader.controls.end());
            EXPECT_EQ(heading->rect.left(), box->rect.left());
            EXPECT_EQ(heading->rect.width(), box->rect.width());
            if (!column.total)
                continue;
            const report::Section* totals = l.section(u"Section7");
            ASSERT_NE(totals, nullptr);
            const report::Control* total = totals->control(QString::fromLatin1(column.total));
            ASSERT_NE(total, nullptr);
            EXPECT_EQ(total->rect.right(), box->rect.right());
        }
    }
}

// On the 80 mm roll the quantity, rate and amount stand on a row of their own under the item's
// name: the largest figures print whole at the report's size, none shrunk to fit beside a name;
// the party's longest name prints whole.
TEST(SaleLayoutsFitTest, TheRollPrintsTheLargestFiguresWholeUnderTheName)
{
    const fixtures::ColumnValues lines{{QStringLiteral("serial"), 999}, {QStringLiteral("stockout"), 9999999999.99}};
    const std::map<QString, QStringList> figures{
        {QStringLiteral("Section1/Text29"), {QStringLiteral("10000000000")}},
        {QStringLiteral("Section1/Text30"), {QStringLiteral("9999999999.99"), QStringLiteral("(9999999999.99)")}},
        {QStringLiteral("Section1/Text31"), {QStringLiteral("9999999999.99"), QStringLiteral("(9999999999.99)")}},
    };
    for (const bool grouped : {false, true}) {
        SCOPED_TRACE(grouped ? "Invoice60" : "Invoice6");
        report::Layout l = grouped ? invoice60Layout() : startedInvoice(InvoiceLayoutKind::Invoice6, 6, false);
        if (grouped)
            initInvoice60Layout(l, widestInvoiceLogin(6, false));
        const report::Document doc = report::render(l, fixtures::widestData(l, 255, lines).get());
        ASSERT_FALSE(doc.pages.isEmpty());
        std::map<QString, int> printed;
        int nameBottom = -1;
        for (const report::TextRun& t : doc.pages[0].texts) {
            if (t.control == QLatin1String("Section1/Text18"))
                nameBottom = std::max(nameBottom, t.rect.bottom());
            const auto figure = figures.find(t.control);
            if (figure == figures.end())
                continue;
            ++printed[t.control];
            EXPECT_TRUE(figure->second.contains(t.text)) << t.control.toStdString() << ": " << t.text.toStdString();
            EXPECT_EQ(t.font.pointSize, l.font.pointSize) << t.control.toStdString() << ": " << t.text.toStdString();
            // The name's lines, however many, end above the figures of their line.
            EXPECT_LT(nameBottom, t.rect.top()) << t.control.toStdString();
        }
        for (const auto& [control, texts] : figures)
            EXPECT_GT(printed[control], 1) << control.toStdString();
        // The party's name wraps on the narrow roll rather than losing its end.
        QStringList party;
        for (const report::TextRun& t : doc.pages[0].texts)
            if (t.control == (grouped ? QLatin1String("Section6/Text6") : QLatin1String("Section6/PartyName")))
                party.append(t.text);
        EXPECT_EQ(party.join(QLatin1Char(' ')), grouped ? fixtures::longText(255) : fixtures::longText(100));
    }
}

} // namespace

