#include "platform/ui/InputIdioms.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QImage>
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

// Two long names that differ only at their end are cut in their middle, so that each keeps its
// end in view and the two read apart: their rows are drawn alike at their start and differ at
// their end. Each reads whole in its tooltip.
TEST(InputIdiomsTest, AMasterListCutsALongNameInItsMiddle)
{
    const QStringList names{QStringLiteral("Karachi Wholesale Distribution Company Saddar Branch North"),
                            QStringLiteral("Karachi Wholesale Distribution Company Saddar Branch South")};
    QDialog dialog;
    auto* layout = new QHBoxLayout(&dialog);
    auto* list = new QListWidget(&dialog);
    list->setFixedWidth(220);
    layout->addWidget(list);
    // The highlight on a third name, so that the two are drawn alike but for their text.
    ui::fillMasterList(list, names + QStringList{QStringLiteral("Retail Mart")}, 2);
    dialog.show();
    QApplication::processEvents();
    ASSERT_GT(list->fontMetrics().horizontalAdvance(names.at(0)), list->viewport()->width());
    ASSERT_EQ(list->currentRow(), 2);

    const QImage drawn = list->viewport()->grab().toImage();
    const QRect first = list->visualItemRect(list->item(0));
    const QRect second = list->visualItemRect(list->item(1));
    ASSERT_EQ(first.size(), second.size());
    const auto part = [&](const QRect& row, int from, int to) {
        return drawn.copy(row.left() + from, row.top(), to - from, row.height());
    };
    const int w = first.width();
    // "Karachi Wholesale ..." at the start of each; "... North" and "... South" at the end.
    EXPECT_EQ(part(first, 0, w / 3), part(second, 0, w / 3));
    EXPECT_NE(part(first, w / 2, w), part(second, w / 2, w));
    EXPECT_EQ(list->item(0)->toolTip(), names.at(0));
    EXPECT_EQ(list->item(1)->toolTip(), names.at(1));
}

} // namespace
