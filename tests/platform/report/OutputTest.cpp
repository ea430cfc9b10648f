// Values into text, painting, PDF files, the preview window and the print hand-over.

#include "SampleLayouts.h"

#include "platform/report/Barcode.h"
#include "platform/report/Engine.h"
#include "platform/report/Formatting.h"
#include "platform/report/HandOver.h"
#include "platform/report/Painter.h"
#include "platform/report/PreviewDialog.h"
#include "platform/text/Clock.h"
#include "platform/ui/ScriptedService.h"
#include "platform/ui/WindowKeys.h"
#include "platform/ui/WindowRoom.h"

#include <QApplication>
#include <QImage>
#include <QPushButton>
#include <QTest>
#include <QPainter>
#include <QPrintDialog>
#include <QLabel>
#include <QAbstractScrollArea>
#include <QScrollBar>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QProgressDialog>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QThread>

#include <QGraphicsView>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <stdexcept>

using namespace report;

namespace {

const QString Amount = QStringLiteral("#,##0.00;(#,##0.00)");

struct FormatCase {
    QVariant value;
    ValueKind kind;
    QString format;
    QString expected;
};

TEST(ReportFormat, ValuesPrintInTheirFormats)
{
    const FormatCase cases[] = {
        {QVariant(qlonglong(12345000)), ValueKind::Money, Amount, "1,234.50"},
        {QVariant(qlonglong(-12345000)), ValueKind::Money, Amount, "(1,234.50)"},
        {QVariant(qlonglong(125000)), ValueKind::Money, "", "12.5"},
        {QVariant(qlonglong(12345)), ValueKind::Money, "0.00", "1.23"}, // 1.2345 rounds half up
        {QVariant::fromValue(text::Money::cents(12345)), ValueKind::Auto, "#,##0.00", "123.45"},
        {QVariant("12.5"), ValueKind::Money, "0.00", "12.50"}, // text in currency units
        {QVariant(), ValueKind::Money, Amount, ""},
        {QVariant(2.5), ValueKind::Auto, "0.00", "2.50"},
        {QVariant(3), ValueKind::Auto, "", "3"},
        {QVariant("2024-01-05"), ValueKind::Date, "dd-MM-yy", "05-01-24"},
        {QVariant("2024-01-05"), ValueKind::Auto, "mmm d, yyyy", "Jan 5, 2024"},
        {QVariant(QDate(2024, 3, 15)), ValueKind::Auto, "", "15-03-2024"},
        {QVariant("12.5"), ValueKind::Auto, "#,##0.00", "12.50"},
        {QVariant("hello"), ValueKind::Auto, "#,##0.00", "hello"},
        {QVariant("A010003"), ValueKind::Auto, "", "A010003"},
    };
    for (const FormatCase& c : cases)
        EXPECT_EQ(formatValue(c.value, c.kind, c.format), c.expected)
            << qPrintable(c.value.toString()) << " / " << qPrintable(c.format);
}

TEST(ReportFormat, MoneySumsAreExact)
{
    // A tenth of a cent ten thousand times: floating point would drift.
    MemorySource data({"Amount"});
    for (int i = 0; i < 10000; ++i)
        data.addRow({qlonglong(10)});
    Layout l;
    l.reportFooter.height = 300;
    l.reportFooter.add(Control::sum("Function1", {0, 0, 3000, 300}, "amount", "0.0000", ValueKind::Money));
    l.reportFooter.add(Control::count("Function2", {3000, 0, 2000, 300}, "Amount", "#,##0"));
    EXPECT_EQ(render(l, &data).pageText(0), "10.0000 | 10,000");
}

class OutputTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        text::Clock::setFixed(QDateTime(QDate(2024, 3, 15), QTime(10, 0)));
        ASSERT_TRUE(dir.isValid());
        data = sample::statementData(
            {{"North", "Alpha", 10}, {"North", "Beta", 8}, {"South", "Gamma", 12}, {"South", "Delta", 6}});
    }
    void TearDown() override { text::Clock::reset(); }

    static HeaderCaptions captions()
    {
        HeaderCaptions c;
        c.bizName = QStringLiteral("Voridizozova Traders");
        c.userName = QStringLiteral("admin");
        return c;
    }

    Document statement() const
    {
        Layout l = sample::groupedStatement();
        initReportHeader(l, captions());
        return render(l, data.get());
    }

    // The statement of several groups over more pages than a preview keeps (its rows in `data`),
    // to be shown as it is laid out.
    Layout manyPages()
    {
        Layout grouped = sample::groupedStatement();
        initReportHeader(grouped, captions());
        data = sample::statementData({{"North", "Alpha", 180}, {"North", "Beta", 168}, {"South", "Gamma", 192},
                                      {"South", "Delta", 156}, {"West", "Omega", 240}});
        return grouped;
    }

    // A preview to open and the number of its pages.
    struct PreviewKind {
        const char* what;
        std::function<std::unique_ptr<PreviewDialog>()> make;
        int pages;
    };
    // The statement drawn whole (3 pages), with `onePage` its first page alone drawn whole, and
    // manyPages() laid out as shown.
    std::vector<PreviewKind> previewKinds(bool onePage)
    {
        wholeShown = statement();
        groupedShown = manyPages();
        std::vector<PreviewKind> kinds{
            {"drawn whole", [this] { return std::make_unique<PreviewDialog>(wholeShown); }, wholeShown.pageCount()}};
        if (onePage)
            kinds.push_back({"drawn whole, one page",
                             [this] {
                                 Document one = wholeShown;
                                 one.pages.resize(1);
                                 return std::make_unique<PreviewDialog>(one);
                             },
                             1});
        kinds.push_back({"laid out as shown", [this] { return std::make_unique<PreviewDialog>(groupedShown, data.get()); },
                         render(groupedShown, data.get()).pageCount()});
        return kinds;
    }

    // Shows the preview as the active window, as it opens for a user.
    static bool openActive(PreviewDialog& preview)
    {
        preview.show();
        preview.activateWindow();
        QApplication::setActiveWindow(&preview);
        return QTest::qWaitForWindowActive(&preview);
    }

    static QString run(const QString& program, const QStringList& args)
    {
        QProcess p;
        p.start(program, args);
        if (!p.waitForFinished(30000) || p.exitCode() != 0)
            return QStringLiteral("<%1 failed: %2>").arg(program, QString::fromUtf8(p.readAllStandardError()));
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    // The PDF's text, page by page, with runs of blanks made one.
    static QStringList pdfPages(const QString& path)
    {
        QStringList pages = run("pdftotext", {"-layout", path, "-"}).split(QLatin1Char('\f'));
        for (QString& p : pages)
            p = p.replace(QRegularExpression("[ \\t]+"), " ");
        if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
            pages.removeLast();
        return pages;
    }

    QTemporaryDir dir;
    std::shared_ptr<MemorySource> data;
    // What previewKinds() shows.
    Document wholeShown;
    Layout groupedShown;
};

