/*
 * Checks how the window's settings store saves, types, groups and removes values, and that stored
 * tab opacities reach the visible QML and survive it. Tests go through MainWindow's setting
 * methods, while plain QSettings objects on the same store prepare it or inspect it from outside.
 * The store is cleared before a test or data row, since it is shared by the windows and outlives
 * them. Where a value has to make the trip through the file, one window or QSettings object writes
 * it and is destroyed before the next one reads.
 */
#include "shell/globalconstants.h"
#include "shell/mainwindow.h"
#include "shell/startup.h"
#include "qmlwarnings.h"

#include <QJSValue>
#include <QQuickItem>
#include <QSettings>
#include <QtTest>

// The settings store as the QML reads and writes it.
class TstMainWindowSettings : public QObject
{
    Q_OBJECT

private slots:
    // The QML types have to be registered before the first window loads its QML.
    void initTestCase() { Startup::registerQmlTypes(); }
    void init();
    void storedValuesComeBackTyped_data();
    void storedValuesComeBackTyped();
    void groupRecordsUseCleanedNames();
    void groupHoldsDirectChildrenOnly();
    void clearingOneGroupLeavesTheOthers();
    void wholeStoreIsNeverCleared_data();
    void wholeStoreIsNeverCleared();
    void displayTabsKeepTheirOpacity();

private:
    // Just a program name, so the window is given no project to open.
    static QStringList args() { return {QStringLiteral("kelvora")}; }
};

void TstMainWindowSettings::init()
{
    failOnQmlWarnings();
    // Rows reuse the same keys, so a value left by one row would break "first start", which needs
    // an empty store.
    QSettings(vendorName, productEditionName).clear();
}

void TstMainWindowSettings::storedValuesComeBackTyped_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("stored"); // invalid: nothing stored
    QTest::addColumn<QVariant>("defval");
    QTest::addColumn<QVariant>("expected");

    // With nothing stored, the default comes back unchanged.
    QTest::newRow("first start") << "floatingRowY" << QVariant() << QVariant(100) << QVariant(100);
    QTest::newRow("int") << "floatingRowY" << QVariant(120) << QVariant(100) << QVariant(120);
    // Read back, this is the text "false". It has to become the bool false, not true for being a
    // non-empty text.
    QTest::newRow("bool false") << "doubleDecker" << QVariant(false) << QVariant(true) << QVariant(false);
    QTest::newRow("double") << "zeitRafferFreq" << QVariant(2.5) << QVariant(7.0) << QVariant(2.5);
    // The default decides the type: "high" is no int, so 100 is returned instead of a 0 from a
    // failed conversion.
    QTest::newRow("not a number") << "floatingRowY" << QVariant("high") << QVariant(100) << QVariant(100);
    QTest::newRow("text") << "lastvideodir" << QVariant("/v/a.avi") << QVariant("") << QVariant("/v/a.avi");
    // QML can hand over a number wrapped in a QJSValue; it has to be unwrapped to a plain 40
    // before it is stored.
    QTest::newRow("from the QML") << "capPreviewOpacity" << QVariant::fromValue(QJSValue(40)) << QVariant(100)
                                  << QVariant(40);
    // A map keeps the types of its entries in the file, so 12 is an int again although no default
    // is there to tell the type.
    QTest::newRow("record") << "lastprojects/x" << QVariant(QVariantMap{{"frames", 12}, {"name", "x"}})
                            << QVariant() << QVariant(QVariantMap{{"frames", 12}, {"name", "x"}});
}

void TstMainWindowSettings::storedValuesComeBackTyped()
{
    QFETCH(QString, key);
    QFETCH(QVariant, stored);
    QFETCH(QVariant, defval);
    QFETCH(QVariant, expected);

    {
        // This window lives in its own block, so it is gone before the second one is built and
        // cannot serve the value from memory.
        MainWindow window(nullptr, args());
        if (stored.isValid())
            window.addSetting(key, stored);
    }
    // A fresh store reads the file back, where every scalar is text.
    MainWindow window(nullptr, args());
    const QVariant value = window.getSetting(key, defval);
    QCOMPARE(value, expected);
    // Checked separately because variants of different numeric types can compare equal, such as
    // int 100 and double 100.0.
    QCOMPARE(value.metaType(), expected.metaType());
}

