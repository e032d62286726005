#pragma once

#include <QHash>
#include <QList>

#include <map>

// The guids of the selected frames, newest first, each at most once. Selecting, deselecting and
// looking a guid up cost about log n, whatever the size of the selection. GUI thread only.
class SelectionList
{
public:
    int size() const { return int(m_seq.size()); }
    bool isEmpty() const { return m_seq.isEmpty(); }
    bool contains(int guid) const { return m_seq.contains(guid); }
    // Puts the guid at the front; it must not be in the list.
    void prepend(int guid);
    // Removes the guid; answers how many copies went (0 or 1).
    int removeAll(int guid);
    void clear();
    // Newest first; built on demand and kept until the next change.
    QList<int> toList() const;

private:
    std::map<qint64, int> m_order; // sequence number -> guid; smaller numbers are newer
    QHash<int, qint64> m_seq; // guid -> sequence number
    qint64 m_next = 0;
    mutable QList<int> m_list;
    mutable bool m_listValid = true;
};
