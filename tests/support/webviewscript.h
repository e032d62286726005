#pragma once

#include <QString>
#include <QVariant>

class QObject;

// Runs `script` in the application's own script world of a QML WebEngineView (page scripts are
// off) and waits up to 10 s for its result; "no result" when none came.
QVariant runViewScript(QObject *view, const QString &script);
