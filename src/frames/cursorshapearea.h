#pragma once

#include <QQuickItem>

#include <optional>

// Gives the mouse cursor a shape while it is over the item.
class CursorShapeArea : public QQuickItem
{
    Q_OBJECT
    Q_PROPERTY(Qt::CursorShape cursorShape READ cursorShape WRITE setCursorShape NOTIFY cursorShapeChanged)

public:
    explicit CursorShapeArea(QQuickItem *parent = nullptr);

    // The shape of the cursor the item has now.
    Qt::CursorShape cursorShape() const;
    Q_INVOKABLE void setCursorShape(Qt::CursorShape cursorShape);

signals:
    void cursorShapeChanged();

private:
    std::optional<Qt::CursorShape> m_lastShape;
};
