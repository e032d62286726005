/*
 * Checks the program's start-up: the locale it takes, the translators it installs, the texts and
 * pictures these lead to, the display of QML errors and the order of type registration. The tests
 * call functions of Startup and compare what they return or what Qt reports afterwards.
 * Translators act on the whole application, so tests that install them keep the pointers in one
 * shared list. QtTest runs cleanup() after each test function and each data row, which empties
 * that list, so no row sees the language of the one before.
 */
#include "shell/startup.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFileInfo>
#include <QPixmap>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTranslator>
#include <QXmlStreamReader>
#include <QtTest>

class TstStartup : public QObject
{
    Q_OBJECT

private slots:
    void chooseLocale_data();
    void chooseLocale();
    void cleanup() { removeTranslators(); }
    void translationNames();
    void translators_data();
    void translators();
    void contextsInTheirTranslatorsFiles();
    void splashPicture();
    void qmlErrorsShowOrangeRoot();
    void qmlTypesRegisteredOnceInOrder();

private:
    // Owned here: what installTranslators() returns is stored before the first check that can
    // fail, so cleanup() can still delete it when a failed QCOMPARE leaves the test early.
    QList<QTranslator *> m_installed;
    // Not among the slots, as QtTest would run it as a test.
    void removeTranslators();
};

void TstStartup::chooseLocale_data()
{
    // A QVariant, so that rows can pass no value at all or one that is not a string.
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("system");
    QTest::addColumn<QString>("expected");

    QTest::newRow("english on a russian system") << QVariant(QStringLiteral("en_US")) << "ru_RU" << "en_US";
    QTest::newRow("russian stored") << QVariant(QStringLiteral("ru_RU")) << "de_DE" << "ru_RU";
    // The system's locale comes back as it is, although it is neither English nor Russian.
    QTest::newRow("unknown locale ignored") << QVariant(QStringLiteral("de_DE")) << "fr_FR" << "fr_FR";
    QTest::newRow("nothing stored") << QVariant() << "ru_RU" << "ru_RU";
    QTest::newRow("a number is ignored") << QVariant(42) << "en_GB" << "en_GB";
    QTest::newRow("case matters") << QVariant(QStringLiteral("RU_ru")) << "en_US" << "en_US";
}

void TstStartup::chooseLocale()
{
    QFETCH(QVariant, stored);
    QFETCH(QString, system);
    QFETCH(QString, expected);
    QCOMPARE(Startup::chooseLocale(stored, system), expected);
}

void TstStartup::translationNames()
{
    const QStringList names = Startup::translationNames();
    // Duplicates count: OrvanRobot takes two of the 62 places.
    QCOMPARE(names.size(), 62);
    QCOMPARE(names.first(), QStringLiteral("Main"));
    QCOMPARE(names.at(9), QStringLiteral("MainWindow"));
    QCOMPARE(names.count(QStringLiteral("OrvanRobot")), 2);
    QCOMPARE(names.last(), QStringLiteral("PreviewWindow_old"));
    QCOMPARE(Startup::cameraTranslationNames(),
             QStringList({QStringLiteral("QCanonCamWindow"), QStringLiteral("QCanonCamLiveViewThread")}));
}

void TstStartup::removeTranslators()
{
    for (QTranslator *t : std::as_const(m_installed)) {
        QCoreApplication::removeTranslator(t);
        delete t;
    }
    // cleanup() also runs after tests that install nothing; pointers left in the list would be
    // deleted a second time.
    m_installed.clear();
}

void TstStartup::translators_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("dslr");
    QTest::addColumn<QString>("images");
    QTest::addColumn<QString>("lookIn"); // Qt's own file dialog

    QTest::newRow("russian") << "ru_RU" << QStringLiteral("Зеркальная камера") << QStringLiteral("Изображения")
                             << QStringLiteral("Перейти к:");
    QTest::newRow("english has no files") << "en_US" << "DSLR" << "Images" << "Look in:";
    // Qt has German texts, the program none: its dialogs stay English with the rest.
    QTest::newRow("german falls back to the sources") << "de_DE" << "DSLR" << "Images" << "Look in:";
    // The part after the last underscore has to be dropped: ru_RU_x gives ru_RU.
    QTest::newRow("russian variant falls back to ru_RU") << "ru_RU_x" << QStringLiteral("Зеркальная камера")
                                                          << QStringLiteral("Изображения") << QStringLiteral("Перейти к:");
}

void TstStartup::translators()
{
    QFETCH(QString, locale);
    QFETCH(QString, dslr);
    QFETCH(QString, images);
    QFETCH(QString, lookIn);

    m_installed = Startup::installTranslators(QCoreApplication::instance(), locale);
    // The 62 names and the 2 camera names make 64, and one more translator joins them. The count
    // is the same in each row, so a locale without texts of its own does not shorten the list.
    QCOMPARE(m_installed.size(), 65);
    // translate() returns the source text when no installed translator knows it, which is why the
    // English and German rows expect the keys themselves.
    QCOMPARE(QCoreApplication::translate("MainWindow", "DSLR"), dslr);
    QCOMPARE(QCoreApplication::translate("Ek", "Images"), images);
    QCOMPARE(QCoreApplication::translate("QFileDialog", "Look in:"), lookIn);
}

