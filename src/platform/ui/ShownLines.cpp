/*
 * Keeps a copy of the lines a window last showed and compares it, key by key, with the lines read
 * from the book. A write makes that comparison inside its transaction and runs the window's own
 * write only when no difference is found. Otherwise the book's lines and the user's entries are
 * merged for the window, and the lines just read become the new copy to compare with. Coming back
 * to the window uses the same comparison to decide on a reload, and one busy flag keeps that
 * reload out of a running write.
 */
#include "platform/ui/ShownLines.h"

#include "platform/db/Connection.h"
#include "platform/ui/Log.h"
#include "platform/ui/Service.h"
#include "platform/ui/ShownRecord.h"

#include <QScopedValueRollback>
#include <QWidget>

namespace ui {

namespace {

// Each line by its key; a key met again is told apart by how often it came before.
std::map<QString, std::size_t> byKey(const std::vector<ShownLines::Line>& lines)
{
    std::map<QString, std::size_t> out;
    std::map<QString, int> seen;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int n = seen[lines[i].key]++;
        // Keys A, B, A are stored as A at 0, B at 1 and A with the separator and 1 at 2. Repeated
        // keys are thus paired by their order in each list, not by their content.
        out[n == 0 ? lines[i].key : lines[i].key + QStringLiteral("\x1f") + QString::number(n)] = i;
    }
    return out;
}

QString spoken(const QString& text)
{
    const QString t = text.simplified();
    return t.isEmpty() ? QStringLiteral("blank") : t;
}

} // namespace

ShownLines::ShownLines(QWidget* window, db::Connection& conn, QStringList captions)
    : QObject(window)
    , m_window(window)
    , m_conn(conn)
    , m_captions(std::move(captions))
{
    followWhenActivated(window, this, [this] { followBook(); });
}

void ShownLines::shown(std::vector<Line> book)
{
    m_shown = std::move(book);
}

void ShownLines::shownAgain(const QString& key, const std::vector<Line>& book)
{
    // The replaced lines move to the end of the list. Matching goes by key, so this only affects
    // the order in which removed lines are named and how nothing else compares.
    std::erase_if(m_shown, [&](const Line& l) { return l.key == key; });
    for (const Line& l : book)
        if (l.key == key)
            m_shown.push_back(l);
}

QStringList ShownLines::changesIn(const std::vector<Line>& book) const
{
    const auto was = byKey(m_shown);
    const auto now = byKey(book);
    QStringList out;
    // In the book's order, then the lines gone from it in the order they were shown.
    std::vector<std::pair<std::size_t, QString>> order;
    for (const auto& [key, at] : now)
        order.emplace_back(at, key);
    // The map gave the lines in key order; sorting on the index, which comes first in each pair,
    // restores the book's order.
    std::sort(order.begin(), order.end());
    for (const auto& [at, key] : order) {
        const Line& line = book[at];
        const auto before = was.find(key);
        if (before == was.end()) {
            out << line.name + QStringLiteral(" added elsewhere");
            continue;
        }
        const Line& old = m_shown[before->second];
        for (qsizetype c = 0; c < line.texts.size() && c < old.texts.size(); ++c) {
            if (line.texts[c] == old.texts[c])
                continue;
            const QString caption = c < m_captions.size() ? m_captions[c] : QString();
            out << line.name + QStringLiteral(": ") + (caption.isEmpty() ? QString() : caption + u' ')
                    + spoken(old.texts[c]) + QStringLiteral(" now reads ") + spoken(line.texts[c]);
        }
    }
    std::vector<std::pair<std::size_t, QString>> gone;
    for (const auto& [key, at] : was)
        if (!now.contains(key))
            gone.emplace_back(at, key);
    std::sort(gone.begin(), gone.end());
    for (const auto& [at, key] : gone)
        out << m_shown[at].name + QStringLiteral(" removed elsewhere");
    return out;
}

std::vector<ShownLines::Pick> ShownLines::merged(const std::vector<Line>& screen, const std::vector<Line>& book) const
{
    const auto was = byKey(m_shown);
    const auto now = byKey(book);
    const auto onScreen = byKey(screen);
    std::vector<std::pair<std::size_t, QString>> order;
    for (const auto& [key, at] : onScreen)
        order.emplace_back(at, key);
    std::sort(order.begin(), order.end());
    std::vector<Pick> out;
    for (const auto& [at, key] : order) {
        const auto before = was.find(key);
        // A key that was not shown before counts as typed, which keeps a line the user added. With
        // A, B, C shown, A typed over, and the book now holding A, C, D, the picks are screen 0,
        // book 1 and book 2: B was untouched and is dropped, D is new.
        const bool typed = before == was.end() || m_shown[before->second].texts != screen[at].texts;
        if (typed) {
            out.push_back({true, at});
            continue;
        }
        if (const auto found = now.find(key); found != now.end())
            out.push_back({false, found->second});
    }
    // Lines added elsewhere: not shown before, not on the screen.
    std::vector<std::size_t> added;
    for (const auto& [key, at] : now)
        if (!was.contains(key) && !onScreen.contains(key))
            added.push_back(at);
    std::sort(added.begin(), added.end());
    for (const std::size_t at : added)
        out.push_back({false, at});
    return out;
}

bool ShownLines::write(Action action, const Sides& sides)
{
    const QScopedValueRollback busy(m_busy, true);
    std::vector<Line> book;
    QStringList changes;
    {
        // The block ends the transaction before the window is redrawn and the message waits for
        // the user, so that it is not held open meanwhile.
        db::Transaction tx(m_conn);
        book = sides.book();
        changes = changesIn(book);
        if (changes.isEmpty()) {
            sides.write();
            tx.commit();
            return true;
        }
    }
    // merged() still needs the old lines to tell what was typed, so m_shown may be replaced only
    // after this call.
    sides.show(merged(sides.screen(), book));
    m_shown = std::move(book);
    const bool save = action == Action::Save;
    messageBox(stoppedWords(save, changes, {}), save ? QStringLiteral("Cannot Save") : QStringLiteral("Cannot Delete"),
               Icon::Information);
    return false;
}

void ShownLines::followOnActivation(std::function<bool()> untouched, std::function<std::vector<Line>()> book,
                                    std::function<void()> reload)
{
    m_untouched = std::move(untouched);
    m_book = std::move(book);
    m_reload = std::move(reload);
}

void ShownLines::followBook()
{
    // m_reload is tested before m_untouched is called: until followOnActivation() has set the
    // callbacks, calling an empty one would throw.
    if (m_busy || !m_reload || !m_window || !m_window->isVisible() || !m_untouched())
        return;
    const QScopedValueRollback busy(m_busy, true);
    try {
        if (!changesIn(m_book()).isEmpty())
            m_reload();
    } catch (const db::Error& e) {
        // The save reads them again inside its transaction and stops there.
        qCWarning(uiLog).noquote() << "The lines shown could not be read again:" << e.message();
    }
}

} // namespace ui
