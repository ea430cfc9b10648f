#include "platform/report/PreviewDialog.h"

#include "platform/db/Connection.h"
#include "platform/db/FolderCheck.h"
#include "platform/report/Painter.h"
#include "platform/ui/Service.h"
#include "platform/ui/TabOrder.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

namespace report {

PreviewDialog::PreviewDialog(Document doc, QWidget* parent)
    : QDialog(parent), doc_(std::move(doc)), printer_(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    setWindowTitle(doc_.title);
    setObjectName(QStringLiteral("ReportPreview"));
    setUpPage(doc_, *printer_);
    printer_->setFullPage(true);
    printer_->setDocName(doc_.title);

    view_ = new QPrintPreviewWidget(printer_.get(), this);
    connect(view_, &QPrintPreviewWidget::paintRequested, this, &PreviewDialog::paintPreview);
    connect(view_, &QPrintPreviewWidget::previewChanged, this, &PreviewDialog::updatePageLabel);

    auto* bar = new QHBoxLayout;
    const auto button = [&](const QString& text, auto slot) {
        auto* b = new QPushButton(text, this);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, slot);
        bar->addWidget(b);
        return b;
    };
    button(tr("Print..."), &PreviewDialog::print);
    button(tr("Save PDF..."), &PreviewDialog::savePdf);
    button(tr("Zoom In"), &PreviewDialog::zoomIn);
    button(tr("Zoom Out"), &PreviewDialog::zoomOut);
    button(tr("Fit Width"), &PreviewDialog::fitWidth);
    button(tr("Whole Page"), &PreviewDialog::fitPage);
    bar->addStretch();
    pageLabel_ = new QLabel(this);
    bar->addWidget(pageLabel_);
    button(tr("Close"), &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(view_, 1);
    resize(fittedSize(QSize(900, 1000)));
    view_->fitToWidth();
    updatePageLabel();
    // The pages are made before the buttons above them; Tab goes as the window shows them.
    ui::tabOrderFromScreen(this);
}

PreviewDialog::~PreviewDialog() = default;

QSize PreviewDialog::fittedSize(QSize wanted) const
{
    const QScreen* shownOn = screen();
    if (!shownOn)
        return wanted;
    // The frame the window manager adds is not known before the window is shown: leave room
    // for a title bar and borders as the style draws them.
    const int border = style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, this);
    const int titleBar = style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this);
    const QSize room = shownOn->availableGeometry().size() - QSize(2 * border, titleBar + 2 * border);
    return wanted.boundedTo(room);
}

void PreviewDialog::zoomIn() { view_->zoomIn(); }
void PreviewDialog::zoomOut() { view_->zoomOut(); }
void PreviewDialog::fitWidth() { view_->fitToWidth(); }
void PreviewDialog::fitPage() { view_->fitInView(); }

void PreviewDialog::paintPreview(QPrinter* printer)
{
    printDocument(doc_, *printer);
}

void PreviewDialog::updatePageLabel()
{
    pageLabel_->setText(doc_.pageCount() == 1 ? tr("1 page") : tr("%1 pages").arg(doc_.pageCount()));
}

void PreviewDialog::print()
{
    QPrinter printer(QPrinter::HighResolution);
    setUpPage(doc_, printer);
    printer.setDocName(doc_.title);
    QPrintDialog dialog(&printer, this);
    dialog.setMinMax(1, doc_.pageCount());
    if (ui::showModal(dialog) != QDialog::Accepted)
        return;
    if (!printDocument(doc_, printer))
        ui::messageBox(tr("The report could not be sent to the printer."), windowTitle(), ui::Icon::Warning);
}

void PreviewDialog::savePdf()
{
    QString suggested = doc_.title.isEmpty() ? QStringLiteral("Report") : doc_.title;
    const QString path = ui::service().saveFileName(this, tr("Save as PDF"), suggested + QStringLiteral(".pdf"),
                                                    tr("PDF files (*.pdf)"));
    if (path.isEmpty())
        return;
    if (!report::savePdf(doc_, path)) {
        const QString failed = tr("The file %1 could not be written.").arg(QDir::toNativeSeparators(path));
        // A folder that is missing or cannot be written to is said with its way out.
        const QString folder = QFileInfo(path).absolutePath();
        ui::messageBox(db::folderTakesFiles(folder) ? failed
                                                    : db::folderFailureText(failed, QDir::toNativeSeparators(folder)),
                       windowTitle(), ui::Icon::Warning);
    }
}

} // namespace report
