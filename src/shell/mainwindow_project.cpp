/*
 * Saves, opens and creates the project's XML file and keeps the folder members in step with its
 * path. Opening runs from projectFileOpen through readProjectXmlFile, which checks the version,
 * applies the settings and starts loading the frames; saving runs from saveProject through a
 * freshly built document to writeProjectFile. m_openDocument holds what was read and
 * m_projectDocument what is written, so reading a file does not disturb a save. Long work on
 * pictures takes one slot, m_currentThreadOperation, which decides whether a save, open or import
 * may go on.
 */
#include "shell/mainwindow.h"

#include "frames/framesmodel.h"
#include "project/fileoperations.h"
#include "project/projectpaths.h"
#include "project/projectxml.h"
#include "shell/dialogs.h"
#include "shell/ek.h"
#include "shell/globalconstants.h"
#include "shell/webcamglobal.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

// ---- folders and path rules

bool MainWindow::setProjectDirPath(bool emitUpdateSignal)
{
    // Recomputes the folder members from m_projPath and m_projName, creates the folders and hands
    // the picture folders to the model. It has to run after the path changes, since copying,
    // importing and rendering read these members. True means that the two thumbnail folders and
    // the video folder exist at the end.
    const ProjectPaths p = ProjectPaths::derive(m_projPath, m_projName);
    m_projDirPath = p.projDirPath;
    // Without a project path the derived name is not adopted, and the folder remembered in the
    // settings stays as it was.
    if (!m_projPath.isEmpty()) {
        m_projName = p.projName;
        emit projNameChanged();
        m_settings.setValue(lastProjDirPathKey, m_projDirPath);
    }
    emit projDirPathChanged();

    m_projContntDirPath = p.contentDirPath;
    m_capFullDirPath = p.capFullDirPath;
    // The flag gates the signals from here on; the project folder signal above goes out
    // regardless.
    if (emitUpdateSignal)
        emit capFullDirPathChanged();
    m_capTiffDirPath = p.capTiffDirPath;
    m_capTumbDirPath = p.capTumbDirPath;
    if (emitUpdateSignal)
        emit capTumbDirPathChanged();
    m_refFullDirPath = p.refFullDirPath;
    if (emitUpdateSignal)
        emit refFullDirPathChanged();
    m_refTumbDirPath = p.refTumbDirPath;
    if (emitUpdateSignal)
        emit refTumbDirPathChanged();
    m_videoDirPath = p.videoDirPath;
    if (emitUpdateSignal)
        emit videoDirPathChanged();
    m_tmpDirPath = p.tmpDirPath;

    // An empty m_tmpDirPath marks the tmp folder as unavailable. The return value is not affected
    // by it.
    if (!Ek::ensureDir(m_tmpDirPath)) {
        m_tmpDirPath = QStringLiteral("");
        qDebug().noquote() << QStringLiteral("Error: Cannot create tmp dir");
    }
    // Each result is stored before they are combined: a chain of calls joined by && would stop at
    // the first failure and leave the remaining folders uncreated.
    const bool capOk = Ek::ensureDir(m_capTumbDirPath);
    const bool refOk = Ek::ensureDir(m_refTumbDirPath);
    const bool videoOk = Ek::ensureDir(m_videoDirPath);
    if (capOk && refOk && videoOk) {
        if (emitUpdateSignal)
            emit projContntDirPathChanged();
    } else {
        qDebug().noquote() << QStringLiteral("Error. Cannot create project contents folder: ") + m_projContntDirPath;
    }

    // The keys are the same names that a frame's picture attributes carry in the import code, so
    // the two have to change together.
    QVariantMap folders;
    folders.insert(QStringLiteral("capFull"), m_capFullDirPath);
    folders.insert(QStringLiteral("capTumb"), m_capTumbDirPath);
    folders.insert(QStringLiteral("refFull"), m_refFullDirPath);
    folders.insert(QStringLiteral("refTumb"), m_refTumbDirPath);
    m_model->setFolderMap(folders);

    qDebug().noquote() << QStringLiteral("Project Dir = ") + m_projDirPath;
    qDebug().noquote() << QStringLiteral("Project Contnt Dir = ") + m_projContntDirPath;
    qDebug().noquote() << QStringLiteral("Project file = ") + m_projPath;
    qDebug().noquote() << QStringLiteral("Video Dir = ") + m_videoDirPath;
    qDebug().noquote() << QStringLiteral("Tmp Dir = ") + m_tmpDirPath;
    setTitle();

    // The folders are looked up on disk again, so the result tells what exists now and not what
    // ensureDir reported.
    return QFileInfo(m_capTumbDirPath).isDir() && QFileInfo(m_refTumbDirPath).isDir()
            && QFileInfo(m_videoDirPath).isDir();
}

