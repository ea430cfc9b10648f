#pragma once
// The window a start shows while it brings a book of an older version up to this one: the book
// and what is done, with the work's progress, from the first second of a work that takes more
// than a moment. Once the work is done the window stays until it goes (after the login shows);
// a work undone closes it at once, before the start says why.

#include "db/BringingUp.h"

#include <QElapsedTimer>
#include <QString>

#include <memory>

class QProgressDialog;

namespace shell {

class UpgradeWindow : public appdb::UpgradeWatch {
public:
    // How long the work runs before the window shows: a book brought up within it is opened
    // without a window.
    static constexpr int ShownAfterMs = 500;

    explicit UpgradeWindow(int shownAfterMs = ShownAfterMs);
    ~UpgradeWindow() override;
    UpgradeWindow(const UpgradeWindow&) = delete;
    UpgradeWindow& operator=(const UpgradeWindow&) = delete;

    void begun(const QString& path) override;
    void advanced(qint64 done, qint64 expected) override;
    void ended(bool broughtUp) override;

    // Closes the window (before a message of a start that failed after the work).
    void close();

    // What the window says of the book at `path`.
    static QString saying(const QString& path);
    // The window while it shows; null before and after.
    QProgressDialog* window() const { return m_window.get(); }

private:
    int m_shownAfterMs;
    QString m_path;
    QElapsedTimer m_since;
    std::unique_ptr<QProgressDialog> m_window;
};

} // namespace shell