TEST_F(OutputTest, PdfHoldsEveryPageWithItsTextAndEmbeddedFonts)
{
    const QString path = dir.filePath("statement.pdf");
    ASSERT_TRUE(savePdf(statement(), path));

    EXPECT_TRUE(run("pdfinfo", {path}).contains(QRegularExpression("Pages:\\s+3\\n")));
    EXPECT_TRUE(run("pdfinfo", {path}).contains(QRegularExpression("Page size:\\s+420 x 595 pts \\(A5\\)")));
    const QStringList pages = pdfPages(path);
    ASSERT_EQ(pages.size(), 3);
    EXPECT_TRUE(pages[0].contains("Voridizozova Traders"));
    EXPECT_TRUE(pages[0].contains("05-01-24 Alpha line 5 (5,000.25)"));
    EXPECT_TRUE(pages[0].contains("Party Total 45,002.00"));
    EXPECT_TRUE(pages[1].contains("Region Total 71,003.50"));
    EXPECT_TRUE(pages[2].contains("Grand Total 150,007.00"));
    for (int p = 0; p < 3; ++p) {
        EXPECT_TRUE(pages[p].contains(QStringLiteral("Page %1 of 3").arg(p + 1))) << qPrintable(pages[p]);
        EXPECT_TRUE(pages[p].contains("Printed By: admin"));
        EXPECT_TRUE(pages[p].contains("Date 15-03-2024"));
    }
    const QString fonts = run("pdffonts", {path});
    EXPECT_TRUE(fonts.contains("LiberationSans")) << qPrintable(fonts);
    for (const QString& line : fonts.split('\n').mid(2)) {
        if (line.trimmed().isEmpty())
            continue;
        EXPECT_TRUE(line.contains(QRegularExpression("\\s+yes\\s+(yes|no)\\s+(yes|no)\\s+\\d+\\s+\\d+$")))
            << "not embedded: " << qPrintable(line);
    }

    EXPECT_FALSE(savePdf(statement(), dir.filePath("no/such/folder/x.pdf")));
}

TEST_F(OutputTest, PainterDrawsBandsAndBarcodeBars)
{
    Document doc;
    doc.pageSize = QSize(6000, 2000);
    Page page;
    page.boxes.append(BoxItem{QRect(0, 0, 6000, 400), sample::LightGrey, QColor()});
    for (const QRect& bar : code39Bars("*A010003*", QRect(0, 600, 4000, 420)))
        page.boxes.append(BoxItem{bar, Qt::black, QColor()});
    doc.pages.append(page);

    QImage image(600, 200, QImage::Format_RGB32); // 144 dots to the inch
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.scale(0.1, 0.1);
    paintPage(doc, 0, painter);
    painter.end();

    EXPECT_EQ(QColor(image.pixel(300, 20)), sample::LightGrey);
    // Across the middle of the bar code: 9 characters of 5 bars each, start and stop included.
    int bars = 0;
    bool dark = false;
    for (int x = 0; x < 600; ++x) {
        const bool d = qGray(image.pixel(x, 80)) < 128;
        bars += d && !dark;
        dark = d;
    }
    EXPECT_EQ(bars, 45);
}