QString MainWindow::checkProjectPath(const QString &path)
{
    // Returns the content folder of the project file, or an empty string if the file is refused;
    // callers test for emptiness. The errors found are reported whether or not a folder came back.
    QStringList errors;
    const QString contentDir = ProjectPaths::checkProjectFile(path, &errors);
    for (const QString &error : std::as_const(errors))
        setErrorString(error, Ek::Error);
    if (!contentDir.isEmpty())
        return contentDir;
    m_progressTotal = 100;
    emit progressTotalChanged();
    return QString();
}

FrameFolders MainWindow::frameFolders() const
{
    // The values are matched by position and all four are strings, so swapping two would still
    // compile and send pictures to the wrong folder.
    return {m_capFullDirPath, m_capTumbDirPath, m_refFullDirPath, m_refTumbDirPath};
}

// ---- reporting

void MainWindow::setErrorString(const QString &text, int errorLevel)
{
    // Counts each call, even if the text repeats the last one or the level is below an error.
    // Messages from the current robot job arrive here too.
    m_errorString = text;
    emit errorStringChanged();
    ++m_robotErrorCount;
    emit robotErrorCountChanged();
    qDebug() << text;
    m_global->emitAppendMessage(Ek::RobotMessage, errorLevel, text);
}

void MainWindow::setRobotErrorCount(int value)
{
    // Overwrites the counter that setErrorString raises by one per call; passing 0 starts a new
    // count.
    m_robotErrorCount = value;
    emit robotErrorCountChanged();
}

void MainWindow::reportProjectError(const QString &text)
{
    // Ends in setErrorString, so a file that cannot be parsed or has an unsuitable version raises
    // the error count as well.
    m_progressTotal = 100;
    emit progressTotalChanged();
    setErrorString(text, Ek::Error);
}

void MainWindow::reportMissingImages(const QStringList &fullPaths)
{
    // These are warnings that bypass setErrorString: a project with missing pictures leaves the
    // error count and the last error text unchanged.
    for (const QString &path : fullPaths) {
        qDebug() << QStringLiteral("File doesn't exist at ") + path;
        emit appendMessage(Ek::FileMessage, Ek::Warning, tr("Image file doesn't exist at %1").arg(path));
    }
}

bool MainWindow::fileOperationRefused()
{
    // True means stop: the user has already been told, so the caller just returns. Nothing is
    // queued, and the action has to be asked for again.
    if (m_currentThreadOperation == Ek::oNoOperation)
        return false;
    qDebug().noquote() << QStringLiteral("Refused: file operation %1 is running").arg(m_currentThreadOperation);
    emit appendMessage(Ek::FileMessage, Ek::Error,
                       tr("Please wait until the running file operation has finished"));
    return true;
}

void MainWindow::refuseSave(int operation)
{
    // Names the operation that blocked the save and changes no state, so the same save can be
    // tried again later. The default text covers whatever operation has no case here; a newly
    // added operation needs its own case, or it is reported as the exposure sheet.
    QString text;
    switch (operation) {
    case Ek::oAddFrames: text = tr("Not saved: the frames are still loading"); break;
    case Ek::oCopyFrames: text = tr("Not saved: frames are still being imported"); break;
    case Ek::oCopyFramesOnSaveAs: text = tr("Not saved: the project is still being copied"); break;
    case Ek::oCleanupProject: text = tr("Not saved: the project folders are being cleaned up"); break;
    default: text = tr("Not saved: the exposure sheet is being made"); break;
    }
    qDebug().noquote() << QStringLiteral("saveProjectXmlFile: file operation %1 is running, not saved").arg(operation);
    emit appendMessage(Ek::FileMessage, Ek::Error, text);
}

