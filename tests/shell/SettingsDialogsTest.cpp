// Company details and logo, the stock-movement setting, the help window and About.

#include "DialogFixture.h"

#include "shell/About.h"
#include "shell/AdminRules.h"
#include "shell/CompanyInfo.h"
#include "shell/HelpForm.h"
#include "shell/InventorySettings.h"
#include "shell/ShellRules.h"
#include "shell/ShellWindows.h"

#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextBrowser>

namespace {

// An unreadable or missing file gives an empty array, the same as an empty file. A comparison of
// two results therefore proves something only when one side is known to hold bytes, as the saved
// JPEG and OnePixelGif do.
QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// ASSERT_TRUE needs a void function and leaves only this helper, so the calling test runs on after
// a failed open. The file is closed when f goes out of scope, so the bytes can be read back as
// soon as the call returns.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The smallest GIF: one transparent pixel.
const QByteArray OnePixelGif = QByteArray::fromBase64("R0lGODlhAQABAIAAAAAAAP///yH5BAEAAAAALAAAAAABAAEAAAIBRAA7");

} // namespace

// --- company details ---------------------------------------------------------------------------

TEST_F(ShellDialogTest, CompanyDetailsAreSavedAndTheLetterheadFollowsAtOnce)
{
    // Set by hand so that the last currency check has a known value to compare with after "$" is
    // saved.
    parent->CurrencySymbol = QStringLiteral("Rs.");
    shell::CompanyInfo form(*parent);
    EXPECT_EQ(form.windowTitle(), "Company Setup");
    EXPECT_EQ(form.Info[0]->text(), "My Company");
    EXPECT_EQ(form.Info[7]->text(), "Rupees");
    EXPECT_EQ(form.Info[8]->text(), "Rs.");

    // Position matters: entry i goes into Info[i] and is compared with column i of the SELECT
    // below, so all three orders must change together. The third entry is empty on purpose, to
    // cover a company without a telephone number.
    const QStringList typed{"Voridizozova Traders", "12 Mall Road", "", "042-111", "sales@vt.example",
                            "vt.example", "NTN-77", "Dollars", "$"};
    for (int i = 0; i < 9; ++i)
        form.Info[std::size_t(i)]->setText(typed[i]);
    form.SaveBttn->click();

    EXPECT_TRUE(svc.messages().isEmpty());
    EXPECT_EQ(form.result(), QDialog::Accepted);
    const auto row = db.conn().select(QStringLiteral(
        "SELECT name, address, telephones, fax, email, website, NTN, cname, csymbol FROM businessinfo"));
    // The save must leave exactly one row. This is an ASSERT because rows[0] is read next.
    ASSERT_EQ(row.rows.size(), 1u);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(row.rows[0][std::size_t(i)].toString(), typed[i]) << row.columns[i].toStdString();
    EXPECT_EQ(parent->BizName, "Voridizozova Traders");
    EXPECT_EQ(parent->BizAdd, "12 Mall Road");
    // The label stays even when the number is empty: "Tel: " followed by nothing.
    EXPECT_EQ(parent->BizTel, "Tel: ");
    EXPECT_EQ(parent->BizEMail, "E-Mail: sales@vt.example");
    EXPECT_EQ(parent->CurrencySymbol, "Rs."); // the currency follows at the next login

    // A second dialog built after the save shows that the stored values are also read back.
    shell::CompanyInfo again(*parent);
    EXPECT_EQ(again.Info[4]->text(), "sales@vt.example");
}

TEST_F(ShellDialogTest, EveryCompanyBoxSelectsItsWholeTextWhenItGetsTheFocus)
{
    shell::CompanyInfo form(*parent);
    form.show();
    form.activateWindow();
    // A widget has keyboard focus only in the active window, so the focus checks below would mean
    // nothing without this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        QLineEdit* box = form.Info[std::size_t(i)];
        box->setText(QStringLiteral("abc"));
        // Focus is moved away first, so that the click below really brings it into the box, even
        // if the box had it already.
        form.SaveBttn->setFocus();
        // A click would otherwise put the cursor where it lands and select nothing.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() / 2, box->height() / 2));
        // Lets work queued by the click run before the selection is checked.
        QApplication::processEvents();
        ASSERT_TRUE(box->hasFocus());
        EXPECT_EQ(box->selectedText(), "abc");
        // Typing replaces a selection, so "abc" becomes just "Z". With nothing selected, the
        // letter would be added to "abc" instead.
        QTest::keyClicks(box, QStringLiteral("Z"));
        EXPECT_EQ(box->text(), "Z");
    }
    // An empty box gets the focus with nothing to select.
    form.Info[3]->clear();
    // This time focus arrives by the Tab key, which also requires box 3 to follow box 2 in the tab
    // order.
    form.Info[2]->setFocus();
    QTest::keyClick(form.Info[2], Qt::Key_Tab);
    ASSERT_TRUE(form.Info[3]->hasFocus());
    EXPECT_EQ(form.Info[3]->selectedText(), "");
}

