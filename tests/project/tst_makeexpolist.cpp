/*
 * Drives MainWindow::makeExpolist() with scripted dialogs and reads the HTML sheet it writes. With
 * a saved project the sheet goes into the project's tmp folder without a question; without one, a
 * save dialog supplies the path or cancels the operation. The sheet is finished after the call has
 * returned, so the tests wait for expolistGenerated before they look at the path, the state or the
 * file.
 */
#include "frames/framesmodel.h"
#include "scripteddialogs.h"
#include "shell/ek.h"
#include "shell/globalconstants.h"
#include "shell/mainwindow.h"
#include "shell/startup.h"
#include "shell/webcamglobal.h"
#include "qmlwarnings.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

// The exposure sheet as the main window's background operation.
class TstMakeExpolist : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void intoTheProjectsTmpFolder();
    void askedWithoutATmpFolder_data();
    void askedWithoutATmpFolder();

private:
    // Ownership of the dialogs passes to the window. The tests keep the plain pointer to read the
    // recorded calls, so they may use it only while the window lives.
    std::unique_ptr<MainWindow> newWindow(ScriptedDialogs *dialogs)
    {
        auto window = std::make_unique<MainWindow>(nullptr, QStringList{QStringLiteral("kelvora")});
        window->setDialogs(std::unique_ptr<Dialogs>(dialogs));
        return window;
    }
    // An unreadable file gives an empty text, which makes the contains() checks fail.
    static QString read(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    QTemporaryDir m_home;
};

void TstMakeExpolist::initTestCase()
{
    Startup::registerQmlTypes();
    QVERIFY(m_home.isValid());
    // Without a project the main window's folders live in the home folder.
    qputenv("HOME", QFile::encodeName(m_home.path()));
}

void TstMakeExpolist::init()
{
    failOnQmlWarnings();
    // Settings stored by one test must not reach the next.
    QSettings(vendorName, productEditionName).clear();
}

void TstMakeExpolist::intoTheProjectsTmpFolder()
{
    auto *dialogs = new ScriptedDialogs;
    // Declared before the window, so the window is destroyed first and the folder it works in is
    // still there until then.
    QTemporaryDir projectDir;
    dialogs->fileAnswers << QDir(projectDir.path()).filePath("film.orvx");
    auto window = newWindow(dialogs);
    QVERIFY(window->saveProjectXmlFile(Ek::NewProject));
    QVERIFY(!window->tmpDirPath().isEmpty());

    FramesModel *model = window->framesModel();
    // Counted from 1, the three frames get the numbers 1 to 3. The last one also has phase 3, and
    // the page is searched for both.
    model->setStartIndex(1);
    for (int i = 0; i < 3; ++i)
        model->appendFrame(QVariantMap{{"capFull", QString("f%1.jpg").arg(i)}, {"phase", i + 1}, {"static", -1}});
    QCOMPARE(model->framesCount(), 3);
    window->webcamGlobal()->setMovieTitle("<b>Hedgehog</b>");
    // Starts on tab 0 so that the switch to tab 1 after the sheet is done can be seen.
    window->webcamGlobal()->setWebFrameTab(0);

    QSignalSpy generated(window.get(), &MainWindow::expolistGenerated);
    QSignalSpy operation(window.get(), &MainWindow::currentThreadOperationChanged);
    window->makeExpolist();
    // The operation is set before makeExpolist() returns, which is what lets the window turn down
    // the second request. The spy's single change proves that it was not started again.
    QCOMPARE(window->currentThreadOperation(), int(Ek::oMakeExpolist));
    // A second request while the sheet is built does nothing.
    window->makeExpolist();
    QCOMPARE(operation.count(), 1);

    QVERIFY(generated.wait(10000));
    QCOMPARE(generated.count(), 1);
    QCOMPARE(window->currentThreadOperation(), int(Ek::oNoOperation));
    QCOMPARE(window->expolistPath(), window->tmpDirPath() + "expolist.html");
    QCOMPARE(window->webcamGlobal()->webFrameTab(), 1);
    // The progress may be reset only after the signal, so it is polled instead of read once.
    QTRY_COMPARE(window->progressTotal(), 0);
    QCOMPARE(window->progressCurrent(), 0);
    QCOMPARE(window->progressAction(), QString("Export exposure sheet"));
    QCOMPARE(dialogs->calls.size(), 1); // only the new project's dialog

    const QString html = read(window->expolistPath());
    // The title was set with tags and must arrive escaped, as text and not as markup.
    QVERIFY(html.contains("&lt;b&gt;Hedgehog&lt;/b&gt;"));
    QVERIFY(html.contains("film.orvx"));
    QVERIFY(html.contains("<td class=\"f-cell-number\" align=\"center\">3</td>"));
    QVERIFY(html.contains("<span class=\"normal-frame \">3</span>"));
}

void TstMakeExpolist::askedWithoutATmpFolder_data()
{
    QTest::addColumn<bool>("answer");
    QTest::newRow("chosen file") << true;
    QTest::newRow("cancelled") << false;
}

void TstMakeExpolist::askedWithoutATmpFolder()
{
    QFETCH(bool, answer);
    auto *dialogs = new ScriptedDialogs;
    const QString target = m_home.filePath("sheet.html");
    // Both rows use the same path, so a sheet from the first would spoil the check that cancelling
    // writes nothing.
    QFile::remove(target);
    if (answer)
        dialogs->fileAnswers << target;
    auto window = newWindow(dialogs);
    // No project folder is set at start.
    QVERIFY(window->tmpDirPath().isEmpty());

    QSignalSpy generated(window.get(), &MainWindow::expolistGenerated);
    if (!answer) {
        // Without a scripted answer the dialog is cancelled. Both lines have to be announced
        // before the call that logs them.
        QTest::ignoreMessage(QtDebugMsg, "Exposure sheet creation aborted");
        QTest::ignoreMessage(QtDebugMsg, "Failed to make expolist");
    }
    window->makeExpolist();
    // No waiting is needed here: the dialog is asked inside makeExpolist() itself.
    QCOMPARE(dialogs->calls.size(), 1);
    QCOMPARE(dialogs->calls.at(0).kind, ScriptedDialogs::SaveFile);
    QCOMPARE(dialogs->calls.at(0).caption, QString("Save exposure sheet"));
    QCOMPARE(dialogs->calls.at(0).dir, window->projDirPath());
    QCOMPARE(dialogs->calls.at(0).filter, Ek::htmlFilesFilter());
    if (answer) {
        QVERIFY(generated.wait(10000));
        QCOMPARE(window->expolistPath(), target);
        // A project without frames still gives a sheet, with a notice in place of the table.
        QVERIFY(read(target).contains("Project has no frames"));
    } else {
        // After a cancel the operation must be back to none, or the window would stay busy.
        QCOMPARE(window->currentThreadOperation(), int(Ek::oNoOperation));
        QCOMPARE(generated.count(), 0);
        QVERIFY(window->expolistPath().isEmpty());
        QVERIFY(!QFile::exists(target));
    }
}

QTEST_MAIN(TstMakeExpolist)
#include "tst_makeexpolist.moc"
