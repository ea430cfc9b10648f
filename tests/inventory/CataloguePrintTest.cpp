// The catalogue's printed lists and label sheets, read back from the page model and, for the
// bar codes, from a PDF rendered and scanned.

#include "inventory/CataloguePrint.h"
#include "inventory/CatalogueWindowFixture.h"
#include "inventory/LocationsBrandsForms.h"
#include "fixtures/LayoutFit.h"
#include "platform/report/Fonts.h"
#include "platform/report/Painter.h"

#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QSet>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace inventory {
namespace {

using text::Money;

class CataloguePrintTest : public CatalogueWindowTest {
protected:
    void SetUp() override
    {
        CatalogueWindowTest::SetUp();
        db.addCategory(QStringLiteral("A"), QStringLiteral("Beverages"));
        db.addCategory(QStringLiteral("B"), QStringLiteral("Snacks"));
        tea = db.addSubCategory(QStringLiteral("A"), QStringLiteral("Tea"));
        coffee = db.addSubCategory(QStringLiteral("A"), QStringLiteral("Coffee"));
        chips = db.addSubCategory(QStringLiteral("B"), QStringLiteral("Chips"));
        greenTea = db.addItem({}, QStringLiteral("Green Tea"), 12, Money::cents(1000), Money::cents(1250), tea);
        db.addItem({}, QStringLiteral("Black Tea"), 12, Money::cents(1500), Money::units(20), tea);
        fixtures::Item coffeeJar;
        coffeeJar.name = QStringLiteral("Instant Coffee");
        coffeeJar.subCatId = coffee;
        coffeeJar.sellingPrice = Money::cents(150075);
        coffeeJar.inactive = true; // lists include inactive items
        db.addItem(coffeeJar);
        saltedChips = db.addItem(QStringLiteral("896400012"), QStringLiteral("Salted Chips"), 24, Money::units(25),
                                 Money::units(30), chips);
    }

    void print(int index, const QString& itemCode = {})
    {
        const CatalogueSelection selection{QStringLiteral("A"), tea, itemCode};
        printCatalogue(*parent, CIRst, index, selection);
    }