TEST_F(ShellDialogTest, CancellingCompanyDetailsStoresNothing)
{
    parent->BizName = QStringLiteral("My Company");
    shell::CompanyInfo form(*parent);
    form.Info[0]->setText(QStringLiteral("Typed Only"));
    form.CancelBttn->click();
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_EQ(db.conn().scalar("SELECT name FROM businessinfo").toString(), "My Company");
    EXPECT_EQ(parent->BizName, "My Company");
}

TEST_F(ShellDialogTest, ANewLogoReplacesTheOldOneWholeAndAFailedCopyKeepsIt)
{
    const QString logo = QDir(db.folder()).filePath(QStringLiteral("mylogo.jpg"));
    // The source pictures go in a subfolder so that the later listing of plain files in the
    // database folder shows only what the dialog itself leaves there.
    QDir(db.folder()).mkdir(QStringLiteral("pics"));
    const QString jpg = QDir(db.folder()).filePath(QStringLiteral("pics/first.jpg"));
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    ASSERT_TRUE(picture.save(jpg, "JPG"));
    const QString gif = QDir(db.folder()).filePath(QStringLiteral("pics/second.gif"));
    writeFile(gif, OnePixelGif);

    shell::CompanyInfo form(*parent);
    // isVisible() is true only when the window is shown too, so the form must be shown before
    // either label is checked.
    form.show();
    EXPECT_TRUE(form.Lbl->isVisible());
    EXPECT_EQ(form.Lbl->text(), "No Logo");
    EXPECT_FALSE(form.LogoImg->isVisible());

    // The queued name answers the file dialog that the next click opens, so it has to be queued
    // before each click.
    svc.queueOpenFileName(jpg);
    form.NewBttn->click();
    EXPECT_EQ(svc.fileDialogsShown(), QStringList{"Select Logo (.jpg Pictures Only)"});
    // Equal bytes mean that the picture was copied as it is, not decoded and saved again.
    EXPECT_EQ(fileBytes(logo), fileBytes(jpg));
    EXPECT_TRUE(form.LogoImg->isVisible());
    EXPECT_FALSE(form.Lbl->isVisible());
    EXPECT_EQ(QDir::currentPath(), QDir(db.folder()).absolutePath());

    // A GIF is kept unchanged under the same name, and shown.
    svc.queueOpenFileName(gif);
    form.NewBttn->click();
    EXPECT_EQ(fileBytes(logo), OnePixelGif);
    EXPECT_TRUE(form.LogoImg->isVisible());
    EXPECT_FALSE(form.LogoImg->pixmap().isNull());

    // The chosen file is gone before it could be read: the earlier logo stays whole, and
    // the user is told why.
    const QString vanished = QDir(db.folder()).filePath(QStringLiteral("pics/vanished.jpg"));
    svc.queueOpenFileName(vanished);
    form.NewBttn->click();
    EXPECT_EQ(fileBytes(logo), OnePixelGif);
    EXPECT_TRUE(form.LogoImg->isVisible());
    // Messages accumulate until clearRecords(), so one message here also means that the two
    // successful changes gave none.
    ASSERT_EQ(svc.messages().size(), 1);
    EXPECT_EQ(svc.lastMessage().title, "Cannot Set Picture");
    EXPECT_EQ(svc.lastMessage().icon, ui::Icon::Warning); // a failure, shown as one
    EXPECT_EQ(svc.lastMessage().text, QDir::toNativeSeparators(vanished) + " cannot be read: No such file or directory");
    const QStringList left = QDir(db.folder()).entryList(QDir::Files);
    EXPECT_EQ(left, QStringList{"mylogo.jpg"}); // no half-written copy beside it

    // A text file is no logo: refused, and the logo stays byte for byte.
    const QString text = QDir(db.folder()).filePath(QStringLiteral("pics/readme.jpg"));
    // The name ends in .jpg, so the refusal has to come from the content and not from the
    // extension.
    writeFile(text, QByteArray("This is not a picture.\n"));
    svc.queueOpenFileName(text);
    form.NewBttn->click();
    ASSERT_EQ(svc.messages().size(), 2);
    EXPECT_EQ(svc.lastMessage().title, "Cannot Set Picture");
    EXPECT_EQ(svc.lastMessage().text, "The file chosen is not a picture.");
    EXPECT_EQ(fileBytes(logo), OnePixelGif);
    EXPECT_TRUE(form.LogoImg->isVisible());
    // Cleared so that the empty check at the end covers just the cancelled choice and the two
    // removals.
    svc.clearRecords();

    form.NewBttn->click(); // the dialog cancelled: nothing changes
    EXPECT_EQ(fileBytes(logo), OnePixelGif);

    form.NoLogoBttn->click();
    EXPECT_FALSE(QFile::exists(logo));
    EXPECT_TRUE(form.Lbl->isVisible());
    EXPECT_FALSE(form.LogoImg->isVisible());
    form.NoLogoBttn->click(); // none left: nothing happens
    EXPECT_TRUE(svc.messages().isEmpty());
}

