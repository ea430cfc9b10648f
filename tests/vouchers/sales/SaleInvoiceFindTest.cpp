// The sale invoice form's Find button: the find form opens over it, and the invoice chosen
// there is shown in the form.

#include "SaleInvoiceFixture.h"

#include "vouchers/common/FindForm.h"

#include <QAbstractItemModel>
#include <QTableView>

namespace {

// Saves numbered invoices straight into the test database, then clicks the form's Find button with
// a scripted handler playing the user inside the modal find form. The handler must be set before
// the click, because it runs while the click is still being handled. One test picks a row and
// checks what the sale form loads, and the other picks as a user without the right and checks that
// nothing moved.
class SaleInvoiceFind : public SaleInvoiceTest {
protected:
    qint64 invoice(qint64 docNo)
    {
        fixtures::Document d;
        d.tranType = 32;
        d.docNo = docNo;
        // The serial is also the day of August, so docNo must stay within 1 to 31 for a valid
        // date.
        d.date = QDate(2026, 8, int(docNo));
        d.partyCode = customer;
        d.partyCode2 = vouchers::DefaultSalesAccount;
        d.text1 = QStringLiteral("Retail Mart");
        d.nature = QStringLiteral("30");
        d.amount = text::Money::units(100 * docNo);
        return db.addDocument(d);
    }
};

TEST_F(SaleInvoiceFind, EnterInTheFindFormShowsTheChosenInvoiceAndClosesIt)
{
    invoice(1);
    const qint64 second = invoice(2);
    invoice(3);
    auto* form = openForm();
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(form->EditBttn->isEnabled());

    QString shownInFind;
    svc.setModalHandler([&](QDialog& d) {
        auto& find = dynamic_cast<vouchers::FindForm&>(d);
        d.show();
        shownInFind = find.windowTitle();
        find.TranGrid->setFocus();
        // Invoice 2 is the middle of three, so one Down from the first row reaches it whether the
        // grid runs up or down by serial.
        QTest::keyClick(find.TranGrid, Qt::Key_Down);
        QTest::keyClick(find.TranGrid, Qt::Key_Return);
        EXPECT_FALSE(find.isVisible());
        return int(d.result());
    });
    QTest::mouseClick(form->EditBttn, Qt::LeftButton);
    EXPECT_EQ(svc.modalsShown(), QStringList({"FindSalesSimple"}));
    EXPECT_EQ(shownInFind, QStringLiteral("Find Sales"));
    EXPECT_EQ(form->DocNo->text(), QStringLiteral("2"));
    EXPECT_EQ(form->TranNo->text(), QString::number(second));
    EXPECT_FALSE(form->AddMode);
    EXPECT_FALSE(parent->LOpen);
}

TEST_F(SaleInvoiceFind, WithoutTheRightTheFindFormStaysAndTheFormKeepsItsDocument)
{
    invoice(1);
    const int clerk = db.addUser(QStringLiteral("clerk"));
    db.setRightWithheld(94, clerk, true);
    parent->KLVXUser = static_cast<std::uint8_t>(clerk);
    auto* form = openForm();
    ASSERT_NE(form, nullptr);
    const QString serialBefore = form->DocNo->text();

    svc.setModalHandler([&](QDialog& d) {
        auto& find = dynamic_cast<vouchers::FindForm&>(d);
        d.show();
        // The signal is emitted directly, so the pick does not depend on where the row is painted.
        emit find.TranGrid->doubleClicked(find.TranGrid->model()->index(0, 0));
        EXPECT_TRUE(find.isVisible());
        // The refused pick leaves the find form open, so the handler has to close it itself.
        d.reject();
        return int(QDialog::Rejected);
    });
    QTest::mouseClick(form->EditBttn, Qt::LeftButton);
    EXPECT_EQ(svc.messageTitles(), QStringList({"Not Allowed"}));
    EXPECT_EQ(form->DocNo->text(), serialBefore);
    EXPECT_TRUE(form->AddMode);
}

} // namespace