TEST_F(OutputTest, PreviewShowsThePagesAndPrintsAndSavesThem)
{
    ui::ScriptedService svc;
    ui::ScopedService use(svc);
    PreviewDialog preview(statement());
    EXPECT_EQ(preview.windowTitle(), "Party Statement");
    preview.show();
    preview.view()->updatePreview();
    EXPECT_EQ(preview.view()->pageCount(), 3);

    const QString saved = dir.filePath("saved.pdf");
    svc.queueSaveFileName(saved);
    preview.savePdf();
    EXPECT_EQ(pdfPages(saved).size(), 3);

    // The user chooses a printer (here one that writes a file) and prints.
    const QString printed = dir.filePath("printed.pdf");
    svc.setModalHandler([&](QDialog& dialog) {
        auto* chooser = qobject_cast<QPrintDialog*>(&dialog);
        EXPECT_NE(chooser, nullptr);
        if (!chooser)
            return int(QDialog::Rejected);
        chooser->printer()->setOutputFormat(QPrinter::PdfFormat);
        chooser->printer()->setOutputFileName(printed);
        return int(QDialog::Accepted);
    });
    preview.print();
    const QStringList pages = pdfPages(printed);
    ASSERT_EQ(pages.size(), 3);
    EXPECT_TRUE(pages[1].contains("Page 2 of 3"));
    EXPECT_TRUE(svc.messages().isEmpty());
}

// By keyboard: the pages have the focus as it opens; Tab goes along the buttons as they stand,
// left to right, then back into the pages; Enter presses the focused button and does nothing on
// the pages; Esc closes the preview.
TEST_F(OutputTest, PreviewIsUsedByKeyboard)
{
    ui::ScriptedService svc;
    ui::ScopedService use(svc);
    std::unique_ptr<QObject> keys(ui::installWindowKeys(*qApp));
    const auto focused = [] {
        auto* button = qobject_cast<QPushButton*>(QApplication::focusWidget());
        return button ? button->text() : QStringLiteral("the pages");
    };

    PreviewDialog preview(statement());
    ASSERT_TRUE(openActive(preview));
    QStringList order{focused()};
    for (int i = 0; i < 8; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        order << focused();
    }
    EXPECT_EQ(order, (QStringList{"the pages", "Print...", "Save PDF...", "Zoom In", "Zoom Out", "Fit Width",
                                  "Whole Page", "Close", "the pages"}));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_TRUE(preview.isVisible());
    EXPECT_EQ(svc.modalsShown(), QStringList());

    // Enter on "Save PDF..." asks for the file and writes it.
    const QString saved = dir.filePath("by keyboard.pdf");
    svc.queueSaveFileName(saved);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(focused(), "Save PDF...");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(pdfPages(saved).size(), 3);
    EXPECT_TRUE(preview.isVisible());

    // Esc closes it, and so does Enter on Close.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(preview.isVisible());
    EXPECT_EQ(preview.result(), QDialog::Rejected);

    PreviewDialog again(statement());
    ASSERT_TRUE(openActive(again));
    auto* close = again.findChildren<QPushButton*>().last();
    ASSERT_EQ(close->text(), "Close");
    close->setFocus(Qt::TabFocusReason);
    QTest::keyClick(close, Qt::Key_Return);
    EXPECT_FALSE(again.isVisible());
    EXPECT_EQ(again.result(), QDialog::Accepted);
}

