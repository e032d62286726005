/*
 * Drives the real main window with Qt Test and checks what its documentation tab and About dialog
 * show, which addresses are remembered and how bookmarks are stored. Each test builds its own
 * window with newWindow() after init() has emptied the settings. Tests that need a page switch the
 * tab through the WebcamGlobal object, wait until idle() reports a finished load, and then read
 * QML properties, run script in the page or grab the window. The view exists only while the tab is
 * shown, so the helpers look it up afresh on each call.
 */
#include "scripteddialogs.h"
#include "webviewscript.h"
#include "shell/ek.h"
#include "shell/globalconstants.h"
#include "shell/mainwindow.h"
#include "shell/startup.h"
#include "shell/webcamglobal.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QFile>
#include <QQuickItem>
#include <QSettings>
#include <QTemporaryDir>
#include <QJSValue>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlExpression>
#include <QTranslator>
#include <QtTest>

// The documentation tab in the real root QML: pages, address texts, bookmarks, the About dialog.
class TstWebFrame : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs init() and cleanup() around each test function, and once per row where a
    // function has a matching _data slot.
    void init();
    void cleanup();
    void pagesAndAddressTexts_data();
    void pagesAndAddressTexts();
    void bookmarksFromSettings();
    void bookmarkKeysAndLimit();
    void linksAndPictures_data();
    void linksAndPictures();
    void scrollBarScrollsPage();
    void aboutDialog();

private:
    // Stores the locale and installs the translators before the window is built, because QML texts
    // are translated as they are loaded and do not follow a translator installed later without a
    // retranslation.
    std::unique_ptr<MainWindow> newWindow(const QString &locale = QStringLiteral("en_US"))
    {
        QSettings(vendorName, productEditionName).setValue("localename", locale);
        installTranslators(locale);
        auto window = std::make_unique<MainWindow>(nullptr, QStringList{QStringLiteral("kelvora")});
        // The window takes ownership of the dialogs. The raw pointer is kept so that a test can
        // queue answers, and may be used only while that window lives.
        m_dialogs = new ScriptedDialogs;
        window->setDialogs(std::unique_ptr<Dialogs>(m_dialogs));
        window->resize(1280, 800);
        window->show();
        return window;
    }
    // Replaces the whole set of translators. A name is built from context and locale, so
    // "WebFrame" and "ru_RU" give ":/translation/WebFrame.ru_RU".
    void installTranslators(const QString &locale)
    {
        // Deleting a QTranslator also removes it from the application, so no separate
        // removeTranslator() call is needed.
        qDeleteAll(m_translators);
        m_translators.clear();
        for (const char *context : {"WebFrame", "MainWindow", "About", "AboutAndProperties", "KelvoraRoot"}) {
            auto *translator = new QTranslator;
            if (translator->load(QStringLiteral(":/translation/%1.%2").arg(context, locale)))
                QCoreApplication::installTranslator(translator);
            // Listed even if loading failed, so that the next call deletes it. Only a loaded
            // translator is installed.
            m_translators << translator;
        }
    }
    static QObject *webFrame(MainWindow *window) { return window->rootObject()->findChild<QObject *>("webFrame"); }
    // Null while the tab has no view. Do not keep the pointer across a change of tab, since the
    // view is dropped and built again.
    static QObject *view(MainWindow *window) { return webFrame(window)->property("view").value<QObject *>(); }
    static QString shown(MainWindow *window) { return webFrame(window)->property("shownUrl").toString(); }
    // Tells that a load has ended, not which page is shown. Right after a request the old page may
    // still count as idle, so callers that open a page also compare shown() with the address they
    // expect.
    static bool idle(MainWindow *window)
    {
        QObject *v = view(window);
        return v && !v->property("loading").toBool() && v->property("loadProgress").toInt() == 100;
    }
    static QVariant runScript(QObject *view, const QString &script) { return runViewScript(view, script); }
    // Turns a point inside an item into scene coordinates, which are the window coordinates the
    // QTest mouse functions take.
    static QPoint scenePoint(QObject *item, const QPointF &local)
    {
        return qobject_cast<QQuickItem *>(item)->mapToScene(local).toPoint();
    }
    // The part of a grab the web view covers, inside its frame.
    static QImage viewArea(MainWindow *window, const QImage &grab)
    {
        auto *item = qobject_cast<QQuickItem *>(view(window));
        if (!item || grab.isNull())
            return QImage();
        // Leaves out 6 pixels on each side, so a view of 800 by 600 yields an area of 788 by 588.
        const QRectF inner(6, 6, item->width() - 12, item->height() - 12);
        return grab.copy(item->mapRectToScene(inner).toRect());
    }
    // The view paints a page a frame or more after its load: grabs the window once the view's
    // area shows more than its background, differs from `before` and holds still.
    static QImage grabWithPage(MainWindow *window, const QImage &before = QImage())
    {
        QImage image;
        QImage last;
        // Called repeatedly by qWaitFor(). It keeps the latest grab of the whole window in
        // `image`, but judges only the part that belongs to the view.
        const auto painted = [&] {
            image = window->grabWindow();
            const QImage page = viewArea(window, image);
            if (page.isNull() || page == before)
                return false;
            // `last` starts as a null image, so the first grab never counts as still: at least two
            // equal grabs in a row are needed.
            const bool still = page == last;
            last = page;
            // The top left pixel stands for the background. With a background grey of 65, a pixel
            // counts as content from 106 upwards or 24 downwards. Every second pixel in both
            // directions is enough to find text or pictures, and the scan is skipped while the
            // area still changes.
            const int background = qGray(page.pixel(0, 0));
            for (int y = 0; still && y < page.height(); y += 2) {
                for (int x = 0; x < page.width(); x += 2) {
                    if (qAbs(qGray(page.pixel(x, y)) - background) > 40)
                        return true;
                }
            }
            return false;
        };
        // A timeout gives a null image. Saving that fails, so the QVERIFY around save() in the
        // tests reports a page that was never painted.
        return QTest::qWaitFor(painted, 10000) ? image : QImage();
    }
    // Gives the path for a screenshot and creates the folder first, because QImage::save() does
    // not create missing folders.
    QString artifact(const QString &name) const
    {
        QDir().mkpath(QStringLiteral(KELVORA_ARTIFACTS));
        return QDir(QStringLiteral(KELVORA_ARTIFACTS)).filePath(name);
    }

    // Not owned: it points into the window made by the latest newWindow() call.
    ScriptedDialogs *m_dialogs = nullptr;
    // Owned here and deleted by the next installTranslators() call.
    QList<QTranslator *> m_translators;
};

