/*
 * Gives QML a number it can bind to, set and step up or down. QML may write the value, the limits
 * and the step, but increasable and decreasable are read-only results of the last applied value.
 * The setters return early on an equal value, so a two-way binding settles instead of looping.
 */
#pragma once

#include <QQuickItem>

// Numeric value with limits, a step and a decimal precision: the model of the number field.
// Draws nothing. Values are cut (not rounded) to the precision.
class CNumberInput : public QQuickItem
{
    Q_OBJECT
    // clang-format off
    Q_PROPERTY(qreal value READ value WRITE setValue NOTIFY valueChanged)
    Q_PROPERTY(qreal minimum READ minimum WRITE setMinimum NOTIFY miNimumChanged)
    Q_PROPERTY(qreal maximum READ maximum WRITE setMaximum NOTIFY maXimumChanged)
    Q_PROPERTY(qreal step READ step WRITE setStep NOTIFY stepChanged)
    Q_PROPERTY(int precision READ precision WRITE setPrecision NOTIFY precisionChanged)
    Q_PROPERTY(bool increasable READ increasable NOTIFY increasableChanged)
    Q_PROPERTY(bool decreasable READ decreasable NOTIFY decreasableChanged)
    Q_PROPERTY(bool autorepeat READ autorepeat WRITE setAutorepeat NOTIFY autorepeatChanged)
    Q_PROPERTY(int direction READ direction WRITE setDirection NOTIFY directionChanged)
    // clang-format on

public:
    explicit CNumberInput(QQuickItem *parent = nullptr);

    qreal value() const { return m_value; }
    qreal minimum() const { return m_minimum; }
    qreal maximum() const { return m_maximum; }
    qreal step() const { return m_step; }
    int precision() const { return m_precision; }
    bool increasable() const { return m_increasable; }
    bool decreasable() const { return m_decreasable; }
    bool autorepeat() const { return m_autorepeat; }
    int direction() const { return m_direction; }

    Q_INVOKABLE void setValue(qreal val);
    void setMinimum(qreal value);
    void setMaximum(qreal value);
    void setStep(qreal value);
    void setPrecision(int value);
    void setAutorepeat(bool value);
    void setDirection(int value);

    Q_INVOKABLE void increase();
    Q_INVOKABLE void decrease();

signals:
    void valueChanged();
    void miNimumChanged();
    void maXimumChanged();
    void stepChanged();
    void precisionChanged();
    void increasableChanged();
    void decreasableChanged();
    void autorepeatChanged();
    void directionChanged();

private:
    // Cuts x to the precision and emits valueChanged(); it checks no limits, so new values come
    // through applyValue().
    void storeValue(qreal x);
    // Holds x within the limits and sets both flags.
    void applyValue(qreal x);
    void setIncreasable(bool value);
    void setDecreasable(bool value);

    qreal m_value = 0;
    qreal m_minimum = 0;
    qreal m_maximum = 100000;
    qreal m_step = 1;
    int m_precision = 0;
    // 10 to the power of m_precision, or 1 for a precision of 0 or less; setPrecision() must
    // change both together.
    qreal m_factor = 1;
    bool m_increasable = false;
    bool m_decreasable = false;
    bool m_autorepeat = false;
    // Stays 0 until the first increase(), decrease() or setDirection() call.
    int m_direction = 0;
};
