#include "platform/ui/InputIdioms.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace {

// A master list keeps the width its form gives it whatever its names, fixed or stretching with
// its dialog: a 60-character name is laid out within the list (cut there with an ellipsis), the
// list does not scroll sideways, the name reads whole in its tooltip, and the dialog keeps its
// size.
TEST(InputIdiomsTest, AMasterListKeepsItsWidthAndCutsALongName)
{
    const QString longName = QStringLiteral("Wholesale Customer of the Northern Region Number Twelve Ltd.");
    ASSERT_EQ(longName.size(), 60);
    for (const bool fixed : {true, false}) {
        QMainWindow main;
        main.resize(1366, 700);
        QDialog dialog(&main);
        auto* layout = new QHBoxLayout(&dialog);
        auto* list = new QListWidget(&dialog);
        layout->addWidget(list);
        layout->addWidget(new QLineEdit(&dialog), 1);
        if (fixed)
            list->setFixedWidth(260);
        ui::fillMasterList(list, {QStringLiteral("Retail Mart")}, 0);
        dialog.show();
        QApplication::processEvents();
        const QSize dialogSize = dialog.size();
        const int width = list->width();
        ASSERT_GT(list->fontMetrics().horizontalAdvance(longName), list->viewport()->width()) << fixed;

        ui::fillMasterList(list, {QStringLiteral("Retail Mart"), longName}, 1);
        QApplication::processEvents();

        EXPECT_EQ(dialog.size(), dialogSize) << fixed;
        EXPECT_EQ(list->width(), width) << fixed;
        EXPECT_LE(list->visualItemRect(list->item(1)).right(), list->viewport()->width() - 1) << fixed;
        EXPECT_EQ(list->horizontalScrollBar()->maximum(), 0) << fixed;
        EXPECT_EQ(list->item(1)->text(), longName);
        EXPECT_EQ(list->item(1)->toolTip(), longName);
        EXPECT_EQ(list->count(), 2);
        EXPECT_EQ(list->currentRow(), 1);
    }
}

} // namespace