void TstWebFrame::init()
{
    // Empties the same store that newWindow() and the bookmark tests write to, so a locale or
    // bookmark from one test cannot reach the next.
    QSettings(vendorName, productEditionName).clear();
}

void TstWebFrame::cleanup()
{
    // Called for its clean-up half: the translators of the finished test are deleted. The test's
    // window, a local variable, is already gone by then.
    installTranslators(QStringLiteral("none"));
}

void TstWebFrame::pagesAndAddressTexts_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("docsTitle");
    // The address text expected for the exposure sheet. The docsText column is only a prefix, to
    // which the test adds the file name, as in "Docs: index.html".
    QTest::addColumn<QString>("sheetText");
    QTest::addColumn<QString>("docsText");
    QTest::newRow("English") << "en_US" << "Kelvora user guide" << "Exposure sheet" << "Docs";
    QTest::newRow("Russian") << "ru_RU" << QString::fromUtf8("Руководство пользователя Kelvora")
                             << QString::fromUtf8("Экспозиционный лист") << QString::fromUtf8("Документация");
    // A locale without a guide of its own reads the English one.
    QTest::newRow("German") << "de_DE" << "Kelvora user guide" << "Exposure sheet" << "Docs";
}

// One long walk in which each step relies on the state left by the one before: start page, second
// page, sheet of a new project, leaving and re-entering the tab, and switching between
// documentation and sheet.
void TstWebFrame::pagesAndAddressTexts()
{
    QFETCH(QString, locale);
    QFETCH(QString, docsTitle);
    QFETCH(QString, sheetText);
    QFETCH(QString, docsText);

    auto window = newWindow(locale);
    QVERIFY(QFile::exists(window->docsDir() + "index.html"));
    WebcamGlobal *global = window->webcamGlobal();
    QObject *frame = webFrame(window.get());
    QVERIFY(frame);
    // No web view exists while another tab is shown.
    QVERIFY(!view(window.get()));

    // First visit: the documentation start page.
    global->setCurrentActiveTab(Ek::DocsTab);
    QTRY_VERIFY_WITH_TIMEOUT(idle(window.get()), 15000);
    const QString home = fileUrlPrefix + window->docsDir() + "index.html";
    QCOMPARE(shown(window.get()), home);
    QCOMPARE(view(window.get())->property("title").toString(), docsTitle);
    QCOMPARE(frame->property("currUrlToDisplay").toString(), docsText + ": index.html");
    QCOMPARE(global->lastVisitedWebUrl(), home);
    QCOMPARE(frame->property("state").toString(), QString("Docs"));
    QVERIFY(grabWithPage(window.get()).save(artifact("webframe-docs-" + locale + ".png")));

    // Another documentation page becomes the last visited one.
    const QString capture = fileUrlPrefix + window->docsDir() + "capture.html";
    // A QML function with untyped parameters appears to C++ as taking QVariant, so arguments must
    // be passed as QVariant or the call is not matched at run time.
    QMetaObject::invokeMethod(frame, "show", Q_ARG(QVariant, capture));
    QTRY_VERIFY_WITH_TIMEOUT(idle(window.get()) && shown(window.get()) == capture, 15000);
    QCOMPARE(frame->property("currUrlToDisplay").toString(), docsText + ": capture.html");
    QTRY_COMPARE(global->lastVisitedWebUrl(), capture);

    // The exposure sheet of a new project.
    const QImage docsPage = viewArea(window.get(), window->grabWindow());
    QTemporaryDir projectDir;
    // The answer must be queued before the save, which takes the project's file name from the
    // scripted dialogs.
    m_dialogs->fileAnswers << QDir(projectDir.path()).filePath("film.orvx");
    QVERIFY(window->saveProjectXmlFile(Ek::NewProject));
    global = window->webcamGlobal(); // a new project gets a fresh shared state object
    // Set before makeExpolist() so that the markup characters end up in the title of the generated
    // sheet.
    global->setMovieTitle("<script>x</script>&");
    QSignalSpy generated(window.get(), &MainWindow::expolistGenerated);
    window->makeExpolist();
    // wait() accepts only a signal that arrives after it is called, so this also relies on the
    // sheet being finished from the event loop and not inside makeExpolist().
    QVERIFY(generated.wait(10000));
    const QString sheet = fileUrlPrefix + window->expolistPath();
    // No show() call is made here: the tab must open the new sheet by itself.
    QTRY_VERIFY_WITH_TIMEOUT(idle(window.get()) && shown(window.get()) == sheet, 15000);
    QCOMPARE(frame->property("state").toString(), QString("Expolists"));
    QCOMPARE(frame->property("currUrlToDisplay").toString(), sheetText);
    // The hostile title is shown as typed, not run.
    QTRY_VERIFY2(view(window.get())->property("title").toString().startsWith("<script>x</script>& | "),
                 qPrintable(view(window.get())->property("title").toString()));
    // The sheet is never the last visited page (the new project's state starts without one),
    // nor can it be bookmarked.
    QCOMPARE(global->lastVisitedWebUrl(), QString());
    QCOMPARE(frame->property("readyToBookmark").toBool(), false);
    QTRY_VERIFY_WITH_TIMEOUT(idle(window.get()), 15000);
    QVERIFY(grabWithPage(window.get(), docsPage).save(artifact("webframe-expolist-" + locale + ".png")));

    // Leaving the tab drops the view; coming back shows the page shown last, and a pending
    // rebuild of the sheet runs once.
    global->setCurrentActiveTab(Ek::CaptureTab);
    QTRY_VERIFY(!view(window.get()));
    QSignalSpy updates(global, &WebcamGlobal::updateExpolist);
    // Set while the tab is hidden, so that the rebuild is still pending when the tab opens.
    global->setNeedRegenExpolist(true);
    global->setCurrentActiveTab(Ek::DocsTab);
    // Compared without waiting: the tab switch itself must emit the signal and clear the flag
    // before it returns.
    QCOMPARE(updates.count(), 1);
    QCOMPARE(global->needRegenExpolist(), false);
    QTRY_VERIFY_WITH_TIMEOUT(idle(window.get()) && shown(window.get()) == sheet, 15000);
    // Counted again after the load, to show that opening the sheet does not ask for another
    // rebuild.
    QCOMPARE(updates.count(), 1);

    // The documentation page switch opens the start page, then the last documentation page.
    global->setWebFrameTab(0);
    QTRY_VERIFY_WITH_TIMEOUT(idle(window.get()) && shown(window.get()) == home, 15000);
    QCOMPARE(frame->property("readyToBookmark").toBool(), true);
    QMetaObject::invokeMethod(frame, "show", Q_ARG(QVariant, capture));
    // Waits for the remembered address and not just for the shown one, because the switch back to
    // tab 0 depends on it.
    QTRY_COMPARE_WITH_TIMEOUT(global->lastVisitedWebUrl(), capture, 15000);
    global->setWebFrameTab(1);
    QTRY_VERIFY_WITH_TIMEOUT(idle(window.get()) && shown(window.get()) == sheet, 15000);
    global->setWebFrameTab(0);
    QTRY_VERIFY_WITH_TIMEOUT(idle(window.get()) && shown(window.get()) == capture, 15000);
    QCOMPARE(frame->property("currUrlToDisplay").toString(), docsText + ": capture.html");

    // A web address is shown unchanged.
    QVariant text;
    QMetaObject::invokeMethod(frame, "displayText", Q_RETURN_ARG(QVariant, text),
                              Q_ARG(QVariant, QString("https://example.org/a?b=1")));
    QCOMPARE(text.toString(), QString("https://example.org/a?b=1"));
}