void MainWindow::setLightboxMode(int value)
{
    // applySettings reaches this through a callback while a project is read; the early return
    // spares the listeners a signal for a mode already set.
    if (value == m_lightboxMode)
        return;
    m_lightboxMode = value;
    emit lightboxModeChanged();
}

void MainWindow::setLegacyProject(bool value)
{
    // While the flag is set, a save that gets past its first checks becomes a Save As.
    // writeProjectFile clears the flag after the first successful write.
    m_legacyProject = value;
    emit legacyProjectChanged();
}

// ---- the project file

bool MainWindow::saveFrame(const Frame &fr)
{
    // Adds one frame to the document in memory and leaves the file alone. The root is null until
    // buildDocument has supplied one, and again after writeProjectFile has met an empty path;
    // false then means that the frame was not added.
    if (m_projectRoot.isNull()) {
        qDebug().noquote() << QStringLiteral("Root tag is unavailable");
        return false;
    }
    ProjectXml::appendFrameElement(m_projectDocument, m_projectRoot, fr);
    return true;
}

bool MainWindow::writeProjectFile()
{
    // Writes m_projectDocument as it stands, so it must have been built just before. Without a
    // path the document and its root are dropped together, because a root kept from a cleared
    // document would let saveFrame append to a tree that is no longer written.
    if (m_projPath.isEmpty()) {
        m_projectDocument.clear();
        m_projectRoot = QDomElement();
        qDebug().noquote() << QStringLiteral("Project path is empty. Cannot save");
        return false;
    }
    if (!ProjectXml::writeDocument(m_projectDocument, m_projPath)) {
        emit appendMessage(Ek::FileMessage, Ek::Error, tr("Failed to save project file '%1'").arg(m_projPath));
        return false;
    }
    // Notes which change count the file on disk reflects. This is reached only after a successful
    // write, so a failed one does not pass for saved.
    m_writtenChange = m_changeCount;
    if (m_legacyProject)
        setLegacyProject(false);
    qDebug().noquote() << QStringLiteral("Saved project file");
    return true;
}

bool MainWindow::loadXmlFile(const QString &path)
{
    // Read only: a project on read-only media opens.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        dialogs().message(this, QMessageBox::Critical, tr("Load XML File Problem"),
                          tr("Couldn't open '") + path + QStringLiteral("'"), QMessageBox::Ok);
        return false;
    }
    QString error;
    const bool parsed = ProjectXml::parse(file.readAll(), m_openDocument, &error);
    file.close();
    // The two failures take different ways: a file that cannot be opened brings up a dialog, one
    // that cannot be parsed goes to reportProjectError. Listeners hear beginLoadProject once the
    // text has parsed, for an import as well as for an open, and before the version is checked.
    if (parsed) {
        emit beginLoadProject();
        return true;
    }
    reportProjectError(error);
    return false;
}

int MainWindow::checkProjectVersion(const QDomElement &root)
{
    // The message is reported on its own and the result is passed on unchanged, so callers must
    // decide by the result and not by whether an error was shown.
    const ProjectXml::VersionCheck check = ProjectXml::checkVersion(root);
    if (!check.message.isEmpty())
        reportProjectError(check.message);
    return check.result;
}

// ---- save, open and new

bool MainWindow::saveProjectXmlFile(int saveMode)
{
    // Passing false for chainSave keeps the busy check in saveProject in force.
    return saveProject(saveMode, false);
}

