#pragma once
// A fresh database in a temporary program folder with a scripted message and dialog service,
// and the small windows the main window's tests register in place of later parts' forms.

#include "fixtures/LoggedIn.h"
#include "fixtures/TestDatabase.h"
#include "platform/ui/ScriptedService.h"
#include "shell/Parent.h"

#include <QCloseEvent>
#include <QDialog>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace shelltest {

// A child form that may refuse to close, as a form with unsaved work does.
class ChildForm : public QWidget {
public:
    explicit ChildForm(const QString& name, bool refuseClose = false)
        : m_refuse(refuseClose)
    {
        setObjectName(name);
    }
    int closeRequests = 0;

protected:
    void closeEvent(QCloseEvent* event) override
    {
        ++closeRequests;
        if (m_refuse)
            event->ignore();
        else
            event->accept();
    }

private:
    bool m_refuse;
};

inline QDialog* makeDialog(QWidget* owner, const QString& name)
{
    auto* d = new QDialog(owner);
    d->setObjectName(name);
    return d;
}

class ShellTest : public ::testing::Test {
protected:
    // A main window loaded for `userId` in the delivered year, as the login leaves it.
    std::unique_ptr<shell::Parent> loadParent(int userId)
    {
        return fixtures::loggedIn(db.path(), {.user = static_cast<std::uint8_t>(userId), .userName = {},
                                              .currencyName = {}, .currencySymbol = {}, .location = 0});
    }

    // An item of the catalogue; the other fields keep the fixture's defaults.
    static fixtures::Item itemOf(const QString& code, const QString& name, const QString& subCatId)
    {
        fixtures::Item item;
        item.code = code;
        item.name = name;
        item.subCatId = subCatId;
        return item;
    }

    // Users 2..n with empty passwords.
    void addOperators(int upToUser)
    {
        for (int id = 2; id <= upToUser; ++id)
            db.addUser(QStringLiteral("operator%1").arg(id - 1));
    }

    fixtures::TestDatabase db;
    ui::ScriptedService svc;
    ui::ScopedService use{svc};
};

} // namespace shelltest
