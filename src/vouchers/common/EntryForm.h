#pragma once
// The entry-form skeleton of an item document with a party and an account (sale invoices
// first; purchase bills, returns, orders and challans fill in their own parameters): the
// header boxes, the 200-row lines grid with its guards and arithmetic, the totals and the
// words; the record life cycle (next serial, load, browse, add, cancel, retrieve, save,
// delete) is the kit's RecordCycle. Controls and handlers carry the program's names.
//
// Parts built elsewhere attach through the public members and hooks below: the account and
// item lookups and the balance and stock panels (codeCellEntered, partyChanged, putItem,
// addRecordButton), the print buttons and the conversion (afterSave, wireButton).

#include "db/ReadAhead.h"
#include "platform/ui/DeferredTimer.h"
#include "platform/ui/FocusReturn.h"
#include "vouchers/common/DocumentKind.h"
#include "vouchers/common/FindRules.h"
#include "vouchers/common/InvoiceRules.h"
#include "vouchers/common/LinesModel.h"
#include "vouchers/common/LookupList.h"
#include "vouchers/common/RecordCycle.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <QSet>
#include <QStringList>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace db {
class Connection;
}

namespace shell {
class Parent;
}

namespace vouchers {

class GridColumnLookup;
class SharedListLookup;
class StockPanel;

// The captions and texts that differ between the forms built on the skeleton.
class EntryForm;

struct EntryFormSpec {
    const DocumentKind* kind = nullptr;
    QString windowName;   // registry name: "SaleInvoicesSimple"
    QString caption;      // window title
    QString heading;
    QString accountCaption = QStringLiteral("Income Account");
    QString d1Caption = QStringLiteral("Purchase Order No.");
    QString d2Caption = QStringLiteral("Delivery Challan No.");
    QString receivedCaption = QStringLiteral("Amount Received");
    QString d1DateCaption = QStringLiteral("Dated ");
    bool partyFillsEmployee = true; // the party's code also picks its employee and credit limit
    int serialMaxLength = 32767;    // the serial box's limit, set before the first serial shows
    // The linked documents' boxes: a date picker in place of a date typed as text (the picker
    // writes its date into the text column as LinkedDateFormat), or the D2 row above the D1
    // row (on screen and so in the Tab order).
    bool d1DatePicker = false;
    bool d2DatePicker = false;
    bool d2First = false;
    // The header's optional parts. A box that is not shown still holds what was loaded, so a
    // save writes it back; a new document holds it empty.
    bool accountBox = true;    // the income (or expense) account
    bool d2Boxes = true;       // D2 and its date
    bool locationList = true;  // without it the document is saved at Parent.SLocation
    bool employeeList = true;
    bool termsBox = true;      // the credit days
    bool balanceBox = true;    // the party's balance
    bool totalsPanel = true;   // discount, carriage, amount received and their results
    bool moneySums = true;     // the gross, discount and net sums under the grid
    bool amountWords = true;
    bool orderDateWatch = true; // on the sale side, D1 names a sale order whose date it fills
    bool voucherButton = true;  // the second print button, the accounting voucher
    // A text column (4 to 12) kept in a box of its own: shown with its caption, or hidden
    // (empty caption) so that it only carries the stored value through a save.
    struct TextBox {
        int column = 0;
        QString name;
        QString caption;
        int maxLength = 250;
    };
    QList<TextBox> textBoxes;
    bool d1Box = true; // the reference box D1 (its date box stays)
    // A multi-line text column of its own under the remarks (a purchase order's terms and
    // conditions). A new document starts from `defaultText`; the button beside it stores the
    // text on screen as the new default through `storeDefault`, without saving the document.
    struct NotesBox {
        int column = 0; // 4 to 12
        QString caption;
        QString buttonCaption;
        std::function<QString(db::Connection& conn)> defaultText;
        std::function<void(db::Connection& conn, const QString& text)> storeDefault;
    };
    std::optional<NotesBox> notes;
    QList<int> hiddenColumns;    // grid columns kept but not shown
    QStringList columnCaptions;  // the grid's captions, when the kind has its own
    // The item panel: with prices, the selling price and the last rate (a history table
    // when panelHistory); without, the stock balance alone.
    bool panelPrices = true;
    bool panelHistory = true;
    // The kind whose lines give the last rate; null: the form's own, or on a return the kind
    // it takes goods back from.
    const DocumentKind* panelHistoryKind = nullptr;
    MasterFormButton newPartyButton = NewCustomerButton; // CA
    // The kind's find form and the name it is shown under; Find stays disabled without it.
    std::function<FindKind()> find;
    QString findFormName;
    // Prints the saved document `tranNo` on the kind's own layout. With it, Print and Voucher
    // save first and then print (Voucher a second later, as the accounting voucher); without
    // it both stay disabled. False when nothing could be printed (no layout chosen): the
    // saved document then stays on the screen instead of a new one.
    std::function<bool(EntryForm& form, qint64 tranNo)> printDocument;
    // The total quantity (TQty) shown under its column, as the delivery challan's
    // "Total (Crtns)"; else it only carries the sum.
    bool quantitySum = false;

