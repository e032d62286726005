/*
 * Brings the main window up: it creates the shared state and the frame model, loads stored
 * settings into members, publishes objects and constants to QML, loads the root QML file, and then
 * places the window and connects the signals. The order in setup matters, since each step uses
 * what earlier ones prepared. The thread count and the information box go through replaceable
 * functions held in static storage, so one replacement serves every window. openCommandLineProject
 * hands a file named at start to projectFileOpen.
 */
#include "shell/mainwindow.h"

#include "frames/framesmodel.h"
#include "shell/ek.h"
#include "shell/globalconstants.h"
#include "shell/systemiconsprovider.h"
#include "shell/webcamglobal.h"
#include "shell/windowplacement.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPointer>
#include <QQmlContext>
#include <QQmlEngine>
#include <QScreen>
#include <QSplashScreen>
#include <QStandardPaths>
#include <QThread>
#include <QUrl>

namespace {

// Returned by reference, so that setThreadCountProbe can assign to the one stored function. It is
// created on first use, which avoids depending on the order of static initialisation.
std::function<int()> &threadCountProbe()
{
    static std::function<int()> probe = [] { return QThread::idealThreadCount(); };
    return probe;
}

std::function<void(const QString &, const QString &)> &informationBox()
{
    static std::function<void(const QString &, const QString &)> box = [](const QString &title,
                                                                          const QString &text) {
        QMessageBox::information(nullptr, title, text, QMessageBox::Ok);
    };
    return box;
}

// The shared objects have no Qt parent and outlive every window; they go with the application.
void keepUntilApplicationEnds(QObject *object)
{
    // The pointers turn null when an object is deleted elsewhere, and deleting null does nothing.
    // Every state object made by resetProject is added here too, so the list grows with each
    // reset.
    static QList<QPointer<QObject>> kept;
    static bool routineAdded = false;
    // One routine clears the whole list, so it is registered only once. It has to be a lambda
    // without captures, because qAddPostRoutine takes a plain function pointer; the static list is
    // reachable without one.
    if (!routineAdded) {
        qAddPostRoutine([] {
            for (const QPointer<QObject> &o : std::as_const(kept))
                delete o.data();
            kept.clear();
        });
        routineAdded = true;
    }
    kept.append(object);
}

} // namespace

void MainWindow::keepShared(QObject *object)
{
    keepUntilApplicationEnds(object);
}

// An empty function brings the default back. A replacement has to be set before setup, which reads
// the count once and keeps it in m_idealThreadCount.
void MainWindow::setThreadCountProbe(std::function<int()> probe)
{
    threadCountProbe() = probe ? std::move(probe) : [] { return QThread::idealThreadCount(); };
}

// An empty function restores the real message box. The replacement is used from the next call of
// showOneCoreInformation on.
void MainWindow::setInformationBox(std::function<void(const QString &, const QString &)> box)
{
    informationBox() = box ? std::move(box) : [](const QString &title, const QString &text) {
        QMessageBox::information(nullptr, title, text, QMessageBox::Ok);
    };
}

