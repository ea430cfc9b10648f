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
// its dialog: a 60-character name goes on over a second line within the list, the list does not
// scroll sideways, the name reads whole in its tooltip, and the dialog keeps its size.
TEST(InputIdiomsTest, AMasterListKeepsItsWidthAndWrapsALongName)
{
    const QString longName = QStringLiteral("Wholesale Customer of the Northern Region Number Twelve Ltd.");
    ASSERT_EQ(longName.size(), 60);
    for (const bool fixed : {true, false}) {
        QMainWindow main;
        main.resize(1366, 700);
        QDialog dialog(&main);
        auto* layout = new QHBoxLayout(&dialog);
        auto* list = new QListWidget(&dialog);
        layout->addWidget(list, 1);
        layout->addWidget(new QLineEdit(&dialog), 1);
        if (fixed)
            list->setFixedWidth(260);
        else
            ui::takeRoomBeside(list, 200);
        ui::fillMasterList(list, {QStringLiteral("Retail Mart")}, 0);
        dialog.show();
        QApplication::processEvents();
        const QSize dialogSize = dialog.size();
        const int width = list->width();
        const int oneLine = list->visualItemRect(list->item(0)).height();
        ASSERT_GT(list->fontMetrics().horizontalAdvance(longName), list->viewport()->width()) << fixed;

        ui::fillMasterList(list, {QStringLiteral("Retail Mart"), longName}, 1);
        QApplication::processEvents();

        EXPECT_EQ(dialog.size(), dialogSize) << fixed;
        EXPECT_EQ(list->width(), width) << fixed;
        const QRect row = list->visualItemRect(list->item(1));
        EXPECT_LE(row.right(), list->viewport()->width() - 1) << fixed;
        // Its lines at the list's width, whole.
        const QRect needed = list->fontMetrics().boundingRect(QRect(0, 0, row.width() - 8, 1000),
                                                              Qt::TextWordWrap, longName);
        EXPECT_GE(row.height(), needed.height()) << fixed;
        EXPECT_GE(row.height(), 2 * oneLine - 4) << fixed;
        EXPECT_EQ(list->horizontalScrollBar()->maximum(), 0) << fixed;
        EXPECT_EQ(list->item(1)->text(), longName);
        EXPECT_EQ(list->item(1)->toolTip(), longName);
        EXPECT_EQ(list->count(), 2);
        EXPECT_EQ(list->currentRow(), 1);
    }
}

// Two long names alike at their start and their end, differing only in their middle, read
// apart: nothing of either is cut, so their rows are drawn differently. Each reads whole in its
// tooltip.
TEST(InputIdiomsTest, AMasterListShowsNamesThatDifferInTheirMiddleApart)
{
    const QStringList names{QStringLiteral("Karachi Wholesale Distribution Saddar Company Branch North"),
                            QStringLiteral("Karachi Wholesale Distribution Clifton Company Branch North")};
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
    EXPECT_NE(drawn.copy(first), drawn.copy(second));
    EXPECT_EQ(list->item(0)->toolTip(), names.at(0));
    EXPECT_EQ(list->item(1)->toolTip(), names.at(1));
}

// A list that takes the room beside its form keeps its least width in a narrow dialog and takes
// its share of a wider one, whatever its names; the form keeps its own least width.
TEST(InputIdiomsTest, AMasterListTakesItsShareOfTheRoomBesideItsForm)
{
    QDialog dialog;
    auto* layout = new QHBoxLayout(&dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* list = new QListWidget(&dialog);
    auto* box = new QLineEdit(&dialog);
    box->setMinimumWidth(300);
    ui::takeRoomBeside(list, 150);
    layout->addWidget(list, 1);
    layout->addWidget(box, 2);
    ui::fillMasterList(list, {QStringLiteral("Retail Mart")}, 0);
    dialog.show();
    const struct {
        int dialog;
        int list;
    } cases[] = {{450, 150}, {600, 200}, {900, 300}, {1200, 400}};
    for (const auto& c : cases) {
        dialog.resize(c.dialog, 300);
        QApplication::processEvents();
        EXPECT_EQ(list->width(), c.list) << c.dialog;
        EXPECT_GE(box->width(), 300) << c.dialog;
        ui::fillMasterList(list, {QStringLiteral("Retail Mart"), QString(80, QLatin1Char('W'))}, 0);
        QApplication::processEvents();
        EXPECT_EQ(list->width(), c.list) << c.dialog;
        ui::fillMasterList(list, {QStringLiteral("Retail Mart")}, 0);
    }
    EXPECT_EQ(dialog.minimumSizeHint().width(), 450);
}

} // namespace
