/*
 * Runs picture and video jobs through OrvanRobot and brings in pictures from loose files, legacy
 * folders and other projects. Loose files and legacy folders both end in a GenThumbnails job
 * started by runOrvanRobot, while another project's frames are copied under names planned in
 * advance. m_robot and m_currentRobotJob describe the current job, and stopOrvanRobot clears both,
 * whether the job ended by itself or was stopped. m_lastRobot is kept beyond that, so the next job
 * can wait for one still finishing. A frame import takes the m_currentThreadOperation slot
 * instead, which holds back saves meanwhile.
 */
#include "shell/mainwindow.h"

#include "frames/framesmodel.h"
#include "project/fileoperations.h"
#include "project/projectpaths.h"
#include "project/projectxml.h"
#include "render/orvanrobot.h"
#include "shell/dialogs.h"
#include "shell/ek.h"
#include "shell/globalconstants.h"
#include "shell/webcamglobal.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace {

// Resolves links and relative parts, so two spellings of one folder compare equal.
// canonicalFilePath is empty for a path that does not exist; the cleaned path then stands in, so
// that two missing folders do not count as the same.
QString canonicalFolder(const QString &path)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(path) : canonical;
}

// Ties a picture attribute of a frame to its folder: captured chooses between the two picture
// folders, thumbnail adds the subfolder for small images.
struct ImportKey
{
    const char *key;
    bool thumbnail;
    bool captured;
};

// Planning the names and copying the files both walk this table, so a picture is looked up and
// written in the same folder.
const ImportKey importKeys[] = {
    {"capFull", false, true}, {"capTumb", true, true}, {"refFull", false, false}, {"refTumb", true, false}};

// The result is relative to a content folder and ends in a separator, because callers append the
// file name directly. For capTumb it is the captured folder followed by the thumbs folder.
QString importFolder(const ImportKey &k)
{
    return (k.captured ? capturedDirName : refernceDirName) + pathSeparator
            + (k.thumbnail ? thumbsDirName + pathSeparator : QString());
}

} // namespace

void MainWindow::setVideoRendered(bool value)
{
    m_videoRendered = value;
    emit videoRenderedChanged();
}

void MainWindow::setRobotJobFailed(bool value)
{
    // Signals on a real change only, so clearing the flag before each job is silent if the last
    // one went well.
    if (value == m_robotJobFailed)
        return;
    m_robotJobFailed = value;
    emit robotJobFailedChanged();
}