void MainWindow::setup()
{
    m_global = new WebcamGlobal();
    m_model = new FramesModel();
    keepUntilApplicationEnds(m_global);
    keepUntilApplicationEnds(m_model);
    // Neither object has a parent, so ownership is stated outright: the routine at the
    // application's end deletes them, not the QML engine.
    QQmlEngine::setObjectOwnership(m_global, QQmlEngine::CppOwnership);
    QQmlEngine::setObjectOwnership(m_model, QQmlEngine::CppOwnership);

    m_idealThreadCount = threadCountProbe()();
    m_frameRoleNames = m_model->roleNamesHash();

    // The engine takes ownership of the provider. It is registered before the root file loads, so
    // images named there can already be found.
    engine()->addImageProvider(QStringLiteral("systemicons"), new SystemIconsProvider());

    m_currentCapturingDevice = Ek::CapturingDeviceCanonEOS;
    emit currentCapturingDeviceChanged();
    // Called directly, because makeConnections ties the device change to setTitle only later.
    setTitle();

    // The edition flags of the full edition, fixed at build time.
    m_isLisk = false;
    emit isLiskChanged();
    m_isPellar = true;
    emit isPellarChanged();

    // Both start flags come from the entries that saveWindowSettings writes, and both are false
    // when nothing is stored.
    m_openPrevWndwOnStart = readSetting(QStringLiteral("previewWindowVisible"), false).toBool();
    emit openPrevWndwOnStartChanged();
    m_openLightboxWndwOnStart = readSetting(QStringLiteral("lightboxWindowVisible"), false).toBool();
    emit openLightboxWndwOnStartChanged();

    // The member's current value serves as the default, so a missing entry changes nothing.
    m_performAutosave = readSetting(QStringLiteral("performAutosave"), m_performAutosave).toBool();
    emit performAutosaveChanged();

    setColor(::globalFonColor);
    setMinimumSize(minWindowSize);
    setTitle();
    setResizeMode(QQuickView::SizeRootObjectToView);

    // The stored delay bypasses the setter's range.
    bool ok = false;
    // A missing entry yields the default and counts as converted, while stored text such as "abc"
    // clears ok and leaves the member alone.
    const int delay = m_settings.value(QStringLiteral("autosaveDelay"), m_autosaveDelay).toInt(&ok);
    if (ok) {
        m_autosaveDelay = delay;
        emit autosaveDelayChanged();
    }

    // Unlike start-up, any stored string is taken here.
    m_localeName = m_settings.value(QStringLiteral("localename"), QLocale::system().name()).toString();
    emit localeNameChanged();

    // Gets a trailing slash because project folders are kept with one, which lets names be
    // appended directly.
    const QString home = QStandardPaths::writableLocation(QStandardPaths::HomeLocation) + QStringLiteral("/");
    m_projDirPath = m_settings.value(QStringLiteral("lastprojdirpath"), home).toString();

    // A locale without its own guide (a German system, "C" in a bare container) reads the
    // English one rather than no page at all.
    const QString docsRoot = QCoreApplication::applicationDirPath() + QStringLiteral("/") + docsDirName + QStringLiteral("/");
    m_docsDir = docsRoot + m_localeName + QStringLiteral("/");
    // Looks for the page itself, so a locale folder that exists without index.html falls back as
    // well.
    if (!QFileInfo::exists(m_docsDir + QStringLiteral("index.html")))
        m_docsDir = docsRoot + QStringLiteral("en_US/");
    emit docsDirChanged();

    // Stored first because publishContextProperties writes through it. Publishing comes before
    // setSource, since bindings in the root file are evaluated while it loads and would otherwise
    // meet undefined names.
    m_rootContext = rootContext();
    publishContextProperties();
    setSource(QUrl(QStringLiteral("qrc:/KelvoraRoot.qml")));

    restoreWindowPlacement();
    // Made after loading, so a change the QML makes to m_global or m_model while it loads does not
    // reach projectChanged through these connections.
    makeConnections();
    // Comes last because the default box is modal and holds setup up until it is closed.
    showOneCoreInformation();
}

