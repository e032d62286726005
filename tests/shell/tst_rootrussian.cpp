// Russian screens speak Russian. The real root in ru_RU goes through each layout state, each tab
// of each tab box, each drop panel, each dialog of the dialog host, the message box and Qt's own
// file dialogs (opened by their keys and buttons); every text the user sees there, and every
// tooltip of what is shown, is collected, and a text with an English word in it fails, unless
// the word is one that stays as it is in Russian (`stayInRussian`). The plural forms and the
// dates are checked by their values.

#include "frames/framesmodel.h"
#include "rootwindow.h"
#include "sceneitems.h"
#include "shell/ek.h"
#include "shell/globalconstants.h"
#include "shell/startup.h"
#include "shell/systemdialogs.h"
#include "shell/webcamglobal.h"
#include "testproject.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QQuickItem>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

// Words that stay as they are on a Russian screen: names of the program, its maker, cameras and
// libraries, formats, units and keys. Everything else in Latin letters is English left over.
const QStringList stayInRussian = {
    // names, and the name of a language in that language
    "English", "Kelvora", "Pellar", "Orbenia", "Canon", "EOS", "Qt", "OpenCV", "FFmpeg", "Theora", "Vorbis", "Ogg",
    "GNU", "LGPL", "BSD",
    // formats, also as the file extensions they are chosen by
    "MPEG", "AVI", "WebM", "WebP", "WEBP", "PNG", "APNG", "JPEG", "JPG", "TIFF", "RAW", "PDF", "OGV", "HD",
    "avi", "webm", "ogv", "png", "jpg", "tiff", "webp",
    // the camera's modes and values as its dials and menus name them, and units
    "ISO", "Av", "Tv", "AV", "TV", "DEP", "AF", "MF", "WB", "FPS", "px",
    // keys
    "Ctrl", "Shift", "Alt", "Esc", "Enter", "Return", "Space", "Del", "Home", "End",
};

// The English words of `text`: Latin words that are not in `stayInRussian`. What stands in
// quotes is a file's or folder's name; a run of characters with a digit, a dot, a slash, an
// underscore or a star (less the punctuation around it) is a file name, path, address, filter,
// model number or size.
QStringList englishWords(QString text)
{
    text.remove(QRegularExpression(QStringLiteral("«[^»]*»|'[^']*'|\"[^\"]*\"")));
    QStringList words;
    static const QRegularExpression name(QStringLiteral("[0-9./\\\\_*]"));
    static const QRegularExpression word(QStringLiteral("[A-Za-z]+"));
    static const QRegularExpression punctuation(QStringLiteral("^[(\\[]+|[.,:;!?)\\]]+$"));
    for (QString run : text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
        run.remove(punctuation);
        if (run.contains(name))
            continue;
        for (auto it = word.globalMatch(run); it.hasNext();) {
            const QString w = it.next().captured();
            if (w.size() > 1 && !stayInRussian.contains(w))
                words << w;
        }
    }
    return words;
}

// What the user reads of the scene under `top`: the texts of the shown text items and the
// tooltips of the shown items, each with where it is. Text fields hold what the user typed, and
// the web view's page is a document of its own: neither is looked at.
QList<QPair<QString, QString>> shownTexts(QQuickItem *top)
{
    QList<QPair<QString, QString>> texts;
    std::function<void(QQuickItem *, qreal)> walk = [&](QQuickItem *item, qreal opacity) {
        opacity *= item->opacity();
        if (!item->isVisible() || opacity < 0.01)
            return;
        const QByteArray cls = item->metaObject()->className();
        if (cls.startsWith("QQuickWebEngine") || item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit"))
            return;
        if (item->inherits("QQuickText"))
            texts.append({plainText(item), describe(item)});
        const QVariant tip = item->property("toolTip");
        if (tip.typeId() == QMetaType::QString && !tip.toString().isEmpty())
            texts.append({tip.toString().simplified(), describe(item) + " (tooltip)"});
        const QList<QQuickItem *> children = item->childItems();
        for (QQuickItem *child : children)
            walk(child, opacity);
    };
    qreal opacity = 1;
    for (QQuickItem *i = top->parentItem(); i; i = i->parentItem())
        opacity *= i->opacity();
    walk(top, opacity);
    return texts;
}

// What the user reads of a widget dialog: its title, labels, buttons with their tooltips, the
// entries of its lists and the headings of its columns.
QList<QPair<QString, QString>> shownTexts(QWidget *dialog)
{
    QList<QPair<QString, QString>> texts;
    const QString name = dialog->metaObject()->className();
    texts.append({dialog->windowTitle(), name + " title"});
    for (QLabel *label : dialog->findChildren<QLabel *>())
        if (label->isVisible())
            texts.append({label->text().remove(QLatin1Char('&')), name + " label"});
    for (QAbstractButton *button : dialog->findChildren<QAbstractButton *>()) {
        if (!button->isVisible())
            continue;
        texts.append({button->text().remove(QLatin1Char('&')), name + " button"});
        texts.append({button->toolTip(), name + " button tooltip"});
    }
    for (QComboBox *box : dialog->findChildren<QComboBox *>())
        if (box->isVisible() && !box->isEditable())
            for (int k = 0; k < box->count(); ++k)
                texts.append({box->itemText(k), name + " list"});
    for (QHeaderView *header : dialog->findChildren<QHeaderView *>())
        if (header->orientation() == Qt::Horizontal && header->model())
            for (int k = 0; k < header->model()->columnCount(); ++k)
                texts.append({header->model()->headerData(k, Qt::Horizontal).toString(), name + " column"});
    return texts;
}

// The findings of `texts`: each text with English words in it, once.
QStringList english(const QList<QPair<QString, QString>> &texts, const QString &screen)
{
    QStringList found;
    for (const auto &[text, where] : texts) {
        const QStringList words = englishWords(text);
        if (!words.isEmpty())
            found << QStringLiteral("%1: \"%2\" (%3) at %4").arg(screen, text, words.join(QLatin1Char(' ')), where);
    }
    found.removeDuplicates();
    return found;
}

} // namespace

