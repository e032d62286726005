/*
 * Steps the current index through the timeline range at a set frame rate and measures the rate
 * reached. Range size and frame rate give the duration and the milliseconds per step, so
 * calcTimelineRangeSize() has to run before updateDuration(). play() starts a step timer with that
 * interval and a one-second timer; moveIndex() makes one step and counts it, and setActualFps()
 * publishes the count and resets it. stop() halts both timers, and moveIndex() calls it when
 * playback cannot go on.
 */
#include "frames/framesmodel.h"

#include "shell/ek.h"

#include <QDebug>
#include <QTimer>

#include <climits>
#include <cmath>

void FramesModel::initTiming()
{
    if (m_fpsTimer)
        m_fpsTimer->setInterval(1000);
    if (m_timelineFps < 1) {
        qDebug().noquote() << "Unable start playing. Timeline Fps = 0";
        return;
    }
    updateDuration();
}

// Whole milliseconds per frame; the fps setter keeps the rate at 1 or more.
void FramesModel::recalcInterval()
{
    if (m_timelineFps < 1)
        return;
    // Rounding down makes a step slightly short, never long: 24 fps gives 41 ms. Above 1000 fps
    // the result is 0, which play() refuses.
    m_interval = std::floor(1000.0 / m_timelineFps);
    emit intervalChanged();
}

void FramesModel::setTimelineFps(int value)
{
    // Refusing values below 1 keeps the divisions by the rate valid. The interval is not
    // recomputed here; play() does that for a non-zero range.
    if (value < 1 || value == m_timelineFps)
        return;
    m_timelineFps = value;
    emit timelineFpsChanged();
    emit changed();
}

void FramesModel::setPlayDirection(int value)
{
    if (value == m_playDirection)
        return;
    m_playDirection = value;
    emit playDirectionChanged();
}

void FramesModel::setPendulum(bool value)
{
    if (value == m_pendulum)
        return;
    m_pendulum = value;
    emit pendulumChanged();
}

void FramesModel::setFlipFlop(int value)
{
    // With m_hasCaptured and m_hasReference both false, any request becomes NoFlipFlop. A running
    // flip-flop makes moveIndex() stop playback on its next call.
    m_flipFlop = (m_hasCaptured || m_hasReference) ? value : int(Ek::NoFlipFlop);
    emit flipFlopTypeChanged();
    m_flipFlopRunning = m_flipFlop != Ek::NoFlipFlop;
    emit flipFlopRunningChanged();
}

void FramesModel::setFlipFlopDuartion(double value)
{
    m_flipFlopDuartion = value;
    emit flipFlopDuartionChanged();
    emit changed();
}

void FramesModel::calcTimelineRangeSize()
{
    // The setters store any value, so the difference is taken without int overflow.
    const qint64 d = qAbs(qint64(m_timelineRangeEnd) - qint64(m_timelineRangeStart));
    // Both ends count, so 2 to 5 gives 4, in either order. Equal ends give 0, for which
    // updateDuration() leaves the interval alone.
    m_timelineRangeSize = d == 0 ? 0 : int(qMin<qint64>(d + 1, INT_MAX));
    emit timelineRangeSizeChanged();
}

void FramesModel::updateDuration()
{
    if (m_timelineFps < 1)
        return;
    // The conversion to qreal keeps the fraction: 36 frames at 24 fps last 1500 ms, where integer
    // division would give 1000.
    m_duration = qreal(m_timelineRangeSize) / m_timelineFps * 1000.0;
    emit durationChanged();
    if (m_timelineRangeSize > 0)
        recalcInterval();
}

// The play range as playback uses it: the stored range kept within the frame list, so that
// no index outside the list is ever shown. The stored values themselves stay as set.
int FramesModel::playStart() const
{
    return qBound(0, m_timelineRangeStart, qMax(int(m_frames.size()) - 1, 0));
}

int FramesModel::playEnd() const
{
    return qBound(0, m_timelineRangeEnd, qMax(int(m_frames.size()) - 1, 0));
}

