#pragma once

#include <QQuickItem>

// Position-and-range model of the position control: a current value and a range within
// 0 ..= total, each mirrored as a pixel position along the item's width. Draws nothing.
// Also splits a duration in milliseconds into hours, minutes and seconds.
class Progress : public QQuickItem
{
    Q_OBJECT
    // clang-format off
    Q_PROPERTY(bool discrete READ discrete WRITE setDiscrete NOTIFY discreteChanged)
    Q_PROPERTY(bool autoRewind READ autoRewind WRITE setAutoRewind NOTIFY autoRewindChanged)
    Q_PROPERTY(bool lockInRange READ lockInRange WRITE setLockInRange NOTIFY lockInRangeChanged)
    Q_PROPERTY(qreal current READ current WRITE setCurrent NOTIFY currentChanged)
    Q_PROPERTY(qreal total READ total WRITE setTotal NOTIFY totalChanged)
    Q_PROPERTY(qreal currentX READ currentX WRITE setCurrentX NOTIFY currentXChanged)
    Q_PROPERTY(qreal rangeStart READ rangeStart WRITE setRangeStart NOTIFY rangeStartChanged)
    Q_PROPERTY(qreal rangeStartX READ rangeStartX WRITE setRangeStartX NOTIFY rangeStartXChanged)
    Q_PROPERTY(qreal rangeEnd READ rangeEnd WRITE setRangeEnd NOTIFY rangeEndChanged)
    Q_PROPERTY(qreal rangeEndX READ rangeEndX WRITE setRangeEndX NOTIFY rangeEndXChanged)
    Q_PROPERTY(int milliseconds READ milliseconds WRITE setMilliseconds NOTIFY millisecondsChanged)
    Q_PROPERTY(int seconds READ seconds NOTIFY hmsSecondsChanged)
    Q_PROPERTY(int minutes READ minutes NOTIFY hmsMinutesChanged)
    Q_PROPERTY(int hours READ hours NOTIFY hmsHoursChanged)
    Q_PROPERTY(int currentPositionName READ currentPositionName NOTIFY currentPositionNameChanged)
    // clang-format on

public:
    enum HandlerTypes { HandlerCurrent = 0, HandlerRangeStart = 1, HandlerRangeEnd = 2 };
    Q_ENUM(HandlerTypes)

    explicit Progress(QQuickItem *parent = nullptr);

    bool discrete() const { return m_discrete; }
    bool autoRewind() const { return m_autoRewind; }
    bool lockInRange() const { return m_lockInRange; }
    qreal current() const { return m_current; }
    qreal total() const { return m_total; }
    qreal currentX() const { return m_currentX; }
    qreal rangeStart() const { return m_rangeStart; }
    qreal rangeStartX() const { return m_rangeStartX; }
    qreal rangeEnd() const { return m_rangeEnd; }
    qreal rangeEndX() const { return m_rangeEndX; }
    int milliseconds() const { return m_milliseconds; }
    int seconds() const { return int(m_seconds); }
    int minutes() const { return int(m_minutes); }
    int hours() const { return int(m_hours); }
    int currentPositionName() const;

    void setDiscrete(bool value);
    void setAutoRewind(bool value);
    void setLockInRange(bool value);
    void setCurrent(qreal value);
    void setTotal(qreal value);
    void setCurrentX(qreal px);
    void setRangeStart(qreal value);
    void setRangeStartX(qreal px);
    void setRangeEnd(qreal value);
    void setRangeEndX(qreal px);
    void setMilliseconds(int value);

    // Snaps one handle's pixel position to its whole-number value (a HandlerTypes value).
    Q_INVOKABLE void discretize(int type);

public slots:
    // Recomputes the three pixel positions from their values. Hides QQuickItem::update(),
    // which this item, having no content, never needs.
    void update();
    void calculateTimes();

signals:
    void discreteChanged();
    void autoRewindChanged();
    void lockInRangeChanged();
    void currentChanged();
    void totalChanged();
    void currentXChanged();
    void rangeStartChanged();
    void rangeStartXChanged();
    void rangeEndChanged();
    void rangeEndXChanged();
    void millisecondsChanged();
    void hmsSecondsChanged();
    void hmsMinutesChanged();
    void hmsHoursChanged();
    void currentPositionNameChanged();

    void reachedRangeEnd();
    void reachedRangeStart();
    void reachedEnd();
    void reachedStart();
    void secondsChanged();
    void minutesChanged();
    void hoursChanged();

private:
    // Pixel position of a value, and the whole value under a pixel position; both 0 while
    // the total or the width is not positive.
    qreal toPixels(qreal value) const;
    qreal toValue(qreal px) const;
    qreal clampCurrent(qreal value);
    void recalcPositions();

    bool m_discrete = false;
    bool m_autoRewind = false;
    bool m_lockInRange = false;
    qreal m_current = 0;
    qreal m_total = 0;
    qreal m_currentX = 0;
    qreal m_rangeStart = 0;
    qreal m_rangeStartX = 0;
    qreal m_rangeEnd = 0;
    qreal m_rangeEndX = 0;
    int m_milliseconds = 0;
    qreal m_seconds = 0;
    qreal m_minutes = 0;
    qreal m_hours = 0;
};
