/*
 * Works out where a project's folders lie from the path of its file, and tests that file and the
 * names it holds before they are used. derive and checkedContentDir only put text together;
 * checkProjectFile is the one that looks at the disk. They share folderOf, which gives every
 * folder the one trailing separator that later concatenation relies on.
 */
#include "project/projectpaths.h"

#include "shell/globalconstants.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("MainWindow", text);
}

// cleanPath drops a trailing slash, so exactly one is put back; for the root folder the result
// depends on that cleaning too.
QString folderOf(const QString &file)
{
    return QDir::cleanPath(QFileInfo(file).absolutePath() + pathSeparator) + pathSeparator;
}

} // namespace

ProjectPaths ProjectPaths::derive(const QString &projPath, const QString &currentName)
{
    ProjectPaths p;
    if (projPath.isEmpty()) {
        p.projDirPath = QStandardPaths::writableLocation(QStandardPaths::HomeLocation) + pathSeparator;
        p.projName = currentName;
    } else {
        p.projDirPath = folderOf(projPath);
        p.projName = projectNameOf(QFileInfo(projPath).fileName());
    }
    p.contentDirPath = QDir::cleanPath(p.projDirPath + p.projName + contentDirSuffix + pathSeparator)
            + pathSeparator;
    p.capFullDirPath = p.contentDirPath + capturedDirName + pathSeparator;
    p.capTiffDirPath = p.capFullDirPath + tiffDirName + pathSeparator;
    p.capTumbDirPath = p.capFullDirPath + thumbsDirName + pathSeparator;
    p.refFullDirPath = p.contentDirPath + refernceDirName + pathSeparator;
    p.refTumbDirPath = p.refFullDirPath + thumbsDirName + pathSeparator;
    p.videoDirPath = p.contentDirPath + videoDirName + pathSeparator;
    p.tmpDirPath = p.contentDirPath + tmpDirName + pathSeparator;
    return p;
}

QString ProjectPaths::projectNameOf(const QString &fileName)
{
    // "film.v2.abc" gives "film".
    return fileName.section(QLatin1Char('.'), 0, 0);
}

QString ProjectPaths::checkedContentDir(const QString &projectFile)
{
    const QFileInfo info(projectFile);
    const QString name = info.fileName();
    // "film.v2.abc" gives the base "film.v2", and so the folder "film.v2_files/".
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString base = dot < 0 ? name : name.left(dot);
    return folderOf(projectFile) + base + contentDirSuffix + pathSeparator;
}

QString ProjectPaths::checkProjectFile(const QString &projectFile, QStringList *errors)
{
    const QFileInfo info(projectFile);
    const QString name = info.fileName();
    const QString contentDir = checkedContentDir(projectFile);
    QStringList failed;
    // The checks do not stop at the first failure, so one missing file gives the messages for not
    // existing, not a file and not readable together.
    if (!info.exists())
        failed << tr("Project file '%1' does not exists").arg(name);
    if (!info.isFile())
        failed << tr("Project '%1' is not a file").arg(name);
    if (!info.isReadable())
        failed << tr("Project file '%1' is not readable").arg(name);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString suffix = dot < 0 ? QString() : name.mid(dot + 1);
    if (suffix != projectSuffix && suffix != legacyProjectSuffix)
        failed << tr("Project file '%1' has unrecognized suffix '%2'").arg(name, suffix);
    // The trailing slash has to go, as baseName() of a path ending in one is empty and the message
    // would name nothing.
    const QFileInfo folder(QDir::cleanPath(contentDir));
    if (!folder.exists())
        failed << tr("Project folder '%1' does not exist").arg(contentDir);
    else if (!folder.isDir())
        failed << tr("Cannot find project folder '%1'").arg(folder.baseName());
    // On success this empties the caller's list, so no old messages stay in it.
    if (errors)
        *errors = failed;
    return failed.isEmpty() ? contentDir : QString();
}

bool ProjectPaths::isBareFileName(const QString &name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    // The backslash is refused on every platform, even where it could be part of a file name.
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
        return false;
    return !QDir::isAbsolutePath(name);
}