// PgDn, PgUp, Ctrl+End and Ctrl+Home page the preview as soon as it opens, and still when Tab
// has taken the focus to a button, whether its pages are drawn whole or as they are laid out.
// Its pages are taller than the view: PgDn and PgUp come to the next page after a screenful or
// two within the one shown.
TEST_F(OutputTest, PreviewPagesByKeyboardAsSoonAsItOpens)
{
    ui::ScriptedService svc;
    ui::ScopedService use(svc);
    std::unique_ptr<QObject> keys(ui::installWindowKeys(*qApp));
    const std::vector<PreviewKind> kinds = previewKinds(false);
    ASSERT_EQ(kinds.front().pages, 3);
    ASSERT_GE(kinds.back().pages, 20);
    for (const PreviewKind& c : kinds) {
        SCOPED_TRACE(c.what);
        const std::unique_ptr<PreviewDialog> preview = c.make();
        ASSERT_TRUE(openActive(*preview));
        // Each key to whatever has the focus, as typed; the page it comes to, once shown.
        const auto press = [&](int key, Qt::KeyboardModifiers modifiers, int page) {
            QWidget* focus = QApplication::focusWidget();
            EXPECT_NE(focus, nullptr);
            if (!focus)
                return;
            // PgDn and PgUp again until the page comes, within a few presses.
            const bool paging = key == Qt::Key_PageDown || key == Qt::Key_PageUp;
            for (int i = 0; i < 4; ++i) {
                QTest::keyClick(focus, Qt::Key(key), modifiers);
                if (QTest::qWaitFor([&] { return preview->currentPage() == page; }, paging ? 50 : 5000) || !paging)
                    break;
            }
            EXPECT_EQ(preview->currentPage(), page) << "key " << key;
        };
        EXPECT_EQ(preview->currentPage(), 1);
        press(Qt::Key_PageDown, Qt::NoModifier, 2);
        press(Qt::Key_PageDown, Qt::NoModifier, 3);
        press(Qt::Key_PageUp, Qt::NoModifier, 2);
        press(Qt::Key_End, Qt::ControlModifier, c.pages);
        press(Qt::Key_Home, Qt::ControlModifier, 1);

        // On a button the keys page all the same, and the button keeps the focus.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        auto* button = qobject_cast<QPushButton*>(QApplication::focusWidget());
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text(), "Print...");
        press(Qt::Key_PageDown, Qt::NoModifier, 2);
        press(Qt::Key_End, Qt::ControlModifier, c.pages);
        press(Qt::Key_PageUp, Qt::NoModifier, c.pages - 1);
        press(Qt::Key_Home, Qt::ControlModifier, 1);
        EXPECT_EQ(QApplication::focusWidget(), button);
        // Sent to the window itself, as well.
        for (int i = 0; i < 4 && preview->currentPage() == 1; ++i) {
            QTest::keyClick(preview.get(), Qt::Key_PageDown);
            QApplication::processEvents();
        }
        EXPECT_EQ(preview->currentPage(), 2);

        EXPECT_TRUE(preview->isVisible());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_FALSE(preview->isVisible());
    }
    EXPECT_TRUE(svc.messages().isEmpty());
    EXPECT_TRUE(svc.modalsShown().isEmpty());
}

// Ctrl+End brings the foot of the last page into view and Ctrl+Home the top of the first,
// typed on the pages as the preview opens, whether they are drawn whole (several, or one page
// taller than the view) or laid out as shown.
TEST_F(OutputTest, CtrlEndShowsTheLastPagesFootAndCtrlHomeTheFirstPagesTop)
{
    ui::ScriptedService svc;
    ui::ScopedService use(svc);
    for (const PreviewKind& c : previewKinds(true)) {
        SCOPED_TRACE(c.what);
        const std::unique_ptr<PreviewDialog> preview = c.make();
        ASSERT_TRUE(openActive(*preview));
        auto* pages = qobject_cast<QAbstractScrollArea*>(QApplication::focusWidget());
        ASSERT_NE(pages, nullptr);
        const auto inView = [&](int y) { return y >= 0 && y < pages->viewport()->height(); };
        const auto topOf = [&](int page) { return preview->pageInView(page).top(); };
        const auto footOf = [&](int page) { return preview->pageInView(page).bottom(); };
        // Each page taller than the view: its top and its foot are never in view together.
        ASSERT_TRUE(QTest::qWaitFor([&] { return inView(topOf(1)) && !inView(footOf(1)); }))
            << topOf(1) << " " << footOf(1) << " in " << pages->viewport()->height();

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_End, Qt::ControlModifier);
        EXPECT_TRUE(QTest::qWaitFor([&] { return inView(footOf(c.pages)); }))
            << footOf(c.pages) << " in " << pages->viewport()->height();
        EXPECT_FALSE(preview->pageInView(c.pages).isEmpty());
        EXPECT_TRUE(preview->pageInView(c.pages + 1).isEmpty());
        EXPECT_EQ(pages->verticalScrollBar()->value(), pages->verticalScrollBar()->maximum());
        EXPECT_EQ(preview->currentPage(), c.pages);

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home, Qt::ControlModifier);
        EXPECT_TRUE(QTest::qWaitFor([&] { return inView(topOf(1)); })) << topOf(1);
        EXPECT_EQ(pages->verticalScrollBar()->value(), pages->verticalScrollBar()->minimum());
        EXPECT_EQ(preview->currentPage(), 1);
        EXPECT_EQ(QApplication::focusWidget(), pages);
    }
    EXPECT_TRUE(svc.messages().isEmpty());
}