void TstWebFrame::bookmarksFromSettings()
{
    // Built from the program's folder because no window exists yet to ask for docsDir().
    const QString docs = QCoreApplication::applicationDirPath() + "/userdocs/en_US/";
    {
        // The inner scope destroys the settings object, which writes the entries out before the
        // window reads them.
        QSettings settings(vendorName, productEditionName);
        settings.beginGroup("bookmarks");
        settings.setValue("Plain web", "http://example.com/a.html");
        settings.setValue("Secure web", "https://example.org/b.html");
        settings.setValue("Capture", fileUrlPrefix + docs + "capture.html");
        settings.setValue("Gone", fileUrlPrefix + docs + "no-such-page.html");
    }
    auto window = newWindow();
    QObject *frame = webFrame(window.get());
    auto *model = frame->property("bookmarks").value<QObject *>();
    QVERIFY(model);
    // Four entries were stored. "Gone" names a file that does not exist, so it is dropped from the
    // list and, as checked below, from the settings too.
    QCOMPARE(model->property("count").toInt(), 3);

    QSettings settings(vendorName, productEditionName);
    QCOMPARE(settings.value("bookmarks/Gone"), QVariant());
    QCOMPARE(settings.value("bookmarks/Secure web").toString(), QString("https://example.org/b.html"));
    QCOMPARE(settings.value("bookmarks/Capture").toString(), fileUrlPrefix + docs + "capture.html");

    // Removing one leaves the others alone.
    QStringList keys;
    // Looks the row up by key, so the test does not depend on the order in which the bookmarks
    // were loaded.
    for (int i = 0; i < 3; ++i) {
        QJSValue row;
        QMetaObject::invokeMethod(model, "get", Q_RETURN_ARG(QJSValue, row), Q_ARG(int, i));
        keys << row.property("key").toString();
    }
    const int secure = int(keys.indexOf("Secure web"));
    QVERIFY(secure >= 0);
    // removeBookmark takes a row of the model, not a key. The index was cast to int above so that
    // the QVariant holds a plain int.
    QMetaObject::invokeMethod(frame, "removeBookmark", Q_ARG(QVariant, secure));
    // Picks up changes that were stored through another settings object before the values are read
    // again.
    settings.sync();
    QCOMPARE(model->property("count").toInt(), 2);
    QCOMPARE(settings.value("bookmarks/Secure web"), QVariant());
    QCOMPARE(settings.value("bookmarks/Plain web").toString(), QString("http://example.com/a.html"));
}

