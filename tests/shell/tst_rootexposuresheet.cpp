// The exposure sheet through the real root, as the user sees it on the documentation tab and in
// the PDF: after edits, saves, changed project texts and another project opened.

#include "frames/framesmodel.h"
#include "rootwindow.h"
#include "sceneitems.h"
#include "scripteddialogs.h"
#include "shell/ek.h"
#include "shell/startup.h"
#include "shell/webcamglobal.h"
#include "testproject.h"
#include "webviewscript.h"

#include <QApplication>
#include <QFileInfo>
#include <QProcess>
#include <QQuickItem>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QString makeProject(const QString &dir, const QString &name, int frames)
{
    return writeTestProject(dir, name, frames, [](int n, bool reference) {
        return reference ? QImage() : plainPicture(QSize(160, 120), QColor::fromHsv(n * 37 % 360, 160, 200));
    });
}

QString pdfText(const QString &pdf)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// "Length" and the frame count side by side, as the sheet's header shows them.
bool showsLength(const QString &text, int frames)
{
    return text.contains(QRegularExpression(QStringLiteral("Length\\s+%1(\\s|$)").arg(frames)));
}

} // namespace

class TstRootExposureSheet : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void sheetFollowsEditsAndSaves();
    void sheetShowsTheProjectTexts();
    void sheetOfTheProjectOpened();

private:
    void start(const QString &project);
    WebcamGlobal *g() const { return m_window->webcamGlobal(); }
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(m_window.get(), key, modifiers);
    }
    // The visible item that shows `text` or has it as its tooltip.
    QQuickItem *shown(const QString &text) const
    {
        for (QQuickItem *i : itemsUnder(m_window->contentItem())) {
            if ((i->property("text").toString() == text || i->property("toolTip").toString() == text)
                && i->metaObject()->indexOfSignal("buttonClick()") >= 0) {
                bool visible = true;
                for (QQuickItem *up = i; up && visible; up = up->parentItem())
                    visible = up->isVisible() && up->opacity() > 0;
                if (visible)
                    return i;
            }
        }
        return nullptr;
    }
    QQuickItem *named(const QString &name) const
    {
        for (QQuickItem *i : itemsUnder(m_window->contentItem()))
            if (i->objectName() == name && i->isVisible())
                return i;
        return nullptr;
    }
    // A click; on the window's own controls once no dialog, nor one fading out, lies over them.
    void click(QQuickItem *target, bool inDialog = false)
    {
        QVERIFY(target);
        if (!inDialog)
            QTRY_VERIFY_WITH_TIMEOUT(dialogHidden(), 10000);
        QTest::mouseClick(m_window.get(), Qt::LeftButton, Qt::NoModifier, centreOf(target));
    }
    bool dialogHidden() const
    {
        QObject *host = m_window->rootObject()->findChild<QObject *>(QStringLiteral("dialog"));
        return host && !host->property("visible").toBool();
    }
    QObject *view() const
    {
        QObject *frame = m_window->rootObject()->findChild<QObject *>(QStringLiteral("webFrame"));
        return frame ? frame->property("view").value<QObject *>() : nullptr;
    }
    // The text of the page the documentation tab shows, once it has loaded; empty while it
    // loads or shows another page than the open project's sheet.
    QString sheetShown() const
    {
        QObject *v = view();
        if (!v || v->property("loading").toBool() || m_window->expolistPath().isEmpty()
            || !v->property("url").toUrl().toLocalFile().endsWith(m_window->expolistPath()))
            return QString();
        return runViewScript(v, QStringLiteral("document.body ? document.body.innerText : ''")).toString();
    }
    // Whether the sheet of the open project comes to show `frames` frames; what it shows last
    // stays in m_lastSheet.
    bool sheetShows(int frames)
    {
        return QTest::qWaitFor([&] { return showsLength(m_lastSheet = sheetShown(), frames); }, 20000);
    }
    // From the documentation tab back to the timeline, and Ctrl+D once.
    void duplicateOnCaptureTab()
    {
        click(shown(QStringLiteral("Capture")));
        QTRY_COMPARE(g()->currentActiveTab(), int(Ek::CaptureTab));
        FramesModel *model = m_window->framesModel();
        const int frames = model->framesCount();
        key(Qt::Key_D, Qt::ControlModifier);
        QTRY_VERIFY_WITH_TIMEOUT(model->framesCount() == frames + 1 && !model->threading(), 10000);
    }

    QTemporaryDir m_dir;
    RootWindow m_window;
    ScriptedDialogs *m_dialogs = nullptr;
    QString m_lastSheet;
};