// True means that a job was started, not that it succeeded; its outcome arrives through the
// complete signal. The checks come before any state changes, so a refused call leaves the last
// result on show.
bool MainWindow::runOrvanRobot(int jobtype, QStringList list, int importTarget)
{
    if (!m_projectLoaded || m_projContntDirPath.isEmpty()) {
        qDebug().noquote() << "No project, cannot run robot";
        return false;
    }
    if (m_currentRobotJob != Ek::NoJob) {
        qDebug().noquote() << "One Robot is already running";
        return false;
    }
    if (jobtype == Ek::GenThumbnails && importTarget != Ek::CapturedImages && importTarget != Ek::ReferenceImages) {
        qDebug().noquote() << "runOrvanRobot: Unknown target";
        return false;
    }
    if (jobtype != Ek::RenderVideo && jobtype != Ek::GenThumbnails && jobtype != Ek::ExportFrames)
        return false;

    // A stopped job still finishing its item ends first: two jobs never write the same file.
    if (m_lastRobot && m_lastRobot->isRunning()) {
        OrvanRobot *previous = m_lastRobot;
        // Cleared before the wait, so that a complete signal from the old job no longer matches
        // m_robot and cannot stop the new one.
        m_robot = nullptr;
        previous->waitForEnd();
    }

    // What the last job made is no longer shown as this one's.
    setRobotJobFailed(false);
    if (m_videoRendered)
        setVideoRendered(false);
    auto *robot = new OrvanRobot;
    m_robot = robot;
    m_lastRobot = robot;
    robot->setProjectDir(m_projContntDirPath);
    robot->setProjectName(m_projName);

    // Only the current job is heard: a stopped job's late signals change nothing.
    auto current = [this, robot] { return m_robot == robot && m_currentRobotJob != Ek::NoJob; };
    connect(robot, &OrvanRobot::progressTotalChanged, this, [this, current](int total) {
        if (current())
            setProgressTotal(total);
    });
    connect(robot, &OrvanRobot::progressCurrentChanged, this, [this, current] {
        if (current())
            increaseProgressCurrent();
    });
    connect(robot, &OrvanRobot::progressActionChanged, this, [this, current](const QString &text) {
        if (current())
            setProgressAction(text);
    });
    connect(robot, &OrvanRobot::errorStringChanged, this, [this, current](const QString &text, int level) {
        if (current())
            setErrorString(text, level);
    });
    // The job test inside must run before stopOrvanRobot, which sets the job to NoJob. A job
    // stopped by a direct call to stopOrvanRobot no longer matches m_robot here, so it is not
    // reported as failed.
    connect(robot, &OrvanRobot::complete, this, [this, robot](const QString &text) {
        if (m_robot != robot)
            return;
        // A job that ends here without having completed was ended by an error.
        if (m_currentRobotJob != Ek::NoJob)
            setRobotJobFailed(!robot->completed());
        stopOrvanRobot(text);
    });

    switch (jobtype) {
    case Ek::RenderVideo: {
        // In each case the job is set before the robot starts, since signals sent while it is
        // NoJob are dropped by the check above.
        setCurrentRobotJob(Ek::RenderVideo);
        const QString target = m_projContntDirPath + videoDirName + pathSeparator
                + OrvanRobot::renderBaseName(m_global->renderFileName()) + QStringLiteral(".") + aviExt;
        // If the player shows the very file about to be rendered, it is stopped and emptied first,
        // so that it does not hold the file while it is being rewritten.
        if (target == m_global->playerSource()) {
            m_global->setPlayerPaused(false);
            m_global->setPlayerPlaying(false);
            m_global->setPlayerSource(QString());
        }
        robot->renderVideo(m_global, m_model);
        break;
    }
    case Ek::GenThumbnails:
        setCurrentRobotJob(Ek::GenThumbnails);
        robot->renderThumbs(list, m_model, importTarget);
        break;
    case Ek::ExportFrames:
        setCurrentRobotJob(Ek::ExportFrames);
        robot->exportFrames(m_global, m_model);
        break;
    }
    return true;
}

void MainWindow::stopOrvanRobot(QString retval)
{
    // Ends the current job for good, either on its own completion or on request, and resets the
    // progress. The cast gives null if no job is left, so a second call does nothing.
    auto *robot = qobject_cast<OrvanRobot *>(m_robot.data());
    if (!robot)
        return;
    if (m_currentRobotJob == Ek::NoJob) {
        qDebug().noquote() << "OrvanRobot cannot be stopped";
        return;
    }
    // Gives the views their model back after convertLegacyProject has disconnected it for the
    // thumbnail job.
    if (m_currentRobotJob == Ek::GenThumbnails)
        emit connectModel();
    // retval is the path of the finished video. It is accepted only if the robot completed and the
    // file exists, so a render broken off halfway is not offered as the last video.
    if (m_currentRobotJob == Ek::RenderVideo && robot->completed() && !retval.isEmpty()) {
        if (fileExists(retval)) {
            m_global->setLastRenderedPath(retval);
            setVideoRendered(true);
        } else
            qDebug().noquote() << "Tried to gen video, but no generated file was found: " + retval + "<--";
    }
    robot->stop();
    m_progressTotal = 0;
    emit progressTotalChanged();
    // From here on late signals of this robot are ignored, while m_lastRobot still lets
    // runOrvanRobot wait for it.
    m_robot = nullptr;
    m_progressCurrent = 0;
    emit progressCurrentChanged();
    m_progressAction = QString();
    emit progressActionChanged();
    // Done last, because the branches above still need to know which job is ending.
    setCurrentRobotJob(Ek::NoJob);
}

