/*
 * Pairs an ordered map with a hash: the map keeps the order, the hash finds a guid's place in it
 * without a search.
 */
#include "frames/selectionlist.h"

void SelectionList::prepend(int guid)
{
    // Numbers count down from -1, so ascending map order is newest first.
    const qint64 seq = --m_next;
    m_order.emplace(seq, guid);
    m_seq.insert(guid, seq);
    m_listValid = false;
}

int SelectionList::removeAll(int guid)
{
    const auto it = m_seq.constFind(guid);
    if (it == m_seq.constEnd())
        return 0;
    // Uses the iterator before the next line invalidates it.
    m_order.erase(it.value());
    m_seq.erase(it);
    m_listValid = false;
    return 1;
}

void SelectionList::clear()
{
    m_order.clear();
    m_seq.clear();
    m_list = QList<int>();
    m_listValid = true;
}

QList<int> SelectionList::toList() const
{
    if (!m_listValid) {
        m_list.clear();
        m_list.reserve(qsizetype(m_order.size()));
        for (const auto &entry : m_order)
            m_list.append(entry.second);
        m_listValid = true;
    }
    return m_list;
}