    // A document without a party (stock adjustments and transfers): the account, party,
    // reference and credit-days boxes and the party's balance are hidden, and the kind's own
    // checks and posting below serve the save.
    bool partyDocument = true;
    QString locationCaption = QStringLiteral("Inventory Location");
    // Not empty: a second location list, LocationList2, the document's target location.
    QString location2Caption;
    bool armsCostTimer = false; // the items' weighted costs are refreshed once the form loads
    // The kind's own checks and save; the invoice's when empty. `post` writes the document
    // (a new one when editTranNo is 0) in one transaction and returns its TranNo.
    std::function<Validation(EntryForm& form, const InvoiceEntry& entry, const std::optional<SavedDocument>& saved)>
        validate;
    std::function<qint64(EntryForm& form, const InvoiceEntry& entry, qint64 editTranNo)> post;
};

// A date a look-up filled beside the order number it names (watchOrderDate). What the save
// writes of it is the order's date as the book stands at the save: the save looks it up again
// inside its transaction and stops where the book reads otherwise, the box then showing the
// book's date (EntryForm::followChanges), as for a saved document's carried references.
class LookedUpDate {
public:
    virtual ~LookedUpDate() = default;
    virtual QLineEdit* numberBox() const = 0;
    virtual QLineEdit* dateBox() const = 0;
    // The date box still shows what the look-up filled, beside the number and party it was
    // looked up for: only such a date is looked up again (readsOtherwise, followBook).
    virtual bool stillFilled() const = 0;
    // The order the boxes hold by its key (the look-up's find, still shown beside the number and
    // party it was looked up for; a saved document's named order) that the book holds otherwise
    // now: re-keyed, re-dated, cancelled, brought back, deleted. Reads on the form's connection,
    // inside the caller's transaction. Throws db::Error.
    virtual bool readsOtherwise() = 0;
    // The boxes follow that order as the book holds it now; what happened in words ("Purchase
    // order 1 is now No. 7 of 09-12-2026"), empty when nothing changed.
    virtual QString followBook() = 0;
    // The form shows the saved document `holder` (0: a new one).
    virtual void documentShown(qint64 holder) = 0;
    // The key of the live order the look-up found, while the boxes show it as found; 0 none.
    virtual qint64 heldKey() const = 0;
};

class EntryForm : public QWidget, public RecordCycle {
    Q_OBJECT
public:
    EntryForm(shell::Parent& parent, EntryFormSpec spec, QWidget* owner = nullptr);
    ~EntryForm() override;