// A context that has a translator of its own name lives in that translator's file; its texts
// would otherwise hang on another translator's file.
void TstStartup::contextsInTheirTranslatorsFiles()
{
    const QStringList names = Startup::translationNames() + Startup::cameraTranslationNames();
    QStringList checked;
    QDirIterator files(QStringLiteral(KELVORA_TRANSLATION_SOURCES), {QStringLiteral("*.ts")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        // The name up to its first dot: MainWindow.ru_RU.ts gives MainWindow.
        const QString file = QFileInfo(path).fileName().section(QLatin1Char('.'), 0, 0);
        QFile source(path);
        QVERIFY(source.open(QIODevice::ReadOnly));
        QXmlStreamReader xml(&source);
        // Set by a context element and cleared by the first name element after it, so that a name
        // elsewhere in the file is not taken for a context's.
        bool inContext = false;
        while (!xml.atEnd()) {
            xml.readNext();
            if (!xml.isStartElement())
                continue;
            if (xml.name() == QLatin1String("context")) {
                inContext = true;
            } else if (inContext && xml.name() == QLatin1String("name")) {
                inContext = false;
                const QString context = xml.readElementText();
                if (!names.contains(context))
                    continue;
                QVERIFY2(context == file, qPrintable(context + QStringLiteral(" is in ") + path));
                const QString folder = Startup::cameraTranslationNames().contains(context)
                        ? QStringLiteral(":/_CanonCamera/translation")
                        : QStringLiteral(":/translation");
                // Loaded but never installed, so it needs no place in m_installed.
                QTranslator translator;
                QVERIFY2(translator.load(context + QStringLiteral(".ru_RU"), folder), qPrintable(context));
                checked << context;
            }
        }
        // atEnd() is also true after a parse error; this check tells a broken file from one read
        // to its end.
        QVERIFY2(!xml.hasError(), qPrintable(path + QStringLiteral(": ") + xml.errorString()));
    }
    // A walk that found no files would pass the loop without a check. One name from each list
    // shows that both resource folders were reached.
    QVERIFY(checked.contains(QStringLiteral("PreviewWindow_old")));
    QVERIFY(checked.contains(QStringLiteral("QCanonCamWindow")));
}

void TstStartup::splashPicture()
{
    QCOMPARE(Startup::splashPath(), QStringLiteral(":/images/pellar/splash.png"));
    const QPixmap splash(Startup::splashPath());
    QVERIFY(!splash.isNull());
    for (const char *edition : {"lisk", "vorn"})
        QVERIFY(!QPixmap(QStringLiteral(":/images/%1/splash.png").arg(QLatin1String(edition))).isNull());

    // The subtitle under the film strip is painted in the installed language.
    const QRect subtitle(40, 318, 260, 24);
    const QImage bare = splash.toImage().copy(subtitle);
    // Painted before any translator is installed, so the subtitle has its source text; after the
    // next line it would be Russian.
    const QImage english = Startup::splashPixmap().toImage().copy(subtitle);
    m_installed = Startup::installTranslators(QCoreApplication::instance(), QStringLiteral("ru_RU"));
    const QImage russian = Startup::splashPixmap().toImage().copy(subtitle);
    QVERIFY(english != bare);
    QVERIFY(russian != bare);
    QVERIFY(russian != english);
}

void TstStartup::qmlErrorsShowOrangeRoot()
{
    QQuickView view;
    // Has to be announced before setSource() prints it. QtTest also fails the test if the
    // announced message never comes.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("missing\\.qml"));
    view.setSource(QUrl(QStringLiteral("qrc:/missing.qml")));
    QVERIFY(!view.errors().isEmpty());
    // Read while the failed load is still the view's state, before showQmlErrors() gives the view
    // a root. One error makes one line, ended by a newline.
    const QString expected = view.errors().first().description() + QStringLiteral("\n");

    QTest::ignoreMessage(QtDebugMsg, "Err");
    QVERIFY(Startup::showQmlErrors(&view));
    QQuickItem *root = view.rootObject();
    QVERIFY(root);
    QCOMPARE(root->property("color").value<QColor>(), QColor(QStringLiteral("#FF9900")));
    QCOMPARE(root->property("errorText").toString(), expected);
    QCOMPARE(root->position(), QPointF(0, 0));

    // A view without a source has no errors, so there is nothing to show and the result is false.
    QQuickView empty;
    QVERIFY(!Startup::showQmlErrors(&empty));
}

// Type ids count registrations: the eleven modules take the eleven ids between two probes.
void TstStartup::qmlTypesRegisteredOnceInOrder()
{
    // With 100 as the id of this probe, WebCamera has to get 101, IntervalTimer 111 and the second
    // probe 112. A type registered twice, left out or moved shifts an id and fails a comparison.
    const int before = qmlRegisterType<QObject>("KelvoraProbe", 1, 0, "Before");
    Startup::registerQmlTypes();
    const int after = qmlRegisterType<QObject>("KelvoraProbe", 1, 0, "After");
    const QStringList modules = {"WebCamera", "Progress", "CNumberInput", "Histogram", "CRamPreview",
                                 "Ek", "WheelArea", "CursorShapeArea", "CanonCamera", "WinSpecific",
                                 "IntervalTimer"};
    for (int i = 0; i < modules.size(); ++i) {
        const QByteArray name = modules.at(i).toLatin1();
        // Each module holds a type of its own name in version 1.0, so one string serves as both
        // module and type.
        QCOMPARE(qmlTypeId(name.constData(), 1, 0, name.constData()), before + 1 + i);
    }
    QCOMPARE(after, before + 1 + int(modules.size()));
}

// QPixmap and QQuickView need a GUI application object, which this macro's main() creates before
// it runs the tests.
QTEST_MAIN(TstStartup)
#include "tst_startup.moc"
