#pragma once
// `InvBelowReorder`: the active stock items whose stock balance of the year is at or below
// their re-order level, on screen and printed by category (`InvBelowReorderRep`).

#include "platform/db/Recordset.h"
#include "platform/report/HandOver.h"
#include "platform/report/Layout.h"

#include <QWidget>

class QPushButton;
class QShowEvent;
class QTableWidget;

namespace shell {
class Parent;
}

namespace inventory {

class InvBelowReorder final : public QWidget {
    Q_OBJECT
public:
    explicit InvBelowReorder(shell::Parent& parent, QWidget* owner = nullptr);

    db::Recordset InvRst;
    QTableWidget* DetailGrid = nullptr;
    QPushButton* AllBttn = nullptr;
    QPushButton* NonZeroBttn = nullptr;
    QPushButton* PrintBttn = nullptr;
    // True while items with a re-order level of 0 are listed; the print follows it.
    bool ShowAllItems = true;

public slots:
    void AllBttn_Click();
    void NonZeroBttn_Click();
    void PrintBttn_Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showList();

    shell::Parent& m_parent;
    bool m_placed = false;
};

// The printed list as designed; the company name and the user are written when it starts.
report::Layout invBelowReorderRepLayout();

} // namespace inventory
