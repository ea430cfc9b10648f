#pragma once
// The receivable and payable report windows over a logged-in main window and the small book of
// ReceivablesBook. The windows that exist are registered as the program registers them, and
// every preview shown is kept as its page model.

#include "ReceivablesBook.h"

#include "fixtures/LoggedIn.h"
#include "platform/report/PreviewDialog.h"
#include "platform/ui/ScriptedService.h"
#include "reports/receivables/ReceivableWindows.h"
#include "shell/Parent.h"
#include "vouchers/purchases/PurchaseWindows.h"
#include "vouchers/sales/SalesWindows.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QTableView>

#include <memory>
#include <vector>

class ReceivableFormsTest : public ::testing::Test, public ReceivablesBook {
protected:
    void SetUp() override
    {
        m_oldFolder = QDir::currentPath();
        QDir::setCurrent(db.folder());
        parent = fixtures::loggedIn(db.path(), {.location = 0});
        parent->BizName = QStringLiteral("Tarvo Traders");
        parent->MDIForm_Load();
        parent->AccTimer.fireNow(); // the account list the lookups read
        vouchers::registerSalesWindows(*parent);
        vouchers::registerPurchaseWindows(*parent);
        reports::registerReceivableWindows(*parent);
        svc.clearRecords();
        svc.setModalHandler([this](QDialog& dialog) {
            if (auto* preview = dynamic_cast<report::PreviewDialog*>(&dialog))
                previews.push_back(preview->document());
            return int(QDialog::Accepted);
        });
    }

    void TearDown() override
    {
        parent.reset();
        QDir::setCurrent(m_oldFolder);
    }

    // The window a menu item opens, shown in the main window.
    template <class Form>
    Form* openFrom(const char* menu, int index, const char* window)
    {
        parent->menuClick(QString::fromLatin1(menu), index);
        auto* form = qobject_cast<Form*>(parent->windows().find(QString::fromLatin1(window)));
        EXPECT_NE(form, nullptr) << window;
        if (form) {
            parent->show();
            QApplication::processEvents();
        }
        return form;
    }

    // The grid as shown: one line per row, the visible cells joined by " | ".
    static QStringList gridLines(const QTableView* grid)
    {
        const QAbstractItemModel* m = grid->model();
        QStringList lines;
        for (int r = 0; r < m->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < m->columnCount(); ++c)
                if (!grid->isColumnHidden(c))
                    cells << m->index(r, c).data().toString();
            lines << cells.join(QStringLiteral(" | "));
        }
        return lines;
    }

    // The refusals shown since the last call: "title | text", the icon information.
    QStringList takeRefusals()
    {
        QStringList out;
        for (const ui::ShownMessage& m : svc.messages()) {
            EXPECT_EQ(m.icon, ui::Icon::Information) << m.text.toStdString();
            out << m.title + QStringLiteral(" | ") + m.text;
        }
        svc.clearRecords();
        return out;
    }

    ui::ScriptedService svc;
    ui::ScopedService use{svc};
    std::unique_ptr<shell::Parent> parent;
    std::vector<report::Document> previews;

private:
    QString m_oldFolder;
};
