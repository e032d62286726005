/*
 * Runs the window's long file jobs one at a time: importing and loading frames, copying on save-as
 * and cleaning up. m_currentThreadOperation is both the lock and the state: a launcher checks it
 * and starts the work, and threadedOperationFinished switches on it to apply the result and start
 * the next step. An import goes from oCopyFrames to oAddFrames, a save-as from oCopyFramesOnSaveAs
 * to oCleanupProject. m_frameCursor is the frame in hand in both frame stages and goes back to 0
 * between them. The launchers give the pool tasks copies of lists and paths, and progress returns
 * through the queued calls of queuedProgress.
 */
#include "shell/mainwindow.h"

#include "frames/framesmodel.h"
#include "project/fileoperations.h"
#include "project/projectpaths.h"
#include "project/projectxml.h"
#include "shell/ek.h"
#include "shell/globalconstants.h"
#include "shell/webcamglobal.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QSet>
#include <QThreadPool>
#include <QtConcurrent>

#include <utility>

namespace {

// Eight milliseconds. The time is checked after each frame, so a turn applies at least one and may
// run over by one: at 3 ms a frame it stops after the third, at 9 ms.
constexpr qint64 frameSliceNs = 8'000'000;
// How long a capture may take from writing its picture to the frame that names it.
constexpr int cleanupGraceSeconds = 30;

} // namespace

// ---- file operations, usable from any thread

void MainWindow::deleteFile(const QString &path)
{
    // The check comes before the deletion because the path may come from anywhere: a link, or a
    // path that leads out of the content folder, is only logged.
    if (!FileOperations::removableInside(path, m_projContntDirPath)) {
        qDebug().noquote() << QStringLiteral("deleteFile: '%1' is a link or outside the project folder").arg(path);
        return;
    }
    FileOperations::deleteFile(path);
}

bool MainWindow::copyFile(const QString &source, const QString &target)
{
    return FileOperations::copyFile(source, target);
}

bool MainWindow::copyDir(const QString &source, const QString &target)
{
    return FileOperations::copyDir(source, target, queuedProgress());
}

void MainWindow::cleanupDir(const QString &dir, const QString &patterns, const QStringList &keep)
{
    // No cut-off time is given here, unlike in cleanupProjectFiles, so a caller has to name in
    // keep whatever must stay.
    FileOperations::cleanupDir(dir, patterns, keep, queuedProgress(), {}, m_projContntDirPath);
}

bool MainWindow::copyFrameFiles(const AttributeMap &attrs, const QString &name, const QString &sourceContentDir,
                                const QString &folderName, bool thumbnail)
{
    // The target is the content folder at the moment of the call. copyFrameWorker does not come
    // through here: it uses the folder handed to it at its start, which a change of project cannot
    // move.
    return FileOperations::copyFrameFiles(attrs, name, sourceContentDir, m_projContntDirPath, folderName, thumbnail);
}

FileProgress MainWindow::queuedProgress()
{
    FileProgress progress;
    // These callbacks are called from pool threads, while the setters belong to the window's
    // thread. Each call therefore posts a copy of its value to the window's event loop, and Qt
    // drops calls still waiting when the window is destroyed.
    progress.total = [this](int value) {
        QMetaObject::invokeMethod(this, [this, value] { setProgressTotal(value); }, Qt::QueuedConnection);
    };
    progress.current = [this](int value) {
        QMetaObject::invokeMethod(this, [this, value] { setProgressCurrent(value); }, Qt::QueuedConnection);
    };
    progress.action = [this](const QString &text) {
        QMetaObject::invokeMethod(this, [this, text] { setProgressAction(text); }, Qt::QueuedConnection);
    };
    // The callback shares ownership of the counter, so a task keeps counting into its own run's
    // counter even after m_failedCopies is reset or replaced. Without a counter a failure is only
    // reported.
    const std::shared_ptr<std::atomic<int>> failures = m_failedCopies;
    progress.failed = [this, failures](const QString &target) {
        // Counted at once in the worker, while the message waits in the queue. The count is
        // therefore complete when the task ends, even if messages are still pending.
        if (failures)
            ++*failures;
        QMetaObject::invokeMethod(
                this,
                [this, target] {
                    emit appendMessage(Ek::FileMessage, Ek::Error, tr("Failed to copy the file '%1'").arg(target));
                },
                Qt::QueuedConnection);
    };
    return progress;
}

