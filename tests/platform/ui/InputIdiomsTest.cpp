#include "platform/ui/InputIdioms.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QListWidget>
#include <QMainWindow>
#include <QScrollBar>
#include <QStyle>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// A master list made at a fixed width widens for its longest name up to a third of the main
// window, so that a name is cut only where the dialog has no more room; it never becomes
// narrower than it was made, and a list that stretches with its dialog is left as it is.
TEST(InputIdiomsTest, AMasterListWidensForItsLongestNameWithinAThirdOfTheMainWindow)
{
    const QString longName = QStringLiteral("Wholesale Customer of the Northern Region Number Twelve Ltd.");
    ASSERT_EQ(longName.size(), 60);
    struct Case {
        int mainWidth;
        QStringList names;
        bool fixed;
    };
    const Case cases[] = {
        {1366, {QStringLiteral("Retail Mart"), longName}, true},
        {600, {longName}, true},
        {1366, {QStringLiteral("Retail Mart")}, true},
        {1366, {longName}, false},
    };
    for (const Case& c : cases) {
        QMainWindow main;
        main.resize(c.mainWidth, 700);
        QDialog dialog(&main);
        auto* layout = new QHBoxLayout(&dialog);
        auto* list = new QListWidget(&dialog);
        layout->addWidget(list);
        if (c.fixed)
            list->setFixedWidth(260);
        const int before = list->minimumWidth();

        ui::fillMasterList(list, c.names, 0);

        int widest = 0;
        for (const QString& name : c.names)
            widest = std::max(widest, list->fontMetrics().horizontalAdvance(name));
        const int need = widest + 2 * list->frameWidth() + 8 + list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list);
        const int expected = c.fixed ? std::clamp(need, 260, std::max(260, c.mainWidth / 3)) : before;
        EXPECT_EQ(list->minimumWidth(), expected) << c.mainWidth << " " << c.names.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(list->count(), c.names.size());
        EXPECT_EQ(list->currentRow(), 0);
    }
}

// Filled again with shorter names, the list goes back to the width it was made with.
TEST(InputIdiomsTest, AMasterListGoesBackToItsWidthForShorterNames)
{
    QMainWindow main;
    main.resize(1366, 700);
    QDialog dialog(&main);
    auto* list = new QListWidget(&dialog);
    list->setFixedWidth(260);
    ui::fillMasterList(list, {QStringLiteral("Wholesale Customer of the Northern Region Number Twelve Ltd.")});
    ASSERT_GT(list->minimumWidth(), 260);
    ui::fillMasterList(list, {QStringLiteral("Retail Mart")});
    EXPECT_EQ(list->minimumWidth(), 260);
    EXPECT_EQ(list->maximumWidth(), 260);
}

} // namespace