// Opened where no main window bounds it, either kind of preview asks for no more than the
// screen's free area with a window manager's title bar above it: the room every window keeps,
// its whole width and its height less the title bar.
TEST_F(OutputTest, APreviewFitsTheScreenWithItsTitleBarAsEveryWindowDoes)
{
    for (const PreviewKind& c : previewKinds(false)) {
        SCOPED_TRACE(c.what);
        const std::unique_ptr<PreviewDialog> preview = c.make();
        ASSERT_NE(preview->screen(), nullptr);
        const QRect available = preview->screen()->availableGeometry();
        // A screen smaller than the preview asks for, in both directions.
        ASSERT_LT(available.width(), 900);
        ASSERT_LT(available.height(), 1000 + ui::TitleBarRoom);
        EXPECT_EQ(preview->size(), QSize(available.width(), available.height() - ui::TitleBarRoom));
    }
}

// A single page taller than the view: PgDn has no page to go on to, so it brings the page's foot
// into view a screenful at a time, and PgUp takes it back.
TEST_F(OutputTest, PreviewOfOneTallPageScrollsItByKeyboard)
{
    ui::ScriptedService svc;
    ui::ScopedService use(svc);
    Document one = statement();
    one.pages.resize(1);
    PreviewDialog preview(one);
    ASSERT_TRUE(openActive(preview));
    auto* view = preview.findChild<QGraphicsView*>();
    ASSERT_NE(view, nullptr);
    QScrollBar* bar = view->verticalScrollBar();
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar->maximum() > 0; })) << "the page fits the view";
    const int top = bar->value();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown);
    EXPECT_TRUE(QTest::qWaitFor([&] { return bar->value() > top; })) << bar->value();
    EXPECT_EQ(preview.currentPage(), 1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageUp);
    EXPECT_TRUE(QTest::qWaitFor([&] { return bar->value() == top; })) << bar->value();
}

// At Fit Width a page is taller than the view: PgDn goes down it a screenful at a time, every
// line of it coming whole into view, and at its foot on to the next page's top; PgUp goes back
// up it the same way to its top, then to the previous page's foot; in both kinds of preview.
TEST_F(OutputTest, PgDnAndPgUpShowEveryLineOfAPageTallerThanTheView)
{
    ui::ScriptedService svc;
    ui::ScopedService use(svc);
    for (const PreviewKind& c : previewKinds(false)) {
        SCOPED_TRACE(c.what);
        const std::unique_ptr<PreviewDialog> preview = c.make();
        preview->resize(900, 700);
        ASSERT_TRUE(openActive(*preview));
        auto* pages = qobject_cast<QAbstractScrollArea*>(QApplication::focusWidget());
        ASSERT_NE(pages, nullptr);
        const int height = pages->viewport()->height();
        ASSERT_TRUE(QTest::qWaitFor([&] { return preview->pageInView(1).height() > height; }));
        const QSize twips = wholeShown.pageSize;
        // The lines of page `page` wholly in view now (a pixel of the sheet's shadow allowed).
        const auto seen = [&](int page, QSet<int>& lines) {
            const QRect sheet = preview->pageInView(page);
            const double scale = double(sheet.width()) / twips.width();
            const QVector<TextRun> texts = preview->shownPage(page - 1).texts;
            for (int i = 0; i < texts.size(); ++i) {
                const int top = sheet.top() + int(std::floor(texts[i].rect.top() * scale));
                const int bottom = sheet.top() + int(std::ceil((texts[i].rect.top() + texts[i].rect.height()) * scale));
                if (top >= -1 && bottom <= height + 1)
                    lines.insert(i);
            }
        };
        const auto press = [&](Qt::Key key) {
            const int before = pages->verticalScrollBar()->value();
            QTest::keyClick(QApplication::focusWidget(), key);
            QApplication::processEvents();
            const int moved = std::abs(pages->verticalScrollBar()->value() - before);
            EXPECT_GT(moved, 0);
            EXPECT_LE(moved, height);
        };
        // Down from the first page's top to the second's.
        QSet<int> lines;
        seen(1, lines);
        for (int presses = 0; preview->currentPage() == 1 && presses < 10; ++presses) {
            press(Qt::Key_PageDown);
            if (preview->currentPage() == 1)
                seen(1, lines);
        }
        EXPECT_EQ(preview->currentPage(), 2);
        EXPECT_EQ(lines.size(), preview->shownPage(0).texts.size());
        const int top = preview->pageInView(2).top();
        EXPECT_TRUE(top > 0 && top < 20) << top;

        // Up to the first page's foot, then up it to its top.
        press(Qt::Key_PageUp);
        EXPECT_EQ(preview->currentPage(), 1);
        const int foot = preview->pageInView(1).bottom();
        EXPECT_TRUE(foot < height && foot > height - 20) << foot << " " << height;
        lines.clear();
        seen(1, lines);
        for (int presses = 0; preview->pageInView(1).top() < 0 && presses < 10; ++presses) {
            press(Qt::Key_PageUp);
            seen(1, lines);
        }
        EXPECT_EQ(lines.size(), preview->shownPage(0).texts.size());
        EXPECT_TRUE(preview->pageInView(1).top() >= 0 && preview->pageInView(1).top() < 20)
            << preview->pageInView(1).top();
    }
    EXPECT_TRUE(svc.messages().isEmpty());
}

