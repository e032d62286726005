#include "sceneitems.h"

#include <QQuickItem>
#include <QRectF>
#include <QRegularExpression>
#include <QStringList>
#include <QTest>
#include <QWindow>

#include <algorithm>

namespace {

QString typeName(const QObject *o)
{
    QString name = QString::fromLatin1(o->metaObject()->className());
    name.remove(QRegularExpression(QStringLiteral("_QMLTYPE_\\d+.*$")));
    name.remove(QRegularExpression(QStringLiteral("^QQuick")));
    if (!o->objectName().isEmpty())
        name += "#" + o->objectName();
    return name;
}

} // namespace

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
    const QByteArray prefix = QByteArray(type) + "_QMLTYPE_";
    for (const QMetaObject *m = o->metaObject(); m; m = m->superClass())
        if (QByteArray(m->className()).startsWith(prefix))
            return true;
    return false;
}

QString describe(const QQuickItem *item)
{
    QStringList path;
    for (const QQuickItem *i = item; i && path.size() < 7; i = i->parentItem())
        path.prepend(typeName(i));
    return path.join(QLatin1Char('/'));
}

QString rectText(const QRectF &r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(qRound(r.x())).arg(qRound(r.y())).arg(qRound(r.width())).arg(qRound(r.height()));
}

QString plainText(const QQuickItem *text)
{
    QString s = text->property("text").toString();
    if (text->property("textFormat").toInt() != 0 /* PlainText */ && s.contains(QLatin1Char('<'))) {
        s.replace(QRegularExpression(QStringLiteral("<style>.*</style>")), QString());
        s.replace(QRegularExpression(QStringLiteral("<br\\s*/?>")), QStringLiteral(" "));
        s.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    }
    return s.simplified();
}

QList<QQuickItem *> tabButtons(QQuickItem *box)
{
    QList<QQuickItem *> tabs;
    for (QQuickItem *i : itemsUnder(box))
        if (isQmlType(i, "Button") && i->parentItem() && i->parentItem()->parentItem()
                && i->parentItem()->parentItem()->parentItem() == box)
            tabs << i;
    std::sort(tabs.begin(), tabs.end(), [](QQuickItem *a, QQuickItem *c) { return a->x() < c->x(); });
    return tabs;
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