// ---- pool tasks: they work on copies and report through queued calls only

bool MainWindow::copyFrameWorker(const AttributeMap &attrs, const QString &importDir, const QString &contentDir)
{
    // A frame without attributes has nothing to copy and counts as done, so the import moves on to
    // the next one.
    if (attrs.isEmpty())
        return true;
    // The results of the four copies do not stop the import. A picture that did not arrive shows
    // up when the add stage reads the frames from the project's own folders.
    FileOperations::copyFrameFiles(attrs, QStringLiteral("capFull"), importDir, contentDir, capturedDirName, false);
    FileOperations::copyFrameFiles(attrs, QStringLiteral("capTumb"), importDir, contentDir, capturedDirName, true);
    FileOperations::copyFrameFiles(attrs, QStringLiteral("refFull"), importDir, contentDir, refernceDirName, false);
    FileOperations::copyFrameFiles(attrs, QStringLiteral("refTumb"), importDir, contentDir, refernceDirName, true);
    return true;
}

bool MainWindow::copyProjectDirs(const QStringList &from, const QStringList &to, const QList<QPair<QString, QString>> &needed)
{
    FileProgress progress = queuedProgress();
    QSet<QString> failed;
    const auto report = progress.failed;
    // Wraps the reporting callback to remember which targets have been reported, so that the check
    // below does not count a file twice. The set is a local held by reference, so this progress
    // object must not outlive the call.
    progress.failed = [&failed, report](const QString &target) {
        failed.insert(target);
        if (report)
            report(target);
    };
    bool result = true;
    // copyDir stands before && so that it runs for each pair: a folder that failed does not keep
    // the later ones from being copied. The lists pair up by position, and a longer one is cut to
    // the shorter.
    for (int i = 0; i < from.size() && i < to.size(); ++i)
        result = FileOperations::copyDir(from.at(i), to.at(i), progress) && result;
    // A picture a frame names that the copy passed over (a link, a hidden or unreadable file)
    // is missing in the new project; other entries passed over are not the project's.
    for (const auto &picture : needed) {
        // A picture counts as lost only if it was there in the old folder, is not in the new one
        // and has not been reported yet. One that was already missing before the save-as is no
        // failure of the copy.
        if (!failed.contains(picture.second) && QFileInfo::exists(picture.first) && !QFileInfo::exists(picture.second))
            progress.failed(picture.second);
    }
    return result;
}

bool MainWindow::cleanupProjectFiles(const CleanupKeepLists &lists, const QStringList &folders, const QString &contentDir,
                                     const QDateTime &keepSince)
{
    // Without any frame in the written file nothing at all is removed; without a content
    // folder nothing is inside the project.
    if (!lists.hasFrames || contentDir.isEmpty())
        return true;
    const FileProgress progress = queuedProgress();
    // The positions in folders are fixed by doCleanupCurrentProject: 0 full captures, 1 TIFF, 2
    // capture thumbnails, 3 full references, 4 reference thumbnails. A change of order there would
    // match a folder with the wrong keep list and remove pictures in use.
    if (lists.captured) {
        FileOperations::cleanupDir(folders.at(0), imagePatterns, lists.capFull, progress, keepSince, contentDir);
        FileOperations::cleanupDir(folders.at(1), imagePatternsTiff, lists.capTiff, progress, keepSince, contentDir);
        FileOperations::cleanupDir(folders.at(2), imagePatternsThumbs, lists.capTumb, progress, keepSince, contentDir);
    }
    if (lists.reference) {
        FileOperations::cleanupDir(folders.at(3), imagePatterns, lists.refFull, progress, keepSince, contentDir);
        FileOperations::cleanupDir(folders.at(4), imagePatternsThumbs, lists.refTumb, progress, keepSince, contentDir);
    }
    for (const char *legacy : {"camera", "web"}) {
        const QString dir = contentDir + QLatin1String(legacy) + pathSeparator;
        // cleanPath drops the trailing separator, so that the link itself is examined and not the
        // folder behind it. exists() is false for a link whose target is gone, hence the second
        // test.
        if (QFileInfo(QDir::cleanPath(dir)).exists() || QFileInfo(QDir::cleanPath(dir)).isSymLink())
            FileOperations::removeTree(dir, contentDir);
    }
    return true;
}