class TstRootRussian : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void wordsThatStay_data();
    void wordsThatStay();
    void screens_data();
    void screens();
    void fileDialogs_data();
    void fileDialogs();
    void pluralsAndDates_data();
    void pluralsAndDates();
    void aboutShowsVersionWhole();

private:
    QObject *child(const char *name) const
    {
        return m_window->rootObject()->findChild<QObject *>(QString::fromLatin1(name));
    }
    void start();
    void click(QQuickItem *item);
    QStringList walkTabsAndPanels(QQuickItem *top, const QString &screen);

    QTemporaryDir m_dir;
    QString m_project;
    RootWindow m_window;
    QStringList m_faults;
};

void TstRootRussian::initTestCase()
{
    Startup::registerQmlTypes();
    QDir().mkpath(QStringLiteral(KELVORA_ARTIFACTS));
    m_project = writeTestProject(m_dir.path(), QStringLiteral("kadry1"), 6, [](int n, bool reference) {
        return n % 2 && reference ? QImage() : filmFrame(n, QSize(640, 480), reference);
    });
}

void TstRootRussian::init()
{
    QTest::failOnWarning(QRegularExpression(QStringLiteral("^qrc:/")));
}

void TstRootRussian::cleanupTestCase()
{
    m_window.stop();
}

// The rule itself: names, formats, keys, file names and quoted names stay; English words do not.
void TstRootRussian::wordsThatStay_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("words");
    QTest::newRow("russian") << QStringLiteral("Снять выбор") << QStringList();
    QTest::newRow("camera name") << QStringLiteral("Canon EOS 600D #0") << QStringList();
    QTest::newRow("keys") << QStringLiteral("Выделить кадр : Ctrl + щелчок") << QStringList();
    QTest::newRow("file in quotes") << QStringLiteral("Файл «clip one.avi» не найден") << QStringList();
    QTest::newRow("filter") << QStringLiteral("Видео MPEG-4 (*.avi)") << QStringList();
    QTest::newRow("address") << QStringLiteral("https://kelvora.example/ru/") << QStringList();
    QTest::newRow("english") << QStringLiteral("Look in:") << QStringList{"Look", "in"};
    QTest::newRow("half english") << QStringLiteral("Мигание (Flip-flop)") << QStringList{"Flip", "flop"};
    QTest::newRow("english date") << QStringLiteral("04 January, Monday 2027") << QStringList{"January", "Monday"};
    QTest::newRow("in a sentence") << QStringLiteral("Тексты на ffmpeg.org. Лицензия (General Public).")
                                   << QStringList{"General", "Public"};
}

void TstRootRussian::wordsThatStay()
{
    QFETCH(QString, text);
    QFETCH(QStringList, words);
    QCOMPARE(englishWords(text), words);
}