void TstRootExposureSheet::initTestCase()
{
    Startup::registerQmlTypes();
}

void TstRootExposureSheet::init()
{
    QTest::failOnWarning(QRegularExpression(QStringLiteral("^qrc:/|Binding loop")));
}

void TstRootExposureSheet::cleanup()
{
    m_window.stop();
}

void TstRootExposureSheet::start(const QString &project)
{
    auto dialogs = std::make_unique<ScriptedDialogs>();
    m_dialogs = dialogs.get();
    if (m_window.start(QStringLiteral("en_US"), {QStringLiteral("kelvora"), project}, QSize(1280, 800), std::move(dialogs)))
        m_window.waitForProject();
}

// F1 after each edit shows the sheet of the frames as they are, also after a second edit of a
// project already changed and after Ctrl+S; "Exposure sheet preview" and the PDF show it too.
void TstRootExposureSheet::sheetFollowsEditsAndSaves()
{
    start(makeProject(m_dir.path(), "walk", 33));
    key(Qt::Key_F1);
    click(shown(QStringLiteral("Exposure sheet preview")));
    QVERIFY2(sheetShows(33), qPrintable(m_lastSheet.left(300)));

    duplicateOnCaptureTab();
    key(Qt::Key_F1);
    QVERIFY2(sheetShows(34), qPrintable(m_lastSheet.left(300)));

    // The project is already changed: the next edit must count as well.
    duplicateOnCaptureTab();
    key(Qt::Key_F1);
    QVERIFY2(sheetShows(35), qPrintable(m_lastSheet.left(300)));

    duplicateOnCaptureTab();
    key(Qt::Key_S, Qt::ControlModifier);
    QTRY_VERIFY_WITH_TIMEOUT(!g()->projectChanged() && m_window->currentThreadOperation() == Ek::oNoOperation, 10000);
    key(Qt::Key_F1);
    click(shown(QStringLiteral("Exposure sheet preview")));
    QVERIFY2(sheetShows(36), qPrintable(m_lastSheet.left(300)));

    // Edited and saved again, then straight to "Save as PDF".
    duplicateOnCaptureTab();
    key(Qt::Key_S, Qt::ControlModifier);
    QTRY_VERIFY_WITH_TIMEOUT(!g()->projectChanged() && m_window->currentThreadOperation() == Ek::oNoOperation, 10000);
    key(Qt::Key_F1);
    QTRY_COMPARE(g()->currentActiveTab(), int(Ek::DocsTab));
    const QString pdf = m_dir.filePath(QStringLiteral("walk.pdf"));
    m_dialogs->fileAnswers << pdf;
    click(shown(QStringLiteral("Save as PDF")));
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(pdf).size() > 0 && m_window->printDialogOn() == Ek::NoPrint, 60000);
    const QString text = pdfText(pdf);
    QVERIFY2(showsLength(text, 37), qPrintable(text.left(400)));
    QVERIFY2(sheetShows(37), qPrintable(m_lastSheet.left(300)));
}