void FramesModel::play()
{
    if (m_interval <= 0) {
        stop();
        return;
    }
    if (m_timelineRangeSize > 0)
        recalcInterval();
    if (m_interval <= 0) {
        stop();
        return;
    }
    if (m_currentAction != Ek::ActNoAction || !m_loaded || m_frames.isEmpty() || taskInFlight()) {
        qDebug().noquote() << "FramesModel::begin - Not ready to start Timer";
        return;
    }
    m_rewindPending = false;
    // Steps of an earlier run would be counted into the first second of this one.
    m_stepsCounted = 0;
    // A position strictly inside the range resumes where it is. At either end or outside, playback
    // begins at the end that suits the direction.
    if (m_currentIndex >= playEnd() || m_currentIndex <= playStart())
        rewind();
    m_paused = false;
    m_playing = true;
    emit pausedChanged();
    emit playingChanged();
    m_fpsTimer->start(1000);
    m_stepTimer->start(int(m_interval));
}

void FramesModel::stop()
{
    if (m_fpsTimer && m_fpsTimer->isActive())
        m_fpsTimer->stop();
    if (m_stepTimer && m_stepTimer->isActive())
        m_stepTimer->stop();
    m_rewindPending = false;
    m_paused = true;
    m_playing = false;
    if (m_currentIndex >= 0 && m_currentIndex < m_frames.size())
        setPointedGuid(m_frames.at(m_currentIndex).guid);
    emit pausedChanged();
    emit playingChanged();
}

void FramesModel::moveIndex()
{
    if (m_currentAction != Ek::ActNoAction || !m_loaded || m_frames.isEmpty())
        return;
    if (m_flipFlopRunning) {
        stop();
        return;
    }
    const int start = playStart();
    const int end = playEnd();
    if (m_currentIndex < start || m_currentIndex > end) {
        stop();
        return;
    }
    // The tick after the one that reached the bound shows the range start.
    if (m_rewindPending) {
        m_rewindPending = false;
        rewind();
        ++m_stepsCounted;
        return;
    }

    int next = m_currentIndex;
    bool bounded = true;
    int bound = end;
    if (m_playDirection == Ek::Forward) {
        next = m_currentIndex + 1;
    } else if (m_playDirection == Ek::Backward) {
        next = m_currentIndex - 1;
        bound = start;
    } else {
        bounded = false;
    }
    if (bounded && (next < start || next > end)) {
        // Already at the bound (a one-frame range, or the range moved): never leave the range.
        if (!m_loop) {
            stop();
        } else if (!m_pendulum) {
            rewind();
            ++m_stepsCounted;
        } else {
            // Only the direction turns here; the step itself waits for the next tick.
            m_playDirection = m_playDirection == Ek::Forward ? Ek::Backward : Ek::Forward;
        }
        return;
    }

    m_currentIndex = next;
    emit currentIndexChanged();
    ++m_stepsCounted;
    if (!bounded || m_currentIndex != bound)
        return;

    // Take the range 0 to 3 played forward. On reaching 3, playback without loop stops; a plain
    // loop holds 3 for a full interval and then shows 0; a pendulum turns at once, so the next
    // tick shows 2.
    if (!m_loop)
        stop();
    else if (!m_pendulum)
        m_rewindPending = true;
    else
        m_playDirection = m_playDirection == Ek::Forward ? Ek::Backward : Ek::Forward;
}

void FramesModel::rewind()
{
    if (m_playDirection == Ek::Forward)
        m_currentIndex = playStart();
    else if (m_playDirection == Ek::Backward)
        m_currentIndex = playEnd();
    else
        return;
    emit currentIndexChanged();
}

void FramesModel::setActualFps()
{
    // No step since the last call means playback has halted, so the timer ends itself and the last
    // measured rate stays.
    if (m_stepsCounted == 0) {
        m_fpsTimer->stop();
        return;
    }
    m_actualFps = m_stepsCounted;
    m_stepsCounted = 0;
    emit actualFpsChanged();
}