// A report shown as it is laid out: its first page before its last is laid out, the rest
// laid out between events until the count is known, then every page as the whole layout's;
// saved as a PDF whole.
TEST_F(OutputTest, PreviewShowsAReportAsItIsLaidOut)
{
    ui::ScriptedService svc;
    ui::ScopedService use(svc);
    const Layout l = manyPages();
    const Document whole = render(l, data.get());
    ASSERT_GE(whole.pageCount(), 20); // more than the preview keeps


    PreviewDialog preview(l, data.get());
    EXPECT_EQ(preview.view(), nullptr);
    EXPECT_EQ(preview.windowTitle(), "Party Statement");
    EXPECT_FALSE(preview.pageCount().has_value());
    ASSERT_GE(preview.pagesLaidOut(), 1);
    EXPECT_LT(preview.pagesLaidOut(), whole.pageCount());
    Document first;
    first.pages = {preview.shownPage(0)};
    EXPECT_EQ(first.pageText(0), QString(whole.pageText(0))
                                     .replace(QStringLiteral("Page  1  of  %1").arg(whole.pageCount()),
                                              QStringLiteral("Page  1  of  ...")));
    auto* label = preview.findChild<QLabel*>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("%1 pages so far").arg(preview.pagesLaidOut()));

    preview.show();
    for (int i = 0; i < 1000 && !preview.pageCount(); ++i)
        QApplication::processEvents();
    ASSERT_EQ(preview.pageCount(), whole.pageCount());
    // It opens fitted to the width: the page whole across, nothing to scroll sideways; and
    // fitted again when the window is made smaller.
    auto* pages = preview.findChild<QAbstractScrollArea*>();
    ASSERT_NE(pages, nullptr);
    EXPECT_EQ(pages->horizontalScrollBar()->maximum(), 0);
    preview.resize(640, 500);
    QApplication::processEvents();
    EXPECT_EQ(pages->horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(label->text(), QStringLiteral("%1 pages").arg(whole.pageCount()));
    // Every page as the whole layout's, the first ones laid out again as they are shown.
    for (int p : {whole.pageCount() - 1, 0, 1, 12}) {
        first.pages = {preview.shownPage(p)};
        EXPECT_EQ(first.pageText(0), whole.pageText(p)) << p;
    }
    EXPECT_TRUE(preview.shownPage(whole.pageCount()).texts.isEmpty());

    const QString saved = dir.filePath("laid-out.pdf");
    svc.queueSaveFileName(saved);
    preview.savePdf();
    EXPECT_EQ(pdfPages(saved).size(), whole.pageCount());
    EXPECT_EQ(preview.document().text(), whole.text());
    EXPECT_TRUE(svc.messages().isEmpty());
}

// Rows read a step at a time, the `column` of every `every`th row taking `pauseMs` to read the
// first time: a book that reads slowly, so that laying the rest out takes more than one slice
// of work.
class SlowRows final : public DataSource {
public:
    SlowRows(const DataSource& rows, QStringView column, int every, int pauseMs)
        : rows_(rows), column_(rows.columnIndex(column)), every_(every), pauseMs_(pauseMs)
    {
    }
    int rowCount() const override { return rows_.rowCount(); }
    int columnIndex(QStringView name) const override { return rows_.columnIndex(name); }
    QVariant value(int row, int column) const override
    {
        if (column == column_ && row > read_ && row % every_ == every_ - 1) {
            QThread::msleep(pauseMs_);
            read_ = row;
        }
        return rows_.value(row, column);
    }
    std::shared_ptr<const DataSource> chapter(int row, QStringView name) const override { return rows_.chapter(row, name); }
    bool readsInOrder() const override { return true; }

private:
    const DataSource& rows_;
    int column_;
    int every_;
    int pauseMs_;
    mutable int read_ = -1;
};

