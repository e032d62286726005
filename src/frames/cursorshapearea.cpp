/*
 * Sets the item's mouse cursor and emits cursorShapeChanged() when the shape differs from the last
 * one set; the first call always counts as different.
 */
#include "frames/cursorshapearea.h"

#include <QCursor>

CursorShapeArea::CursorShapeArea(QQuickItem *parent) : QQuickItem(parent) {}

Qt::CursorShape CursorShapeArea::cursorShape() const
{
    return cursor().shape();
}

void CursorShapeArea::setCursorShape(Qt::CursorShape cursorShape)
{
    if (m_lastShape == cursorShape)
        return;
    setCursor(QCursor(cursorShape));
    emit cursorShapeChanged();
    m_lastShape = cursorShape;
}