void TstWebFrame::bookmarkKeysAndLimit()
{
    auto window = newWindow();
    WebcamGlobal *global = window->webcamGlobal();
    QObject *frame = webFrame(window.get());
    auto *model = frame->property("bookmarks").value<QObject *>();
    global->setCurrentActiveTab(Ek::DocsTab);
    QTRY_VERIFY_WITH_TIMEOUT(idle(window.get()), 15000);
    QCOMPARE(frame->property("readyToBookmark").toBool(), true);

    // The page is bookmarked under its title; a second page of the same title falls back to its
    // address, and removing one never removes the other.
    QMetaObject::invokeMethod(frame, "addBookmark");
    QCOMPARE(model->property("count").toInt(), 1);
    // The page just added is now listed, so it may not be added a second time.
    QCOMPARE(frame->property("readyToBookmark").toBool(), false);
    QSettings settings(vendorName, productEditionName);
    const QString home = shown(window.get());
    QCOMPARE(settings.value("bookmarks/Kelvora user guide").toString(), home);
    QVariant key;
    // The title is already taken by the bookmark above, so the key must be the cleaned address
    // instead.
    QMetaObject::invokeMethod(frame, "bookmarkKey", Q_RETURN_ARG(QVariant, key),
                              Q_ARG(QVariant, QString("Kelvora user guide")), Q_ARG(QVariant, home));
    QCOMPARE(key.toString(), window->cleanStr(home, false, false));
    QMetaObject::invokeMethod(frame, "bookmarkKey", Q_RETURN_ARG(QVariant, key), Q_ARG(QVariant, QString("")),
                              Q_ARG(QVariant, QString("https://example.org/x")));
    // Cleaning drops the colon and the slashes but keeps the dot. A slash in a QSettings key would
    // open a subgroup, so an address cannot serve as a key unchanged.
    QCOMPARE(key.toString(), QString("httpsexample.orgx"));

    // Up to 30 entries the page shown is refused when listed; beyond, it may be added again.
    const auto append = [frame](const QString &name) {
        QQmlExpression expression(qmlContext(frame), frame,
                                  QString("bookmarks.append({ icon: 'images/web.png', title: '%1', "
                                          "url: 'https://example.org/%1', key: '%1' })").arg(name));
        expression.evaluate();
        QVERIFY(!expression.hasError());
    };
    // Starts at the current count of 1, so the entries "1" to "29" are added and the list holds
    // exactly 30.
    for (int i = model->property("count").toInt(); i < 30; ++i)
        append(QString::number(i));
    QCOMPARE(model->property("count").toInt(), 30);
    // Called by hand, since the rows were put straight into the model and not through addBookmark.
    QMetaObject::invokeMethod(frame, "checkBookmarks");
    QCOMPARE(frame->property("readyToBookmark").toBool(), false);
    append("31");
    QMetaObject::invokeMethod(frame, "checkBookmarks");
    QCOMPARE(frame->property("readyToBookmark").toBool(), true);

    frame->setProperty("navigationExpanded", true);
    // Polled, because the panel need not have its full width at once. The literal is a double, as
    // the comparison needs the same type on both sides.
    QTRY_COMPARE(frame->findChild<QQuickItem *>("navigation")->width(), 200.0);
    QVERIFY(grabWithPage(window.get()).save(artifact("webframe-bookmarks.png")));
}

