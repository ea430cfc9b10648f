#include "shell/UpgradeWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QLabel>
#include <QProgressDialog>

#include <algorithm>

namespace shell {

namespace {

const QString ProductName = QStringLiteral("TARVO Accounting for Voridizozova");

// Parts of the bar: a work that runs past its estimate stays short of the end until it is done.
constexpr int Parts = 1000;

// The work cannot be stopped half-way: the window neither closes nor gives way to Escape (a
// start killed meanwhile leaves the book as it was, to be brought up by the next).
class UpgradeDialog : public QProgressDialog {
public:
    UpgradeDialog() : QProgressDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {}

protected:
    void closeEvent(QCloseEvent* event) override { event->ignore(); }
    void reject() override {}
};

} // namespace

UpgradeWindow::UpgradeWindow(int shownAfterMs) : m_shownAfterMs(shownAfterMs) {}

UpgradeWindow::~UpgradeWindow() = default;

QString UpgradeWindow::saying(const QString& path)
{
    return QStringLiteral("Bringing the database %1 up to this version of the program: rebuilding its kept totals "
                          "and order trackings from its documents.\n\nThis is done once. The login window follows.")
        .arg(QDir::toNativeSeparators(path));
}

void UpgradeWindow::begun(const QString& path)
{
    m_path = path;
    m_since.start();
}

void UpgradeWindow::advanced(qint64 done, qint64 expected)
{
    const int part = int(std::clamp<qint64>(done * Parts / std::max<qint64>(1, expected), 0, Parts - 1));
    if (!m_window) {
        if (m_since.elapsed() < m_shownAfterMs)
            return;
        m_window = std::make_unique<UpgradeDialog>();
        m_window->setObjectName(QStringLiteral("UpgradeWindow"));
        m_window->setWindowTitle(ProductName);
        m_window->setCancelButton(nullptr);
        m_window->setAutoClose(false);
        m_window->setAutoReset(false);
        m_window->setMinimumDuration(0);
        // A long path breaks after a folder's name rather than widening the window past the screen.
        auto* label = new QLabel(saying(m_path).replace(QLatin1Char('/'), QStringLiteral("/\u200B")));
        label->setWordWrap(true);
        label->setMinimumWidth(label->fontMetrics().averageCharWidth() * 60);
        m_window->setLabel(label);
        m_window->setRange(0, Parts);
        m_window->setValue(part);
        m_window->show();
        m_window->raise();
        m_window->activateWindow();
    } else {
        m_window->setValue(part);
    }
    // Painted, and what the window system asks of it answered, while the work goes on.
    QApplication::processEvents();
}

void UpgradeWindow::close()
{
    m_window.reset();
}

void UpgradeWindow::ended(bool broughtUp)
{
    if (!m_window)
        return;
    if (!broughtUp) {
        close();
        return;
    }
    m_window->setValue(Parts);
    QApplication::processEvents();
}

} // namespace shell