// --- stock-movement setting --------------------------------------------------------------------------

class StockMovementDialogTest : public ShellDialogTest {
protected:
    // Writes the setting directly, past the dialog. A dialog built earlier does not show it, so
    // call this before constructing the form.
    void setStored(const QVariant& value)
    {
        db.conn().execute(QStringLiteral("UPDATE businessinfo SET StockMovement = ?"), {value});
    }
    QVariant stored() { return db.conn().scalar(QStringLiteral("SELECT StockMovement FROM businessinfo")); }
    // The order is Purchases, Sale Invoices, Delivery Challans, the same as in the expected lists
    // of the tests.
    static QList<bool> checked(const shell::InventorySettings& form)
    {
        return {form.InvIn.value(2)->isChecked(), form.InvOut.value(2)->isChecked(),
                form.InvOut.value(3)->isChecked()};
    }
};

TEST_F(StockMovementDialogTest, TheStoredValueChoosesTheOptions)
{
    // Both valid settings include Purchases and differ only in the outward option. Zero and a
    // number that is neither 22 nor 23 leave every option unchecked.
    const struct {
        int stored;
        QList<bool> options; // Purchases, Sale Invoices, Delivery Challans
    } cases[] = {
        {22, {true, true, false}},
        {23, {true, false, true}},
        {0, {false, false, false}},
        {94, {false, false, false}},
    };
    for (const auto& c : cases) {
        setStored(c.stored);
        shell::InventorySettings form(*parent);
        EXPECT_EQ(checked(form), c.options) << c.stored;
        EXPECT_EQ(form.windowTitle(), "Inventory Movement Settings");
    }
}

TEST_F(StockMovementDialogTest, ChoosingChallansStoresTwentyThreeAndTheNextStockQueryFollows)
{
    fixtures::Item item;
    item.name = QStringLiteral("Soap");
    const QString code = db.addItem(item);
    // The three quantities differ so that the balance tells which documents were counted: 10 - 4 =
    // 6 under setting 22, 10 - 3 = 7 under setting 23, and 3 if both outward documents were
    // counted.
    db.addStockIn(db.addDocument(22, 1, db.today()), code, 10, text::Money());
    db.addStockOut(db.addDocument(32, 1, db.today()), code, 4, text::Money());
    db.addStockOut(db.addDocument(94, 1, db.today()), code, 3, text::Money());
    // InvMove is read at each call, so the same lambda follows a changed setting. Its SQL is
    // appended right after the Cancel condition and must bring its own joining word. IFNULL is
    // needed because a NULL on either side would make the difference NULL, and SUM would skip that
    // row.
    auto balance = [&] {
        return db.conn()
            .scalar(QStringLiteral("SELECT SUM(IFNULL(StockIn, 0) - IFNULL(StockOut, 0)) FROM StockFlow "
                                   "INNER JOIN Transactions ON StockFlow.TranNo = Transactions.TranNo "
                                   "WHERE Transactions.Cancel = 0")
                        + parent->InvMove.sql(QStringLiteral("Transactions")))
            .toDouble();
    };
    parent->InvMove = appdb::CountedKinds::forSetting(22);
    ASSERT_EQ(balance(), 6.0);

    shell::InventorySettings form(*parent);
    // Only the outward option is clicked. Purchases must already be checked from the stored
    // setting, as the next test shows that an outward option alone stores nothing.
    form.InvOut[3]->click();
    form.SaveBttn->click();

    EXPECT_TRUE(svc.messages().isEmpty());
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(stored().toInt(), 23);
    // The open program takes the new setting at once, unlike the currency symbol, which waits for
    // the next login.
    EXPECT_EQ(parent->InvMove, appdb::CountedKinds::forSetting(23));
    EXPECT_EQ(balance(), 7.0);

    shell::InventorySettings again(*parent);
    EXPECT_EQ(checked(again), (QList<bool>{true, false, true}));
}