void TstMainWindowSettings::groupRecordsUseCleanedNames()
{
    MainWindow window(nullptr, args());
    const QVariantMap record{{"name", "take+one"}, {"frames", 24}, {"path", "/p/take+one.orvx"}};
    // The name used as key is cleaned to "takeone", but the record is stored untouched and still
    // holds "take+one" in its name and path.
    window.setGroupSetting(LastProjectsKey, QStringLiteral("take+one"), record);
    // The group name is cleaned too: "book(marks)" becomes "bookmarks" and is read back through
    // BookmarksGroupKey. The space in "Start page" is kept.
    window.setGroupSetting(QStringLiteral("book(marks)"), QStringLiteral("Start page"), QStringLiteral("index.html"));

    const QVariantMap projects = window.getGroupSetting(LastProjectsKey);
    QCOMPARE(projects.keys(), QStringList{"takeone"});
    QCOMPARE(projects.value("takeone"), QVariant(record));
    QCOMPARE(window.getGroupSetting(BookmarksGroupKey),
             QVariantMap({{"Start page", QStringLiteral("index.html")}}));

    window.clearSetting(LastProjectsKey + "/take+one"); // the uncleaned name removes nothing
    QCOMPARE(window.getGroupSetting(LastProjectsKey).size(), 1);
    window.clearSetting(LastProjectsKey + "/takeone");
    QCOMPARE(window.getGroupSetting(LastProjectsKey), QVariantMap());
    // An unknown group gives an empty map, the same as a group whose last entry was removed.
    QCOMPARE(window.getGroupSetting(QStringLiteral("absent")), QVariantMap());
}

void TstMainWindowSettings::groupHoldsDirectChildrenOnly()
{
    MainWindow window(nullptr, args());
    window.addSetting(QStringLiteral("bookmarks/a"), 1);
    window.addSetting(QStringLiteral("bookmarks/b"), 2);
    // One level too deep, so neither "deeper" nor "c" may appear in the group.
    window.addSetting(QStringLiteral("bookmarks/deeper/c"), 3);
    // Shares the first letters with the group but has no slash after them, so a plain prefix match
    // would wrongly count it.
    window.addSetting(QStringLiteral("bookmarksExtra"), 4);
    QCOMPARE(window.getGroupSetting(BookmarksGroupKey).keys(), QStringList({"a", "b"}));
}

void TstMainWindowSettings::clearingOneGroupLeavesTheOthers()
{
    MainWindow window(nullptr, args());
    window.setGroupSetting(BookmarksGroupKey, QStringLiteral("Start"), QStringLiteral("index.html"));
    window.setGroupSetting(BookmarksGroupKey, QStringLiteral("Capture"), QStringLiteral("capture.html"));
    window.setGroupSetting(LastProjectsKey, QStringLiteral("take"), QVariantMap{{"frames", 3}});
    window.addSetting(QStringLiteral("floatingRowY"), 120);
    // A key of a third group, which has to survive the clearing of the bookmarks.
    window.addSetting(QStringLiteral("subPreviewWindow/maximize"), true);

    window.clearGroupSetting(BookmarksGroupKey);
    QCOMPARE(window.getGroupSetting(BookmarksGroupKey), QVariantMap());
    QCOMPARE(window.getGroupSetting(LastProjectsKey).keys(), QStringList{"take"});
    // The default of 100 differs from the stored 120, so a lost value would be noticed.
    QCOMPARE(window.getSetting(QStringLiteral("floatingRowY"), 100), QVariant(120));
    QCOMPARE(window.getSetting(QStringLiteral("subPreviewWindow/maximize"), false), QVariant(true));

    // A group name removes the whole group through clearSetting too.
    window.clearSetting(LastProjectsKey);
    QCOMPARE(window.getGroupSetting(LastProjectsKey), QVariantMap());
    QCOMPARE(window.getSetting(QStringLiteral("floatingRowY"), 100), QVariant(120));
}