// Title, author and scene typed in the project properties show on the sheet when the dialog
// closes, on the documentation tab and after "Exposure sheet preview".
void TstRootExposureSheet::sheetShowsTheProjectTexts()
{
    start(makeProject(m_dir.path(), "park", 4));
    key(Qt::Key_F1);
    click(shown(QStringLiteral("Exposure sheet preview")));
    QVERIFY2(sheetShows(4), qPrintable(m_lastSheet.left(300)));

    key(Qt::Key_P);
    QQuickItem *dialog = nullptr;
    QTRY_VERIFY((dialog = named(QStringLiteral("propertiesDialog"))));
    QQuickItem *tab = nullptr;
    QTRY_VERIFY((tab = shown(QStringLiteral("Project properties"))) && tab->x() > 0);
    click(tab, true);
    QTRY_VERIFY(tab->property("isToggled").toBool());
    const QList<QPair<QString, QString>> typed = {
        {"movieTitle", "Night walk"}, {"authorName", "Anna"}, {"movieScene", "Park bench"}};
    for (const auto &t : typed) {
        QQuickItem *field = nullptr;
        QTRY_VERIFY((field = named("field_" + t.first)));
        click(field->property("field").value<QQuickItem *>(), true);
        for (const QChar c : t.second)
            QTest::keyClick(m_window.get(), c.toLatin1());
    }
    click(named(QStringLiteral("saveAndCloseButton")), true);
    QTRY_VERIFY_WITH_TIMEOUT(dialogHidden(), 10000);

    const auto textsShown = [this, &typed] {
        const QString text = sheetShown();
        for (const auto &t : typed)
            if (!text.contains(t.second))
                return false;
        return showsLength(text, 4);
    };
    QTRY_VERIFY_WITH_TIMEOUT(textsShown(), 20000);
    click(shown(QStringLiteral("Exposure sheet preview")));
    QTRY_VERIFY_WITH_TIMEOUT(textsShown(), 20000);
}

// Another project opened with Ctrl+O: F1 shows its sheet, not the one shown before.
void TstRootExposureSheet::sheetOfTheProjectOpened()
{
    const QString second = makeProject(m_dir.path(), "second", 30);
    start(makeProject(m_dir.path(), "first", 53));
    key(Qt::Key_F1);
    click(shown(QStringLiteral("Exposure sheet preview")));
    QVERIFY2(sheetShows(53), qPrintable(m_lastSheet.left(300)));

    click(shown(QStringLiteral("Capture")));
    QTRY_COMPARE(g()->currentActiveTab(), int(Ek::CaptureTab));
    m_dialogs->fileAnswers << second;
    key(Qt::Key_O, Qt::ControlModifier);
    QTRY_VERIFY_WITH_TIMEOUT(m_window->projPath() == second && m_window->projectLoaded()
                                     && m_window->currentThreadOperation() == Ek::oNoOperation, 20000);
    QCOMPARE(m_window->framesModel()->framesCount(), 30);
    m_window.closeLoadDialog();
    key(Qt::Key_F1);
    QVERIFY2(sheetShows(30), qPrintable(m_lastSheet.left(300)));
    QVERIFY2(m_lastSheet.contains(QStringLiteral("second.orvx")), qPrintable(m_lastSheet));

    // Opened while the sheet shows: the sheet shown becomes the new project's.
    m_dialogs->fileAnswers << m_dir.filePath(QStringLiteral("first.orvx"));
    key(Qt::Key_O, Qt::ControlModifier);
    QTRY_VERIFY_WITH_TIMEOUT(m_window->framesModel()->framesCount() == 53 && m_window->projectLoaded()
                                     && m_window->currentThreadOperation() == Ek::oNoOperation, 20000);
    m_window.closeLoadDialog();
    QVERIFY2(sheetShows(53), qPrintable(m_lastSheet.left(300)));
}

int main(int argc, char **argv)
{
    // The web engine as start-up sets it up.
    Startup::prepareWebEngine();
    QApplication app(argc, argv);
    TstRootExposureSheet test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_rootexposuresheet.moc"