void TstRootRussian::start()
{
    if (m_window)
        return;
    if (!m_window.start(QStringLiteral("ru_RU"), {QStringLiteral("kelvora"), m_project}, QSize(1024, 738),
                        std::make_unique<SystemDialogs>())
        || !m_window.waitForProject())
        return;
    WebcamGlobal *g = m_window->webcamGlobal();
    g->setCropAreaW(640);
    g->setCropAreaH(480);
    // A video for the Video tab, and the camera live.
    QVERIFY(m_window->runOrvanRobot(Ek::RenderVideo));
    QTRY_COMPARE_WITH_TIMEOUT(m_window->currentRobotJob(), int(Ek::NoJob), 60000);
    m_window.closeLoadDialog();
    g->capturingDeviceConnect();
    QTRY_VERIFY_WITH_TIMEOUT(g->connected() && g->ready(), 15000);
}

void TstRootRussian::click(QQuickItem *item)
{
    QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, centreOf(item));
}

// The findings of the screen as it is, with each tab of each tab box shown, and with each drop
// panel of the main screen open.
QStringList TstRootRussian::walkTabsAndPanels(QQuickItem *top, const QString &screen)
{
    QStringList found = english(shownTexts(top), screen);
    QList<QQuickItem *> boxes;
    QList<QQuickItem *> panels;
    for (QQuickItem *i : itemsUnder(top)) {
        if (!i->isVisible())
            continue;
        if (isQmlType(i, "TabBox"))
            boxes << i;
        else if (isQmlType(i, "ButtonDropPanel") && i->isEnabled() && i->property("expandOnClick").toBool())
            panels << i;
    }
    for (QQuickItem *box : std::as_const(boxes)) {
        const QList<QQuickItem *> tabs = tabButtons(box);
        for (int t = 1; t < tabs.size(); ++t) {
            if (!tabs.at(t)->isEnabled())
                continue;
            click(tabs.at(t));
            QTest::qWait(50);
            found += english(shownTexts(top), screen + QStringLiteral(" tab %1").arg(t));
        }
        if (tabs.size() > 1)
            click(tabs.first());
    }
    if (top == m_window->contentItem()) {
        for (QQuickItem *panel : std::as_const(panels)) {
            click(panel);
            if (!QTest::qWaitFor([&] { return panel->property("panelOpen").toBool(); }, 1000))
                continue;
            found += english(shownTexts(top), screen + " panel " + describe(panel));
            click(panel);
            (void)QTest::qWaitFor([&] { return !panel->property("panelOpen").toBool(); }, 1000);
        }
    }
    found.removeDuplicates();
    return found;
}

void TstRootRussian::screens_data()
{
    QTest::addColumn<QString>("screen");
    for (const char *screen : {"captureUIisOn", "captureUIisOn_compacted", "captureUIisOn_maximized",
                               "timingUIisOn", "timingUIisOn_compacted", "playbackUIisOn",
                               "playbackUIisOn_compacted", "docsUIisOn", "messages",
                               "About.qml", "PropertiesDialog.qml", "LastProjects.qml", "FramePropertiesDialog.qml",
                               "SaveConfirmDialog.qml", "CamReconnectConfirmDialog.qml",
                               "CamDisconnectConfirmDialog.qml", "CamReloadDeviceConfirmDialog.qml", "LoadDialog.qml"})
        QTest::newRow(screen) << QString::fromLatin1(screen);
}

