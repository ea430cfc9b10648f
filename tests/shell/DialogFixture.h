#pragma once
// A logged-in main window over a fresh database in a temporary program folder, which is also
// the working folder (the logo lives there), with a scripted message and dialog service.

#include "fixtures/TestDatabase.h"
#include "platform/ui/ScriptedService.h"
#include "shell/Parent.h"

#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

class ShellDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_oldFolder = QDir::currentPath();
        QDir::setCurrent(db.folder());
        parent = std::make_unique<shell::Parent>(db.path());
        parent->KLVXUser = 1;
        parent->MDIForm_Load();
    }

    void TearDown() override
    {
        parent.reset();
        QDir::setCurrent(m_oldFolder);
    }

    // A click on the row of `list` that shows `text`, as the user makes it.
    static void clickListRow(QListWidget* list, const QString& text)
    {
        const auto found = list->findItems(text, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << text.toStdString();
        list->scrollToItem(found.front());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.front()).center());
    }

    QString storedPassword(int userId)
    {
        return db.conn().scalar(QStringLiteral("SELECT Password FROM Users WHERE UserID = ?"), {userId}).toString();
    }

    fixtures::TestDatabase db;
    ui::ScriptedService svc;
    ui::ScopedService use{svc};
    std::unique_ptr<shell::Parent> parent;

private:
    QString m_oldFolder;
};