// While the rest of a long report is laid out with its progress (Ctrl+End on a preview just
// opened), the preview's own count of pages says what the box over it says.
TEST_F(OutputTest, ThePageCountUnderTheProgressAgreesWithIt)
{
    ui::ScriptedService svc;
    ui::ScopedService use(svc);
    const Layout l = manyPages();
    // Each pause is longer than a slice of work, so that the box shows and counts on: a
    // line's description, read as the line is placed.
    const SlowRows slow(*data, u"Desc", 40, 50);
    PreviewDialog preview(l, &slow); // just opened: its first page laid out
    auto* label = preview.findChild<QLabel*>();
    ASSERT_NE(label, nullptr);
    QStringList seen;
    std::function<void()> look = [&] {
        auto* progress = preview.findChild<QProgressDialog*>();
        if (progress && progress->isVisible() && !progress->labelText().isEmpty()) {
            const QString box = progress->labelText();
            seen << box + " / " + label->text();
            if (box != QStringLiteral("Laying out the pages: %1 so far...").arg(preview.pagesLaidOut())
                || label->text() != QStringLiteral("%1 pages so far").arg(preview.pagesLaidOut())) {
                ADD_FAILURE() << qPrintable(seen.last());
            }
            if (seen.size() == 3) {
                QTest::keyClick(progress->findChild<QPushButton*>(), Qt::Key_Space);
                return;
            }
        }
        QMetaObject::invokeMethod(qApp, look, Qt::QueuedConnection);
    };
    QMetaObject::invokeMethod(qApp, look, Qt::QueuedConnection);
    EXPECT_FALSE(preview.layOutAll());
    EXPECT_EQ(seen.size(), 3) << qPrintable(seen.join('\n'));
    EXPECT_FALSE(preview.pageCount().has_value());
    EXPECT_TRUE(svc.messages().isEmpty());
}

// Once the count is known, Ctrl+End shows the last page without laying out any page again, as
// often as it is pressed; Ctrl+Home lays out again only the pages it shows.
TEST_F(OutputTest, CountedPreviewsCtrlEndLaysOutNoPageAgain)
{
    ui::ScriptedService svc;
    ui::ScopedService use(svc);
    const Layout l = manyPages();
    const Document whole = render(l, data.get());
    PreviewDialog preview(l, data.get());
    ASSERT_TRUE(openActive(preview));
    ASSERT_TRUE(QTest::qWaitFor([&] { return preview.pageCount().has_value(); }));
    ASSERT_EQ(preview.pageCount(), whole.pageCount());
    ASSERT_GT(whole.pageCount(), PreviewDialog::FewPages);
    auto* pages = qobject_cast<QAbstractScrollArea*>(QApplication::focusWidget());
    ASSERT_NE(pages, nullptr);
    preview.grab();
    const auto lastPageText = [&] {
        Document shown;
        shown.pages = {preview.shownPage(whole.pageCount() - 1)};
        return shown.pageText(0);
    };
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const int made = preview.pagesMade();
        QTest::keyClick(pages, Qt::Key_End, Qt::ControlModifier);
        preview.grab(); // painted
        EXPECT_EQ(preview.currentPage(), whole.pageCount());
        EXPECT_LT(preview.pageInView(whole.pageCount()).bottom(), pages->viewport()->height());
        EXPECT_EQ(lastPageText(), whole.pageText(whole.pageCount() - 1));
        EXPECT_EQ(preview.pagesMade(), made);

        QTest::keyClick(pages, Qt::Key_Home, Qt::ControlModifier);
        preview.grab();
        EXPECT_EQ(preview.currentPage(), 1);
        // The first page, let go long since, laid out again at most alone (with the one under
        // it, where in view).
        EXPECT_LE(preview.pagesMade() - made, 2);
    }
    EXPECT_TRUE(svc.messages().isEmpty());
}

// Save as PDF of a long report shows its progress page by page; Cancel (pressed by keyboard as it
// writes) stops it and leaves no file: none where there was none, and a file already there as it
// was, with no file of its own left beside it.
TEST_F(OutputTest, CancelDuringSaveAsPdfLeavesNoFile)
{
    ui::ScriptedService svc;
    ui::ScopedService use(svc);
    const Layout l = manyPages();
    const int count = render(l, data.get()).pageCount();
    for (const bool fileThere : {false, true}) {
        SCOPED_TRACE(fileThere ? "a file there before" : "no file before");
        QTemporaryDir folder;
        const QString path = folder.filePath("statement.pdf");
        if (fileThere) {
            QFile before(path);
            ASSERT_TRUE(before.open(QIODevice::WriteOnly));
            before.write("an earlier statement");
        }
        PreviewDialog preview(l, data.get());
        ASSERT_TRUE(openActive(preview));
        // Cancel, once the third page is being written.
        QString shown;
        std::function<void()> cancelAtThird = [&] {
            auto* progress = preview.findChild<QProgressDialog*>();
            if (!progress || !progress->isVisible() || !progress->labelText().startsWith("Page 3 ")) {
                QMetaObject::invokeMethod(qApp, cancelAtThird, Qt::QueuedConnection);
                return;
            }
            shown = progress->labelText();
            auto* cancel = progress->findChild<QPushButton*>();
            ASSERT_NE(cancel, nullptr);
            QTest::keyClick(cancel, Qt::Key_Space);
        };
        QMetaObject::invokeMethod(qApp, cancelAtThird, Qt::QueuedConnection);
        svc.queueSaveFileName(path);
        QTest::keyClick(preview.findChildren<QPushButton*>().at(1), Qt::Key_Space);
        EXPECT_EQ(shown, QStringLiteral("Page 3 of %1").arg(count));
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files),
                  fileThere ? QStringList{"statement.pdf"} : QStringList());
        if (fileThere) {
            QFile after(path);
            ASSERT_TRUE(after.open(QIODevice::ReadOnly));
            EXPECT_EQ(after.readAll(), "an earlier statement");
        }
        EXPECT_TRUE(svc.messages().isEmpty());
        EXPECT_TRUE(preview.isVisible());

        // Saved again to the end, it is whole.
        svc.queueSaveFileName(path);
        QTest::keyClick(preview.findChildren<QPushButton*>().at(1), Qt::Key_Space);
        EXPECT_EQ(pdfPages(path).size(), count);
    }
}

