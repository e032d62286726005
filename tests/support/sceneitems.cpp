#include "sceneitems.h"

#include <QQuickItem>
#include <QTest>
#include <QWindow>

QList<QQuickItem *> itemsUnder(QQuickItem *root)
{
    QList<QQuickItem *> items;
    const QList<QQuickItem *> children = root->childItems();
    for (QQuickItem *child : children)
        items << child << itemsUnder(child);
    return items;
}

QPoint centreOf(const QQuickItem *item)
{
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

void altDrag(QWindow *window, QPoint from, QPoint to)
{
    QTest::keyPress(window, Qt::Key_Alt, Qt::AltModifier);
    QTest::mousePress(window, Qt::LeftButton, Qt::AltModifier, from);
    QTest::mouseMove(window, (from + to) / 2);
    QTest::mouseMove(window, to);
    QTest::mouseRelease(window, Qt::LeftButton, Qt::AltModifier, to);
    QTest::keyRelease(window, Qt::Key_Alt);
}
