/*
 * Runs a script in a web view and turns its asynchronous callback into a plain return value.
 */
#include "webviewscript.h"

#include <QJSEngine>
#include <QJSValue>
#include <QQmlEngine>
#include <QtTest>

QVariant runViewScript(QObject *view, const QString &script)
{
    QJSEngine *engine = qmlEngine(view);
    if (!engine)
        return QStringLiteral("no result");
    // The callback fills box later, while qWaitFor processes events; the separate done flag lets
    // an undefined result end the wait too.
    QJSValue run = engine->evaluate(QStringLiteral(
        "(function(view, script) { var box = { done: false };"
        " view.runJavaScript(script, 1, function(result) { box.value = result; box.done = true });"
        " return box })"));
    QJSValue box = run.call({engine->newQObject(view), script});
    if (!QTest::qWaitFor([&box] { return box.property("done").toBool(); }, 10000))
        return QStringLiteral("no result");
    return box.property("value").toVariant();
}