TEST_F(StockMovementDialogTest, AnIncompleteChoiceOrCancelChangesNothing)
{
    setStored(0);
    parent->InvMove = appdb::CountedKinds();
    {
        shell::InventorySettings form(*parent);
        form.InvOut[2]->click(); // an outward option without "Purchases"
        form.SaveBttn->click();
        // Save closes the dialog as accepted even though the choice was incomplete, so the result
        // does not tell whether anything was stored.
        EXPECT_EQ(form.result(), QDialog::Accepted);
    }
    EXPECT_EQ(stored().toInt(), 0);
    EXPECT_EQ(parent->InvMove, appdb::CountedKinds());

    setStored(22);
    parent->InvMove = appdb::CountedKinds::forSetting(22);
    {
        shell::InventorySettings form(*parent);
        // With Purchases checked from the stored 22, this is a complete choice that Save would
        // store as 23. Only Cancel keeps it out.
        form.InvOut[3]->click();
        form.CancelBttn->click();
        EXPECT_EQ(form.result(), QDialog::Rejected);
    }
    EXPECT_EQ(stored().toInt(), 22);
    EXPECT_EQ(parent->InvMove, appdb::CountedKinds::forSetting(22));
    EXPECT_TRUE(svc.messages().isEmpty());
}

// --- help and About ----------------------------------------------------------------------------------

TEST_F(ShellDialogTest, TheHelpWindowShowsTheTopicOfHelpId)
{
    // The topic is chosen from HelpID when the form is built, so it is set first.
    parent->HelpID = 4;
    shell::HelpForm form(*parent);
    EXPECT_EQ(form.windowTitle(), "Troubleshooting");
    EXPECT_EQ(form.HeadingLbl->text(), "Report Wider Than the Paper");
    EXPECT_TRUE(form.MatterTxt->toPlainText().startsWith("The report does not fit the paper chosen for the printer."))
        << form.MatterTxt->toPlainText().toStdString();
    EXPECT_FALSE(form.MatterTxt->toPlainText().contains("<p>")); // shown as rich text, not as markup

    // A number without a topic gives an empty window, not an error or the previous topic.
    parent->HelpID = 9;
    shell::HelpForm none(*parent);
    EXPECT_EQ(none.HeadingLbl->text(), "");
    EXPECT_EQ(none.MatterTxt->toPlainText(), "");
}

TEST_F(ShellDialogTest, AboutOpensFromTheRegistryWithItsPicture)
{
    // Windows are opened by name, so they must be registered before openWindow() can find "About".
    shell::registerShellWindows(*parent);
    QSize pictureSize;
    QRgb corner = 0;
    QString title;
    // The handler receives the dialog while it is open, and its return value serves as the
    // dialog's result. What the checks need is copied into locals, since they run after
    // openWindow() has returned. If the dialog were of another type, the title would stay empty
    // and the checks would fail.
    svc.setModalHandler([&](QDialog& dialog) {
        auto* about = qobject_cast<shell::About*>(&dialog);
        if (about) {
            title = about->windowTitle();
            const QImage image = about->Picture1->pixmap().toImage();
            pictureSize = image.size();
            corner = image.pixel(3, 3);
        }
        return int(QDialog::Rejected);
    });
    parent->openWindow(QStringLiteral("About"));

    EXPECT_EQ(svc.modalsShown(), QStringList{"About"});
    EXPECT_EQ(title, "TARVO Accounting for Voridizozova");
    EXPECT_EQ(pictureSize, QSize(700, 500));
    // The artwork's dark blue corner, not an empty picture.
    EXPECT_LT(qRed(corner), 40);
    // The blue check is the one that catches a corner never read: its initial 0 would pass the red
    // check, 0 < 40, but fails here.
    EXPECT_GT(qBlue(corner), 60);
}