void TstRootRussian::screens()
{
    QFETCH(QString, screen);
    start();
    QVERIFY(m_window);
    WebcamGlobal *g = m_window->webcamGlobal();
    const bool dialog = screen.endsWith(".qml");
    const QString state = dialog || screen == "messages" ? QStringLiteral("captureUIisOn") : screen;
    if (m_window->rootObject()->property("layoutState").toString() != state) {
        g->setMainTabsState(state);
        QTRY_COMPARE(m_window->rootObject()->property("layoutState").toString(), state);
    }
    if (state.startsWith("capture")) {
        QTRY_VERIFY_WITH_TIMEOUT(g->connected() && !g->paused(), 10000);
    } else if (state.startsWith("timing")) {
        QTRY_VERIFY_WITH_TIMEOUT(!g->ramPreviewCaching(), 20000);
    } else if (state.startsWith("playback")) {
        QTRY_VERIFY_WITH_TIMEOUT(child("mediaPlayer"), 30000);
        if (g->playerSource().isEmpty())
            g->setPlayerSource(g->lastRenderedPath());
        QTRY_VERIFY_WITH_TIMEOUT(child("mediaPlayer")->property("duration").toLongLong() > 0, 30000);
    } else if (state == "docsUIisOn") {
        QObject *view = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((view = child("webFrame")->property("view").value<QObject *>())
                                         && !view->property("loading").toBool(),
                                 15000);
    }
    QTRY_VERIFY_WITH_TIMEOUT(!m_window->framesModel()->threading() && m_window->currentThreadOperation() == Ek::oNoOperation, 10000);
    QTRY_VERIFY2_WITH_TIMEOUT(!child("dialog")->property("visible").toBool(), qPrintable(m_window->qmlDialogUrl()), 10000);

    QStringList found;
    if (screen == "messages") {
        // The messages the program itself gave, with the box open over the window.
        QObject *box = child("messagesBox");
        QVERIFY(box);
        if (box->property("count").toInt() == 0)
            m_window->printPage(Ek::PrintToPDF, m_dir.filePath(QStringLiteral("нет.html")));
        QTRY_VERIFY(box->property("count").toInt() > 0);
        QMetaObject::invokeMethod(box, "openBox");
        QTRY_VERIFY(box->property("open").toBool());
        found = english(shownTexts(m_window->contentItem()), screen);
        QMetaObject::invokeMethod(box, "closeBox");
    } else if (dialog) {
        QObject *host = child("dialog");
        host->setProperty("hideOnClick", screen == "LoadDialog.qml");
        m_window->setQmlDialogUrl(screen);
        QObject *loader = host->property("loader").value<QObject *>();
        QTRY_VERIFY(loader->property("item").value<QObject *>() && host->property("opacity").toReal() == 1);
        found = walkTabsAndPanels(qobject_cast<QQuickItem *>(host), screen);
        QVERIFY(m_window.closeDialog());
    } else {
        found = walkTabsAndPanels(m_window->contentItem(), screen);
    }
    for (const QString &line : std::as_const(found))
        qInfo().noquote() << "english:" << line;
    QVERIFY2(found.isEmpty(), "English texts on a Russian screen, listed above");
}

// Qt's own dialogs as the user opens them: each is read when it shows and then cancelled.
void TstRootRussian::fileDialogs_data()
{
    QTest::addColumn<QString>("dialog");
    for (const char *dialog : {"new project", "open project", "save as", "import", "export folder", "pdf"})
        QTest::newRow(dialog) << QString::fromLatin1(dialog);
}

void TstRootRussian::fileDialogs()
{
    QFETCH(QString, dialog);
    start();
    QVERIFY(m_window);
    WebcamGlobal *g = m_window->webcamGlobal();
    if (m_window->rootObject()->property("layoutState").toString() != QLatin1String("captureUIisOn")) {
        g->setMainTabsState(QStringLiteral("captureUIisOn"));
        QTRY_COMPARE(m_window->rootObject()->property("layoutState").toString(), QStringLiteral("captureUIisOn"));
    }
    // Saved, so that New and Open go straight to their file dialogs.
    QTest::keyClick(m_window.get(), Qt::Key_S, Qt::ControlModifier);
    QTRY_VERIFY_WITH_TIMEOUT(m_window->allowQuietExit() && m_window->currentThreadOperation() == Ek::oNoOperation, 10000);

    QStringList found;
    bool seen = false;
    QTimer answer;
    connect(&answer, &QTimer::timeout, this, [&] {
        auto *modal = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!modal || !modal->isVisible())
            return;
        answer.stop();
        seen = true;
        // The list of files fills in the background: its columns are there at once.
        QTest::qWait(100);
        m_window->grabWindow(); // keeps the main scene answering meanwhile
        found = english(shownTexts(modal), dialog);
        modal->grab().save(QDir(QStringLiteral(KELVORA_ARTIFACTS)).filePath("ru-" + QString(dialog).replace(' ', '-') + ".png"));
        modal->reject();
    });
    answer.start(20);

    if (dialog == "new project") {
        QTest::keyClick(m_window.get(), Qt::Key_N, Qt::ControlModifier);
    } else if (dialog == "open project") {
        QTest::keyClick(m_window.get(), Qt::Key_O, Qt::ControlModifier);
    } else if (dialog == "save as") {
        QMetaObject::invokeMethod(m_window->rootObject(), "saveProjectAs");
    } else if (dialog == "import") {
        m_window->importPictures(Ek::CapturedImages);
    } else if (dialog == "export folder") {
        m_window->selectFolderDialog();
    } else {
        const QString page = m_dir.filePath(QStringLiteral("страница.html"));
        QFile file(page);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("<html><body><p>1</p></body></html>") > 0);
        file.close();
        m_window->printPage(Ek::PrintToPDF, QUrl::fromLocalFile(page).toString());
    }
    QVERIFY2(QTest::qWaitFor([&] { return seen; }, 10000),
             qPrintable(QStringLiteral("no file dialog; dialog host: '%1', keys at %2")
                                .arg(m_window->qmlDialogUrl(),
                                     m_window->activeFocusItem() ? describe(m_window->activeFocusItem()) : QString())));
    QTRY_VERIFY(!QApplication::activeModalWidget());
    // The desktop gives the window back its keys once the dialog has gone.
    m_window->requestActivate();
    QTRY_VERIFY(m_window->activeFocusItem());
    for (const QString &line : std::as_const(found))
        qInfo().noquote() << "english:" << line;
    QVERIFY2(found.isEmpty(), "English texts in Qt's dialog, listed above");
}

