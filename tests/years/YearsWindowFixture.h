#pragma once
// A logged-in main window (year 1, 2026-27, the administrator) over a fresh book, with the
// year windows registered and a scripted message and dialog service.

#include "YearsFixture.h"

#include "fixtures/FormTyping.h"

#include "db/Database.h"
#include "platform/db/Connection.h"
#include "platform/ui/ScriptedService.h"
#include "shell/Parent.h"
#include "shell/ShellRules.h"
#include "years/OpeningFYInv.h"
#include "years/YearWindows.h"

#include <QApplication>
#include <QDir>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace yearstest {

class YearsWindowTest : public YearsTest {
protected:
    void SetUp() override
    {
        m_oldFolder = QDir::currentPath();
        QDir::setCurrent(db.folder());
        openParent();
    }
    void TearDown() override
    {
        parent.reset();
        QDir::setCurrent(m_oldFolder);
    }

    // The program closed and started again on the book (after an update, say): its start brings
    // the book up to this version (appdb::openOrCreate), then the main window opens as before.
    void restart()
    {
        parent.reset();
        {
            db::Connection start;
            appdb::openOrCreate(start, db.path());
        }
        openParent();
    }

    // Import Balances pressed (`button`, the opening form's), the dialog choosing `year` and
    // answering `answer` to its question, its timer fired after Yes: the first message shown.
    QString importBalances(QPushButton* button, const QString& year, ui::Button answer)
    {
        svc.clearRecords();
        svc.setModalHandler([&](QDialog& d) {
            auto& dialog = dynamic_cast<years::OpeningFYDialog&>(d);
            dialog.FinYearList->setCurrentText(year);
            svc.queueAnswer(answer);
            dialog.ImportBttn_Click();
            if (answer == ui::Button::Yes) {
                EXPECT_TRUE(dialog.OBTimer.fireNow());
            }
            return dialog.result();
        });
        QTest::mouseClick(button, Qt::LeftButton);
        return svc.messages().empty() ? QString() : svc.messages().front().text;
    }

    ui::ScriptedService svc;
    ui::ScopedService use{svc};
    std::unique_ptr<shell::Parent> parent;

private:
    // The main window over the book, logged in to year 1 as the administrator.
    void openParent()
    {
        parent = std::make_unique<shell::Parent>(db.path());
        static_cast<shell::LoginState&>(*parent) = shell::readLoginState(db.conn(), 1, 1);
        parent->UName = QStringLiteral("Admin");
        parent->CurrencySymbol = QStringLiteral("Rs.");
        parent->BizName = QStringLiteral("Voridizozova Traders");
        parent->SLocation = 1;
        parent->InvMove = appdb::CountedKinds::forSetting(22);
        parent->MDIForm_Load();
        years::registerYearWindows(*parent);
        parent->AccTimer.fireNow();
        parent->InvTimer.fireNow();
    }

    QString m_oldFolder;
};

} // namespace yearstest

namespace yearstest {

// Edits a grid cell as a user does: F2 on the cell, the text, Enter. Returns whether the cell
// took the text.
template <typename Grid, typename Model>
bool typeCell(Grid* grid, Model* model, int row, int column, const QString& text)
{
    return fixtures::typeGridCell(grid, model->index(row, column), text);
}

} // namespace yearstest