void TstWebFrame::linksAndPictures_data()
{
    // German has no row here: it reads the English guide, so the check that docsDir() ends with
    // the locale would not hold.
    QTest::addColumn<QString>("locale");
    QTest::newRow("English") << "en_US";
    QTest::newRow("Russian") << "ru_RU";
}

// Every page of the guide, opened in the tab: its pictures load, its style sheet applies and each
// of its links names a page of the guide; every page is linked from another one. A click on a link
// opens the linked page.
void TstWebFrame::linksAndPictures()
{
    QFETCH(QString, locale);
    auto window = newWindow(locale);
    QVERIFY(window->docsDir().endsWith("/userdocs/" + locale + "/"));
    window->webcamGlobal()->setCurrentActiveTab(Ek::DocsTab);
    QTRY_VERIFY_WITH_TIMEOUT(idle(window.get()), 15000);
    QObject *frame = webFrame(window.get());

    const QStringList pages = QDir(window->docsDir()).entryList({"*.html"}, QDir::Files, QDir::Name);
    // Guards against a missing or incomplete guide. With an empty folder the loop below would
    // check nothing and still pass.
    QVERIFY(pages.size() >= 11);
    QSet<QString> linked;
    for (const QString &page : pages) {
        const QString url = fileUrlPrefix + window->docsDir() + page;
        QMetaObject::invokeMethod(frame, "show", Q_ARG(QVariant, url));
        QTRY_VERIFY_WITH_TIMEOUT(idle(window.get()) && shown(window.get()) == url, 15000);
        QObject *v = view(window.get());
        QVERIFY2(!v->property("title").toString().isEmpty(), qPrintable(page));
        // Collects the addresses of pictures that are unfinished or have no width, which is how a
        // browser reports a broken image. An empty list is expected, and a failure names the
        // pictures.
        QCOMPARE(runScript(v, "Array.from(document.images).filter(function(i) {"
                              " return !i.complete || i.naturalWidth === 0 }).map(function(i) { return i.src })"),
                 QVariant(QVariantList()));
        // The computed value is available only through the style sheet's effect, since a body
        // without a background colour would report a transparent one.
        QCOMPARE(runScript(v, "getComputedStyle(document.body).backgroundColor"), QVariant("rgb(65, 65, 65)"));
        // The href property gives the resolved absolute address, even where the page has a
        // relative link.
        const QVariantList links = runScript(v, "Array.from(document.links).map(function(a) { return a.href })").toList();
        QVERIFY2(!links.isEmpty(), qPrintable(page));
        for (const QVariant &link : links) {
            const QUrl target(link.toString());
            QVERIFY2(target.isLocalFile() && QFile::exists(target.toLocalFile()), qPrintable(page + ": " + link.toString()));
            // absolutePath() has no slash at its end while docsDir() has one, so it is added
            // before comparing. This rejects links to existing files outside this locale's guide.
            QCOMPARE(QFileInfo(target.toLocalFile()).absolutePath() + "/", window->docsDir());
            // A link to the page itself does not count, so a page reachable only from itself is
            // missing from `linked` and fails the comparison after the loop.
            if (target.fileName() != page)
                linked << target.fileName();
        }
    }
    QCOMPARE(QSet<QString>(pages.cbegin(), pages.cend()), linked);

    const QString index = fileUrlPrefix + window->docsDir() + "index.html";
    QMetaObject::invokeMethod(frame, "show", Q_ARG(QVariant, index));
    QTRY_VERIFY_WITH_TIMEOUT(idle(window.get()) && shown(window.get()) == index, 15000);
    QObject *v = view(window.get());
    // The value of the last expression is the script's result: the centre of the link in view
    // coordinates. A left edge of 100 and a width of 60 give x = 130. If the link is missing the
    // script fails and the size check stops the test before the click.
    const QVariant rect = runScript(v, "var r = document.querySelector('div.nav a[href=\"timeline.html\"]')"
                                       ".getBoundingClientRect(); [r.left + r.width / 2, r.top + r.height / 2]");
    const QVariantList centre = rect.toList();
    QCOMPARE(centre.size(), 2);
    QTest::mouseClick(window.get(), Qt::LeftButton, {},
                      scenePoint(v, QPointF(centre.at(0).toDouble(), centre.at(1).toDouble())));
    const QString timeline = fileUrlPrefix + window->docsDir() + "timeline.html";
    QTRY_VERIFY_WITH_TIMEOUT(idle(window.get()) && shown(window.get()) == timeline, 15000);
    // Following a link inside the page must update the remembered address just as show() does.
    QTRY_COMPARE(window->webcamGlobal()->lastVisitedWebUrl(), timeline);
    // After the click in the page the program's keys still work: Backspace goes back.
    QTest::keyClick(window.get(), Qt::Key_Backspace);
    QTRY_VERIFY_WITH_TIMEOUT(idle(window.get()) && shown(window.get()) == index, 15000);
}