// A frame appended takes its pictures as found; one read with a name whose picture is not
// there keeps the name and is marked missing.
void MainWindow::markMissingPictures(int row, const QVariantMap &frame)
{
    const QModelIndex index = m_model->index(row);
    if (frame.value(QStringLiteral("capfullmissing")).toBool() && frame.contains(QStringLiteral("capFull")))
        m_model->setData(index, true, Ek::CapFullMissing);
    if (frame.value(QStringLiteral("reffullmissing")).toBool() && frame.contains(QStringLiteral("refFull")))
        m_model->setData(index, true, Ek::RefFullMissing);
}

// ---- launchers (GUI thread); the caller has set the operation

void MainWindow::setCurrentThreadOperation(int value)
{
    // The signal goes out even when the value is the same as before.
    m_currentThreadOperation = value;
    emit currentThreadOperationChanged();
}

void MainWindow::finishOperation()
{
    // m_frameCursor, m_failedCopies and the progress text are left as they are; the caller resets
    // those it used.
    setCurrentThreadOperation(Ek::oNoOperation);
    setProgressCurrent(0);
    setProgressTotal(0);
}

void MainWindow::doAddFrames()
{
    // Passes for its own operation, as when threadedOperationFinished calls it for the next frame,
    // and for none. Any other operation still owns the watchers and the cursor.
    if (m_currentThreadOperation != Ek::oAddFrames && m_currentThreadOperation != Ek::oNoOperation) {
        qDebug().noquote() << QStringLiteral("doAddFrames: Thread is busy");
        return;
    }
    // A frame whose batch is read already is applied on the next turn of the event loop, as the
    // watcher would; the others when their batch is done.
    if (m_frameNodes.isReady(m_frameCursor)) {
        // The queued call is valid only while its number is the latest. If ticket 5 is waiting and
        // threadedOperationFinished handles a frame first, the counter moves to 6 and the call
        // does nothing; otherwise a second chain of calls would run beside the first.
        const quint64 ticket = ++m_frameTicket;
        QMetaObject::invokeMethod(
                this,
                [this, ticket] {
                    if (ticket == m_frameTicket && m_currentThreadOperation == Ek::oAddFrames)
                        threadedOperationFinished();
                },
                Qt::QueuedConnection);
        return;
    }
    m_frameWatcher.setFuture(m_frameNodes.frame(m_frameCursor));
}

void MainWindow::doCopyFrames()
{
    if (m_currentThreadOperation != Ek::oCopyFrames && m_currentThreadOperation != Ek::oNoOperation) {
        qDebug().noquote() << QStringLiteral("doCopyFrames: Thread is busy");
        return;
    }
    // For frames imported into a project each one has its own source entry, looked up at the same
    // cursor as its attributes. The two lists must therefore keep the same order.
    if (m_frameImport) {
        m_operationWatcher.setFuture(QtConcurrent::run(QThreadPool::globalInstance(), &MainWindow::copyImportedFrame,
                                                       this, m_importSources.value(m_frameCursor),
                                                       m_frameNodes.attributesAt(m_frameCursor),
                                                       m_importContentDirPath, m_projContntDirPath));
        return;
    }
    m_operationWatcher.setFuture(QtConcurrent::run(QThreadPool::globalInstance(), &MainWindow::copyFrameWorker, this,
                                                   m_frameNodes.attributesAt(m_frameCursor), m_importContentDirPath,
                                                   m_projContntDirPath));
}

