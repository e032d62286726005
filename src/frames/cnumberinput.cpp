/*
 * Keeps a number within its limits and precision and tells whether it can still go up or down.
 * setValue(), increase() and decrease() pass their target to applyValue(), which holds it to the
 * limits and sets the two flags, while storeValue() cuts it to the precision and emits the change.
 * A change of precision goes to storeValue() directly.
 */
#include "frames/cnumberinput.h"

#include "shell/ek.h"

#include <algorithm>
#include <cmath>

CNumberInput::CNumberInput(QQuickItem *parent) : QQuickItem(parent)
{
    // The value stays 0, so only the flags can change: with the default limits 0 and 100000,
    // increasable becomes true and decreasable stays false.
    applyValue(0);
}

void CNumberInput::storeValue(qreal x)
{
    // The tolerance keeps values such as 0.29 (0.28999... in binary) at their own digits.
    const qreal scaled = x * m_factor;
    // With factor 100, 0.299 gives 29.9, cut to 29 and stored as 0.29. floor() goes down for
    // negatives too: with factor 1, -1.5 becomes -2.
    const qreal v = std::floor(scaled + 1e-9 * std::max<qreal>(1, std::abs(scaled))) / m_factor;
    if (v == m_value)
        return;
    m_value = v;
    emit valueChanged();
}

void CNumberInput::applyValue(qreal x)
{
    if (x < m_minimum) {
        storeValue(m_minimum);
        setIncreasable(true);
        setDecreasable(false);
    } else if (x > m_maximum) {
        storeValue(m_maximum);
        setDecreasable(true);
        setIncreasable(false);
    } else {
        setIncreasable(x != m_maximum);
        setDecreasable(x != m_minimum);
        storeValue(x);
    }
}

void CNumberInput::setIncreasable(bool value)
{
    if (value == m_increasable)
        return;
    m_increasable = value;
    emit increasableChanged();
}

void CNumberInput::setDecreasable(bool value)
{
    if (value == m_decreasable)
        return;
    m_decreasable = value;
    emit decreasableChanged();
}

void CNumberInput::setValue(qreal val)
{
    if (val != m_value)
        applyValue(val);
}

void CNumberInput::setMinimum(qreal value)
{
    if (value == m_minimum)
        return;
    m_minimum = value;
    emit miNimumChanged();
}

void CNumberInput::setMaximum(qreal value)
{
    if (value == m_maximum)
        return;
    m_maximum = value;
    emit maXimumChanged();
}

void CNumberInput::setStep(qreal value)
{
    if (value == m_step)
        return;
    m_step = value;
    emit stepChanged();
}

void CNumberInput::setPrecision(int value)
{
    if (value == m_precision)
        return;
    m_precision = value;
    m_factor = value <= 0 ? 1 : std::pow(10.0, value);
    emit precisionChanged();
    // Digits already cut do not come back: 1.29 at precision 1 becomes 1.2 and stays 1.2 at
    // precision 2.
    storeValue(m_value);
}

void CNumberInput::setAutorepeat(bool value)
{
    if (value == m_autorepeat)
        return;
    m_autorepeat = value;
    emit autorepeatChanged();
}

void CNumberInput::setDirection(int value)
{
    if (value == m_direction)
        return;
    m_direction = value;
    emit directionChanged();
}

void CNumberInput::increase()
{
    setDirection(Ek::Increase);
    const qreal next = m_value + m_step;
    if (next != m_value)
        applyValue(next);
}

void CNumberInput::decrease()
{
    setDirection(Ek::Decrease);
    const qreal next = m_value - m_step;
    if (next != m_value)
        applyValue(next);
}