    // --- header ---
    QLineEdit* DocNo = nullptr;
    QDateEdit* TrDate = nullptr;
    QLineEdit* D1 = nullptr;
    QLineEdit* D1Dt = nullptr;
    QLineEdit* D2 = nullptr;
    QLineEdit* D2Dt = nullptr;
    // The date pickers of the kinds that ask for them; D1Dt or D2Dt is then hidden.
    QDateEdit* D1DtPicker = nullptr;
    QDateEdit* D2DtPicker = nullptr;
    QLineEdit* IncomeCode = nullptr;
    QLineEdit* IncomeAcc = nullptr;
    QLineEdit* PartyCodeTxt = nullptr;
    QLineEdit* PartyNameTxt = nullptr;
    QLineEdit* PartyAddress = nullptr;
    QLineEdit* PartyTel = nullptr;
    QLineEdit* PartyBal = nullptr; // the customer's balance of the year
    QLineEdit* Terms = nullptr;
    QComboBox* LocationList = nullptr;
    QComboBox* LocationList2 = nullptr; // only with a second location (a transfer's target)
    QComboBox* EmpList = nullptr;
    QLineEdit* Desc = nullptr;
    QCheckBox* CancelOption = nullptr;
    QLineEdit* TranNo = nullptr; // hidden: the key of the document shown

    // --- lines and totals ---
    LinesGrid* Grid = nullptr;
    LinesModel* Lines = nullptr;
    QLineEdit* TCtn = nullptr;
    QLineEdit* TCtn2 = nullptr;
    QLineEdit* TBonus = nullptr;
    QLineEdit* TBonus2 = nullptr;
    QLineEdit* TQty = nullptr; // hidden
    QLineEdit* GrTot = nullptr;
    QLineEdit* Disc = nullptr;
    QLineEdit* TExc = nullptr;
    QLineEdit* Discount = nullptr;
    QLineEdit* GTotal = nullptr;
    QLineEdit* Carriage = nullptr;
    QLineEdit* NetTotal = nullptr;
    QLineEdit* Received = nullptr;
    QLineEdit* Balance = nullptr;
    QLabel* AmtWords = nullptr;
    // The notes column's box and its button (EntryFormSpec::notes); null without one.
    QPlainTextEdit* Conditions = nullptr;
    QPushButton* TermsDef = nullptr;

    // --- buttons ---
    QPushButton* PrevBttn = nullptr;
    QPushButton* NextBttn = nullptr;
    QPushButton* AddBttn = nullptr;
    QPushButton* CancelBttn = nullptr;
    QPushButton* RetBttn = nullptr;
    QPushButton* SaveBttn = nullptr;
    QPushButton* DelBttn = nullptr;
    QPushButton* EditBttn = nullptr;     // Find
    QPushButton* SetBttn = nullptr;      // Print Settings
    std::array<QPushButton*, 2> PrintBill{}; // 0 Print, 1 Voucher
    QPushButton* ConvertBttn2 = nullptr;
    QPushButton* ConvertBttn4 = nullptr; // "Convert Invoice"; hidden unless the form converts
    // The boxes of the form's own text columns (EntryFormSpec::textBoxes), by column number.
    QMap<int, QLineEdit*> TextBoxes;
    QPushButton* CA = nullptr; // New Customer
    QPushButton* CI = nullptr; // New Item

    // --- lookups and panels ---
    // The customer and the income account share one list (PartyList); the item list
    // (ItemCodeList) serves the grid's code column with the stock panel beside it.
    SharedListLookup* AccountLists = nullptr;
    GridColumnLookup* ItemList = nullptr;
    StockPanel* StockBox = nullptr;

    // --- form variables ---
    bool GridHasFocus = false;
    bool PartyListActive = false;
    text::Money PartyCreditLimit;
    text::Money PartyBalanceValue;

    const DocumentKind& kind() const { return *m_spec.kind; }
    const EntryFormSpec& spec() const { return m_spec; }
    shell::Parent& parentWindow() const { return m_parent; }