// On a screen smaller than the preview's own size, the window with its frame stays inside the
// screen's free area as every window does (its whole width at most, its frame's top and foot
// within the height), and still takes most of it.
TEST_F(OutputTest, PreviewFitsASmallScreen)
{
    PreviewDialog preview(statement());
    ASSERT_NE(preview.screen(), nullptr);
    const QRect free = preview.screen()->availableGeometry();
    ASSERT_LT(free.height(), 1000) << "the test screen is to be smaller than the preview would be";
    preview.show();
    EXPECT_LE(preview.width(), free.width());
    EXPECT_LE(preview.frameGeometry().height(), free.height())
        << preview.frameGeometry().width() << "x" << preview.frameGeometry().height() << " on " << free.width() << "x"
        << free.height();
    EXPECT_GE(preview.height(), free.height() - 100);
    EXPECT_LE(preview.width(), 900);
}

TEST_F(OutputTest, HandOverOpensShowsAndReleasesTheData)
{
    ui::ScriptedService svc;
    ui::ScopedService use(svc);
    DataMember member;
    member.open(std::make_shared<MemorySource>(QStringList{"stale"})); // left open by an earlier print
    int queries = 0;
    QVector<Document> shown;
    svc.setModalHandler([&](QDialog& dialog) {
        auto* preview = qobject_cast<PreviewDialog*>(&dialog);
        EXPECT_NE(preview, nullptr);
        EXPECT_TRUE(member.isOpen()); // the layout borrows the member while it is shown
        if (preview)
            shown.append(preview->document());
        return int(QDialog::Accepted);
    });
    const auto query = [&]() -> std::shared_ptr<const DataSource> {
        ++queries;
        EXPECT_FALSE(member.isOpen()); // closed before it is opened again
        return data;
    };

    for (int print = 0; print < 2; ++print) { // printing twice in a row
        EXPECT_EQ(printReport(member, query, sample::groupedStatement(), captions()), QDialog::Accepted);
        EXPECT_FALSE(member.isOpen());
    }
    EXPECT_EQ(queries, 2);
    ASSERT_EQ(shown.size(), 2);
    const Document& d = shown[1];
    EXPECT_EQ(d.title, "Party Statement");
    ASSERT_EQ(d.pageCount(), 3);
    EXPECT_TRUE(d.pageText(0).startsWith("Voridizozova Traders\nParty Statement\n"));
    for (int p = 0; p < 3; ++p)
        EXPECT_TRUE(d.pageText(p).endsWith(QStringLiteral("Page  %1  of  3 | Printed By: admin").arg(p + 1)));
    EXPECT_EQ(svc.modalsShown(), (QStringList{"ReportPreview", "ReportPreview"}));

    // A form whose layout leaves the data with it.
    printReport(member, query, sample::groupedStatement(), captions(), Release::KeepMember);
    EXPECT_TRUE(member.isOpen());
}

TEST_F(OutputTest, HandOverReportsAQueryThatFailsAndLeavesTheMemberClosed)
{
    ui::ScriptedService svc;
    ui::ScopedService use(svc);
    DataMember member;
    const int result = printReport(
        member, []() -> std::shared_ptr<const DataSource> { throw std::runtime_error("no such table: acclevel1"); },
        sample::groupedStatement(), captions());
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_FALSE(member.isOpen());
    EXPECT_TRUE(svc.modalsShown().isEmpty());
    ASSERT_EQ(svc.messages().size(), 1);
    EXPECT_EQ(svc.messages()[0].text, "no such table: acclevel1");
    EXPECT_EQ(svc.messages()[0].title, "Party Statement");

    // A layout without the control its start names is a fault of the layout; the data is
    // released all the same.
    HeaderCaptions wrong = captions();
    wrong.printBySection = QStringLiteral("Section1");
    EXPECT_THROW(printReport(member, [&] { return std::shared_ptr<const DataSource>(data); },
                             sample::groupedStatement(), wrong),
                 std::invalid_argument);
    EXPECT_FALSE(member.isOpen());
}

} // namespace
