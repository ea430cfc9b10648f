#include "reports/common/ReportExport.h"

#include "platform/db/Connection.h"
#include "platform/db/Value.h"
#include "platform/ui/Service.h"

#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QWidget>

namespace reports {

namespace {

// A field as its column holds it: amounts are stored in ten-thousandths, dates as ISO text,
// references are text whatever they look like.
sheet::Cell cellOf(sheet::Kind kind, const QVariant& v)
{
    if (db::value::isNull(v))
        return {};
    switch (kind) {
    case sheet::Kind::Money:
        return sheet::Cell(db::value::toMoney(v));
    case sheet::Kind::Date: {
        const QDate d = QDate::fromString(db::value::toText(v).left(10), Qt::ISODate);
        return d.isValid() ? sheet::Cell(d) : sheet::Cell(db::value::toText(v));
    }
    case sheet::Kind::Text:
        return sheet::Cell(db::value::toText(v));
    default:
        return sheet::Cell::fromVariant(v);
    }
}

// A code: a whole number however it is stored; one that is not (a leading zero, a letter)
// keeps its text, in a text column that no reading turns into a number.
sheet::Cell codeCell(const QVariant& v)
{
    if (db::value::isNull(v))
        return {};
    const QString text = db::value::toText(v).trimmed();
    bool whole = false;
    const qint64 n = text.toLongLong(&whole);
    if (whole && QString::number(n) == text)
        return sheet::Cell(n);
    return sheet::Cell(db::value::toText(v));
}

} // namespace

ExportColumn codeColumn(const QString& heading, double width, const QString& field)
{
    return ExportColumn{{heading, sheet::Kind::Text, width}, field, true};
}

sheet::Workbook reportWorkbook(const ExportSpec& spec, const db::Recordset& records)
{
    QList<sheet::Column> columns;
    for (const ExportColumn& c : spec.columns)
        columns.append(c.column);
    sheet::Workbook book(spec.title, spec.period, columns);
    book.setWidthsBeyond(spec.widthsBeyond);
    for (const sheet::Row& row : spec.fixedRows)
        book.addFixedRow(row);
    if (records.isOpen()) {
        std::vector<int> index;
        for (const ExportColumn& c : spec.columns)
            index.push_back(c.field.isEmpty() ? -1 : records.columns().require(c.field));
        db::Recordset walk = records.clone();
        for (bool on = walk.first(); on; on = walk.next()) {
            sheet::Row row;
            for (size_t i = 0; i < index.size(); ++i)
                row.append(index[i] < 0           ? sheet::Cell()
                           : spec.columns[i].code ? codeCell(walk.valueAt(index[i]))
                                                  : cellOf(spec.columns[i].column.kind, walk.valueAt(index[i])));
            book.addRow(row);
        }
    }
    book.setTotals(spec.totals);
    return book;
}

bool ExcelReportExport(const std::function<bool()>& criteriaCheck, const std::function<bool()>& gridQuery,
                       const std::function<ExportSpec()>& spec, const db::Recordset& records, QWidget* waitPic,
                       const QString& path)
{
    if (criteriaCheck && !criteriaCheck())
        return false;
    if (!gridQuery())
        return false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (waitPic) {
        // Its whole text, in the middle of the form and above the grid; drawn at once, since
        // the export holds the event loop until it is done.
        waitPic->adjustSize();
        if (const QWidget* owner = waitPic->parentWidget())
            waitPic->move((owner->width() - waitPic->width()) / 2, (owner->height() - waitPic->height()) / 2);
        waitPic->show();
        waitPic->raise();
        waitPic->repaint();
    }
    // The notice and the wait cursor go once the writing is over, before any message, so that
    // no message stands before a notice still saying to wait.
    bool waiting = true;
    const auto over = [&waiting, waitPic] {
        if (!waiting)
            return;
        waiting = false;
        if (waitPic)
            waitPic->hide();
        QApplication::restoreOverrideCursor();
    };
    bool written = false;
    try {
        const sheet::ExportResult result = sheet::exportAndOpen(reportWorkbook(spec(), records), path, over);
        written = result.ok();
    } catch (const db::Error& e) {
        over();
        // The records could not be read: said with the way out of its situation.
        ui::messageBox(db::failureText(QStringLiteral("The workbook could not be made."), e),
                       QStringLiteral("Cannot Export"), ui::Icon::Critical);
        written = false;
    } catch (const std::exception& e) {
        over();
        // A failure while the workbook is built is told like one while it is saved.
        ui::messageBox(QStringLiteral("The workbook could not be made.\n\n") + QString::fromUtf8(e.what()),
                       QStringLiteral("Cannot Export"), ui::Icon::Critical);
        written = false;
    }
    over();
    return written;
}

QLabel* excelWaitNotice(QWidget* owner)
{
    auto* notice = new QLabel(QStringLiteral("Please wait, while data is being exported to Excel ......"), owner);
    notice->setObjectName(QStringLiteral("WaitPic"));
    notice->setFrameShape(QFrame::Box);
    notice->setMargin(12);
    notice->setAutoFillBackground(true);
    notice->hide();
    return notice;
}

} // namespace reports
