#include "platform/report/Document.h"

#include <algorithm>

namespace report {

namespace {
// Runs whose tops differ by less than this (5 pt) read as one line: a caption and a value of
// different sizes placed side by side.
constexpr int SameLineTolerance = 100;
}

QString Document::pageText(int page) const
{
    if (page < 0 || page >= pages.size())
        return {};
    QVector<const TextRun*> runs;
    for (const TextRun& r : pages[page].texts)
        runs.append(&r);
    std::stable_sort(runs.begin(), runs.end(), [](const TextRun* a, const TextRun* b) {
        return a->rect.top() < b->rect.top();
    });
    QStringList lines;
    int i = 0;
    while (i < runs.size()) {
        const int top = runs[i]->rect.top();
        QVector<const TextRun*> line;
        while (i < runs.size() && runs[i]->rect.top() - top < SameLineTolerance)
            line.append(runs[i++]);
        std::stable_sort(line.begin(), line.end(), [](const TextRun* a, const TextRun* b) {
            return a->rect.left() < b->rect.left();
        });
        QStringList parts;
        for (const TextRun* r : line)
            parts.append(r->text);
        lines.append(parts.join(QStringLiteral(" | ")));
    }
    return lines.join(QLatin1Char('\n'));
}

QString Document::text() const
{
    QStringList all;
    for (int p = 0; p < pages.size(); ++p)
        all.append(QStringLiteral("--- page %1 ---\n").arg(p + 1) + pageText(p));
    return all.join(QLatin1Char('\n'));
}

} // namespace report