    // --- hooks for the parts that attach later ---
    // A button built here but wired elsewhere takes part from now on (until then it stays
    // disabled).
    void wireButton(QPushButton* button) { addRecordButton(button); }
    // Called after a successful save with the save mode; mode 0 is handled here (a new
    // document). Another part handles 1, 2 and 4 and ends in NewRecord or a timer of its own.
    // When the form's parameters name a printDocument, the kit's print step (printAfterSave) is installed here.
    std::function<void(int saveMode)> afterSave;
    // The print step after a save: mode 1 prints the document and clears the form, mode 2
    // arms PrintTimer with the saved document on the screen, any other mode clears the form.
    void printAfterSave(int saveMode);
    // Before the saved document is cancelled or deleted (RecordCycle::mayRemoveDocument):
    // whether to go on. A conversion asks when the document goes with a live invoice or bill.
    std::function<bool(bool deleting)> mayRemove;
    // The conversion under way: the keys of the live documents its source went with when the
    // user agreed to convert it again; empty when none was asked about.
    std::vector<qint64> convertingAgainOf;
    // The conversion under way: the user agreed to let go of the typing not saved in the target
    // window, which the new document is shown over.
    bool convertOverTyping = false;
    // The save bringing the document out of cancellation: the keys of the live documents of its
    // kind going with it that the user agreed to (mayRestoreConverted).
    std::vector<qint64> restoringBeside;
    // The cancel or delete of the saved document: the keys of the live invoices or bills going
    // with it that the user agreed to (mayRemoveConverted); the save or delete judges it again.
    std::vector<qint64> removingBeside;
    // Inside the save's transaction, before the document is written (editTranNo 0 when added):
    // a refusal (PostingRefused) writes nothing. A conversion checks its source here.
    std::function<void(qint64 editTranNo)> insideSave;
    // The customer's code box changed and the customer block was filled or cleared.
    std::function<void()> partyChanged;
    // A date box filled by a look-up (watchOrderDate), looked up again at the save.
    void addLookedUpDate(LookedUpDate* date) { m_lookedUpDates.push_back(date); }
    // The code cell of `row` is being edited / its text changed / the code column was left.
    std::function<void(int row)> codeCellEntered;
    std::function<void(QLineEdit* editor, int row)> codeEditorOpened; // keys of the code cell
    std::function<void(const QString& text)> codeCellTyped;
    std::function<void()> codeColumnLeft;
    // Puts the item `code` into `row` as a typed code would (the item list's pick).
    bool putItem(int row, const QString& code);

    // The document as the form holds it (what a save would check and write).
    InvoiceEntry gatherEntry() const;
    // A return's window: what its look-up found standing for the party (nullopt: nothing of
    // its own). The save judges a return naming it so as found (InvoiceEntry::namedFound).
    void setNamedFound(std::optional<SettledIdentity> found) { m_namedFound = std::move(found); }
    // The document last loaded (nullopt while adding).
    const std::optional<LoadedDocument>& loaded() const { return m_loaded; }
    // A new or a saved document is being put on the screen: what its boxes get now is the
    // document's, not typed (a look-up that fills from what is typed lets it be).
    bool showingDocument() const { return m_showingDocument; }