    report::DataMember CIRst;
    QString tea, coffee, chips, greenTea, saltedChips;
};

// Runs a program and returns its standard output; empty when it cannot run.
QString run(const QString& program, const QStringList& arguments)
{
    QProcess p;
    p.start(program, arguments);
    if (!p.waitForFinished(60000))
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

TEST_F(CataloguePrintTest, ChartOfAllCategoriesCountsTheItemsOfEachCategory)
{
    print(ChartAllCategories);
    EXPECT_EQ(onlyPreviewText(),
              "--- page 1 ---\n"
              "Tarvo Traders\n"
              "Chart of Inventory Items\n"
              "A | Beverages\n"
              "A01 | Tea\n"
              "A010001 | Green Tea\n"
              "A010002 | Black Tea\n"
              "A02 | Coffee\n"
              "A020001 | Instant Coffee\n"
              "Total Number of Items :- | 3\n"
              "B | Snacks\n"
              "B01 | Chips\n"
              "896400012 | Salted Chips\n"
              "Total Number of Items :- | 1\n"
              "Printed By: Admin | Page  1  of  1 | Date 12-12-2026");
    EXPECT_EQ(previews.front().title, "Chart of Inventory Items");
    EXPECT_FALSE(CIRst.isOpen()) << "the layout releases its data when it closes";
}

TEST_F(CataloguePrintTest, PriceListsPrintTheShownCategoryOrSubCategoryWithTheCurrency)
{
    print(PriceListOneCategory);
    EXPECT_EQ(onlyPreviewText(),
              "--- page 1 ---\n"
              "Tarvo Traders\n"
              "Chart of Inventory Items - Price List\n"
              "A | Beverages\n"
              "A01 | Tea | Price | Rs.\n"
              "A010001 | Green Tea | Rs | 12.50\n"
              "A010002 | Black Tea | Rs | 20.00\n"
              "A02 | Coffee | Price | Rs.\n"
              "A020001 | Instant Coffee | Rs | 1,500.75\n"
              "Printed By: Admin | Page  1  of  1 | Date 12-12-2026");
    EXPECT_EQ(previews.front().title, "Inventory Price List");

    // The items panel's price list: the shown sub-category only; printing again works.
    previews.clear();
    print(PriceListOneSubCategory);
    const QString text = onlyPreviewText();
    EXPECT_TRUE(text.contains("A01 | Tea | Price | Rs.\nA010001 | Green Tea | Rs | 12.50\n"
                              "A010002 | Black Tea | Rs | 20.00\nPrinted By: Admin"))
        << text.toStdString();
    EXPECT_FALSE(text.contains("Coffee"));
    EXPECT_FALSE(CIRst.isOpen());
}

TEST_F(CataloguePrintTest, ChartOfOneCategoryLeavesTheOthersOut)
{
    print(ChartOneCategory);
    const QString text = onlyPreviewText();
    EXPECT_TRUE(text.contains("A020001 | Instant Coffee\nTotal Number of Items :- | 3\n")) << text.toStdString();
    EXPECT_FALSE(text.contains("Snacks"));
}

TEST_F(CataloguePrintTest, SmallLabelPrintsOneLabelWithThePlainPrice)
{
    print(SmallLabel, greenTea);
    EXPECT_EQ(onlyPreviewText(), "--- page 1 ---\nA010001\nGreen Tea\nRs 12.5");
    const report::Document& doc = previews.front();
    EXPECT_EQ(doc.title, "Bar Codes");
    // The code is printed as Code 39 bars 420 twips high across the label, not as letters:
    // nine characters of five bars, the start and stop characters included.
    const QVector<report::BoxItem>& bars = doc.pages[0].boxes;
    ASSERT_EQ(bars.size(), 45);
    for (const report::BoxItem& bar : bars)
        EXPECT_EQ(QRect(bar.rect.left(), 100, bar.rect.width(), 420), bar.rect);
    EXPECT_EQ(bars.first().rect.left(), 50);
    EXPECT_EQ(bars.last().rect.right(), 50 + 3165 - 1);
    EXPECT_FALSE(CIRst.isOpen());
}

TEST_F(CataloguePrintTest, A4LabelSheetHolds24LabelsOfTheItem)
{
    print(A4Label, saltedChips);
    ASSERT_EQ(previews.size(), 1u);
    const report::Document& doc = previews.front();
    ASSERT_EQ(doc.pageCount(), 1);
    int prices = 0;
    for (const report::TextRun& t : doc.pages[0].texts) {
        EXPECT_NE(t.text, "*896400012*") << "the code prints as bars, not as letters";
        prices += t.text == QLatin1String("Rs 30");
    }
    EXPECT_EQ(prices, 24);
    // 24 symbols of eleven characters, five bars each: eight rows of three, each symbol
    // starting at its label's left edge.
    const QVector<report::BoxItem>& bars = doc.pages[0].boxes;
    EXPECT_EQ(bars.size(), 24 * 11 * 5);
    QSet<int> tops;
    QMap<int, int> startsAt;
    for (const report::BoxItem& bar : bars) {
        tops << bar.rect.top();
        ++startsAt[bar.rect.left()];
    }
    QSet<int> rows;
    for (int row = 0; row < 8; ++row)
        rows << 800 + row * 2016;
    EXPECT_EQ(tops, rows);
    for (int left : {300, 300 + 3888, 300 + 7776})
        EXPECT_EQ(startsAt.value(left), 8) << left;
}

// The codes a scanner reads off an A4 label sheet, one per label, left to right and top to
// bottom; empty with a note when the sheet cannot be rendered or scanned here.
QStringList scannedLabels(const report::Document& doc, QString& skipped)
{
    const QString zbarimg = QStandardPaths::findExecutable(QStringLiteral("zbarimg"));
    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    if (zbarimg.isEmpty() || pdftoppm.isEmpty()) {
        skipped = QStringLiteral("zbarimg (zbar-tools) or pdftoppm (poppler-utils) is not installed: the printed "
                                 "bar codes cannot be scanned");
        return {};
    }
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("labels.pdf"));
    if (!report::savePdf(doc, pdf))
        return {};
    run(pdftoppm, {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-png"), pdf,
                   dir.filePath(QStringLiteral("sheet"))});
    const QImage sheet(dir.filePath(QStringLiteral("sheet-1.png")));
    if (sheet.isNull())
        return {};
    // One tile per label (a scanner reports a repeated code once per picture), cut at the
    // layout's positions with a margin of white around the bars.
    const auto px = [](int twips) { return twips * 300 / 1440; };
    QStringList tiles;
    for (int row = 0; row < 8; ++row)
        for (int column = 0; column < 3; ++column) {
            const QRect label(300 + column * 3888 - 150, 800 + row * 2016 - 100, 3450 + 300, 420 + 200);
            const QString tile = dir.filePath(QStringLiteral("tile-%1-%2.png").arg(row).arg(column));
            if (!sheet.copy(px(label.x()), px(label.y()), px(label.width()), px(label.height())).save(tile))
                return {};
            tiles << tile;
        }
    return run(zbarimg, QStringList{QStringLiteral("-q"), QStringLiteral("--raw")} + tiles)
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

TEST_F(CataloguePrintTest, A4LabelBarsScanAsTheItemCode)
{
    for (const QString& code : {greenTea, saltedChips}) {
        previews.clear();
        print(A4Label, code);
        ASSERT_EQ(previews.size(), 1u);
        QString skipped;
        const QStringList scanned = scannedLabels(previews.front(), skipped);
        if (!skipped.isEmpty())
            GTEST_SKIP() << skipped.toStdString();
        EXPECT_EQ(scanned, QStringList(24, code));
    }
}

// A label sheet goes on a pre-cut sheet of 24 labels: whatever the item's name, price or code,
// every label stands at its place on one page (tops every 2016 twips), and every label's bars
// scan. A name takes the lines it needs within its label, the price under it; one too long for
// the label's room keeps the lines the label holds at the label's size, the last ending in "…".
// The small label on the roll, which has no room under its price, keeps its pitch and its
// one-line name.
TEST_F(CataloguePrintTest, LabelsStandAtTheirPlacesWhateverTheName)
{
    const QString name60 = QStringLiteral("Premium Roasted Arabica Coffee Beans Family Pack Dark Strong");
    ASSERT_EQ(name60.size(), 60);
    const QString name125 = QStringLiteral("Premium Roasted Arabica Coffee Beans Family Pack Dark Strong Imported "
                                           "From Colombia Highlands Vacuum Sealed Foil Bag Pck 1 Kg");
    ASSERT_EQ(name125.size(), 125);
    struct Case {
        const char* what;
        QString code;
        QString name;
        text::Money price;
        int nameLines; // on the A4 label
        bool shortened; // the last line ending in "…"
    };
    const Case cases[] = {
        {"a short name", QStringLiteral("896400013"), QStringLiteral("Salted Chips"), Money::units(30), 1, false},
        {"a 60-character name, a short code", QStringLiteral("A7"), name60, Money::units(30), 2, false},
        {"a 60-character name of one word", QStringLiteral("A8"), QString(60, QLatin1Char('W')), Money::units(30), 3,
         false},
        {"a 60-character name, a long code and price", QStringLiteral("CAFE-PREMIUM-500"), name60,
         Money::units(99999999), 2, false},
        {"a 125-character name", QStringLiteral("A11"), name125, Money::units(30), 3, true},
        {"a 255-character name", QStringLiteral("A9"), fixtures::longText(255), Money::units(30), 3, true},
    };
    const QChar ellipsis(0x2026);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        db.addItem(c.code, c.name, 12, Money::units(25), c.price, chips);
        previews.clear();
        print(A4Label, c.code);
        ASSERT_EQ(previews.size(), 1u);
        const report::Document& doc = previews.front();
        ASSERT_EQ(doc.pageCount(), 1) << "one sheet per item";

        // Each label's lines, by its top edge: the code at 420 twips, the name from 660, the
        // price under the name (at 900 under one line), all within the label's 2016 twips.
        QMap<int, int> codes, prices;
        QMap<QPair<int, int>, QVector<report::TextRun>> names; // by label top and left
        const auto labelTop = [](int top, int offset) {
            const int row = (top - 800 - offset) / 2016;
            return 800 + row * 2016;
        };
        for (const report::TextRun& t : doc.pages[0].texts) {
            const QString control = t.control.section(QLatin1Char('/'), 1);
            const QRectF letters = fixtures::printedExtent(t);
            if (control.startsWith(QLatin1String("ItemCode"))) {
                EXPECT_EQ(t.text, c.code);
                ++codes[t.rect.top() - 420];
            } else if (control.startsWith(QLatin1String("ItemName"))) {
                const int top = labelTop(t.rect.top(), 660);
                EXPECT_GE(letters.top(), top + 660) << t.text.toStdString();
                EXPECT_GE(t.font.pointSize, report::SmallestReadablePoints);
                names[{top, t.rect.left()}].append(t);
            } else if (control.startsWith(QLatin1String("SPrice"))) {
                const int top = labelTop(t.rect.top(), 900);
                EXPECT_LE(letters.bottom(), top + 2016) << "the price within its label";
                // Right under the name.
                const QVector<report::TextRun> name = names.value({top, t.rect.left()});
                ASSERT_FALSE(name.isEmpty()) << "the name prints before the price";
                EXPECT_EQ(t.rect.top(), std::max(top + 900, name.last().rect.top() + name.last().rect.height()));
                ++prices[top];
            }
        }
        QMap<int, int> rows;
        for (int row = 0; row < 8; ++row)
            rows.insert(800 + row * 2016, 3);
        EXPECT_EQ(codes, rows);
        EXPECT_EQ(prices, rows);
        EXPECT_EQ(names.size(), 24);
        for (auto it = names.cbegin(); it != names.cend(); ++it) {
            const QVector<report::TextRun>& name = it.value();
            QStringList lines;
            for (const report::TextRun& t : name)
                lines << t.text;
            EXPECT_EQ(lines.size(), c.nameLines) << lines.join(QLatin1Char('|')).toStdString();
            for (const report::TextRun& t : name)
                EXPECT_EQ(t.font.pointSize, 8.25) << "at the label's own size: " << t.text.toStdString();
            if (!c.shortened) {
                EXPECT_TRUE(lines.join(QLatin1Char(' ')) == c.name || lines.join(QString()) == c.name)
                    << lines.join(QLatin1Char('|')).toStdString();
            } else {
                const QString printed = lines.join(QLatin1Char(' '));
                EXPECT_TRUE(printed.endsWith(ellipsis) && c.name.startsWith(printed.chopped(1)))
                    << lines.join(QLatin1Char('|')).toStdString();
            }
        }
        QMap<int, int> bars;
        for (const report::BoxItem& bar : doc.pages[0].boxes)
            ++bars[bar.rect.top()];
        EXPECT_EQ(bars.keys(), rows.keys());

        QString skipped;
        const QStringList scanned = scannedLabels(doc, skipped);
        if (skipped.isEmpty()) {
            EXPECT_EQ(scanned, QStringList(24, c.code));
        }

        // The small label: one label on the roll, as long as its pitch.
        previews.clear();
        print(SmallLabel, c.code);
        ASSERT_EQ(previews.size(), 1u);
        const report::Document& roll = previews.front();
        ASSERT_EQ(roll.pageCount(), 1);
        EXPECT_EQ(roll.pageSize.height(), 100 + 1140 + 100);
        int lines = 0;
        for (const report::TextRun& t : roll.pages[0].texts) {
            const QRectF letters = fixtures::printedExtent(t);
            if (t.control.endsWith(QLatin1String("ItemName1"))) {
                EXPECT_GE(letters.top(), 100 + 660);
                EXPECT_LE(letters.bottom(), 100 + 900);
                EXPECT_TRUE(t.text == c.name || (t.text.endsWith(ellipsis) && c.name.startsWith(t.text.chopped(1))))
                    << t.text.toStdString();
            } else if (t.control.endsWith(QLatin1String("SPrice1"))) {
                EXPECT_EQ(t.rect.top(), 100 + 900);
            }
            ++lines;
        }
        EXPECT_EQ(lines, 3) << "code, name and price, one line each";
    }
}

// A code that Code 39 has no bars for prints its labels without bars (and without the code as
// letters in their place); when the preview closes the user is told which code it was.
TEST_F(CataloguePrintTest, LabelOfACodeWithoutBarsIsPrintedBlankAndNamed)
{
    const QString odd = db.addItem(QStringLiteral("ab_12"), QStringLiteral("Odd Chips"), 24, Money::units(25),
                                   Money::units(30), chips);
    int messagesWhilePreviewed = -1;
    svc.setModalHandler([&](QDialog& dialog) {
        messagesWhilePreviewed = int(svc.messages().size());
        previews.push_back(dynamic_cast<report::PreviewDialog&>(dialog).document());
        return int(QDialog::Accepted);
    });
    const QString named = QStringLiteral("These codes cannot be printed as bar codes: ab_12.");

    print(SmallLabel, odd);
    EXPECT_EQ(onlyPreviewText(), "--- page 1 ---\nab_12\nOdd Chips\nRs 30");
    EXPECT_TRUE(previews.front().pages[0].boxes.isEmpty());
    EXPECT_EQ(messagesWhilePreviewed, 0) << "the message follows the preview";
    ASSERT_EQ(svc.messages().size(), 1);
    EXPECT_EQ(svc.lastMessage().text, named);
    EXPECT_EQ(svc.lastMessage().title, "Bar Codes");
    EXPECT_EQ(svc.lastMessage().icon, ui::Icon::Warning);
    EXPECT_FALSE(CIRst.isOpen());

    // A sheet of 24 labels names the code once.
    previews.clear();
    svc.clearRecords();
    print(A4Label, odd);
    ASSERT_EQ(previews.size(), 1u);
    EXPECT_TRUE(previews.front().pages[0].boxes.isEmpty());
    EXPECT_EQ(svc.messages().size(), 1);
    EXPECT_EQ(svc.lastMessage().text, named);

    // A code in lower case is drawn as its capitals, with nothing to say.
    db.conn().execute("UPDATE StockLevel3 SET ItemCode = 'ab12', ItemBarCode = 'ab12' WHERE ItemCode = ?", {odd});
    previews.clear();
    svc.clearRecords();
    print(SmallLabel, QStringLiteral("ab12"));
    ASSERT_EQ(previews.size(), 1u);
    EXPECT_EQ(previews.front().pages[0].boxes.size(), 6 * 5);
    EXPECT_TRUE(svc.messages().isEmpty());
}

TEST_F(CataloguePrintTest, LabelOfNoItemShowsAnEmptySheet)
{
    print(SmallLabel, QString());
    EXPECT_EQ(onlyPreviewText(), "--- page 1 ---\n");
}

TEST_F(CataloguePrintTest, BrandPriceListHoldsTheBrandsActiveItems)
{
    db.conn().execute("INSERT INTO Brands (BrandID, BrandName) VALUES (2, 'Lipton'), (3, 'Lays')");
    db.conn().execute("UPDATE StockLevel3 SET BrandID = 2 WHERE SubCatID = ?", {tea});
    db.conn().execute("UPDATE StockLevel3 SET BrandID = 2, Status = 1 WHERE ItemName = 'Black Tea'");
    db.conn().execute("UPDATE StockLevel3 SET BrandID = 3 WHERE ItemCode = ?", {saltedChips});

    InvBrands form(*parent);
    EXPECT_EQ(form.LocList->count(), 2) << "brand 1 \"None\" is not listed";
    EXPECT_EQ(form.LocList->item(0)->text(), "Lays");
    form.LocList_Click(1);
    EXPECT_EQ(form.LocName->text(), "Lipton");
    form.PrintBttn_Click();
    EXPECT_EQ(onlyPreviewText(),
              "--- page 1 ---\n"
              "Tarvo Traders\n"
              "Chart of Inventory Items - Price List\n"
              "Lipton | Price | Rs\n"
              "A010001 | Green Tea | 12.50\n"
              "Printed By: Admin | Page  1  of  1 | Date 12-12-2026");
    EXPECT_EQ(previews.front().title, "Price List");
    EXPECT_FALSE(form.IBRst.isOpen());
}

TEST_F(CataloguePrintTest, BrandPriceListWithoutABrandIsRefused)
{
    InvBrands form(*parent); // no brand but "None", which is not listed
    form.PrintBttn_Click();
    EXPECT_TRUE(previews.empty());
    EXPECT_EQ(svc.lastMessage().title, "No Brand");
    EXPECT_EQ(svc.lastMessage().text, "There is no brand to print a price list of.");
}

} // namespace
} // namespace inventory
