#pragma once

#include "library/gui/proof/markjoins.h"

#include <QString>

#include <cstddef>
#include <vector>

// Which list each list that the display cut goes on from, as every road
// that leaves a page joins them (displaymarks::Undo over a copy of the page,
// SelectionSnapshot over what it took of it): the one walk both read.
//
// The walk is handed the items of the page's lists in the page's order, each
// with its list (numbered by the caller from 0), the list's indent and the
// frame or table cell it stands in (a number of the caller's, the same for
// every item of one). The first item of a list whose first character carries
// the mark of an item (displaymarks::MarkOfRun, read by
// markjoins::ListItemOf) settles the list: one that goes on joins the list of the item before it in its frame at its own
// indent, over the items of lists deeper in that list's items (the blocks
// of an item after its first and the tables in an item are no list's items
// and not handed to it, or stand in frames of their own); one numbered by the
// display takes the style of its numbers. A list left unmarked at its first
// item is settled by the first of its items that is marked.
class ListJoinWalk
{
public:
    // A list that goes on, and the list of the item before it, which may
    // have gone on itself.
    struct Join
    {
        int list;
        int before;
    };

    // The next item of the page's order; `firstMark` reads the mark on its
    // first character (a displaymarks::RunMark; none where it holds none),
    // asked only of an item that may settle its list.
    template <typename ReadMark>
    void item(int list, int indent, int frame, const ReadMark& firstMark)
    {
        const int at = add(list, indent, frame);
        if (!m_lists[static_cast<std::size_t>(rootOf(list))].settled) {
            settle(at, markjoins::ListItemOf(firstMark()));
        }
    }

    // The lists that go on, in the order of their first items.
    const std::vector<Join>& joins() const { return m_joins; }
    // The list that `list` is joined into: the first of those it goes on
    // from, or itself.
    int rootOf(int list) const
    {
        while (m_lists[static_cast<std::size_t>(list)].root != list) {
            list = m_lists[static_cast<std::size_t>(list)].root;
        }
        return list;
    }
    // The style keyword (a CSS list-style-type) that the display numbered
    // joined list `root` in; empty where it did not number it.
    QString keywordOf(int root) const
    {
        return static_cast<std::size_t>(root) < m_lists.size() ? m_lists[static_cast<std::size_t>(root)].keyword
                                                               : QString();
    }
    // The number of lists handed to the walk, one more than the largest.
    int lists() const { return static_cast<int>(m_lists.size()); }

private:
    struct List
    {
        int root = -1;
        int indent = 0;
        bool seen = false;
        bool settled = false;
        QString keyword;
    };
    struct Item
    {
        int list;
        int frame;
    };

    int add(int list, int indent, int frame)
    {
        while (m_lists.size() <= static_cast<std::size_t>(list)) {
            List each;
            each.root = static_cast<int>(m_lists.size());
            m_lists.push_back(each);
        }
        List& each = m_lists[static_cast<std::size_t>(list)];
        if (!each.seen) {
            each.seen = true;
            each.indent = indent;
        }
        if (m_frameStarts.size() <= static_cast<std::size_t>(frame)) {
            m_frameStarts.resize(static_cast<std::size_t>(frame) + 1, -1);
        }
        const int at = static_cast<int>(m_items.size());
        if (m_frameStarts[static_cast<std::size_t>(frame)] < 0) {
            m_frameStarts[static_cast<std::size_t>(frame)] = at;
        }
        m_items.push_back({list, frame});
        return at;
    }

    void settle(int at, const markjoins::ListItem& mark)
    {
        const Item& item = m_items[static_cast<std::size_t>(at)];
        int list = rootOf(item.list);
        if (!mark.marked) {
            return;
        }
        m_lists[static_cast<std::size_t>(list)].settled = true;
        const int before = mark.goesOn ? listBefore(at) : -1;
        if (before >= 0) {
            m_joins.push_back({item.list, before});
            list = rootOf(before);
            m_lists[static_cast<std::size_t>(rootOf(item.list))].root = list;
            m_lists[static_cast<std::size_t>(list)].settled = true;
        }
        if (!mark.keyword.isEmpty()) {
            m_lists[static_cast<std::size_t>(list)].keyword = mark.keyword;
        }
    }

    // The list of the item before the one `at` in its frame at its indent,
    // over the items of deeper lists; none where that item's list is a
    // shallower one or is that of `at` already.
    int listBefore(int at) const
    {
        const Item& item = m_items[static_cast<std::size_t>(at)];
        const int list = rootOf(item.list);
        const int indent = m_lists[static_cast<std::size_t>(list)].indent;
        const int start = m_frameStarts[static_cast<std::size_t>(item.frame)];
        for (int previous = at - 1; previous >= start; --previous) {
            const Item& each = m_items[static_cast<std::size_t>(previous)];
            if (each.frame != item.frame) {
                continue;
            }
            const int root = rootOf(each.list);
            const int depth = m_lists[static_cast<std::size_t>(root)].indent;
            if (depth > indent) {
                continue;
            }
            return depth == indent && root != list ? each.list : -1;
        }
        return -1;
    }

    std::vector<List> m_lists;
    std::vector<Item> m_items;
    // The first item of each frame.
    std::vector<int> m_frameStarts;
    std::vector<Join> m_joins;
};