bool MainWindow::saveProject(int saveMode, bool chainSave)
{
    // True means that the project file was written; a copy of the pictures or a clean-up started
    // here may still be running. False covers a refusal, a cancelled dialog, a failed write and a
    // new project that first has to wait for the confirm question.
    if (saveMode == Ek::NewProject && fileOperationRefused())
        return false;
    // Unsaved work comes first: the wish for a new project is recorded as the after-confirm action
    // and this call ends without creating anything.
    if (saveMode == Ek::NewProject && !m_allowQuietExit) {
        m_global->setAfterConfirmAction(Ek::CreateProjectAfterConfirm);
        emit confirmClose();
        return false;
    }
    // A legacy project has no file of the current format yet, so the user is asked where the
    // converted project goes, whatever kind of save was requested.
    int mode = m_legacyProject ? int(Ek::SaveProjectAs) : saveMode;
    const bool isNew = mode == Ek::NewProject;

    // A running operation works on the project's folders and lists: a Save As now would move
    // the project away from them. The file itself is written meanwhile once the frame list is
    // complete; the follow-up of the save (marking it saved, the clean-up) is skipped.
    const int operation = m_currentThreadOperation;
    // A file written now would list just the frames present so far: with 40 of 100 loaded, the
    // other 60 would be missing from it. During a Save As copy the list is complete, so
    // SaveProject passes this check while another SaveProjectAs is refused.
    const bool framesIncomplete = operation == Ek::oAddFrames || operation == Ek::oCopyFrames;
    const bool fileOnly = mode == Ek::SaveProject || mode == Ek::SaveProjectAndCleanup || mode == Ek::SaveProjectXMLonly;
    if (!isNew && !chainSave && operation != Ek::oNoOperation && (!fileOnly || framesIncomplete)) {
        refuseSave(operation);
        return false;
    }

    // Kept for undoing a failed write. The legacy flag has to be read here too, because
    // writeProjectFile clears it before the Save As branch needs it.
    const QString oldPath = m_projPath;
    const QString oldName = m_projName;
    const bool oldLegacy = m_legacyProject;
    if (mode == Ek::SaveProjectAs || isNew) {
        const QString caption = isNew ? tr("Create New Project...") : tr("Save Project...");
        const QString chosen = dialogs().saveFileName(this, caption, m_projDirPath, Ek::projectFilesFilter());
        if (chosen.isEmpty())
            return false;
        const QFileInfo chosenInfo(chosen);
        const QString name = ProjectPaths::projectNameOf(chosenInfo.fileName());
        const QString newPath = QDir::cleanPath(chosenInfo.absolutePath() + pathSeparator + name
                                                + QStringLiteral(".") + projectSuffix);
        // Tested while m_projPath and m_projName still hold the old values, so a refusal needs no
        // undo.
        if (mode == Ek::SaveProjectAs && !m_projContntDirPath.isEmpty()
            && FileOperations::isInside(chosenInfo.absolutePath(), m_projContntDirPath)) {
            qDebug().noquote() << QStringLiteral("saveProjectXmlFile: '%1' is inside the project folder").arg(newPath);
            emit appendMessage(Ek::FileMessage, Ek::Error,
                               tr("A project cannot be saved inside the folder of the current project"));
            return false;
        }
        // The dialog asked about the name typed, not about the one made of it.
        const QString newContent = ProjectPaths::derive(newPath, name).contentDirPath;
        const bool renamed = QDir::cleanPath(chosenInfo.absoluteFilePath()) != newPath;
        // A content folder left without its project file also counts as taken, since the new
        // project would share it. Choosing the open project's own path needs no question.
        const bool taken = QFileInfo::exists(newPath) || QFileInfo::exists(newContent);
        if (renamed && taken && !(!oldPath.isEmpty() && FileOperations::samePath(newPath, oldPath))) {
            const auto answer = dialogs().message(
                    this, QMessageBox::Question, caption,
                    tr("The project '%1' already exists. Do you want to replace it?").arg(newPath),
                    QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
            if (answer != QMessageBox::Yes)
                return false;
        }
        m_projName = name;
        m_projPath = newPath;
        emit projNameChanged();
        qDebug().noquote() << QStringLiteral("New Project file path: %1").arg(chosen);
    }
    // A plain save shows no dialog, so a project that has no path yet ends here.
    if (m_projPath.isEmpty())
        return false;

    if (isNew) {
        // The open project is let go only once the new file can be written: a first write
        // holds the settings as they are, the second the reset project's.
        QDomDocument probe;
        ProjectXml::buildDocument(probe, *m_global, *m_model, m_lightboxMode, false);
        if (!ProjectXml::writeDocument(probe, m_projPath)) {
            emit appendMessage(Ek::FileMessage, Ek::Error, tr("Failed to save project file '%1'").arg(m_projPath));
            // Nothing has been reset so far, so putting back path and name is enough to keep the
            // open project as it was.
            m_projPath = oldPath;
            m_projName = oldName;
            emit projNameChanged();
            return false;
        }
        resetProject(2);
    }
    m_projectDocument.clear();
    // The time is taken before the build, so a change made while the document is being built or
    // written counts as later than it.
    m_projectDocumentBuilt = QDateTime::currentDateTime();
    m_projectRoot = ProjectXml::buildDocument(m_projectDocument, *m_global, *m_model, m_lightboxMode, !isNew);
    // projPathChanged goes out only after this write. On a failed Save As the folder members
    // therefore still belong to the old project, and restoring path and name completes the undo.
    if (!writeProjectFile()) {
        if (mode == Ek::SaveProjectAs) {
            // The project stays where it was: its folders were never moved.
            m_projPath = oldPath;
            m_projName = oldName;
            emit projNameChanged();
        }
        return false;
    }

    switch (mode) {
    case Ek::NewProject:
        emit projPathChanged(true);
        setProjectLoaded(true);
        return true;
    case Ek::SaveProjectAs: {
        // The old folders are copied before the signal, because the comparison below expects
        // projPathChanged to have moved the members to the new project. Read afterwards, source
        // and target of the copy would be the same.
        const QString oldContent = m_projContntDirPath;
        const QString capFull = m_capFullDirPath;
        const QString refFull = m_refFullDirPath;
        const QString video = m_videoDirPath;
        const QString tmp = m_tmpDirPath;
        emit projPathChanged(false);
        if (FileOperations::samePath(oldContent, m_projContntDirPath)) {
            // Saved under its own content folder: every picture is already in place.
            qDebug().noquote() << QStringLiteral("saveProjectXmlFile: same project folder, nothing to copy");
            m_global->setProjectChanged(false);
            return true;
        }
        if (m_currentThreadOperation == Ek::oNoOperation) {
            // The origin is recorded before the copy starts, so that it is known for as long as
            // the copy runs. The project is not marked as saved here: its pictures are not in the
            // new folders yet.
            m_saveAsOriginPath = oldPath;
            m_saveAsOriginLegacy = oldLegacy;
            setCurrentThreadOperation(Ek::oCopyFramesOnSaveAs);
            setProgressAction(tr("Save project as..."));
            doCopyToDir(capFull, refFull, video, tmp);
        } else {
            qDebug().noquote() << QStringLiteral(
                    "saveProjectXmlFile: Cannot copy frames on Save As project. Thread is busy");
        }
        return true;
    }
    case Ek::SaveProject:
        if (m_currentThreadOperation == Ek::oNoOperation)
            m_global->setProjectChanged(false);
        else
            qDebug().noquote() << QStringLiteral("saveProjectXmlFile: Ek::SaveProject. Thread is busy!");
        return true;
    case Ek::SaveProjectAndCleanup:
        if (m_currentThreadOperation == Ek::oNoOperation) {
            // The slot is taken before the clean-up starts; a save arriving meanwhile finds it
            // busy and just writes the file.
            setCurrentThreadOperation(Ek::oCleanupProject);
            doCleanupCurrentProject(true, true);
        } else {
            qDebug().noquote() << QStringLiteral("saveProjectXmlFile: Cannot cleanup on Save project. Thread is busy");
            // A Save As copy and a clean-up end with a clean-up of their own.
            if (m_currentThreadOperation != Ek::oCopyFramesOnSaveAs && m_currentThreadOperation != Ek::oCleanupProject)
                emit appendMessage(Ek::FileMessage, Ek::Warning,
                                   tr("Saved without the clean-up: another file operation is running"));
        }
        return true;
    case Ek::SaveProjectXMLonly:
        // While a Save As still copies the pictures, its end decides whether the project is saved.
        if (!m_failedCopies)
            m_global->setProjectChanged(false);
        return true;
    default:
        emit projPathChanged(true);
        return true;
    }
}

int MainWindow::projectFileOpen(const QString &path)
{
    // A running operation works on the current project's folders and lists.
    if (fileOperationRefused())
        return Ek::FileSelectionCanceled;
    if (!m_allowQuietExit) {
        m_global->setAfterConfirmAction(Ek::OpenProjectAfterConfirm);
        qDebug() << QStringLiteral("Will open after save: %1").arg(path);
        m_global->setOpenProjectAfterConfirmPath(path);
        emit confirmClose();
        return Ek::FileSelectionCanceled;
    }
    // An empty path asks the user. Dialog and path check both come before the open project is
    // touched, so a cancelled choice or a refused file leaves it in place.
    QString file = path;
    if (file.isEmpty())
        file = openFileDialog(Ek::ProjectFilesFilter);
    if (file.isEmpty())
        return Ek::FileSelectionCanceled;
    if (checkProjectPath(file).isEmpty())
        return Ek::FileDoesntExists;

    // Marked as not loaded first: until loading is done, projectSaved ignores late notices and
    // runOrvanRobot starts no job on half-changed folders.
    setProjectLoaded(false);
    // The views let go of the frames shown before the folders their pictures lie in change.
    emit disconnectModel();
    // readProjectXmlFile and a legacy conversion work from m_projPath and the folder members, so
    // both have to be current before the file is read.
    m_projPath = file;
    emit projPathChanged(true);

    const int result = readProjectXmlFile();
    // No frames of an earlier project may stay under a file that did not load.
    // A legacy file is being converted into the project now open.
    if (result == Ek::NotKelvoraFile || result == Ek::FileXMLunparseble) {
        resetProject(1);
        m_frameNodes.clear();
    }
    return result;
}

int MainWindow::readProjectXmlFile()
{
    // Reads the file at m_projPath. If it has frames, FileIsOk means that their loading was
    // started, not that it is finished; without frames the project is complete on return.
    if (m_projPath.isEmpty())
        return Ek::FilePathEmpty;
    if (fileOperationRefused())
        return Ek::FileSelectionCanceled;
    stopProgress();
    if (!loadXmlFile(m_projPath) || !m_openDocument.hasChildNodes()) {
        qDebug().noquote() << QStringLiteral("Failed to read XML file");
        return Ek::FileXMLunparseble;
    }
    const QDomElement root = m_openDocument.documentElement();
    const int version = checkProjectVersion(root);
    // Nothing more is taken from the XML of a legacy file: its frames are made from the pictures
    // found in its folder.
    if (version == Ek::LegacyFile) {
        convertLegacyProject();
        return Ek::LegacyFile;
    }
    if (version != Ek::FileIsOk) {
        qDebug().noquote() << QStringLiteral("Not an Kelvora file");
        return Ek::NotKelvoraFile;
    }

    // The reset has to come before applySettings, or it would undo the settings just read.
    resetProject(0);
    ProjectXml::applySettings(
            root, m_global, m_model, m_lightboxMode, [this](int mode) { setLightboxMode(mode); },
            [this](const QString &path) { reportMissingImages({path}); });
    emit startProjectLoad();

    const QList<AttributeMap> frames = ProjectXml::frameAttributes(root);
    // With no frames no loading operation runs, so clearing the progress, connecting the model and
    // marking the project as loaded happen right here.
    if (frames.isEmpty()) {
        setProgressAction(QString());
        m_frameCursor = 0;
        setProgressCurrent(0);
        setProgressTotal(0);
        emit connectModel();
        setProjectLoaded(true);
        return Ek::FileIsOk;
    }
    m_model->clearSelection();
    if (m_currentThreadOperation != Ek::oNoOperation) {
        qDebug().noquote() << QStringLiteral("Start append frames: Thread is busy");
        return Ek::FileSelectionCanceled;
    }
    // Taken before the first frame is added, so that saveProject refuses to write a partial list
    // from this moment on.
    setCurrentThreadOperation(Ek::oAddFrames);
    m_frameCursor = 0;
    m_frameNodes.start(frames, frameFolders());
    setProgressTotal(int(frames.size()));
    setProgressAction(tr("Loading project"));
    doAddFrames();
    return Ek::FileIsOk;
}

void MainWindow::projectSaved()
{
    // A notice that arrives while no project is loaded must not clear the modified mark of the
    // next one.
    if (!m_projectLoaded)
        return;
    // With quiet exit allowed, opening or creating a project goes ahead without the confirm
    // question.
    setAllowQuietExit(true);
    setWindowModified(false);
    // A pending quit, open or new project belongs to the save question, which carries it out
    // on its own answer: no other save (the autosave while it is shown, a later Ctrl+S) does.
}
