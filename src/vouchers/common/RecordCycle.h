#pragma once
// The record cycle every document form with a serial runs alike: the item documents
// (EntryForm), the receipts and payments (CashBankForm), the journal and petty vouchers
// (LedgerVoucherForm). The cycle owns the steps (a new document, a saved one shown, browse,
// add, cancel, retrieve, the checks and the save, delete) and the boxes every such form has
// (serial, date, the hidden TranNo, employee, remarks, cancel mark) with the form's grid (item
// lines, settlement rows or account lines). A form inherits it beside QWidget, hands over its
// parts once built, and gives what is its own through the hooks below.
//
//   class EntryForm : public QWidget, public RecordCycle { ... };
//   setRecordParts(*this, {DocNo, TrDate, TranNo, EmpList, Desc, CancelOption, Grid, ...});
//   ... build the rest ...; loadRecords();
//
// Every path that shows a new document ends in NewRecord(); every path that shows a saved one
// ends in showSaved(); every step that drops the document on screen passes mayDropDocument()
// first; every save passes ValidateRecord() and then SaveRecord(). A save (Ctrl+S, Save, Print,
// a conversion) never writes what the box it leaves or the cell it commits fills at that moment:
// it stops there, the fill on the screen, and the next save writes it (FillWatch).

#include "platform/ui/ChangeWatch.h"
#include "platform/ui/FocusReturn.h"
#include "vouchers/common/InvoiceRules.h"
#include "vouchers/common/LineFollow.h"

#include <QModelIndex>
#include <QStringList>

#include <any>
#include <optional>
#include <vector>

class QCheckBox;
class QCloseEvent;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QWidget;

namespace shell {
class Parent;
}

namespace vouchers {

class FillWatch;
class LinesGrid;

// The boxes and buttons a document form hands the cycle, as the form built and placed them.
struct RecordParts {
    QLineEdit* serial = nullptr;   // DocNo
    QDateEdit* date = nullptr;     // TrDate
    QLineEdit* tranNo = nullptr;   // TranNo, hidden: the shown document's key (the year's last while adding)
    QComboBox* employee = nullptr; // EmpList
    QLineEdit* remarks = nullptr;  // Desc
    QCheckBox* cancelled = nullptr; // CancelOption
    // The form's grid: the item lines, the settlement rows or the account lines.
    LinesGrid* grid = nullptr;
    QPushButton* previous = nullptr;
    QPushButton* next = nullptr;
    QPushButton* add = nullptr;
    QPushButton* cancel = nullptr;
    QPushButton* retrieve = nullptr;
    QPushButton* save = nullptr; // also Ctrl+S anywhere in the form
    QPushButton* remove = nullptr; // Delete
    // Off while a save runs, on again with the next document shown (the form's own choice:
    // Add, Save, Cancel, Delete, Retrieve and whatever else it switches with them).
    std::vector<QPushButton*> recordButtons;
    // The first box a user types into: the focus goes there when the form opens and with
    // every new document (setFirstEntry; the date when the form names none).
    QWidget* firstEntry = nullptr;
};

// What a form's checks say about the document on its screen.
struct RecordCheck {
    Validation verdict;
    // The grid cell the refusal is about; the focus goes there after the message. Else the
    // box of the verdict's field (fieldBox), or the serial when the verdict says so; without
    // one the focus goes back where it was.
    std::optional<QModelIndex> cell;
};

class RecordCycle : public ui::DiscardQuestion {
public:
    virtual ~RecordCycle();

    // --- form variables ---
    bool AddMode = true;
    int SaveMode = 0; // 0 Save; the print and conversion buttons save in modes of their own
    qint64 LastSavedTranNo = 0;
    qint64 PrintTranNo = 0;

    // The saved document on the screen; nullopt while adding.
    const std::optional<DocumentRef>& shownDocument() const { return m_shown; }

