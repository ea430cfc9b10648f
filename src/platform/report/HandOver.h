#pragma once
// How a form hands its data to a printed layout, and how every layout opens and closes:
//   1. the print query: the form closes its data member if it is open and opens the
//      layout's data into it;
//   2. the member stays the form's (or the main window's); the layout only borrows it;
//   3. as the layout starts it writes the company name, "Printed By: " and the user, and its
//      own captions, and binds the member's data;
//   4. when the preview closes, the member is closed and emptied, so that it holds no data
//      between prints.
// The owner supplies the query, the layout and the captions; nothing here knows what is
// printed.

#include "platform/report/DataSource.h"
#include "platform/report/Layout.h"

#include <QString>
#include <QVector>

#include <functional>
#include <memory>

class QWidget;

namespace report {

// A data member that a printing form or the main window keeps for its layouts. It is closed
// between prints.
class DataMember {
public:
    bool isOpen() const { return bool(data_); }
    const std::shared_ptr<const DataSource>& data() const { return data_; }
    void open(std::shared_ptr<const DataSource> data) { data_ = std::move(data); }
    void close() { data_.reset(); }

private:
    std::shared_ptr<const DataSource> data_;
};

struct Caption {
    QString section;
    QString control;
    QString text;
};

// What a layout writes as it starts. Set a control name empty to skip that step (label
// layouts have neither a company name nor a "Printed By" line).
struct HeaderCaptions {
    QString bizName;
    QString userName;
    QString coNameSection = QStringLiteral("Section4");
    QString coNameControl = QStringLiteral("CoName");
    QString printBySection = QStringLiteral("Section3");
    QString printByControl = QStringLiteral("PrintByLbl");
    QString printByPrefix = QStringLiteral("Printed By: ");
    QVector<Caption> own; // the layout's own captions: title, period, totals captions
};

// Step 3 without the binding: writes the captions into the layout. Throws
// std::invalid_argument when the layout lacks a section or control named.
void initReportHeader(Layout& layout, const HeaderCaptions& captions);

// Lays the layout out over `data` and shows the preview modally through the dialog service.
// When it closes, names the bar codes that could not be drawn, if any ("These codes cannot be
// printed as bar codes: ..."), so that blank labels are not taken for a printer's fault.
// Returns the dialog's result.
int showPreview(const Layout& layout, const DataSource* data, QWidget* parent = nullptr);

// Returns the heap's free memory to the system (a long preview's pages and rows, once let go).
void giveBackMemory();

enum class Release {
    CloseMember, // the layout closes and empties the member when its preview closes
    KeepMember,  // the member stays with its form (a ledger form keeps its query)
};

// The whole hand-over: closes `member` if open, opens it with `query`, starts the layout with
// `captions` and the member's data, shows the preview modally and, when it closes, releases
// the member as `release` says. A query that fails (throws) is reported in a message box
// titled with the layout's caption; the member is left closed and the form stays usable.
// Returns the preview's result, or QDialog::Rejected when nothing was shown.
int printReport(DataMember& member, const std::function<std::shared_ptr<const DataSource>()>& query,
                Layout layout, const HeaderCaptions& captions,
                Release release = Release::CloseMember, QWidget* parent = nullptr);

} // namespace report
