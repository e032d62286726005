#pragma once

#include <QList>
#include <QPoint>

class QObject;
class QQuickItem;

// The items of a window's scene as the tests look for them and click them.

// Every item under `root` in the visual tree, depth first: the items a Repeater or a Loader
// makes, and an open drop panel, are not QObject children of what shows them.
QList<QQuickItem *> itemsUnder(QQuickItem *root);

// The middle of `item` in the window, where a click on it goes.
QPoint centreOf(const QQuickItem *item);

// Whether `o` is an instance of the QML type `type` (a file name without ".qml") or of a type
// built on it.
bool isQmlType(const QObject *o, const char *type);
