#include "frames/framesmodel.h"

#include "shell/ek.h"

#include <QDebug>
#include <QTimer>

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
    m_interval = std::floor(1000.0 / m_timelineFps);
    emit intervalChanged();
}

void FramesModel::setTimelineFps(int value)
{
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
    const int d = qAbs(m_timelineRangeEnd - m_timelineRangeStart);
    m_timelineRangeSize = d == 0 ? 0 : d + 1;
    emit timelineRangeSizeChanged();
}

void FramesModel::updateDuration()
{
    if (m_timelineFps < 1)
        return;
    m_duration = qreal(m_timelineRangeSize) / m_timelineFps * 1000.0;
    emit durationChanged();
    if (m_timelineRangeSize > 0)
        recalcInterval();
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
    if (m_currentIndex >= m_timelineRangeEnd || m_currentIndex <= m_timelineRangeStart)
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
    if (m_currentIndex < m_timelineRangeStart || m_currentIndex > m_timelineRangeEnd) {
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
    int bound = -1;
    if (m_playDirection == Ek::Forward) {
        next = m_currentIndex + 1;
        bound = m_timelineRangeEnd;
    } else if (m_playDirection == Ek::Backward) {
        next = m_currentIndex - 1;
        bound = m_timelineRangeStart;
    }
    if (bound != -1 && (next < m_timelineRangeStart || next > m_timelineRangeEnd)) {
        // Already at the bound (a one-frame range, or the range moved): never leave the range.
        if (!m_loop) {
            stop();
        } else if (!m_pendulum) {
            rewind();
            ++m_stepsCounted;
        } else {
            m_playDirection = m_playDirection == Ek::Forward ? Ek::Backward : Ek::Forward;
        }
        return;
    }

    m_currentIndex = next;
    emit currentIndexChanged();
    ++m_stepsCounted;
    if (bound == -1 || m_currentIndex != bound)
        return;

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
        m_currentIndex = m_timelineRangeStart;
    else if (m_playDirection == Ek::Backward)
        m_currentIndex = m_timelineRangeEnd;
    else
        return;
    emit currentIndexChanged();
}

void FramesModel::setActualFps()
{
    if (m_stepsCounted == 0) {
        m_fpsTimer->stop();
        return;
    }
    m_actualFps = m_stepsCounted;
    m_stepsCounted = 0;
    emit actualFpsChanged();
}