// The arguments are the old project's folders, while the members already point to the new one. The
// caller has to switch the paths before calling.
void MainWindow::doCopyToDir(const QString &capFull, const QString &refFull, const QString &video, const QString &tmp)
{
    if (m_currentThreadOperation != Ek::oCopyFramesOnSaveAs && m_currentThreadOperation != Ek::oNoOperation) {
        qDebug().noquote() << QStringLiteral("doCopyToDir: thread is busy");
        return;
    }
    // A fresh counter has to be in place before the task starts, because copyProjectDirs picks it
    // up through queuedProgress. threadedOperationFinished reads it when the copy ends.
    m_failedCopies = std::make_shared<std::atomic<int>>(0);
    const QStringList from{capFull, refFull, video, tmp};
    const QStringList to{m_capFullDirPath, m_refFullDirPath, m_videoDirPath, m_tmpDirPath};
    // The pictures the frames of the file just written name, from the old folders to the new.
    QList<QPair<QString, QString>> needed;
    const QString thumbs = thumbsDirName + pathSeparator;
    for (const AttributeMap &a : ProjectXml::frameAttributes(m_projectDocument.documentElement())) {
        // Each row holds an attribute, the old folder and the new one. With capFull "/old/c/" and
        // m_capFullDirPath "/new/c/", a frame naming "a.jpg" gives the pair "/old/c/a.jpg" and
        // "/new/c/a.jpg".
        const QList<std::tuple<QString, QString, QString>> pictures{
                {QStringLiteral("capFull"), capFull, m_capFullDirPath},
                {QStringLiteral("capTumb"), capFull + thumbs, m_capFullDirPath + thumbs},
                {QStringLiteral("refFull"), refFull, m_refFullDirPath},
                {QStringLiteral("refTumb"), refFull + thumbs, m_refFullDirPath + thumbs}};
        for (const auto &[key, source, target] : pictures) {
            const QString name = a.value(key);
            // A missing attribute reads as an empty string. Only a bare file name is joined to the
            // folders, since a name with a path in it could point outside them.
            if (ProjectPaths::isBareFileName(name))
                needed.append({QDir::cleanPath(source + name), QDir::cleanPath(target + name)});
        }
    }
    m_operationWatcher.setFuture(
            QtConcurrent::run(QThreadPool::globalInstance(), &MainWindow::copyProjectDirs, this, from, to, needed));
}

void MainWindow::doCleanupCurrentProject(bool captured, bool reference)
{
    if (m_currentThreadOperation != Ek::oCleanupProject && m_currentThreadOperation != Ek::oNoOperation) {
        qDebug().noquote() << QStringLiteral("doCleanupCurrentProject: thread is busy");
        return;
    }
    // The lists are taken now: a save during the clean-up rebuilds the document. A picture
    // written after the document was built (a capture meanwhile, or one on its way when it
    // was built) is not in the lists and stays. So does every picture that an undo or redo
    // would bring back.
    QList<AttributeMap> named = ProjectXml::frameAttributes(m_projectDocument.documentElement());
    // Taken before the history is added. If the written file has no frames but the undo history
    // has three, this stays false and cleanupProjectFiles removes nothing.
    const bool written = !named.isEmpty();
    for (const Frame &f : m_model->framesInHistory())
        named.append({{QStringLiteral("capFull"), f.capFull},
                      {QStringLiteral("capTumb"), f.capTumb},
                      {QStringLiteral("refFull"), f.refFull},
                      {QStringLiteral("refTumb"), f.refTumb}});
    CleanupKeepLists lists = ProjectXml::keepLists(named, captured, reference);
    // Replaces whatever the combined list would suggest: only frames in the written document
    // permit a clean-up, those from the history merely protect pictures.
    lists.hasFrames = written;
    const QStringList folders{m_capFullDirPath, m_capTiffDirPath, m_capTumbDirPath, m_refFullDirPath, m_refTumbDirPath};
    // The cut-off lies 30 seconds before the document was built: built at 12:00:00, it is
    // 11:59:30, so a capture written at 11:59:45 is still covered. Without a build time it is
    // counted back from now.
    const QDateTime keepSince = m_projectDocumentBuilt.isValid() ? m_projectDocumentBuilt.addSecs(-cleanupGraceSeconds)
                                                                 : QDateTime::currentDateTime().addSecs(-cleanupGraceSeconds);
    m_operationWatcher.setFuture(QtConcurrent::run(QThreadPool::globalInstance(), &MainWindow::cleanupProjectFiles,
                                                   this, lists, folders, m_projContntDirPath, keepSince));
}