// Texts built from a number take the number's form, on the Duplicate panel's button and in
// the translation for numbers the panel does not reach; the recent project's date names its
// month and day in Russian.
void TstRootRussian::pluralsAndDates_data()
{
    QTest::addColumn<int>("quantity");
    QTest::addColumn<QString>("text");
    QTest::newRow("1") << 1 << QStringLiteral("Вставить 1 дубликат");
    QTest::newRow("2") << 2 << QStringLiteral("Вставить 2 дубликата");
    QTest::newRow("4") << 4 << QStringLiteral("Вставить 4 дубликата");
    QTest::newRow("5") << 5 << QStringLiteral("Вставить 5 дубликатов");
    QTest::newRow("9") << 9 << QStringLiteral("Вставить 9 дубликатов");
    QTest::newRow("11") << 11 << QStringLiteral("Вставить 11 дубликатов");
    QTest::newRow("21") << 21 << QStringLiteral("Вставить 21 дубликат");
    QTest::newRow("22") << 22 << QStringLiteral("Вставить 22 дубликата");
}

void TstRootRussian::pluralsAndDates()
{
    QFETCH(int, quantity);
    QFETCH(QString, text);
    start();
    QVERIFY(m_window);
    FramesModel *model = m_window->framesModel();
    if (quantity <= dupliQuantityMax) {
        model->setDuplicateQuantity(quantity);
        QQuickItem *insert = nullptr;
        for (QQuickItem *i : itemsUnder(m_window->contentItem()))
            if (i->objectName() == QLatin1String("insertDuplicatesButton"))
                insert = i;
        QVERIFY(insert);
        QCOMPARE(insert->property("text").toString(), text);
    } else {
        QCOMPARE(QCoreApplication::translate("Timeline", "Insert %n duplicates", "", quantity), text);
    }

    const QVariantMap records = m_window->getGroupSetting(QStringLiteral("lastprojects"));
    QVERIFY(!records.isEmpty());
    const QString date = records.first().toMap().value(QStringLiteral("lastModifiedDate")).toString();
    QCOMPARE(date, QLocale(QStringLiteral("ru_RU")).toString(QDateTime::currentDateTime(), QStringLiteral("dd MMMM, dddd yyyy")));
    QVERIFY2(englishWords(date).isEmpty(), qPrintable(date));
}

// The About page of the properties dialog shows the program's name, version and build date
// whole at the window's smallest size, without scrolling.
void TstRootRussian::aboutShowsVersionWhole()
{
    start();
    QVERIFY(m_window);
    QObject *host = child("dialog");
    host->setProperty("hideOnClick", false);
    m_window->setQmlDialogUrl(QStringLiteral("PropertiesDialog.qml"));
    QTRY_VERIFY(host->property("loader").value<QObject *>()->property("item").value<QObject *>()
                && host->property("opacity").toReal() == 1);
    auto *dialog = qobject_cast<QQuickItem *>(host);
    const QList<QQuickItem *> tabs = tabButtons(qobject_cast<QQuickItem *>(
            dialog->findChild<QObject *>(QStringLiteral("propertiesDialog"))->property("tabs").value<QObject *>()));
    QCOMPARE(tabs.size(), 3);
    click(tabs.last());
    QQuickItem *version = nullptr;
    QTRY_VERIFY((version = dialog->findChild<QQuickItem *>(QStringLiteral("versionText"))) && version->isVisible());
    QQuickItem *page = version;
    while (page && !page->inherits("QQuickFlickable"))
        page = page->parentItem();
    QVERIFY(page);
    const QRectF seen = page->mapRectToScene(QRectF(0, 0, page->width(), page->height()));
    const QRectF text = version->mapRectToScene(QRectF(0, 0, version->width(), version->height()));
    QVERIFY2(seen.contains(text), qPrintable(rectText(text) + " outside " + rectText(seen)));
    QVERIFY(m_window.closeDialog());
}

int main(int argc, char **argv)
{
    Startup::prepareWebEngine();
    QApplication app(argc, argv);
    TstRootRussian test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_rootrussian.moc"
