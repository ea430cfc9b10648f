/*
 * Sets up a logged-in main window over a test database and a form whose lookups can be driven by
 * keys and mouse. SetUp logs in and registers the windows; a derived fixture can then add its own
 * accounts before calling open(), which loads the shared lists and shows the form. A change in the
 * customer box runs customerChanged(), which fills the block and the balance, while an item pick
 * runs the fill callback that writes into the grid. The form and the tests work on the same
 * Parent, which has to outlive the form.
 */
#pragma once
// A main window over a fresh database and a small host form standing in for a document form's
// boxes: the customer block, the income account, the balance, an order number, a lines grid,
// with the kit's lookups and panels attached as a document form attaches them.

#include "accounts/AccountWindows.h"
#include "fixtures/LoggedIn.h"
#include "fixtures/TestDatabase.h"
#include "inventory/InventoryWindows.h"
#include "platform/ui/ScriptedService.h"
#include "shell/Parent.h"
#include "shell/ShellRules.h"
#include "vouchers/common/BalancePanels.h"
#include "vouchers/common/DocumentKind.h"
#include "vouchers/common/LookupList.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace voucherstest {

class HostForm : public QWidget {
public:
    // Needs a logged-in parent, because the employee query runs here, and its lists should be
    // loaded already.
    explicit HostForm(shell::Parent& parent) : m_parent(parent)
    {
        setObjectName(QStringLiteral("HostForm"));
        resize(1100, 700);
        auto* g = new QGridLayout(this);
        const auto box = [this, g](const QString& name, int row, int column) {
            auto* e = new QLineEdit(this);
            e->setObjectName(name);
            g->addWidget(e, row, column);
            return e;
        };
        PartyCodeTxt = box(QStringLiteral("PartyCodeTxt"), 0, 0);
        PartyNameTxt = box(QStringLiteral("PartyNameTxt"), 0, 1);
        // Starts locked. The customer fill unlocks it for the walk-in account and locks it again
        // for another account it finds.
        PartyNameTxt->setReadOnly(true);
        PartyAddress = box(QStringLiteral("PartyAddress"), 1, 0);
        PartyTel = box(QStringLiteral("PartyTel"), 1, 1);
        Terms = box(QStringLiteral("Terms"), 2, 0);
        EmpList = new QComboBox(this);
        EmpList->setObjectName(QStringLiteral("EmpList"));
        // The name becomes the caption and the ID the item's data, hence column 1 before column 0.
        for (const auto& row : parent.KLVXconn
                 .select(QStringLiteral("SELECT EmpID, EmpName FROM Employees WHERE Status = 0 ORDER BY EmpName"))
                 .rows)
            EmpList->addItem(row.at(1).toString(), row.at(0));
        g->addWidget(EmpList, 2, 1);
        PartyBal = box(QStringLiteral("PartyBal"), 3, 0);
        PartyBal->setReadOnly(true);
        IncomeCode = box(QStringLiteral("IncomeCode"), 4, 0);
        IncomeAcc = box(QStringLiteral("IncomeAcc"), 4, 1);
        IncomeAcc->setReadOnly(true);
        D1 = box(QStringLiteral("D1"), 5, 0);
        D1Dt = box(QStringLiteral("D1Dt"), 5, 1);
        Grid = new QTableWidget(6, 17, this);
        Grid->setObjectName(QStringLiteral("Grid"));
        g->addWidget(Grid, 6, 0, 1, 2);
        Desc = box(QStringLiteral("Desc"), 7, 0);

        // The order of the entries sets the target index: 0 for the customer, 1 for the income
        // account. Widths are in twips, 15 to the pixel, so 6000 gives a list 400 pixels wide. The
        // income entry has no callback, so a pick there leaves the customer block alone.
        lookup = new vouchers::SharedListLookup(
            *this, parent.KLVXconn, parent.AccListRst, QStringLiteral("PartyList"), QStringLiteral("AccCodeTxt"),
            {{PartyCodeTxt, PartyNameTxt, {int(accounts::CustomersType)}, 6480, [this] { customerChanged(); }},
             {IncomeCode, IncomeAcc, {vouchers::IncomeAccountsMainType}, 6000, {}}});

        items = new vouchers::GridColumnLookup(*this, parent.KLVXconn, *Grid, nullptr);
        vouchers::StockPanel::Sources s;
        s.items = &items->lookup().codes;
        s.itemCode = items->lookup().boundCode;
        s.partyCode = PartyCodeTxt;
        s.partyName = PartyNameTxt;
        StockBox = new vouchers::StockPanel(parent, s, this);
        // The panel reads the lookup's codes and the lookup points back to the panel, so this link
        // can only be made once both exist.
        items->lookup().companion = StockBox;
        // What the lines grid does with a pick (here: three of its columns).
        items->fill = [this](const db::Record& item) {
            fills << item.text("ItemCode");
            const int r = Grid->currentRow();
            const auto put = [this, r](int column, const QString& text) {
                // The table takes ownership of the new item and deletes the one it replaces.
                Grid->setItem(r, column, new QTableWidgetItem(text));
            };
            put(0, item.text("ItemCode"));
            put(1, item.text("ItemNameFull"));
            put(8, item.money("SellingPrice").toPlainString(2));
        };
    }

