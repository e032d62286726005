/*
 * Searches a scene through its visual children and tells an item's centre and QML type.
 */
#include "sceneitems.h"

#include <QQuickItem>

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

bool isQmlType(const QObject *o, const char *type)
{
    // The QML engine names a generated class like Panel_QMLTYPE_7; the number varies, so only the
    // part before it is compared.
    const QByteArray prefix = QByteArray(type) + "_QMLTYPE_";
    for (const QMetaObject *m = o->metaObject(); m; m = m->superClass())
        if (QByteArray(m->className()).startsWith(prefix))
            return true;
    return false;
}
