#pragma once
// The financial years: adding a year and changing a year's dates. Save checks the dates; one
// tick of Timer1 later the year row and its two entries are written in one transaction.

#include "platform/ui/DeferredTimer.h"
#include "years/YearEntries.h"

#include <QDialog>
#include <QVariant>

#include <vector>

class QDateEdit;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace ui {
class ShownRecord;
}
namespace shell {
class Parent;
}

namespace years {

class FinancialYears : public QDialog {
    Q_OBJECT
public:
    explicit FinancialYears(shell::Parent& parent, QWidget* owner = nullptr);

    QListWidget* FYList = nullptr; // abbreviations; item data the FYID
    QDateEdit* FYDate[2] = {nullptr, nullptr}; // 0 "Starting Date", 1 "Ending Date"
    QLineEdit* FYAbbreviation = nullptr;
    QLineEdit* FID = nullptr; // hidden: the shown year's FYID
    QPushButton* AddBttn = nullptr;
    QPushButton* SaveBttn = nullptr;
    QPushButton* CancelBttn = nullptr;
    ui::DeferredTimer Timer1;
    bool AddMode = false;

public slots:
    void Form_Load();
    void FYList_Click();
    void FYDate_Change();
    void AddBttn_Click();
    void SaveBttn_Click();
    void CancelBttn_Click();
    void Timer1_Timer();

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    struct Year {
        int fyid;
        QDate start;
        QDate end;
        QString abbreviation;
        QVariant stamp; // the dates as stored, as a save compares them
    };
    void readYears(int select);
    void showYear(int row);
    void setBrowsing();

    shell::Parent& m_parent;
    std::vector<Year> m_years;
    YearDates m_pending;
    bool m_showing = false; // the pickers are being set from a year, not by the user
    ui::ShownRecord* m_shown = nullptr; // the year shown, by its dates read
};

} // namespace years