// The names are looked up by QML at run time, so renaming one here breaks its users without any
// compile error. MaxFrameWidth and MaxFrameHeight share one limit, so frames are bounded by a
// square.
QList<QPair<QString, QVariant>> MainWindow::contextConstants()
{
    return {
        {QStringLiteral("winId"), QVariant(0)},
        {QStringLiteral("slh"), QVariant(pathSeparator)},
        {QStringLiteral("prfx"), QVariant(fileUrlPrefix)},
        {QStringLiteral("emptyFrameImage"), QVariant(emptyFrameImage)},
        {QStringLiteral("globalFonColor"), QVariant(::globalFonColor)},
        {QStringLiteral("staticFrameColor"), QVariant(staticFrameColor)},
        {QStringLiteral("staticFrameColorLight"), QVariant(staticFrameColorLight)},
        {QStringLiteral("LinkColor"), QVariant(LinkColor)},
        {QStringLiteral("LinkColor2"), QVariant(LinkColor2)},
        {QStringLiteral("LinkColor3"), QVariant(LinkColor3)},
        {QStringLiteral("activeColor"), QVariant(activeColor)},
        {QStringLiteral("controlsTextColor"), QVariant(controlsTextColor)},
        {QStringLiteral("startIndexMax"), QVariant(startIndexMax)},
        {QStringLiteral("thumbsDirName"), QVariant(thumbsDirName)},
        {QStringLiteral("capturedDirName"), QVariant(capturedDirName)},
        {QStringLiteral("refernceDirName"), QVariant(refernceDirName)},
        {QStringLiteral("videoDirName"), QVariant(videoDirName)},
        {QStringLiteral("LastProjectsKey"), QVariant(LastProjectsKey)},
        {QStringLiteral("BookmarksGroupKey"), QVariant(BookmarksGroupKey)},
        {QStringLiteral("thumbSize"), QVariant(thumbSize)},
        {QStringLiteral("wrong"), QVariant(QStringLiteral("?"))},
        {QStringLiteral("LanguageLocaleKey"), QVariant(LanguageLocaleKey)},
        {QStringLiteral("DefaultPhase"), QVariant(0)},
        {QStringLiteral("ExportJpegQuality"), QVariant(exportJpegQuality)},
        {QStringLiteral("DupliQuantityMin"), QVariant(dupliQuantityMin)},
        {QStringLiteral("DupliQuantityMax"), QVariant(dupliQuantityMax)},
        {QStringLiteral("VideoFormatMPEG4"), QVariant(VideoFormatMPEG4)},
        {QStringLiteral("VideoFormatOGV"), QVariant(VideoFormatOGV)},
        {QStringLiteral("VideoFormatWEBM"), QVariant(VideoFormatWEBM)},
        {QStringLiteral("VideoFormatAPNG"), QVariant(VideoFormatAPNG)},
        {QStringLiteral("VideoFormatWEBP"), QVariant(VideoFormatWEBP)},
        {QStringLiteral("VideoFormatRAW"), QVariant(VideoFormatRAW)},
        {QStringLiteral("DefaultImgPath"), QVariant(DefaultImgPath)},
        {QStringLiteral("ExportVideoMinFrameWidth"), QVariant(exportVideoMinFrameWidth)},
        {QStringLiteral("ExportVideoMinFrameHeight"), QVariant(exportVideoMinFrameHeight)},
        {QStringLiteral("CanonCamImgQualityJPEG"), QVariant(CanonCamImgQualityJPEG)},
        {QStringLiteral("CanonCamImgQualityRAW"), QVariant(CanonCamImgQualityRAW)},
        {QStringLiteral("CanonCamImgQualityRAWJPEG"), QVariant(CanonCamImgQualityRAWJPEG)},
        {QStringLiteral("MaxFrameWidth"), QVariant(maxFrameSize)},
        {QStringLiteral("MaxFrameHeight"), QVariant(maxFrameSize)},
        {QStringLiteral("appType"), QVariant(editionName.toLower())},
    };
}

// Needs m_rootContext, m_model and m_global to be set. Of the names published here, resetProject
// later replaces only "WebcamGlobal"; the model stays the same object.
void MainWindow::publishContextProperties()
{
    m_rootContext->setContextProperty(QStringLiteral("MainWindow"), this);
    m_rootContext->setContextProperty(QStringLiteral("FramesModel"), m_model);
    m_rootContext->setContextProperty(QStringLiteral("WebcamGlobal"), m_global);
    m_maxFrameSize = maxFrameSize;
    const QList<QPair<QString, QVariant>> constants = contextConstants();
    for (const auto &entry : constants)
        m_rootContext->setContextProperty(entry.first, entry.second);
}

// Reads the entries that saveWindowSettings stores. A missing geometry gives an empty byte array,
// the screen number falls back to 0 and the maximised flag to false.
void MainWindow::restoreWindowPlacement()
{
    // Tracking first: the restore itself sets the normal geometry before it maximises.
    WindowPlacement::trackNormalGeometry(this, &m_normalGeometry);
    // Without a stored placement the window opens at its minimum size.
    WindowPlacement::restoreOnScreen(this, m_settings.value(QStringLiteral("mainwindow/geometry")).toByteArray(),
                                     readSetting(QStringLiteral("mainwindow/screenNumber"), 0).toInt(),
                                     readSetting(QStringLiteral("mainwindow/maximized"), false).toBool(),
                                     minimumSize());
}