// ---- completion (GUI thread)

void MainWindow::returnToSaveAsOrigin()
{
    // The path is taken and cleared in one step, so a second call does nothing. If there is no
    // origin or its file has gone, the window stays with the copy.
    const QString origin = std::exchange(m_saveAsOriginPath, QString());
    if (origin.isEmpty() || !QFileInfo(origin).isFile())
        return;
    const ProjectPaths from = ProjectPaths::derive(origin, ProjectPaths::projectNameOf(QFileInfo(origin).fileName()));
    // A picture captured while the copy ran lies in the copy's folders only.
    const QList<QPair<QString, QString>> folders{{m_capFullDirPath, from.capFullDirPath},
                                                {m_capTumbDirPath, from.capTumbDirPath},
                                                {m_refFullDirPath, from.refFullDirPath},
                                                {m_refTumbDirPath, from.refTumbDirPath}};
    for (const Frame &frame : m_model->frames()) {
        // The names stand in the same order as the folder pairs above, since one index serves
        // both.
        const QStringList names{frame.capFull, frame.capTumb, frame.refFull, frame.refTumb};
        for (int i = 0; i < names.size(); ++i) {
            const QString &name = names.at(i);
            const QString there = folders.at(i).second + name;
            // An empty name would make the path the folder itself, so it is skipped. A picture the
            // origin already has is not overwritten; only one that exists in the copy alone is
            // brought back.
            if (!name.isEmpty() && !QFileInfo::exists(there) && QFileInfo::exists(folders.at(i).first + name))
                FileOperations::copyFile(folders.at(i).first + name, there);
        }
    }
    qDebug().noquote() << QStringLiteral("Save as: back to '%1'").arg(origin);
    // This has to follow the copying, which needs the folder members to point to the copy still.
    // Path and name are both set before the signals, so that handlers see a matching pair.
    m_projPath = origin;
    m_projName = from.projName;
    emit projNameChanged();
    emit projPathChanged(true);
    if (m_saveAsOriginLegacy)
        setLegacyProject(true);
    emit appendMessage(Ek::FileMessage, Ek::Warning,
                       tr("The project goes on from '%1', which has every picture").arg(origin));
}