    // --- the record steps ---
    // A new document: the form's own boxes and grid emptied, the next serial, today's date.
    void NewRecord();
    // Shows the saved document whose TranNo is Parent.LedgerRef (a hand-over, browse, retrieve).
    void EditingRecord();
    // Shows the saved document `tranNo` of the form's kind in the year. A document that is not
    // there is said ("Record Not Found") and a failing read is silent; either way the form stays
    // as it was and false is returned.
    bool showSaved(qint64 tranNo);
    // How a follow of the book came about, for its words on the line under the grid.
    enum class Follow {
        Notice,  // another window wrote to the book, or a refusal's message said why already
        Save,    // a save (Ctrl+S, a cancel, a conversion's) stopped: "Not saved: ..."
        Print,   // a print button's save stopped: "Not saved or printed: ..."
        Delete,  // a delete stopped: "Not deleted: ..."
        Convert, // a conversion stopped after its source was saved: "Not converted: ..."
    };
    // After a save whose document was to stay on the screen (a conversion that did not go on):
    // the saved document `tranNo` shown again as the book holds it, the buttons on; what another
    // window or copy changed of it since the save is said (`why`), what the user typed kept. The
    // keyboard is left where it is; a document that cannot be shown gives way to a new one.
    void showSavedAgain(qint64 tranNo, Follow why = Follow::Notice);
    // The version of `tranNo` this form last showed or wrote (Transactions.Version); nullopt when
    // it knows none.
    std::optional<qint64> knownVersion(qint64 tranNo) const;
    // The save with its checks (the form's, then the credit question); true when it saved.
    bool ValidateRecord();
    // Sets SaveMode and saves with the checks (the print and conversion buttons).
    bool saveInMode(int mode)
    {
        SaveMode = mode;
        return ValidateRecord();
    }
    // The same for a print button: a stop says the document was neither saved nor printed.
    bool printInMode(int mode);
    // The write alone, after the checks: the form's document in one transaction, refused
    // whole when another writer holds the serial by now. True when it was written.
    bool SaveRecord();

    // Every step that would drop the document on screen passes here first (browse, add,
    // cancel, retrieve, a hand-over into the form, the close box, the main window's exit):
    // when the user has changed anything since the form showed the document, it asks
    // "Discard the changes?" (No the default). False keeps the document as it is.
    bool mayDropDocument();
    bool mayDiscardEntries() override { return mayDropDocument(); }
    bool entriesChanged() const override { return m_watch.changed(); }
    // Whether the user has changed anything since the form last showed a new or a loaded
    // document (or saved it).
    bool documentChanged() const { return m_watch.changed(); }
    // The form has filled itself (a conversion's new document, a print's): what it holds
    // now counts as unchanged.
    void acceptAsShown() { acceptShown(); }
    // The focus into the form's first entry box (RecordParts::firstEntry), unless another
    // child window is the active one: given by the program, it types on at the end of its
    // text, nothing selected (ui::ControlAsLeft::typingOnAtEnd).
    void focusFirstEntry();

    // The one guard of an action that may end many ways (Save, Print, a conversion): where the
    // keyboard was as its button was pressed (the box a click on it left, as it was left, a
    // cell's editor included; else the button, pressed by a key). Taken at the action's start
    // (`button`: the one pressed; a save takes it itself when no action did). Every end where
    // the action does not go on gives the keyboard back there once its message has closed
    // (keyboardBack), unless a message named a box, which then has it; an end that goes on
    // forgets it (actionWentOn).
    void actionPressed(QWidget* button);
    void keyboardBack();
    void actionWentOn() { m_pressedIn.reset(); }
    // Another window of the program has just written to the book (a save, a re-key, a delete):
    // the document on the screen, saved or new, shows what that changed of it (followChanges).
    void bookChangedElsewhere();
    // What another window or copy wrote of the document on the screen since it was shown, shown
    // now: every box and grid line the user has not typed in shows the book's values, what the
    // user typed stays (where the other also changed it, the typing stays and the words name the
    // book's value), and the line under the grid says what changed ("Not saved: changed
    // elsewhere meanwhile: Date 05-12-2026 now reads 06-12-2026. Check it and save again."), or
    // that the document was deleted meanwhile. The form's own carried values follow first
    // (followCarried). True when what the screen shows changed, or the document is gone: a save
    // stops there, and the next one writes what is shown. Every save, cancel, delete and
    // conversion asks it before its checks, and again when its write finds the book changed
    // meanwhile (EditedMeanwhile, CarriedMeanwhile).
    bool followChanges(Follow why);

    // --- buttons ---
    void PrevBttn_Click();
    void NextBttn_Click();
    void AddBttn_Click();
    // A new document is cleared; a saved one being edited is read again, by its own TranNo.
    void CancelBttn_Click();
    // The form's last saved document (Parent.LedgerRef is set to it, as the other forms see).
    void RetBttn_Click();
    void SaveBttn_Click();
    void DelBttn_Click();
    // The cancel mark in red and bold while ticked.
    void CancelOption_Click();