// QSettings drops surplus slashes, so a name made of slashes is the same as no name, and removing
// no name would remove every key. Both clearing methods have to refuse such names.
void TstMainWindowSettings::wholeStoreIsNeverCleared_data()
{
    QTest::addColumn<bool>("group");
    QTest::addColumn<QString>("name");

    QTest::newRow("clearSetting empty") << false << "";
    QTest::newRow("clearSetting slash") << false << "/";
    QTest::newRow("clearSetting slashes") << false << "//";
    QTest::newRow("clearGroupSetting empty") << true << "";
    QTest::newRow("clearGroupSetting slash") << true << "/";
}

void TstMainWindowSettings::wholeStoreIsNeverCleared()
{
    QFETCH(bool, group);
    QFETCH(QString, name);
    MainWindow window(nullptr, args());
    // One plain key and one group, so a loss of either kind is seen below.
    window.addSetting(QStringLiteral("floatingRowY"), 120);
    window.setGroupSetting(BookmarksGroupKey, QStringLiteral("Start"), QStringLiteral("index.html"));
    // The refusal must be logged on both routes; without the message the test fails.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("refused to clear every setting"));
    if (group)
        window.clearGroupSetting(name);
    else
        window.clearSetting(name);
    QCOMPARE(window.getSetting(QStringLiteral("floatingRowY"), 100), QVariant(120));
    QCOMPARE(window.getGroupSetting(BookmarksGroupKey).size(), 1);
}

// The three tabs under the capture display start from their stored opacity and leave it stored.
void TstMainWindowSettings::displayTabsKeepTheirOpacity()
{
    // Three different values, so a mix-up of the tabs is noticed. The 0 has to be kept as a stored
    // value and not be taken for a missing one.
    const QList<QPair<QString, int>> tabs = {{"capPreviewOpacity", 40}, {"refPreviewOpacity", 0}, {"liveViewOpacity", 70}};
    {
        // Closed before the window is built, so the values are in the store when the QML reads
        // them.
        QSettings settings(vendorName, productEditionName);
        for (const auto &tab : tabs)
            settings.setValue(tab.first, tab.second);
    }
    {
        MainWindow window(nullptr, args());
        window.resize(1280, 800);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Walks the visual tree level by level: an item is taken from the front and its children
        // are added at the back, until none are left.
        QList<QQuickItem *> items{window.contentItem()};
        QHash<QString, QQuickItem *> shown;
        while (!items.isEmpty()) {
            QQuickItem *item = items.takeFirst();
            items << item->childItems();
            // The class name of a type defined in QML carries a generated suffix, so just its
            // beginning is compared.
            if (QByteArray(item->metaObject()->className()).startsWith("DisplayTab"))
                shown.insert(item->property("propertyName").toString(), item);
        }
        for (const auto &tab : tabs) {
            // A tab that was not found gives a null pointer, which the next check reports under
            // the tab's name.
            QQuickItem *item = shown.value(tab.first);
            QVERIFY2(item && item->isVisible(), qPrintable(tab.first));
            QCOMPARE(item->property("value").toInt(), tab.second);
            // The tab's caption shows the value.
            bool captioned = false;
            // The same kind of walk inside the tab, ending at the first visible part whose text is
            // the value with a percent sign, such as "40%".
            QList<QQuickItem *> parts = item->childItems();
            while (!parts.isEmpty() && !captioned) {
                QQuickItem *part = parts.takeFirst();
                parts << part->childItems();
                captioned = part->isVisible() && part->property("text").toString() == QString::number(tab.second) + "%";
            }
            QVERIFY2(captioned, qPrintable(tab.first));
        }
        // Called while the window still exists, before the block destroys it.
        window.shutdownBackgroundWork();
    }
    // A new reader after the window is gone: showing and closing it must not have replaced the
    // stored values with defaults.
    QSettings settings(vendorName, productEditionName);
    for (const auto &tab : tabs)
        QCOMPARE(settings.value(tab.first).toInt(), tab.second);
}

QTEST_MAIN(TstMainWindowSettings)
#include "tst_mainwindow_settings.moc"
