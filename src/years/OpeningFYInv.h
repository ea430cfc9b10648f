#pragma once
// Carrying another year's balances into the logged-in year's opening entry, from the opening
// forms: the year list, the confirmation, one transaction, then one tick of OBTimer later the
// calling form is read again and enabled and the dialog closes. An import of a year that has
// no stock into an opening stock that holds none says that nothing was imported, the dialog
// staying open for another year; one that replaces lines says what went. OpeningFYInv carries
// stock, OpeningFYAcc (with the account form) the accounts' balances.

#include "platform/ui/DeferredTimer.h"
#include "years/CarryForward.h"

#include <QDialog>

#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QPushButton;

namespace shell {
class Parent;
}

namespace years {

class OpeningBalancesInv;

class OpeningFYDialog : public QDialog {
    Q_OBJECT
public:
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QComboBox* FinYearList = nullptr; // abbreviations; item data the FYID
    QPushButton* ImportBttn = nullptr;
    ui::DeferredTimer OBTimer;

    // The chosen year; nullopt when the text names none.
    std::optional<int> chosenYear() const;

public slots:
    void ImportBttn_Click();
    void OBTimer_Timer();

protected:
    struct Spec {
        QString objectName;
        QString note;     // Label1
        QString question; // the confirmation
        // The confirmation when the opening entry holds balances the import replaces, for the
        // chosen year and its abbreviation; empty when it holds none.
        std::function<QString(int fyid, const QString& year)> replaceQuestion;
        // Switches the calling form's buttons and grid off (false) or on (true).
        std::function<void(bool enabled)> setHostEnabled;
        // Writes the import from year `fyid` (one transaction; throws on failure); returns the
        // lines written and removed.
        std::function<CarryCounts(int fyid)> import;
        // Said when an import wrote no line and removed none ("%1": the year's abbreviation);
        // empty: nothing said.
        QString nothingImported;
        // Said when an import wrote no line but removed some ("%1": the year's abbreviation,
        // "%2": the lines removed, counted).
        QString allRemoved;
        // Reads the calling form's lines again and totals them.
        std::function<void()> refreshHost;
    };
    OpeningFYDialog(shell::Parent& parent, Spec spec, QWidget* owner);
    void reject() override;

    shell::Parent& m_parent;

private:
    Spec m_spec;
};

// The accounts' balances: the dialog adds the account 32001001 when the chart lacks it.
class OpeningFYAcc : public OpeningFYDialog {
    Q_OBJECT
public:
    struct Host {
        qint64 tranNo = 0; // the logged-in year's opening entry
        std::function<void(bool enabled)> setEnabled;
        std::function<void()> refresh;
    };
    OpeningFYAcc(shell::Parent& parent, Host host, QWidget* owner = nullptr);
};

class OpeningFYInv : public OpeningFYDialog {
    Q_OBJECT
public:
    OpeningFYInv(shell::Parent& parent, OpeningBalancesInv& form, QWidget* owner = nullptr);
};

} // namespace years
