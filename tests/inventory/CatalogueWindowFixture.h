#pragma once
// A main window over a fresh database with a scripted message and dialog service, for driving
// the catalogue's windows; printed previews are caught and their page model kept.

#include "fixtures/LoggedIn.h"
#include "fixtures/TestDatabase.h"
#include "platform/report/Document.h"
#include "platform/report/PreviewDialog.h"
#include "platform/ui/ScriptedService.h"
#include "shell/Parent.h"
#include "shell/ShellRules.h"

#include <QDialog>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace inventory {

class CatalogueWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        parent = fixtures::loggedIn(db.path(),
                                    {.currencyName = {}, .currencySymbol = QStringLiteral("Rs"), .location = 0});
        parent->BizName = QStringLiteral("Tarvo Traders");
        parent->InvMove = appdb::CountedKinds::forSetting(22); // sale invoices move stock out
        parent->MDIForm_Load();
        svc.clearRecords();
        svc.setModalHandler([this](QDialog& dialog) {
            if (auto* preview = dynamic_cast<report::PreviewDialog*>(&dialog))
                previews.push_back(preview->document());
            return int(QDialog::Accepted);
        });
    }

    // The page text of the one preview shown.
    QString onlyPreviewText() const
    {
        EXPECT_EQ(previews.size(), 1u);
        return previews.empty() ? QString() : previews.front().text();
    }

    qint64 count(const QString& sql, const db::Params& params = {})
    {
        return db.conn().scalar(sql, params).toLongLong();
    }

    fixtures::TestDatabase db;
    ui::ScriptedService svc;
    ui::ScopedService use{svc};
    std::unique_ptr<shell::Parent> parent;
    std::vector<report::Document> previews;
};

} // namespace inventory