// The connections of m_global are repeated in resetProject for each new state object, so one added
// here must be added there too. Those of m_model are made once, because the model survives a
// reset.
void MainWindow::makeConnections()
{
    const auto unique = Qt::UniqueConnection;
    connect(&m_frameWatcher, &QFutureWatcherBase::finished, this, &MainWindow::threadedOperationFinished, unique);
    connect(&m_operationWatcher, &QFutureWatcherBase::finished, this, &MainWindow::threadedOperationFinished, unique);
    // Has no unique flag because Qt cannot compare lambdas; a second call of this method would
    // connect it twice.
    connect(engine(), &QQmlEngine::quit, this, [this] { quitApplication(); });
    // Runs only on the signal: code that assigns m_projPath directly, as resetProject does, leaves
    // the folder path alone.
    connect(this, &MainWindow::projPathChanged, this, &MainWindow::setProjectDirPath, unique);
    connect(this, &MainWindow::disconnectModel, m_global, &WebcamGlobal::disconnectModel, unique);
    connect(this, &MainWindow::connectModel, m_global, &WebcamGlobal::connectModel, unique);
    connect(this, &MainWindow::appendMessage, m_global, &WebcamGlobal::appendMessage, unique);
    connect(this, &MainWindow::currentCapturingDeviceChanged, this, &MainWindow::setTitle, unique);
    connect(m_global, &WebcamGlobal::changed, this, &MainWindow::projectChanged, unique);
    connect(m_global, &WebcamGlobal::globalSave, this, &MainWindow::projectChanged, unique);
    connect(m_global, &WebcamGlobal::saved, this, &MainWindow::projectSaved, unique);
    connect(m_model, &FramesModel::changed, this, &MainWindow::projectChanged, unique);
    // The model reports into the same progress members as the robot jobs.
    connect(m_model, &FramesModel::progressTotalChanged, this, &MainWindow::setProgressTotal, unique);
    connect(m_model, &FramesModel::progressCurrentChanged, this, &MainWindow::setProgressCurrent, unique);
    connect(m_model, &FramesModel::progressActionChanged, this, &MainWindow::setProgressAction, unique);
}

void MainWindow::showOneCoreInformation()
{
    // QThread::idealThreadCount also gives 1 when the number of cores cannot be found out, so the
    // message can appear then as well.
    if (m_idealThreadCount != 1)
        return;
    // The splash stays on top of all windows: it must not hide the modal box.
    const QWidgetList widgets = QApplication::topLevelWidgets();
    for (QWidget *w : widgets) {
        if (qobject_cast<QSplashScreen *>(w))
            w->close();
    }
    informationBox()(productEditionName,
                     tr("Only one processor core is available. It does not allow the program to work properly."));
}

// The first argument is the program itself, so a project needs at least two entries; those after
// the second are ignored.
void MainWindow::openCommandLineProject(const QStringList &arguments)
{
    if (arguments.size() <= 1)
        return;
    const QString path = arguments.at(1);
    // An empty argument gives an invalid QUrl and ends here.
    if (!QUrl(path).isValid()) {
        qDebug().noquote() << QStringLiteral("Given commandline parameter is not a path");
        return;
    }
    // A relative path is taken from the working folder: "../a/film" started in "/w/b" is opened as
    // "/w/a/film". A folder is refused even though it exists.
    const QFileInfo info(path);
    if (!(info.exists() && info.isFile())) {
        qDebug().noquote() << QStringLiteral("Cannot find project file at %1").arg(path);
        return;
    }
    // Opened and recorded by its absolute path: the recent-projects record must still find it
    // when the program starts from another folder.
    projectFileOpen(QDir::cleanPath(info.absoluteFilePath()));
}

// The type of the default decides the type of the result for bool, int and double, because some
// stores hand every value back as text. With a default of 0, a stored "2" comes back as the number
// 2, while "abc" cannot be converted and gives 0.
QVariant MainWindow::readSetting(const QString &key, const QVariant &defaultValue)
{
    const QVariant stored = m_settings.value(key, defaultValue);
    switch (defaultValue.metaType().id()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::Double:
        if (stored.metaType() != defaultValue.metaType()) {
            QVariant converted = stored;
            if (converted.convert(defaultValue.metaType()))
                return converted;
            return defaultValue;
        }
        break;
    // Other types are returned as stored, even when they differ from the default, so a caller that
    // needs a certain type must check it.
    default:
        break;
    }
    return stored;
}