    // A button of another part that takes part from now on: switched with the record buttons.
    void addRecordButton(QPushButton* button);

protected:
    RecordCycle(shell::Parent& parent, const DocumentKind& kind);

    // The form's parts, once built; wires the record buttons, Ctrl+S and the cancel mark.
    void setRecordParts(QWidget& form, RecordParts parts);
    // The form's first entry box, when it is not the date (the party's code).
    void setFirstEntry(QWidget* box) { m_parts.firstEntry = box; }
    // The form is shown for the first time: the focus into its first entry box, kept there
    // through the child window's activation.
    void focusOnOpening();
    // The form's load, last: a new document, then the handed-over one when Parent.LOpen.
    void loadRecords();
    // The form's unload (once): Parent.LedgerRef is cleared and the dashboard refreshed when
    // the kind posts. Returns whether the form may close.
    bool unloadRecords();
    // Fills the employee list with the active employees by name. Throws db::Error.
    void fillEmployeeList();
    const DocumentKind& recordKind() const { return m_kind; }
    shell::Parent& recordParent() const { return m_parent; }
    void setRecordButtonsEnabled(bool enabled);

    // --- what each form gives ---
    // Empties the form's own boxes and its grid for a new document (the cycle sets the serial,
    // date, employee, remarks and cancel mark after).
    virtual void clearRecord() = 0;
    // Reads the saved document `tranNo` of the form's kind in the year and keeps it aside,
    // not yet shown; returns its header, nullopt when there is none. Throws db::Error.
    virtual std::optional<DocumentHeader> readRecord(qint64 tranNo) = 0;
    // Shows the document readRecord kept: the form's own boxes and its grid (the cycle shows
    // the serial, date and TranNo before, the employee, remarks and cancel mark after).
    virtual void showRecord() = 0;
    // Recomputes the totals and words from the grid and the boxes.
    virtual void recordTotals() = 0;
    // The form's checks of the document on screen. May throw db::Error (shown as a refusal).
    virtual RecordCheck checkRecord() = 0;
    // The form's box for a refusal's field (nullptr when the form has none).
    virtual QWidget* fieldBox(Validation::Field) const { return nullptr; }
    // The user answered Yes to a check's question (Validation::Verdict::Confirm): the form
    // keeps what it confirms, so that the checks run again pass it.
    virtual void recordConfirmed(const Validation&) {}
    // Writes the document on screen in one transaction (a new one when `editTranNo` is 0) and
    // returns its TranNo. Throws PostingRefused or db::Error, nothing written.
    virtual qint64 writeRecord(qint64 editTranNo) = 0;
    // After a save in `saveMode`: a new document, unless the form prints or converts.
    virtual void recordSaved(int saveMode);
    // A new or a saved document is now on the screen, or one was just saved or deleted: the
    // panels that read the database beside the document read it again.
    virtual void refreshPanels() {}
    // Before the saved document on the screen is cancelled (saved with the mark ticked where it
    // was stored without) or deleted: whether to go on, the form asking what it must. Yes by
    // default.
    virtual bool mayRemoveDocument(bool /*deleting*/) { return true; }
    // Before the saved, cancelled document is saved out of cancellation: whether to go on.
    virtual bool mayRestoreDocument() { return true; }
    // What mayRemoveDocument's question named, for the delete that judges it again (taken once).
    virtual std::vector<qint64> takeRemovalAsked() { return {}; }
    // The document on the screen holds values of other documents that another window or copy
    // may change in the book while it is shown (a saved document's reference carried by a
    // re-key, a conversion's mark; a date a look-up filled, new or saved): the boxes the user has
    // not typed in show the book's values now, and `changes` gets what the screen shows changed
    // ("Purchase Order No. 1 Dated 12-12-2026 now reads ..."). Part of followChanges, first.
    virtual void followCarried(QStringList& /*changes*/) {}
    // A box whose change followCarried says in its own words: followChanges says nothing of it,
    // and leaves it as followCarried did.
    virtual bool followedOwnWay(const QWidget* /*box*/) const { return false; }
    // The grid's lines as they stand (a std::vector of the form's line), and shown: a follow
    // shows the lines as the book holds them, with the user's typing over them (LineFollow).
    virtual std::any keptLines() const = 0;
    virtual void putLinesBack(const std::any& lines) = 0;
    // Who each of `lines` (as keptLines gives them) is to a follow: its key, what it names, its
    // name in the words.
    virtual std::vector<LineIdentity> lineIdentities(const std::any& lines) const = 0;
    // The lines a follow's `plan` makes of the lines typed and the book's (linesFollowed, with
    // the form's own way of taking a typed cell over a line of the book).
    virtual std::any followedLines(const std::any& typed, const std::any& book,
                                   const std::vector<FollowedLine>& plan) const = 0;
    // The header's balances read again from the book (a follow found the document deleted: what
    // they showed counted it).
    virtual void showBalances() {}
    // What followChanges says of a grid cell the book changed ("Invoice No. 12 now reads 30"); a
    // line of such cells is said by lineWords.
    QString cellChange(int column, const QString& was, const QString& now) const;
    // A box the form changed to what the book holds: what it shows now is no change of the user's.
    void acceptBoxAsShown(const QWidget* box) { m_watch.acceptBox(box); }

private:
    // Shows `doc` through Parent.LedgerRef, as a hand-over does.
    void showDocument(const DocumentRef& doc);
    void browse(bool forward);
    // The grid of the document just shown starts at its first line, current and in view: the
    // scroll of the lines typed before would show blank rows of a shorter one, and a click on
    // its top row land far down it.
    void gridFromFirstLine();
    // After a write of this form's: every other open document form shows what it changed of
    // the document that form shows (bookChangedElsewhere).
    void noticeOtherWindows();
    // followChanges' part for the saved document `tranNo`: when the book holds another version
    // than the form knows (or `always`), shown again as the book holds it, what the user typed
    // put back, and what changed of what it showed said in `changes`. False when the document is
    // gone from the book.
    bool followVersion(qint64 tranNo, QStringList& changes, bool always);
    // Says `text` on the line under the grid.
    void sayOnGrid(const QString& text);
    // What the form shows now is what it showed the user: the watch's and the lines' record.
    void acceptShown();
    // The grid's lines (keptLines) and cells (`cells`, the watch's rows) as a follow knows them.
    GridLines gridLines(const std::any& lines, const ui::Shown& cells) const;
    // After a message about the form's document: the focus into `about` (its text selected),
    // the box the message names; the action's guard is done with.
    void focusAbout(QWidget* about);
    // The checks and the write of ValidateRecord, each end that does not save placing the
    // keyboard itself or leaving it to the guard.
    bool checkAndSave();