void MainWindow::importPictures(int importTarget, bool filenameAsMask)
{
    // Captured and reference pictures each remember their own last folder. If the stored value is
    // missing, empty or not a string, the dialog starts in the project folder.
    const QString key = importTarget == Ek::ReferenceImages ? lastRefImportImgDirKey : lastCapImportImgDirKey;
    QString startDir = m_projDirPath;
    const QVariant stored = m_settings.value(key);
    if (stored.isValid()) {
        if (stored.typeId() != QMetaType::QString)
            qDebug().noquote() << QStringLiteral("wrong typeName '%1' must be QString").arg(QString::fromLatin1(stored.typeName()));
        else if (stored.toString().isEmpty())
            qDebug().noquote() << QStringLiteral("Getting '%1', but string is empty").arg(key);
        else
            startDir = stored.toString();
    }

    const QStringList files = dialogs().openFileNames(this, tr("Select one or more files"), startDir, Ek::imagesFilter());
    if (files.isEmpty()) {
        qDebug().noquote() << "importPictures: Empty files list";
        return;
    }
    m_settings.setValue(key, QFileInfo(files.first()).absolutePath() + pathSeparator);

    // One picked file can stand for a series: the mask made from its name selects the matching
    // files in its folder. If the name yields no mask, just the picked file is imported below.
    if (files.size() == 1 && filenameAsMask) {
        const QFileInfo info(files.first());
        const QString mask = OrvanRobot::importMask(info.fileName());
        if (!mask.isEmpty()) {
            runOrvanRobot(Ek::GenThumbnails, OrvanRobot::listMatchingFiles(info.absolutePath(), {mask}), importTarget);
            return;
        }
    }
    runOrvanRobot(Ek::GenThumbnails, files, importTarget);
}

void MainWindow::convertLegacyProject()
{
    // Builds the project from the pictures beside a legacy file, working in the folders already
    // set for that file.
    if (m_projPath.isEmpty() || m_projContntDirPath.isEmpty()) {
        qDebug().noquote() << QStringLiteral("Project path or project content path is empty: '%1' - '%2'")
                                      .arg(m_projPath, m_projContntDirPath);
        return;
    }
    resetProject(0);
    // From now on saving asks for a new file, until one has been written.
    setLegacyProject(true);

    const QString camera = m_projContntDirPath + QStringLiteral("camera") + pathSeparator;
    const QString web = m_projContntDirPath + QStringLiteral("web") + pathSeparator;
    QString folder;
    // The camera folder wins if both exist; web is the fallback.
    if (QFileInfo::exists(camera))
        folder = camera;
    else if (QFileInfo::exists(web))
        folder = web;
    if (folder.isEmpty()) {
        qDebug().noquote() << QStringLiteral("Convert legacy project file: Cannot find 'camera' or 'web' dirs at '%1'").arg(web);
        return;
    }
    // By name, numbers by value: the frames come in the order they were taken.
    const QStringList files = OrvanRobot::listMatchingFiles(folder, imagePatterns.split(QLatin1Char(' '), Qt::SkipEmptyParts));

    // Has to precede the job, because runOrvanRobot refuses to start without a loaded project.
    setProjectLoaded(true);
    emit disconnectModel();
    runOrvanRobot(Ek::GenThumbnails, files, Ek::CapturedImages);
    // The project file does not list the converted frames yet.
    projectChanged();
}

