#pragma once

#include <QList>
#include <QPoint>
#include <QString>

class QObject;
class QQuickItem;
class QRectF;
class QWindow;

// The items of a window's scene as the tests look for them and click them.

// Every item under `root` in the visual tree, depth first: the items a Repeater or a Loader
// makes, and an open drop panel, are not QObject children of what shows them.
QList<QQuickItem *> itemsUnder(QQuickItem *root);

// The middle of `item` in the window, where a click on it goes.
QPoint centreOf(const QQuickItem *item);

// Whether `o` is an instance of the QML type `type` or of a type built on it.
bool isQmlType(const QObject *o, const char *type);

// The item's place in the scene, for a failure message: its last ancestors' types and names.
QString describe(const QQuickItem *item);

QString rectText(const QRectF &r);

// The user's text of a Text item: rich text without its tags and entities.
QString plainText(const QQuickItem *text);

// The tab buttons of a tab box, left to right.
QList<QQuickItem *> tabButtons(QQuickItem *box);
// Alt held and the left button dragged from `from` to `to` in `window`: the timeline's move.
void altDrag(QWindow *window, QPoint from, QPoint to);