// The tab's scroll bar follows the page and scrolls it: a click on its track, a drag of its thumb.
void TstWebFrame::scrollBarScrollsPage()
{
    QTemporaryDir dir;
    const QString page = QDir(dir.path()).filePath("long.html");
    {
        // The inner scope closes the file, so its content is on disk before the view loads it.
        QFile file(page);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<html><body style='margin:0'><div style='height:5000px'>top</div>end</body></html>");
    }
    auto window = newWindow();
    window->webcamGlobal()->setCurrentActiveTab(Ek::DocsTab);
    QTRY_VERIFY_WITH_TIMEOUT(idle(window.get()), 15000);
    QObject *frame = webFrame(window.get());
    QMetaObject::invokeMethod(frame, "show", Q_ARG(QVariant, QUrl::fromLocalFile(page).toString()));
    QTRY_VERIFY_WITH_TIMEOUT(idle(window.get()) && shown(window.get()).endsWith("long.html"), 15000);

    // One pointer serves for the whole test, because the tab is not left again.
    QObject *v = view(window.get());
    auto *bar = frame->findChild<QQuickItem *>("webScrollBar");
    auto *proxy = frame->findChild<QObject *>("webScrollProxy");
    QVERIFY(bar && proxy);
    // The content size can arrive after the load has ended. It exceeds 5000 because the line "end"
    // follows the tall block.
    QTRY_VERIFY(v->property("contentsSize").toSizeF().height() > 5000);
    QTRY_VERIFY(bar->isVisible());
    auto *thumb = bar->findChild<QQuickItem *>("thumb");
    QVERIFY(thumb);
    QCOMPARE(thumb->y(), 0.0);
    const auto scrollY = [v] { return v->property("scrollPosition").toPointF().y(); };

    // A click below the thumb pages down.
    const QPoint track = bar->mapToScene(QPointF(bar->width() / 2, bar->height() - 30)).toPoint();
    QTest::mousePress(window.get(), Qt::LeftButton, {}, track);
    QTest::mouseRelease(window.get(), Qt::LeftButton, {}, track);
    QTRY_VERIFY(scrollY() > 100);
    // The page scrolls in its own time, so the proxy and then the thumb are polled until they have
    // caught up.
    QTRY_COMPARE(proxy->property("contentY").toReal(), scrollY());
    QTRY_VERIFY(thumb->y() > 0);

    // Dragging the thumb to the bottom of the track scrolls to the end of the page.
    const QPoint grip = thumb->mapToScene(QPointF(thumb->width() / 2, thumb->height() / 2)).toPoint();
    QTest::mousePress(window.get(), Qt::LeftButton, {}, grip);
    // Moves in 20 steps, as a real drag would. Multiplying before dividing makes the last step
    // exactly the bar's height: a bar of 600 gives 30, 60 and so on up to 600. As the grip is
    // already inside the track, this runs past its bottom, and the scrolling has to stop at the
    // end of the page.
    for (int step = 1; step <= 20; ++step)
        QTest::mouseMove(window.get(), grip + QPoint(0, step * int(bar->height()) / 20));
    QTest::mouseRelease(window.get(), Qt::LeftButton, {}, grip + QPoint(0, int(bar->height())));
    // The furthest scroll position is the content height less the view height, so 5020 and 700
    // give 4320. Two pixels of tolerance allow for rounding.
    const qreal end = v->property("contentsSize").toSizeF().height() - qobject_cast<QQuickItem *>(v)->height();
    QTRY_VERIFY2(qAbs(scrollY() - end) <= 2, qPrintable(QString::number(scrollY())));

    // Scrolled by the page itself, the bar follows.
    runScript(v, "window.scrollTo(0, 0)");
    QTRY_COMPARE(thumb->y(), 0.0);
    // Needs no polling, since the thumb has already reached the top by now.
    QCOMPARE(proxy->property("contentY").toReal(), 0.0);
}

void TstWebFrame::aboutDialog()
{
    auto window = newWindow();
    QMetaObject::invokeMethod(window->rootObject(), "aboutBox");
    // The dialog is looked up until it appears, and its size is polled too, so that the screenshot
    // is taken only once it is laid out. The documentation tab is not needed for this.
    QTRY_VERIFY(window->rootObject()->findChild<QQuickItem *>("aboutDialog"));
    QQuickItem *about = window->rootObject()->findChild<QQuickItem *>("aboutDialog");
    QTRY_VERIFY(about->width() >= 520);
    QTRY_VERIFY(about->height() > 400);
    QVERIFY(window->grabWindow().save(artifact("about.png")));
}

int main(int argc, char **argv)
{
    // The web engine as start-up sets it up.
    Startup::prepareWebEngine();
    QApplication app(argc, argv);
    // The QML types must be registered before the first newWindow() loads the root QML that uses
    // them.
    Startup::registerQmlTypes();
    TstWebFrame test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_webframe.moc"
