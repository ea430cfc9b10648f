// Where a dialog over the main window opens: within the main window's working area.
#include "platform/ui/WindowRoom.h"

#include <QApplication>
#include <QDialog>
#include <QMainWindow>
#include <QMenuBar>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

// A dialog is given its place by its client area before it shows, and keeps that place when
// its layout makes it larger than it asked as it shows: a window manager leaves a client area
// where it is asked, whereas a place given by the frame's corner is taken as the client's once
// such a resize comes before the frame is known (the dialog then stood a title bar higher,
// over the main window's menu).
TEST(WindowRoomTest, ADialogStandsWhereItIsPlacedWhateverItsLayoutMakesOfItsSize)
{
    QMainWindow main;
    main.menuBar()->addMenu(QStringLiteral("&Maintain"));
    main.setCentralWidget(new QWidget(&main));
    main.setGeometry(0, 30, 1000, 700);
    main.show();
    QApplication::processEvents();

    struct Case {
        const char* name;
        QSize asked; // none: the layout's
        QSize least; // of the layout's one widget
        QSize shown; // the size the dialog shows at
    };
    const Case cases[] = {
        {"as it asks", {400, 300}, {100, 100}, {400, 300}},
        {"as its layout asks", {}, {350, 150}, {350, 150}},
        {"wider as it shows", {300, 200}, {500, 100}, {500, 200}},
        {"taller than the area", {400, 900}, {100, 100}, {400, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDialog dialog(&main);
        auto* layout = new QVBoxLayout(&dialog);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* content = new QWidget(&dialog);
        content->setMinimumSize(c.least);
        layout->addWidget(content);
        if (c.asked.isValid())
            dialog.resize(c.asked);
        const QRect work = ui::workingArea(&dialog);
        ASSERT_TRUE(work.isValid());
        const QSize shown(c.shown.width(), c.shown.height() > 0 ? c.shown.height() : work.height());
        // Centred over the main window as far as the area lets it, by the size it shows at.
        const QPoint place(std::max(work.left(), main.geometry().center().x() - shown.width() / 2),
                           std::max(work.top(), std::min(main.geometry().center().y() - shown.height() / 2,
                                                         work.bottom() + 1 - shown.height())));

        ui::fitWithinMainWindow(&dialog);
        EXPECT_EQ(dialog.geometry().topLeft(), place);
        dialog.show();
        QApplication::processEvents();
        EXPECT_EQ(dialog.geometry(), QRect(place, shown));
        EXPECT_TRUE(work.contains(dialog.geometry()));
    }
}

} // namespace
