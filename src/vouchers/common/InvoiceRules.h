#pragma once
// The rules of an invoice-like document (party, account, location, item lines, discount,
// carriage, amount settled at once), without windows: the next serial, the checks before
// saving, what a save posts, and a saved document read back into plain values. The sale
// invoice is the first kind that uses them.

#include "platform/text/Money.h"
#include "vouchers/common/DocumentKind.h"
#include "vouchers/common/DocumentTotals.h"
#include "vouchers/common/LineArithmetic.h"
#include "vouchers/common/Posting.h"
#include "vouchers/common/Settlements.h"

#include <QDate>
#include <QMap>
#include <QString>

#include <optional>
#include <vector>

namespace db {
class Connection;
}

namespace vouchers {

// A document number as the program stores it: whole digits only, blanks around them
// ignored, at most MaxNumberDigits of them; nullopt for anything else ("", "1.5", "(5)",
// "1,000", "1e3", twenty digits).
inline constexpr int MaxNumberDigits = 18;
std::optional<qint64> wholeNumber(const QString& text);

// An account's code as a save writes it from its box: the box's leading number, 0 for none.
qint64 codeOf(const QString& text);

// Why `text` is no document number (wholeNumber) in the box named `name` ("Serial number"), in
// a plain sentence: "Serial number must be a numeric figure.", or for more digits than a number
// holds "Serial number is too long: it can have at most 18 digits."; empty when it is one.
QString numberRefusal(const QString& name, const QString& text);

// How a date picker's date is kept in a text column (a return's linked document's date): the
// short date form the kit writes every date into a text column with.
inline constexpr char LinkedDateFormat[] = "dd-MM-yyyy";

// The highest serial of the kind in the year plus one (1 in an empty year).
qint64 nextDocNo(db::Connection& conn, const DocumentKind& kind, int fyid);

// A document in the form's browse order: by serial, then by TranNo.
struct DocumentRef {
    qint64 tranNo = 0;
    qint64 docNo = 0;
};
// The year's last document of the kind; nullopt in a year without one.
std::optional<DocumentRef> lastDocument(db::Connection& conn, const DocumentKind& kind, int fyid);
// The document just before or after `from`; nullopt at either end. One indexed lookup, so
// browsing stays quick in a year of many documents.
std::optional<DocumentRef> adjacentDocument(db::Connection& conn, const DocumentKind& kind, int fyid,
                                            const DocumentRef& from, bool forward);

// What the form holds when the user saves: the header boxes as typed, the lists' bound
// values, the lines and the totals.
struct InvoiceEntry {
    QString docNo;
    QDate date;
    QString terms; // credit days as typed
    QString desc;
    QString d1, d1Date, d2, d2Date;
    QString accountCode, accountName; // the income (or expense) account
    QString partyCode, partyName, partyAddress, partyTel;
    std::optional<qint64> locationId; // nullopt: the list's text names no location
    std::optional<qint64> locationToId; // the second list, on forms that have one
    std::optional<qint64> empId;      // 0: none; nullopt: the text names no employee
    bool cancel = false;
    // The text columns (4 to 12) the form keeps in boxes of its own, by column number.
    QMap<int, QString> texts;
    std::vector<EntryLine> lines;
    Totals totals;
    text::Money partyCreditLimit; // 0 or less: no limit
    // A return: what its window's look-up last found standing for the party (number, date and
    // vendor invoice number), with its key as tranNo. Named so still at the save, it must stand
    // still: gone meanwhile, the save is refused rather than taken for a number of no invoice of
    // the year; renumbered or re-dated meanwhile, the refusal says what it is now.
    std::optional<SettledIdentity> namedFound;
    // A return: what its user said, answering earlierYearQuestion at a save, is an earlier
    // year's invoice or bill. Named so still, it is saved without asking again.
    std::optional<SettledIdentity> earlierConfirmed;
};

// The document open in the form, as it was last saved (for an edit).
struct SavedDocument {
    qint64 tranNo = 0;
    qint64 docNo = 0;
    qint64 partyCode = 0;
    text::Money balance;
    bool cancelled = false;
};

struct SessionValues {
    int fyid = 0;
    QDate fyStart;
    QDate fyEnd;
    int user = 0;
    QString currencySymbol;
    qint64 sLocation = 0; // the default stock location
};

// The outcome of the checks before saving.
struct Validation {
    // Confirm: `message` is asked (Yes or No, No by default, titled `title`); Yes takes
    // `confirms` as the return's earlierConfirmed and checks again, No saves nothing and puts
    // the focus on `field`.
    enum class Verdict { Save, Refuse, AskCreditLimit, Confirm };
    // The header box a refusal is about, where the focus goes after its message.
    enum class Field { None, Date, D1, D1Date, D2, D2Date, Account, Party, Location, Employee, Terms, Received };
    Validation() = default;
    Validation(Verdict v, QString text, bool serialFocus = false, Field box = Field::None)
        : verdict(v), message(std::move(text)), focusDocNo(serialFocus), field(box)
    {
    }
    Verdict verdict = Verdict::Save;
    QString message;
    bool focusDocNo = false;
    Field field = Field::None;
    QString title;
    std::optional<SettledIdentity> confirms;
};
inline constexpr char CannotSaveTitle[] = "Cannot Save";
inline constexpr char CreditLimitTitle[] = "Credit Limit Increase";

// A serial the user may save under: whole digits only; nullopt for any other text.
std::optional<qint64> documentSerial(const QString& text);

// The checks every document form runs first, in this order: the serial unique within the
// kind and year (an edit may keep its own, `savedDocNo`), the date inside the year, the
// serial numeric. A verdict of Save when all pass.
Validation documentChecks(db::Connection& conn, const DocumentKind& kind, const SessionValues& session,
                          const QString& docNo, const QDate& date, std::optional<qint64> savedDocNo);

// The refusal of a serial that another document of the kind holds in the year.
QString duplicateSerialText(const DocumentKind& kind);

// Every check in order; the first refusal wins. A saved document (`saved`) means an edit.
// Ends with the credit-limit question when the projected balance passes the limit.
Validation validateInvoice(db::Connection& conn, const DocumentKind& kind, const SessionValues& session,
                           const InvoiceEntry& entry, const std::optional<SavedDocument>& saved);

// The items description of the ledger lines: one group per line,
// "(Soap Bar - (5.0000+1.0000)Ctn @$250 =$1250) ".
QString itemsDescription(const std::vector<EntryLine>& lines, const QString& currencySymbol);

// The whole document a save writes: header, lines (blank rows dropped), ledger lines and
// the aging row. `now` stamps the header.
PostedDocument invoicePosting(const DocumentKind& kind, const SessionValues& session, const InvoiceEntry& entry,
                              const QDateTime& now);

// A saved document read back: the header and its lines in line order, each value as the
// form shows it (a missing value as "" or 0). nullopt when there is no such document of the
// kind in the year.
struct LoadedDocument {
    qint64 tranNo = 0;
    DocumentHeader header;
    std::vector<EntryLine> lines;
};
std::optional<LoadedDocument> readDocument(db::Connection& conn, const DocumentKind& kind, int fyid, qint64 tranNo);

// An item line of the grid as the StockFlow row it is saved as (the quantity goes to StockIn
// or StockOut by the kind), and a stored row as the grid shows it (`in`: read StockIn).
StockLine stockLineOf(const EntryLine& line);
EntryLine entryLineOf(const db::Record& row, bool in);

// The due date `date` plus the whole credit days at the start of `terms` ("30 days" gives 30,
// a text without a number 0); nullopt when it would leave the years 1900 to 9999.
std::optional<QDate> creditDueDate(const QDate& date, const QString& terms);

} // namespace vouchers
