// Screenshots of the real root in every main layout state and of a page with every common
// control, kept in the build's test-artifacts folder; the runs must give no QML warning.

#include "frames/framesmodel.h"
#include "shell/mainwindow.h"
#include "shell/startup.h"
#include "shell/webcamglobal.h"

#include <QApplication>
#include <QDir>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QRegularExpression>
#include <QTranslator>
#include <QtTest>

// The two screenshot tests each build a MainWindow of their own and stop its background work at
// the end, so neither needs state left by the other. The text test needs no window: it loads
// translation files from the resources and questions them directly.
class TstRootShell : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The QML type registry is process-wide, so one call here serves the windows of both later
        // tests.
        Startup::registerQmlTypes();
        QDir().mkpath(QStringLiteral(KELVORA_ARTIFACTS));
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    }
    void layoutStates();
    void controlsPage();
    void russianTexts_data();
    void russianTexts();
};

// File and context are separate columns because a file can hold more than the context it is named
// after: the "dialog host" row looks up Dialog in the KelvoraRoot file, while the other rows use
// one name for both.
void TstRootShell::russianTexts_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("context");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("russian");
    QTest::newRow("root") << "KelvoraRoot" << "KelvoraRoot" << "Timing" << QString::fromUtf8("Монтаж");
    QTest::newRow("dialog host") << "KelvoraRoot" << "Dialog" << "Loading..." << QString::fromUtf8("Загрузка...");
    QTest::newRow("number field") << "NumberInput3" << "NumberInput3" << "Press Enter to set value"
                                  << QString::fromUtf8("Нажмите Enter, чтобы установить значение");
    QTest::newRow("loading dialog") << "LoadDialog" << "LoadDialog" << "Completed" << QString::fromUtf8("Завершено");
    QTest::newRow("confirmation") << "ConfirmDialog" << "ConfirmDialog" << "Cancel" << QString::fromUtf8("Отмена");
    QTest::newRow("messages") << "MessagesBox" << "MessagesBox" << "Clean messages" << QString::fromUtf8("Очистить сообщения");
    QTest::newRow("RAM preview") << "QRamPreview" << "QRamPreview" << "Caching" << QString::fromUtf8("Кэширование");
    QTest::newRow("notice") << "ChangesWillTakeEffect" << "ChangesWillTakeEffect"
                            << "Changes will take effect the next time you start Kelvora"
                            << QString::fromUtf8("Изменения вступят в силу при следующем запуске Kelvora");
}

void TstRootShell::russianTexts()
{
    QFETCH(QString, file);
    QFETCH(QString, context);
    QFETCH(QString, source);
    QTranslator translator;
    QVERIFY(translator.load(file + QStringLiteral(".ru_RU"), QStringLiteral(":/translation")));
    // The translator is not installed but asked directly. A text it lacks comes back empty and
    // fails against the row's "russian" column, whereas a lookup through the application would
    // fall back to the English source.
    QTEST(translator.translate(context.toUtf8().constData(), source.toUtf8().constData()), "russian");
}

void TstRootShell::layoutStates()
{
    MainWindow window(nullptr, {QStringLiteral("kelvora")});
    QVERIFY(window.errors().isEmpty());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QQuickItem *root = window.rootObject();
    QVERIFY(root);

    const QStringList states = {
        QStringLiteral("captureUIisOn"), QStringLiteral("captureUIisOn_compacted"),
        QStringLiteral("captureUIisOn_maximized"), QStringLiteral("timingUIisOn"),
        QStringLiteral("timingUIisOn_compacted"), QStringLiteral("timingUIisOn_maximized"),
        QStringLiteral("playbackUIisOn"), QStringLiteral("playbackUIisOn_compacted"),
        QStringLiteral("playbackUIisOn_maximized"), QStringLiteral("docsUIisOn"),
    };
    for (const QString &state : states) {
        window.webcamGlobal()->setMainTabsState(state);
        // The state is set on the WebcamGlobal object but read back from the root item, so this
        // wait shows that the change has reached the QML side.
        QTRY_COMPARE(root->property("layoutState").toString(), state);
        QTest::qWait(50);
        const QImage shot = window.grabWindow();
        // A null image means the grab itself failed; testing it first keeps that apart from a
        // failure to write the file.
        QVERIFY(!shot.isNull());
        QVERIFY(shot.save(QStringLiteral(KELVORA_ARTIFACTS "/root-%1.png").arg(state)));
    }
    window.webcamGlobal()->setMainTabsState(QStringLiteral("captureUIisOn"));
    window.shutdownBackgroundWork();
}

void TstRootShell::controlsPage()
{
    // This window is not shown; it supplies the objects that the page sees by name. Being declared
    // before the view, it is destroyed after it, so the raw pointers in the view's context outlive
    // their user.
    MainWindow window(nullptr, {QStringLiteral("kelvora")});
    QQuickView view;
    QQmlContext *context = view.rootContext();
    context->setContextProperty(QStringLiteral("MainWindow"), &window);
    context->setContextProperty(QStringLiteral("FramesModel"), window.framesModel());
    context->setContextProperty(QStringLiteral("WebcamGlobal"), window.webcamGlobal());
    for (const auto &entry : MainWindow::contextConstants())
        context->setContextProperty(entry.first, entry.second);
    // The context is filled before this call because setSource on a local file builds the page at
    // once and evaluates its bindings against the names known by then.
    view.setSource(QUrl::fromLocalFile(QStringLiteral(KELVORA_QML_PAGES "/ControlsPage.qml")));
    QVERIFY2(view.errors().isEmpty(), qPrintable(view.errors().value(0).toString()));
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QTest::qWait(100);
    const QImage shot = view.grabWindow();
    // The view takes its size from the page's root item, and the grab is measured in device
    // pixels, so 1000 by 700 holds at a scale factor of 1.
    QCOMPARE(shot.size(), QSize(1000, 700));
    QVERIFY(shot.save(QStringLiteral(KELVORA_ARTIFACTS "/controls.png")));
    window.shutdownBackgroundWork();
}

QTEST_MAIN(TstRootShell)
#include "tst_rootshell.moc"