    // The accounting voucher, one second after the save that asked for it, once.
    ui::DeferredTimer PrintTimer{1000};
    // Once the typing pauses after an item is put on a line (or the date, party or location
    // changed): reads ahead the pages the save of the lines' items will write
    // (appdb::readAheadStockLine), so that a save does not wait on the disk for them.
    ui::DeferredTimer ReadAheadTimer{0, {}, this};
    // Where the save of the lines typed puts them in the book: what ReadAheadTimer reads at.
    appdb::StockLinePlace stockLinePlace() const;

public slots:
    void Form_Load();
    // Find: the kind's find form, modal.
    void EditBttn_Click();
    // 0 "Print": save, then the kind's own layout; 1 "Voucher": save, then a second later the
    // accounting voucher.
    void PrintBill_Click(int index);
    void PrintTimer_Timer();
    void TotalValue();
    // Stores the notes box's text as the default of new documents.
    void TermsDef_Click();

protected:
    // The record cycle's hooks.
    void clearRecord() override;
    std::optional<DocumentHeader> readRecord(qint64 tranNo) override;
    void showRecord() override;
    void recordTotals() override { TotalValue(); }
    RecordCheck checkRecord() override;
    QWidget* fieldBox(Validation::Field field) const override;
    void recordConfirmed(const Validation& v) override { m_earlierConfirmed = v.confirms; }
    qint64 writeRecord(qint64 editTranNo) override;
    void recordSaved(int saveMode) override;
    void refreshPanels() override;
    bool mayRemoveDocument(bool deleting) override
    {
        removingBeside.clear();
        return !mayRemove || mayRemove(deleting);
    }
    std::vector<qint64> takeRemovalAsked() override { return std::exchange(removingBeside, {}); }
    bool mayRestoreDocument() override;
    // The dates the look-ups filled and the references and marks of the shown document
    // (markColumnsOf) as the book holds them now.
    void followCarried(QStringList& changes) override;
    bool followedOwnWay(const QWidget* box) const override;
    std::any keptLines() const override;
    void putLinesBack(const std::any& lines) override;
    std::vector<LineIdentity> lineIdentities(const std::any& lines) const override
    {
        return vouchers::lineIdentities<EntryLine>(lines, itemLineIdentity);
    }
    std::any followedLines(const std::any& typed, const std::any& book,
                           const std::vector<FollowedLine>& plan) const override
    {
        const auto take = [](EntryLine& line, const EntryLine& from, int column) { takeTypedCell(line, from, column); };
        return linesFollowed<EntryLine>(typed, book, plan, take, settleItemLine);
    }
    void showBalances() override { ShowAccountBalance(); }

    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildForm();
    void wireFindAndPrint();
    void showHeader(const LoadedDocument& doc);
    void PartyCodeTxt_Change();
    void ShowAccountBalance();
    void buildLookups();
    std::optional<EntryLine> commitLine(int row, int column, const QString& text, QString* why = nullptr);
    // A kind priced at cost gives a newly filled line the item's cost of the document's date;
    // false, with the reason, when it cannot be read.
    bool priceAtDocumentCost(EntryLine& line, QString* why = nullptr);
    // A kind priced at cost prices every line again at the cost of the date in the date box:
    // when the user leaves a changed date, and before the checks of a save, so that the lines
    // saved carry the cost of the saved date as the grid shows them. Throws db::Error.
    void priceLinesAtDocumentCost();
    void TrDate_LostFocus();
    bool guardCell(const QModelIndex& index);
    void readAheadLines();
    void amountBoxLostFocus(QLineEdit* box);
    // The box that shows the header's text column `column` ("D1", "D2Date", "text10"), its
    // caption as the screen names it, and its text; nullptr when the form has none.
    QWidget* columnBox(const QString& column) const;
    QString columnCaption(const QString& column) const;
    // `columns` as the screen shows them, each after its caption: "Purchase Order No. 5 Dated
    // 11-12-2026"; the boxes not shown left out.
    QString shownColumns(const QStringList& columns) const;
    // followChanges' parts: the dates the look-ups filled, followed as the book reads them now,
    // and the saved document's references and marks as stored now; what the screen shows
    // changed, in `changes` ("Purchase Order No. 1 Dated 12-12-2026 now reads ...").
    void followLookedUpDates(QStringList& changes);
    void followStoredMarks(QStringList& changes);
    // Inside the save's transaction: a date a look-up filled that the book reads otherwise now
    // is refused (CarriedMeanwhile), so that it is shown before it is saved.
    void refuseLookedUpDatesChanged();

    shell::Parent& m_parent;
    EntryFormSpec m_spec;
    std::optional<LoadedDocument> m_loaded;
    std::optional<LoadedDocument> m_read; // read, not yet shown
    std::optional<SettledIdentity> m_namedFound;
    std::optional<SettledIdentity> m_earlierConfirmed;
    bool m_inTotals = false;
    bool m_showingDocument = false;
    bool m_placed = false;
    QDate m_dateOnEntry; // the date box's date when it took the focus
    // The items read ahead (ReadAheadTimer) for the place in m_readAheadPlace, and the
    // ledger lines' accounts for the document's place in m_readAheadDocument.
    QSet<QString> m_readAhead;
    appdb::StockLinePlace m_readAheadPlace;
    QSet<qint64> m_readAheadAccounts;
    appdb::DocumentPlace m_readAheadDocument;
    QWidget* m_sumsRow = nullptr;
    std::vector<LookedUpDate*> m_lookedUpDates; // owned by their boxes, as long-lived as the form
    QStringList m_followedColumns; // the columns followStoredMarks last followed (followedOwnWay)
};

// handOverDocument for a form built on this skeleton; nullptr for any other form.
EntryForm* ledgerRefHandOver(shell::Parent& parent, const QString& windowName, qint64 tranNo);

} // namespace vouchers
