#pragma once
// The three stock-document windows over a logged-in main window and a small book: two
// locations besides the main store, two items held at a fixed valuation cost (soap: 12 a
// carton, cost 84, purchase price 130, sale scheme 6, purchase scheme 12; oil: cost 65), and
// helpers that type into a form as a user does. Printed previews are caught with their page
// model.

#include "fixtures/FormTyping.h"
#include "accounts/AccountWindows.h"
#include "fixtures/LoggedIn.h"
#include "fixtures/TestDatabase.h"
#include "inventory/InventoryWindows.h"
#include "platform/report/Document.h"
#include "platform/report/PreviewDialog.h"
#include "platform/ui/ScriptedService.h"
#include "shell/Parent.h"
#include "vouchers/stock/StockDocuments.h"
#include "vouchers/stock/StockRules.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

class StockTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_oldFolder = QDir::currentPath();
        QDir::setCurrent(db.folder());
        db.conn().execute(QStringLiteral("INSERT INTO StockLocation (LocationID, LocationName, Description) VALUES "
                                         "(2, 'Shop', ''), (3, 'Van', '')"));
        fixtures::Item soap;
        soap.code = QStringLiteral("SOAP");
        soap.name = QStringLiteral("Soap Bar");
        soap.packPcs = 12;
        soap.packing = QStringLiteral("12 x 100g");
        soap.unit = QStringLiteral("Ctn");
        soap.purchasePrice = *text::Money::parse(u"130");
        soap.sellingPrice = *text::Money::parse(u"150");
        soap.valuationCost = 84;
        soap.weightedAverage = false;
        db.addItem(soap);
        db.conn().execute(QStringLiteral("UPDATE StockLevel3 SET PromoSPcs = 6, PromoPPcs = 12, PromoSFOC = 1, "
                                         "PromoPFOC = 2, DiscRateP = 5, DiscRateS = 3 WHERE ItemCode = 'SOAP'"));
        fixtures::Item oil = soap;
        oil.code = QStringLiteral("OIL");
        oil.name = QStringLiteral("Cooking Oil");
        oil.packPcs = 6;
        oil.packing = QStringLiteral("6 x 1l");
        oil.purchasePrice = *text::Money::parse(u"70");
        oil.valuationCost = 65;
        db.addItem(oil);

        parent = fixtures::loggedIn(db.path());
        parent->MDIForm_Load();
        parent->BizName = QStringLiteral("Tarvo Traders");
        parent->BizAdd = QStringLiteral("7 Mall Road, Lahore");
        parent->BizTel = QStringLiteral("Tel: 042-1234567");
        parent->BizEMail = QStringLiteral("E-Mail: sales@tarvo.pk");
        vouchers::registerStockWindows(*parent);
        inventory::registerInventoryWindows(*parent);
        parent->InvTimer.fireNow();
        m_baseRows = allRows();
        svc.clearRecords();
        svc.setModalHandler([this](QDialog& dialog) {
            if (auto* preview = dynamic_cast<report::PreviewDialog*>(&dialog)) {
                previews.push_back(preview->document());
                docTypeWhileShown.push_back(parent->DocType);
            }
            return int(QDialog::Accepted);
        });
    }

    void TearDown() override
    {
        parent.reset();
        QDir::setCurrent(m_oldFolder);
    }

    static const char* windowOf(int tranType)
    {
        return tranType == vouchers::AddAdjustmentKind      ? vouchers::AddInventoryWindow
               : tranType == vouchers::ReduceAdjustmentKind ? vouchers::ReduceInventoryWindow
                                                            : vouchers::InventoryTransfersWindow;
    }

    vouchers::StockDocument* shownForm(int tranType) const
    {
        return qobject_cast<vouchers::StockDocument*>(parent->windows().find(QString::fromLatin1(windowOf(tranType))));
    }

    // The form as the Adjustments menu opens it.
    vouchers::StockDocument* openForm(int tranType)
    {
        const int item = tranType == vouchers::AddAdjustmentKind      ? 60
                         : tranType == vouchers::ReduceAdjustmentKind ? 70
                                                                      : 45;
        parent->menuClick(QStringLiteral("AdjMod"), item);
        auto* form = shownForm(tranType);
        EXPECT_NE(form, nullptr);
        if (form) {
            parent->show();
            QApplication::processEvents();
        }
        return form;
    }

    static void type(QLineEdit* box, const QString& text)
    {
        fixtures::typeOver(box, text);
    }

    // Edits a grid cell as a user does: F2 on the cell, the text, Enter. Returns whether the
    // cell took the text (a refused text leaves the editor open; it is then cancelled).
    static bool typeCell(vouchers::EntryForm* f, int row, int column, const QString& text)
    {
        return fixtures::typeGridCell(f->Grid, f->Lines->index(row, column), text);
    }

    static QLineEdit* cellEditor(vouchers::EntryForm* f)
    {
        return fixtures::openCellEditor(f->Grid);
    }

    static QString cell(vouchers::EntryForm* f, int row, int column)
    {
        return f->Lines->line(row).cell[std::size_t(column)];
    }

    // Picks a location or employee by its shown name, as the list's drop-down does.
    static void choose(QComboBox* list, const QString& name)
    {
        list->setCurrentIndex(list->findText(name));
    }

    qint64 count(const QString& sql, const db::Params& params = {})
    {
        return db.conn().scalar(sql, params).toLongLong();
    }

    // Rows of every table a stock save writes, beyond those the book started with.
    qint64 rowsWritten() { return allRows() - m_baseRows; }
    qint64 allRows()
    {
        return count(QStringLiteral("SELECT (SELECT COUNT(*) FROM Transactions) + (SELECT COUNT(*) FROM StockFlow) + "
                                    "(SELECT COUNT(*) FROM SubTransactions)"));
    }
    // Rows of `table` that belong to documents of kind `kind`.
    qint64 rowsOfKind(const char* table, int kind)
    {
        return count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE TranNo IN (SELECT TranNo FROM Transactions WHERE "
                                    "TranType = ?)")
                         .arg(QLatin1String(table)),
                     {kind});
    }

    // The stock of `item` at `location` over the year's documents that are not cancelled.
    double locationBalance(const QString& item, int location)
    {
        return db.conn()
            .scalar(QStringLiteral("SELECT IFNULL(SUM(IFNULL(StockIn,0) - IFNULL(StockOut,0)), 0) FROM StockFlow "
                                   "INNER JOIN Transactions ON Transactions.TranNo = StockFlow.TranNo "
                                   "WHERE Transactions.Cancel = 0 AND StockFlow.ItemCode = ? AND StockFlow.LocationID = ?"),
                    {item, location})
            .toDouble();
    }

    QString lastMessage() const
    {
        const ui::ShownMessage m = svc.lastMessage();
        return m.title + QStringLiteral(": ") + m.text;
    }

    fixtures::TestDatabase db;
    ui::ScriptedService svc;
    ui::ScopedService use{svc};
    std::unique_ptr<shell::Parent> parent;
    std::vector<report::Document> previews;
    std::vector<int> docTypeWhileShown;

private:
    QString m_oldFolder;
    qint64 m_baseRows = 0;
};
