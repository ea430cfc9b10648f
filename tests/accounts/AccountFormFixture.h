#pragma once
// The account forms over a logged-in main window, with the account windows registered, and
// small helpers to read what the forms show and what they stored.

#include "ListFormFixture.h"

#include "accounts/AccountWindows.h"
#include "accounts/ChartFinder.h"

#include <QApplication>
#include <QComboBox>
#include <QTableWidget>

class AccountFormTest : public ListFormTest {
protected:
    void SetUp() override
    {
        ListFormTest::SetUp();
        accounts::registerAccountWindows(*parent);
        // The timer is on from the main window's load; the forms must switch it on themselves.
        parent->AccTimer.fireNow();
    }

    QString text(const QString& sql, const db::Params& params = {})
    {
        return db.conn().scalar(sql, params).toString();
    }

    // What the last message box said, as "title: text".
    QString lastMessage() const
    {
        const ui::ShownMessage m = svc.lastMessage();
        return m.title + QStringLiteral(": ") + m.text;
    }

    // Shows a form so that focus moves can be checked.
    static void showActive(QWidget& w)
    {
        w.show();
        QApplication::setActiveWindow(&w);
        QApplication::processEvents();
    }

    // The finder's double-click on the row of `accCode`, answered inside the modal handler.
    void answerFinderWith(qint64 accCode)
    {
        svc.setModalHandler([this, accCode](QDialog& dialog) {
            auto* finder = qobject_cast<accounts::ChartofAccounts*>(&dialog);
            EXPECT_NE(finder, nullptr);
            if (!finder)
                return int(QDialog::Rejected);
            finderType = parent->CAType;
            finderRows = finder->InvGrid->rowCount();
            for (int r = 0; r < finder->InvGrid->rowCount(); ++r) {
                if (finder->InvGrid->item(r, 0)->text() == QString::number(accCode)) {
                    finder->InvGrid->setCurrentCell(r, 1);
                    finder->InvGrid_DblClick();
                    return finder->result();
                }
            }
            ADD_FAILURE() << "account not listed by the finder: " << accCode;
            return int(QDialog::Rejected);
        });
    }

    int finderType = -1;
    int finderRows = -1;
};
