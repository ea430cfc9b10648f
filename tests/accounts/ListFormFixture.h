#pragma once
// A logged-in main window over a fresh database, with a scripted message and dialog service,
// for driving the account windows as a user would.

#include "fixtures/TestDatabase.h"
#include "platform/ui/ScriptedService.h"
#include "shell/Parent.h"

#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QStringList>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

class ListFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_oldFolder = QDir::currentPath();
        QDir::setCurrent(db.folder());
        parent = std::make_unique<shell::Parent>(db.path());
        parent->KLVXUser = 1;
        parent->FYID = 1;
        parent->UName = QStringLiteral("Admin");
        parent->BizName = QStringLiteral("Voridizozova Traders");
        parent->MDIForm_Load();
    }

    void TearDown() override
    {
        parent.reset();
        QDir::setCurrent(m_oldFolder);
    }

    // Shows a form as the active window, so that it takes the focus as on a desktop.
    static void showActive(QWidget* form)
    {
        form->show();
        QApplication::setActiveWindow(form);
        form->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form));
    }

    // The rows a list shows, top to bottom.
    static QStringList rows(const QListWidget* list)
    {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->item(i)->text();
        return out;
    }

    static QString selected(const QListWidget* list)
    {
        return list->currentItem() ? list->currentItem()->text() : QString();
    }

    // A click on the row of `list` that shows `text`, as the user makes it.
    static void clickRow(QListWidget* list, const QString& text)
    {
        const auto found = list->findItems(text, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << text.toStdString();
        list->scrollToItem(found.front());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.front()).center());
    }

    qint64 count(const QString& sql, const db::Params& params = {})
    {
        return db.conn().scalar(sql, params).toLongLong();
    }

    fixtures::TestDatabase db;
    ui::ScriptedService svc;
    ui::ScopedService use{svc};
    std::unique_ptr<shell::Parent> parent;

private:
    QString m_oldFolder;
};
