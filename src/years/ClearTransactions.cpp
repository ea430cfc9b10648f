/*
 * Asks for confirmation and then hands the logged-in year to clearYear, which does the database
 * work. The connection, year, start date and user are read from the parent at the click, so
 * nothing about the year is kept in the dialog. A refused confirmation or a failed clearing leaves
 * the dialog open; success arms the dashboard's refresh and then accepts.
 */
#include "years/ClearTransactions.h"

#include "platform/db/Connection.h"
#include "platform/text/Clock.h"
#include "platform/ui/FormWidgets.h"
#include "platform/ui/Service.h"
#include "platform/ui/TabOrder.h"
#include "shell/Navigation.h"
#include "shell/Parent.h"
#include "years/YearEntries.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>

namespace years {

ClearTransactions::ClearTransactions(shell::Parent& parent, QWidget* owner)
    : QDialog(owner), m_parent(parent)
{
    setObjectName(QStringLiteral("ClearTransactions"));
    setWindowTitle(QStringLiteral("Clear Transactions"));
    // The labels wrap, since each holds whole sentences that would otherwise set the dialog's
    // width.
    auto text = [this](const QString& s) {
        auto* label = new QLabel(s, this);
        label->setWordWrap(true);
        return label;
    };
    ClearBttn = new QPushButton(QStringLiteral("Clear Transactions"), this);
    ClearBttn->setObjectName(QStringLiteral("ClearBttn"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ui::headingLabel(QStringLiteral("Clear Transactions"), this, 1.5));
    layout->addWidget(text(QStringLiteral("You can use this utility to clear all the transactions in your software. "
                                          "This will let you start you software from scratch.")));
    layout->addWidget(text(QStringLiteral("It is strongly advised that you take back-up of your latest data, to save "
                                          "yourself from any mis-happenning.")));
    layout->addWidget(text(QStringLiteral("To speed-up your database, this is recommended that you use \"Compact & "
                                          "Repair Data\" from your back-up utility.")));
    layout->addWidget(ClearBttn, 0, Qt::AlignRight);
    resize(460, 260);
    connect(ClearBttn, &QPushButton::clicked, this, &ClearTransactions::ClearBttn_Click);
    ui::tabOrderFromScreen(this);
}

void ClearTransactions::ClearBttn_Click()
{
    if (!ui::confirmDestroy(QStringLiteral("Are you sure, you want to clear your transactions? This is an irreversible "
                                           "process and you would not be able to recover your transactions once cleared."),
                            QStringLiteral("Confirmation")))
        return;
    // The clearing has to stay inside the try: an exception leaving a slot is not supported by
    // Qt's event loop.
    try {
        clearYear(m_parent.KLVXconn, m_parent.FYID, m_parent.FYStart, m_parent.KLVXUser, text::Clock::now());
    } catch (const std::exception& e) {
        // One transaction: nothing was cleared.
        ui::messageBox(db::failureText(QStringLiteral("The transactions could not be cleared."), e),
                       QStringLiteral("Clear Transactions"), ui::Icon::Information);
        // Returning here keeps the dialog open for another attempt, with neither the refresh armed
        // nor accept() reached.
        return;
    }
    // Reached only after clearYear returned without throwing, so a refresh is armed only when the
    // figures may have changed.
    shell::armDashboardRefresh(m_parent);
    accept();
}

} // namespace years