bool MainWindow::importFrames()
{
    // Appends the frames of another project to the open one. It plans the target names here and
    // leaves the copying to doCopyFrames; true means that the copy was started.
    const QString file = openFileDialog(Ek::NewProjectFilesFilter);
    if (file.isEmpty() || m_projContntDirPath.isEmpty())
        return false;
    const QString contentDir = checkProjectPath(file);
    if (contentDir.isEmpty())
        return false;
    // Cleaned and closed with one separator, so that it compares with m_projContntDirPath as text
    // and folder names can be appended. The canonical comparison catches the same folder reached
    // through a link.
    const QString importDir = QDir::cleanPath(contentDir) + pathSeparator;
    if (importDir == m_projContntDirPath || canonicalFolder(importDir) == canonicalFolder(m_projContntDirPath)) {
        emit appendMessage(Ek::FileMessage, Ek::Error, tr("Cannot import project to itself"));
        return false;
    }
    if (!loadXmlFile(file))
        return false;
    const QDomElement root = m_openDocument.documentElement();
    if (checkProjectVersion(root) != Ek::FileIsOk) {
        emit connectModel();
        return false;
    }
    if (m_currentThreadOperation != Ek::oNoOperation)
        return false;
    const QList<AttributeMap> sources = ProjectXml::frameAttributes(root);
    if (sources.isEmpty()) {
        emit appendMessage(Ek::FileMessage, Ek::Info, tr("The project has no frames to import"));
        return false;
    }

    // A picture of the open project is never replaced: a name already taken gets a new one, and
    // the appended frames record that name. Frames sharing a picture keep sharing its copy.
    QList<AttributeMap> targets = sources;
    QHash<QString, QString> renamed; // folder + source name -> target name
    QSet<QString> taken; // folder + target name planned by this import
    // The picture folders are handled one by one, and the folder is part of each lookup key, so a
    // captured and a reference picture may share a name without affecting each other. A name that
    // is empty or not a bare file name stays as it is and is skipped again when copying.
    for (AttributeMap &attrs : targets) {
        for (const ImportKey &k : importKeys) {
            const QString key = QString::fromLatin1(k.key);
            const QString name = attrs.value(key);
            if (name.isEmpty() || !ProjectPaths::isBareFileName(name))
                continue;
            const QString folder = importFolder(k);
            // Looked up before a name is searched for: a second frame using the same picture would
            // otherwise find the planned name taken and get a copy of its own.
            const QString known = renamed.value(folder + name);
            if (!known.isEmpty()) {
                attrs.insert(key, known);
                continue;
            }
            QString target = name;
            // The disk alone is not enough, as nothing has been copied yet. If a.png exists, the
            // imported a.png becomes a_1.png; an imported picture really named a_1.png then finds
            // that name in taken and becomes a_1_1.png.
            for (int n = 1; QFileInfo::exists(m_projContntDirPath + folder + target) || taken.contains(folder + target); ++n) {
                const int dot = name.lastIndexOf(QLatin1Char('.'));
                // Each try starts from the original name, so a.png goes to a_1.png and then
                // a_2.png, not a_1_2.png. A dot in first place does not count as an extension:
                // .png becomes .png_1.
                target = (dot > 0 ? name.left(dot) : name) + QLatin1Char('_') + QString::number(n)
                        + (dot > 0 ? name.mid(dot) : QString());
            }
            renamed.insert(folder + name, target);
            taken.insert(folder + target);
            attrs.insert(key, target);
        }
    }

    m_importContentDirPath = importDir;
    // Entry i of the sources and entry i of the targets describe the same frame, under its old and
    // its new names; neither list may be reordered or shortened alone.
    m_importSources = sources;
    m_frameImport = true;
    emit disconnectModel();
    m_frameNodes.start(targets, frameFolders());
    // The slot is taken before copying starts, so that a save in between is refused instead of
    // writing a list with frames missing.
    setCurrentThreadOperation(Ek::oCopyFrames);
    setProgressAction(tr("Copy frames..."));
    m_frameCursor = 0;
    setProgressTotal(int(targets.size()));
    doCopyFrames();
    return true;
}

bool MainWindow::copyImportedFrame(const AttributeMap &source, const AttributeMap &target, const QString &importDir,
                                   const QString &contentDir)
{
    // Copies up to four pictures of one frame, reading the old names from source and the new ones
    // from target. A picture that is skipped does not keep the others from being copied, and the
    // result is true in either case.
    for (const ImportKey &k : importKeys) {
        const QString key = QString::fromLatin1(k.key);
        const QString from = source.value(key);
        const QString to = target.value(key);
        // A frame need not have all four pictures, so a missing name is passed over without a
        // message.
        if (from.isEmpty())
            continue;
        // Names come from a project file: only a name inside its folder is copied.
        if (!ProjectPaths::isBareFileName(from) || !ProjectPaths::isBareFileName(to)) {
            qDebug().noquote() << QStringLiteral("Not a file name: '%1'").arg(from);
            continue;
        }
        const QString folder = importFolder(k);
        FileOperations::copyFile(importDir + folder + from, contentDir + folder + to);
    }
    return true;
}