void MainWindow::threadedOperationFinished()
{
    switch (m_currentThreadOperation) {
    case Ek::oCopyFrames:
        // Progress shows the index of the frame just finished, then the cursor moves on. With
        // three frames it reports 0, 1 and 2, and after the last the cursor equals the count and
        // the add stage begins.
        m_progressCurrent = m_frameCursor;
        ++m_frameCursor;
        emit progressCurrentChanged();
        if (m_frameCursor < m_frameNodes.count()) {
            doCopyFrames();
            return;
        }
        m_importContentDirPath.clear();
        qDebug().noquote() << QStringLiteral("Finished coping frames on import");
        qDebug().noquote() << QStringLiteral("Import farmes");
        saveProject(Ek::SaveProjectXMLonly, true);
        // The operation changes directly from copying to adding, without oNoOperation between
        // them, so nothing else can start in the gap.
        setCurrentThreadOperation(Ek::oAddFrames);
        setProgressAction(tr("Import frames..."));
        m_frameCursor = 0;
        setProjectLoaded(false);
        // The copies are read from the project's own folders now.
        m_frameNodes.start(m_frameNodes.allAttributes(), frameFolders());
        setProgressTotal(m_frameNodes.count());
        doAddFrames();
        return;

    case Ek::oAddFrames: {
        // Makes a call still queued by doAddFrames outdated, since this run handles the frame at
        // the cursor itself.
        ++m_frameTicket;
        // Frames are applied one at a time, each with its progress step and the stop check; a
        // turn of the event loop applies those read already for a few milliseconds at most.
        QElapsedTimer slice;
        slice.start();
        do {
            const FrameRead read = m_frameNodes.read(m_frameCursor);
            m_progressCurrent = m_frameCursor;
            ++m_frameCursor;
            emit progressCurrentChanged();
            reportMissingImages(read.missingPaths);
            m_model->appendFrame(read.frame, false, m_model->framesCount(), false, true, true);
            // The frame was appended last, so its row is the count less one: after the third
            // frame, row 2.
            markMissingPictures(m_model->framesCount() - 1, read.frame);
            // The end is tested before the stop request, so a stop that arrives with the last
            // frame no longer discards a project that is fully read.
            if (m_frameCursor >= m_frameNodes.count()) {
                setProgressAction(QString());
                m_progressCurrent = 0;
                m_frameCursor = 0;
                emit progressCurrentChanged();
                setProgressTotal(0);
                emit connectModel();
                m_frameNodes.clear();
                m_openDocument.clear();
                setProjectLoaded(true);
                // Released before projectChanged() below, so the change is reported with no
                // operation running. The import flag is cleared as it is read, so the next plain
                // load is not taken for an import.
                setCurrentThreadOperation(Ek::oNoOperation);
                // Imported frames are not in the project file yet.
                if (std::exchange(m_frameImport, false)) {
                    m_importSources.clear();
                    projectChanged();
                }
                return;
            }
            // A stopped load never reaches setProjectLoaded(true). The operation and the pending
            // reads are dropped first, then resetProject deals with the frames already applied.
            if (!m_keepLoading) {
                setCurrentThreadOperation(Ek::oNoOperation);
                m_frameNodes.clear();
                m_frameCursor = 0;
                setProgressAction(QString());
                resetProject(1);
                return;
            }
        } while (slice.nsecsElapsed() < frameSliceNs && m_frameNodes.isReady(m_frameCursor));
        // The loop ends when the time is used up or the next frame is not read yet. doAddFrames
        // covers both: it queues another turn for a ready frame and otherwise waits on the
        // watcher.
        doAddFrames();
        return;
    }

    case Ek::oCopyFramesOnSaveAs: {
        finishOperation();
        const int failed = m_failedCopies ? m_failedCopies->load() : 0;
        if (failed > 0) {
            // Pictures are missing in the new folder: the project is not safely saved, and the
            // views never show the copy.
            m_failedCopies.reset();
            qDebug().noquote() << QStringLiteral("Save as: %1 files were not copied").arg(failed);
            emit appendMessage(Ek::FileMessage, Ek::Error,
                               tr("%1 files could not be copied. The project is not saved completely").arg(failed));
            returnToSaveAsOrigin();
            return;
        }
        // All files have arrived, so the way back to the old project is given up. Only now is the
        // new path announced, so views do not look for pictures that are still being copied.
        m_saveAsOriginPath.clear();
        emit projPathChanged(true);
        // The copy took over whole folders, including pictures that no frame names. The clean-up
        // of both captured and reference pictures then trims the new project.
        setCurrentThreadOperation(Ek::oCleanupProject);
        doCleanupCurrentProject(true, true);
        return;
    }

    case Ek::oCleanupProject: {
        finishOperation();
        m_failedCopies.reset();
        // Compares the change that was last written with the current one. If the file was written
        // at change 7 and an edit during the clean-up made it 8, the project stays marked as
        // changed.
        if (m_writtenChange != m_changeCount) {
            // Changed since the file was last written: still to be saved.
            qDebug().noquote() << QStringLiteral("Cleanup finished: the project has changed since it was written");
            return;
        }
        m_global->setProjectChanged(false);
        return;
    }

    case Ek::oMakeExpolist:
        // The watcher's task has ended, so result() returns without waiting. finishExpolist
        // releases the operation itself, which is why finishOperation is not called here.
        finishExpolist(m_operationWatcher.result());
        return;

    default:
        // An operation without a completion step ends up here, oNoOperation included. It is only
        // logged, and the state stays as it is.
        qDebug() << QStringLiteral("Something went wrong: %1").arg(m_currentThreadOperation);
        return;
    }
}
