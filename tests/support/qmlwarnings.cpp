#include "qmlwarnings.h"

#include <QRegularExpression>
#include <QtTest>

void failOnQmlWarnings()
{
    // Qt WebEngine's own lines about its value types are not ours.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(
            "^(?!.*QWebEngine\\w+ is neither a QObject).*(qrc:/|\\.qml|QML|qml:|ReferenceError|TypeError|Binding loop)")));
}