    shell::Parent& m_parent;
    const DocumentKind& m_kind;
    RecordParts m_parts;
    // The browse position: the document shown, or while adding the year's last one (Previous
    // shows it). nullopt in a year without documents.
    std::optional<DocumentRef> m_position;
    std::optional<DocumentRef> m_shown;
    bool m_shownCancelled = false; // the shown document as stored
    // The version of the document last shown or written (knownVersion).
    std::optional<std::pair<qint64, qint64>> m_known;
    bool m_buttonsEnabled = true;
    bool m_unloaded = false;
    bool m_savingAgain = false; // a save gone on with after a change elsewhere of nothing shown
    bool m_following = false;   // showing the document again from the book over what is shown
    bool m_printing = false;    // the save is a print button's (printInMode)
    // The grid's lines as the form last showed them (keptLines), beside what the watch accepted.
    std::any m_shownLines;
    std::optional<ui::ControlAsLeft> m_pressedIn; // the action's guard (actionPressed)
    QWidget* m_form = nullptr;
    ui::ChangeWatch m_watch;
    // A save stops where the box left for its button, or the cell it commits, filled anything.
    FillWatch* m_fills = nullptr;
};

// The employee list's entry for its text: 0 when empty, nullopt when the text names none.
std::optional<qint64> employeeOf(const QComboBox* list);

// The browse buttons "<<" (PrevBttn) and ">>" (NextBttn) of a document form, each as narrow as
// its caption allows; the form puts them where its layout has them.
struct BrowseButtons {
    QPushButton* previous = nullptr;
    QPushButton* next = nullptr;
};
BrowseButtons browseButtons(QWidget* form);

// LedgerRefHandOver: shows the saved document `tranNo` in the document form registered as
// `windowName` (opening it when needed). Returns the form, nullptr when none is registered.
QWidget* handOverDocument(shell::Parent& parent, const QString& windowName, qint64 tranNo);

} // namespace vouchers
