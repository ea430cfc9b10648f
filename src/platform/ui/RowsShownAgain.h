#pragma once
// A record's rows shown again from the book keep their place in the grid.
//
// A grid of lines read in afresh resets its model, and whatever follows a row by itself (an open
// cell's editor, the cell the keyboard goes back to after a message, a refused cell) loses it. Where
// the rows read in are the very rows shown (the record followed after a change elsewhere), they are
// kept and only their cells are told, so that all of that stays on its row.
//
//   const ui::FollowingRecord following;   // around the follow's showing of the record
//   if (ui::sameRowsByKey(m_lines, next, &Line::key, &Line::isBlank)) { ...replace, dataChanged... }

#include <cstddef>
#include <utility>
#include <vector>

namespace ui {

// While one lives, a record shown again is followed (what another window or copy saved shown
// over the user's typing): its rows are kept. A record shown afresh (retrieved, found, another
// one) starts its grid anew: an editor closed, what the line under it said ended.
class FollowingRecord {
public:
    FollowingRecord() { ++depth(); }
    ~FollowingRecord() { --depth(); }
    FollowingRecord(const FollowingRecord&) = delete;
    FollowingRecord& operator=(const FollowingRecord&) = delete;
    static bool now() { return depth() > 0; }

private:
    static int& depth()
    {
        static int d = 0;
        return d;
    }
};

// Whether `next` holds the rows `shown` holds, row for row, while a record is followed: each
// row's saved key (0 for a row not saved) the same, the rows not saved blank in both, at least
// one saved row among them.
template <class Row, class Key, class Blank>
bool sameRowsByKey(const std::vector<Row>& shown, const std::vector<Row>& next, Key key, Blank blank)
{
    if (!FollowingRecord::now() || shown.size() != next.size())
        return false;
    bool saved = false;
    for (std::size_t r = 0; r < shown.size(); ++r) {
        const auto k = (shown[r].*key);
        if (k != (next[r].*key))
            return false;
        if (k)
            saved = true;
        else if (!(shown[r].*blank)() || !(next[r].*blank)())
            return false;
    }
    return saved;
}

// The first and last row of `shown` and `next` (the same rows) whose cells differ, by `same`;
// {-1, -1} where none does.
template <class Row, class Same>
std::pair<int, int> rowsChanged(const std::vector<Row>& shown, const std::vector<Row>& next, Same same)
{
    int first = -1;
    int last = -1;
    for (std::size_t r = 0; r < shown.size() && r < next.size(); ++r)
        if (!same(shown[r], next[r])) {
            if (first < 0)
                first = int(r);
            last = int(r);
        }
    return {first, last};
}

} // namespace ui
