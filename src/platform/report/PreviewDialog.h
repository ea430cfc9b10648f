#pragma once
// The modal preview of a printed report: the pages at a chosen zoom, from where the user
// prints or saves a PDF. Shown through ui::showModal(), so that a test's modal
// handler receives it and reads the pages from document().

#include "platform/report/Document.h"

#include <QDialog>

#include <memory>

class QPrinter;
class QPrintPreviewWidget;
class QLabel;

namespace report {

class PreviewDialog : public QDialog {
    Q_OBJECT
public:
    explicit PreviewDialog(Document doc, QWidget* parent = nullptr);
    ~PreviewDialog() override;

    const Document& document() const { return doc_; }
    QPrintPreviewWidget* view() const { return view_; }

public slots:
    void zoomIn();
    void zoomOut();
    void fitWidth();
    void fitPage();
    // Asks for a printer (through the dialog service) and prints every page.
    void print();
    // Asks for a file name (through the dialog service) and writes the pages as a PDF.
    void savePdf();

private slots:
    void paintPreview(QPrinter* printer);
    void updatePageLabel();

private:
    // `wanted`, made smaller where needed so that the window with its frame fits the free
    // area of its screen (the task bar and panels left out).
    QSize fittedSize(QSize wanted) const;

    Document doc_;
    std::unique_ptr<QPrinter> printer_;
    QPrintPreviewWidget* view_ = nullptr;
    QLabel* pageLabel_ = nullptr;
};

} // namespace report
