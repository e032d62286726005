#include "project/fileoperations.h"

#include "project/projectpaths.h"
#include "shell/globalconstants.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

void report(const std::function<void(int)> &f, int value)
{
    if (f)
        f(value);
}

QString canonical(const QString &path)
{
    return QFileInfo(QDir::cleanPath(path)).canonicalFilePath();
}

} // namespace

bool FileOperations::samePath(const QString &a, const QString &b)
{
    const QString ca = canonical(a);
    return !ca.isEmpty() && ca == canonical(b);
}

bool FileOperations::isInside(const QString &path, const QString &folder)
{
    const QString f = canonical(folder);
    if (f.isEmpty())
        return false;
    // The path may not exist yet: walk up to its first existing folder.
    QString p = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    QString c = canonical(p);
    while (c.isEmpty()) {
        const QString up = QFileInfo(p).absolutePath();
        if (up == p)
            return false;
        p = up;
        c = canonical(p);
    }
    return c == f || c.startsWith(f.endsWith(QLatin1Char('/')) ? f : f + QLatin1Char('/'));
}

bool FileOperations::deleteFile(const QString &path)
{
    QFile file(path);
    if (file.remove()) {
        qDebug() << QStringLiteral("Removed file ") + path;
        return true;
    }
    qDebug() << QStringLiteral("Failed to remove file ") + path + QStringLiteral(". ") + file.errorString();
    return false;
}

bool FileOperations::copyFile(const QString &source, const QString &target)
{
    if (samePath(source, target))
        return true;
    const QString part = target + QStringLiteral(".part~");
    QFile::remove(part);
    if (!QFile::copy(source, part)) {
        QFile::remove(part);
        qDebug().noquote() << QStringLiteral("Error copyng to '%1'").arg(target);
        return false;
    }
    if (QFileInfo::exists(target) && !QFile::remove(target))
        qDebug().noquote() << QStringLiteral("Error removing existing file '%1'").arg(target);
    if (!QFile::rename(part, target)) {
        QFile::remove(part);
        qDebug().noquote() << QStringLiteral("Error copyng to '%1'").arg(target);
        return false;
    }
    return true;
}

bool FileOperations::copyDir(const QString &source, const QString &target, const FileProgress &progress)
{
    const QFileInfo info(source);
    if (!info.exists() || !info.isDir()) {
        qDebug().noquote() << source + QStringLiteral(" dir does not exists or is not a dir");
        return false;
    }
    // Nothing to copy onto itself, and never into its own inside (that would not end).
    if (samePath(source, target))
        return true;
    if (isInside(target, source)) {
        qDebug().noquote() << QStringLiteral("copyDir: '%1' is inside '%2'").arg(target, source);
        return false;
    }
    const QFileInfoList entries = QDir(source).entryInfoList(listFilesAndDirsFilter);
    if (entries.isEmpty()) {
        qDebug().noquote() << source + QStringLiteral(" dir does not contains files");
        return false;
    }
    report(progress.current, 0);
    report(progress.total, int(entries.size()));
    qDebug().noquote() << QStringLiteral("Make dir: ") + target;
    QDir().mkdir(target);

    bool result = true;
    int done = 0;
    for (const QFileInfo &entry : entries) {
        const QString to = QDir::cleanPath(target + pathSeparator + entry.fileName());
        if (entry.isDir())
            result = copyDir(entry.absoluteFilePath(), to, progress);
        else if (!copyFile(entry.absoluteFilePath(), to) && progress.failed)
            progress.failed(to);
        report(progress.current, ++done);
    }
    return result;
}

int FileOperations::cleanupDir(const QString &dir, const QString &patterns, const QStringList &keep,
                               const FileProgress &progress)
{
    const QDir folder(dir);
    const QFileInfoList entries = folder.entryInfoList(patterns.split(QLatin1Char(' '), Qt::SkipEmptyParts),
                                                       listFilesAndDirsFilter);
    const QString name = folder.dirName();
    report(progress.total, int(entries.size()));
    report(progress.current, 0);
    if (progress.action)
        progress.action(QCoreApplication::translate("MainWindow", "Cleanup project dir '%1'").arg(name));

    int removed = 0;
    for (int i = 0; i < entries.size(); ++i) {
        const QFileInfo &entry = entries.at(i);
        if (!(entry.isFile() && keep.contains(entry.fileName()))) {
            deleteFile(entry.absoluteFilePath());
            ++removed;
        }
        report(progress.current, i);
    }
    qDebug().noquote() << QStringLiteral("Removed %1 files at '%2' dir").arg(removed).arg(name);
    report(progress.total, 0);
    report(progress.current, 0);
    if (progress.action)
        progress.action(QString());
    return removed;
}

bool FileOperations::copyFrameFiles(const AttributeMap &attrs, const QString &name, const QString &sourceContentDir,
                                    const QString &targetContentDir, const QString &folderName, bool thumbnail)
{
    const QString file = attrs.value(name);
    if (file.isEmpty())
        return true;
    // Names come from a project file: only a name inside the folder is copied.
    if (!ProjectPaths::isBareFileName(file)) {
        qDebug().noquote() << QStringLiteral("Not a file name: '%1'").arg(file);
        return false;
    }
    const QString folder = folderName + pathSeparator + (thumbnail ? thumbsDirName + pathSeparator : QString());
    const QString source = sourceContentDir + folder + file;
    const QString target = targetContentDir + folder + file;
    qDebug() << QStringLiteral("Copy ") + source + QStringLiteral(" to : ") + target;
    if (source == target)
        return true;
    return copyFile(source, target);
}