    // Looks the account up in the shared list, but reads the balance through the connection, so
    // the balance still appears when that list is closed.
    void customerChanged()
    {
        vouchers::fillCustomer({PartyNameTxt, PartyAddress, PartyTel, Terms, EmpList},
                               vouchers::findAccount(m_parent.AccListRst, PartyCodeTxt->text()),
                               vouchers::WalkInCustomerAccount, PartyCreditLimit);
        vouchers::ShowAccountBalance(m_parent.KLVXconn, m_parent.FYID, PartyCodeTxt, PartyBal, PartyBalanceValue);
    }

    QListView* partyList() const { return lookup->lookup().list; }
    QListView* itemList() const { return items->lookup().list; }
    // The rows the list shows, as shown.
    static QStringList rows(QListView* list)
    {
        // Reads the model, not the screen, so a hidden list still reports its rows.
        QStringList out;
        for (int r = 0; r < list->model()->rowCount(); ++r)
            out << list->model()->index(r, 0).data().toString();
        return out;
    }

    QLineEdit *PartyCodeTxt, *PartyNameTxt, *PartyAddress, *PartyTel, *Terms, *PartyBal, *IncomeCode, *IncomeAcc;
    QLineEdit *D1, *D1Dt, *Desc;
    QComboBox* EmpList;
    QTableWidget* Grid;
    vouchers::SharedListLookup* lookup;
    vouchers::GridColumnLookup* items;
    vouchers::StockPanel* StockBox;
    // Both amounts are written by customerChanged(); tests compare them with the boxes' text.
    text::Money PartyCreditLimit;
    text::Money PartyBalanceValue;
    // Item codes in the order picked, one entry for each run of the fill callback.
    QStringList fills;

private:
    shell::Parent& m_parent;
};

class LookupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_oldFolder = QDir::currentPath();
        // The current directory belongs to the whole process, so TearDown has to put the old one
        // back.
        QDir::setCurrent(db.folder());
        parent = fixtures::loggedIn(
            db.path(), {.userName = {}, .currencyName = {}, .currencySymbol = QStringLiteral("Rs"), .location = 0});
        parent->InvMove = appdb::CountedKinds::forSetting(22);
        accounts::registerAccountWindows(*parent);
        inventory::registerInventoryWindows(*parent);
    }
    void TearDown() override
    {
        // The form keeps a reference to the parent and must go first.
        form.reset();
        parent.reset();
        QDir::setCurrent(m_oldFolder);
    }

    // Loads the main window and the shared lists, then opens the host form with the focus.
    void open()
    {
        parent->MDIForm_Load();
        // Firing the timers by hand loads the lists now, without waiting for the event loop.
        parent->AccTimer.fireNow();
        parent->InvTimer.fireNow();
        // Drops what loading recorded, so a test sees only its own messages and windows.
        svc.clearRecords();
        form = std::make_unique<HostForm>(*parent);
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    void focus(QWidget* w)
    {
        // The Tab reason makes a line edit select its text, so the next typed key replaces it.
        w->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    }
    // Keys go to whatever has the focus, as the user's do: a key that moves the focus is
    // released over the widget that has it then.
    void key(Qt::Key k)
    {
        QWidget* w = QApplication::focusWidget();
        ASSERT_NE(w, nullptr);
        QTest::keyPress(w, k);
        QWidget* now = QApplication::focusWidget();
        ASSERT_NE(now, nullptr);
        QTest::keyRelease(now, k);
    }
    void type(const QString& text)
    {
        // Fetched once: all the letters go to this widget even if the focus moves midway.
        QWidget* w = QApplication::focusWidget();
        ASSERT_NE(w, nullptr);
        QTest::keyClicks(w, text);
    }

    fixtures::TestDatabase db;
    // Declared before the scope that uses it, and therefore destroyed after it.
    ui::ScriptedService svc;
    ui::ScopedService use{svc};
    std::unique_ptr<shell::Parent> parent;
    std::unique_ptr<HostForm> form;

private:
    QString m_oldFolder;
};

} // namespace voucherstest
