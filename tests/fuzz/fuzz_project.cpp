// The project reader: fuzzer bytes as a project file opened by MainWindow::projectFileOpen in a
// temporary project folder (version check, every settings element, the frame elements and their
// name checks, the frames appended on the pool). A loaded project holds one frame per Frame
// element, and every picture name it keeps is a bare file name of the project's folders.
//
// KELVORA_FUZZ_WRITE_SEEDS=<folder> writes seed project files with the program's own writer and
// exits.

#include "fuzzsupport.h"

#include "frames/framesmodel.h"
#include "project/projectxml.h"
#include "scripteddialogs.h"
#include "shell/ek.h"
#include "shell/mainwindow.h"
#include "shell/webcamglobal.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <cstdlib>

namespace {

QTemporaryDir *home = nullptr;
MainWindow *window = nullptr;
QString projectPath;

void writeFile(const QString &path, const QByteArray &data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size())
        fuzz::fail("cannot write", path);
}

QVariantMap frameMap(const QString &cap, const QString &ref, bool mirrored, int phase)
{
    QVariantMap m;
    m.insert(QStringLiteral("capFull"), cap);
    m.insert(QStringLiteral("capTumb"), cap.isEmpty() ? QString() : QStringLiteral("t_") + cap);
    m.insert(QStringLiteral("refFull"), ref);
    m.insert(QStringLiteral("refTumb"), ref.isEmpty() ? QString() : QStringLiteral("t_") + ref);
    m.insert(QStringLiteral("mirrored"), mirrored);
    m.insert(QStringLiteral("phase"), phase);
    m.insert(QStringLiteral("static"), -1);
    return m;
}

// Seeds: an empty project, one with settings changed from their defaults, one with frames.
void writeSeeds(const QString &dir)
{
    for (int kind = 0; kind < 3; ++kind) {
        WebcamGlobal global;
        FramesModel model;
        model.setLoaded(true);
        if (kind >= 1) {
            global.setFrameNameMask(QStringLiteral("take_one"));
            global.setTranslitOn(true);
        }
        if (kind == 2) {
            model.appendFrame(frameMap(QStringLiteral("f0.jpg"), QString(), false, 0), false, -1, false);
            model.appendFrame(frameMap(QStringLiteral("f1.jpg"), QStringLiteral("r0.jpg"), true, 2), false, -1, false);
            model.appendFrame(frameMap(QStringLiteral("gone.jpg"), QString(), false, 1), false, -1, false);
        }
        QDomDocument doc;
        ProjectXml::buildDocument(doc, global, model, kind, kind == 2);
        const QString names[] = {QStringLiteral("empty.orvx"), QStringLiteral("settings.orvx"),
                                 QStringLiteral("frames.orvx")};
        if (!ProjectXml::writeDocument(doc, dir + QLatin1Char('/') + names[kind]))
            fuzz::fail("seed not written");
    }
}

// Opens `bytes` as the project file and waits until its frames are in.
int openProject(const QByteArray &bytes);

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QUICK_BACKEND", "software");
    fuzz::quietMessages();
    home = new QTemporaryDir();
    // The folder set-up without a project works in the home folder.
    qputenv("HOME", home->path().toLocal8Bit());
    new QApplication(*argc, *argv);

    const QByteArray seeds = qgetenv("KELVORA_FUZZ_WRITE_SEEDS");
    if (!seeds.isEmpty()) {
        writeSeeds(QString::fromLocal8Bit(seeds));
        std::exit(0);
    }

    MainWindow::setThreadCountProbe([] { return 2; });
    window = new MainWindow(nullptr, QStringList{QStringLiteral("kelvora")});
    window->setDialogs(std::make_unique<ScriptedDialogs>());
    // Pictures that the seeds' frames name.
    const QString content = home->path() + QStringLiteral("/p_files/");
    for (const char *name : {"cap/f0.jpg", "cap/f1.jpg", "cap/tmb/t_f0.jpg", "cap/tmb/t_f1.jpg", "ref/r0.jpg", "ref/tmb/t_r0.jpg"})
        writeFile(content + QLatin1String(name), "x");
    projectPath = home->path() + QStringLiteral("/p.orvx");
    // What the first open creates once and keeps (the QML engine's heap, caches) is not a leak
    // of the input that happens to be first.
    for (int i = 0; i < 2; ++i) {
        openProject("<KelvoraProject><Version major=\"3\" minor=\"7\" bugfx=\"3\" devel=\"0\" mod=\"Pellar\"/>"
                    "<FrameSettings gridOn=\"1\"/><Frame capFull=\"f0.jpg\" capTumb=\"t_f0.jpg\"/>"
                    "<Frame capFull=\"../x.jpg\"/></KelvoraProject>");
        openProject("broken");
    }
    std::atexit([] {
        delete window;
        window = nullptr;
    });
    return 0;
}

namespace {

int openProject(const QByteArray &bytes)
{
    writeFile(projectPath, bytes);
    window->setAllowQuietExit(true);
    const int result = window->projectFileOpen(projectPath);
    const QDeadlineTimer deadline(4000);
    while (window->currentThreadOperation() != Ek::oNoOperation) {
        fuzz::check(!deadline.hasExpired(), "project load does not end");
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::yieldCurrentThread();
    }
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return result;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const int result = openProject(bytes);
    if (result != Ek::FileIsOk)
        return 0;
    fuzz::check(window->projectLoaded(), "opened, not loaded");
    // Read back as the program reads it: in text mode, which drops carriage returns.
    QFile file(projectPath);
    fuzz::check(file.open(QIODevice::ReadOnly | QIODevice::Text), "project file gone");
    QDomDocument doc;
    fuzz::check(ProjectXml::parse(file.readAll(), doc, nullptr), "opened an unparsable file");
    const qsizetype elements = ProjectXml::frameAttributes(doc.documentElement()).size();
    const QList<Frame> frames = window->framesModel()->frames();
    fuzz::check(frames.size() == elements, "frames lost or added",
                QStringLiteral("%1 of %2").arg(frames.size()).arg(elements));
    for (const Frame &f : frames) {
        for (const QString &name : {f.capFull, f.capTumb, f.refFull, f.refTumb}) {
            fuzz::check(!name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && name != QLatin1String("..")
                                && name != QLatin1String("."),
                        "picture name not bare", name);
        }
    }
    return 0;
}
