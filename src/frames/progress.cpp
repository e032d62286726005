/*
 * Maps a value linearly onto the item's width and back, keeping each value and its pixel position
 * as a pair. Writing either side of a pair derives the other. A width change runs
 * recalcPositions(), which rebuilds the pixels from the values; after setTotal() the pixels follow
 * at the next update(), width change or write.
 */
#include "frames/progress.h"

#include "shell/ek.h"

#include <cmath>

Progress::Progress(QQuickItem *parent) : QQuickItem(parent)
{
    connect(this, &QQuickItem::widthChanged, this, &Progress::recalcPositions);
    connect(this, &Progress::millisecondsChanged, this, &Progress::calculateTimes);
}

int Progress::currentPositionName() const
{
    return Ek::UndefinedPosition;
}

qreal Progress::toPixels(qreal value) const
{
    // Keeps the division below away from a zero total.
    if (m_total <= 0 || width() <= 0)
        return 0;
    // With total 200 and width 400, value 50 lands on pixel 100.
    return value * width() / m_total;
}

qreal Progress::toValue(qreal px) const
{
    if (m_total <= 0 || width() <= 0)
        return 0;
    // Rounds down to a whole value: total 200 and width 400 turn pixel 101 into 50.5, then 50.
    return std::floor(px * m_total / width());
}

qreal Progress::clampCurrent(qreal value)
{
    if (m_lockInRange) {
        if (value < m_rangeStart) {
            emit reachedRangeStart();
            return m_rangeStart;
        }
        // The bounds themselves pass without a signal. For a range of 10 to 20, 21 becomes 10 with
        // auto-rewind and 20 without.
        if (value > m_rangeEnd) {
            emit reachedRangeEnd();
            return m_autoRewind ? m_rangeStart : m_rangeEnd;
        }
        return value;
    }
    // Only exact equality with the total counts as the end here.
    if (value == m_total) {
        emit reachedEnd();
        return m_autoRewind ? 0 : value;
    }
    return value;
}

void Progress::setDiscrete(bool value)
{
    if (value == m_discrete)
        return;
    m_discrete = value;
    emit discreteChanged();
}

void Progress::setAutoRewind(bool value)
{
    if (value == m_autoRewind)
        return;
    m_autoRewind = value;
    emit autoRewindChanged();
}

void Progress::setLockInRange(bool value)
{
    m_lockInRange = value;
    emit lockInRangeChanged();
}

void Progress::setCurrent(qreal value)
{
    // Clamping comes before the comparison, so the reached signals fire even when the current
    // value ends up unchanged.
    const qreal clamped = clampCurrent(value);
    if (clamped == m_current)
        return;
    m_current = clamped;
    emit currentChanged();
    m_currentX = toPixels(clamped);
    emit currentXChanged();
}

void Progress::setTotal(qreal value)
{
    if (value == m_total)
        return;
    m_total = value;
    emit totalChanged();
}

void Progress::setCurrentX(qreal px)
{
    // The pixel stays exactly as given, between whole values if need be, until discretize() aligns
    // it.
    m_currentX = px;
    emit currentXChanged();
    m_current = clampCurrent(toValue(px));
    emit currentChanged();
}

void Progress::setRangeStart(qreal value)
{
    m_rangeStart = value;
    emit rangeStartChanged();
    m_rangeStartX = toPixels(value);
    emit rangeStartXChanged();
}

void Progress::setRangeStartX(qreal px)
{
    m_rangeStartX = px;
    emit rangeStartXChanged();
    m_rangeStart = toValue(px);
    emit rangeStartChanged();
    // Runs the current value through the clamp again, so a start moved past it takes it along.
    if (m_lockInRange)
        setCurrent(m_current);
}

void Progress::setRangeEnd(qreal value)
{
    m_rangeEnd = value;
    emit rangeEndChanged();
    m_rangeEndX = toPixels(value);
    emit rangeEndXChanged();
}

void Progress::setRangeEndX(qreal px)
{
    m_rangeEnd = toValue(px);
    emit rangeEndChanged();
    m_rangeEndX = px;
    emit rangeEndXChanged();
    if (m_lockInRange)
        setCurrent(m_current);
}

void Progress::setMilliseconds(int value)
{
    m_milliseconds = value;
    emit millisecondsChanged();
}

void Progress::discretize(int type)
{
    switch (type) {
    case HandlerCurrent:
        m_currentX = toPixels(m_current);
        emit currentXChanged();
        break;
    case HandlerRangeStart:
        m_rangeStartX = toPixels(m_rangeStart);
        emit rangeStartXChanged();
        break;
    case HandlerRangeEnd:
        m_rangeEndX = toPixels(m_rangeEnd);
        emit rangeEndXChanged();
        break;
    default:
        break;
    }
}

void Progress::update()
{
    recalcPositions();
}

void Progress::recalcPositions()
{
    m_currentX = toPixels(m_current);
    emit currentXChanged();
    m_rangeStartX = toPixels(m_rangeStart);
    emit rangeStartXChanged();
    m_rangeEndX = toPixels(m_rangeEnd);
    emit rangeEndXChanged();
}

void Progress::calculateTimes()
{
    // Integer division drops the rest: 3725999 ms gives 3725 s, split into 1 h, 2 min and 5 s.
    const int totalSeconds = m_milliseconds / 1000;
    m_hours = totalSeconds / 3600;
    m_minutes = (totalSeconds / 60) % 60;
    m_seconds = totalSeconds % 60;
    // Emitted after all three fields are set, so a handler reads a consistent time.
    emit hmsSecondsChanged();
    emit hmsMinutesChanged();
    emit hmsHoursChanged();
}
