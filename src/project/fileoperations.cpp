/*
 * Copies, cleans and deletes the files of a project, and decides which paths may be touched. Paths
 * are compared in canonical form, with links resolved; samePath and isInside keep a folder copy
 * from running into itself. removableInside is the gate for clean-up: removeTree and cleanupDir
 * ask it for the folder they enter under a content folder and again for its entries.
 * copyFrameFiles and copyDir both end in copyFile, which builds a temporary file and renames it.
 * Failures are logged, then told by the return value or a FileProgress callback.
 */
#include "project/fileoperations.h"

#include "project/projectpaths.h"
#include "shell/globalconstants.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// A default FileProgress holds empty callbacks, and calling an empty std::function throws, so the
// int callbacks go through here.
void report(const std::function<void(int)> &f, int value)
{
    if (f)
        f(value);
}

// Gives an empty string when the path does not exist; the callers use that as their test for
// existence.
QString canonical(const QString &path)
{
    return QFileInfo(QDir::cleanPath(path)).canonicalFilePath();
}

} // namespace

bool FileOperations::samePath(const QString &a, const QString &b)
{
    const QString ca = canonical(a);
    // Two missing paths both give an empty canonical path; without the first test they would count
    // as the same.
    return !ca.isEmpty() && ca == canonical(b);
}

// Works for a target that is still to be made: with folder "/a/film" and path "/a/film/new/x",
// where "new" is missing, the walk climbs to "/a/film" and the answer is true.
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
        // The parent of a root is the root itself, so an unchanged path means that nothing on the
        // way up exists.
        if (up == p)
            return false;
        p = up;
        c = canonical(p);
    }
    // The added "/" keeps "/a/film2" from counting as inside "/a/film"; a root folder already ends
    // with one.
    return c == f || c.startsWith(f.endsWith(QLatin1Char('/')) ? f : f + QLatin1Char('/'));
}

// Tests the path first as text, then each step for links, then by canonical path. The content
// folder itself is refused, because something must follow its "/". A path that does not exist is
// refused too.
bool FileOperations::removableInside(const QString &path, const QString &contentDir)
{
    if (path.isEmpty() || contentDir.isEmpty())
        return false;
    const QString content = QDir::cleanPath(QFileInfo(contentDir).absoluteFilePath());
    const QString canonicalContent = canonical(content);
    const QString p = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    // Both sides are absolute and cleaned, so "/p/f_files/../x" has become "/p/x" and fails here.
    if (canonicalContent.isEmpty() || !p.startsWith(content + QLatin1Char('/')))
        return false;
    // Ends only because the prefix test above proved that climbing from `p` reaches `content`. The
    // content folder itself is not tested for being a link.
    for (QString step = p; step != content; step = QFileInfo(step).absolutePath()) {
        if (QFileInfo(step).isSymLink())
            return false;
    }
    const QString c = canonical(p);
    return !c.isEmpty() && c.startsWith(canonicalContent + QLatin1Char('/'));
}

// Works depth first and goes on after a failure, so that as much as possible is removed; the
// folder itself goes last, as rmdir takes only an empty one.
bool FileOperations::removeTree(const QString &path, const QString &contentDir)
{
    if (!removableInside(path, contentDir) || !QFileInfo(path).isDir()) {
        qDebug().noquote() << QStringLiteral("removeTree: '%1' left alone").arg(path);
        return false;
    }
    bool complete = true;
    // Hidden and system entries must be listed, or they would stay unseen and make rmdir fail.
    // Without NoDotAndDotDot the recursion would meet the folder itself and its parent.
    const QFileInfoList entries = QDir(path).entryInfoList(
            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::DirsFirst);
    for (const QFileInfo &entry : entries) {
        const QString entryPath = entry.absoluteFilePath();
        // The link test comes before isDir(), which follows a link and would report a linked
        // folder as a folder.
        if (entry.isSymLink() || !removableInside(entryPath, contentDir)) {
            qDebug().noquote() << QStringLiteral("removeTree: '%1' left alone").arg(entryPath);
            complete = false;
        } else if (entry.isDir()) {
            // The call stands left of `&&` so that it still runs when an earlier entry has failed.
            complete = removeTree(entryPath, contentDir) && complete;
        } else if (!QFile::remove(entryPath)) {
            complete = false;
        }
    }
    return complete && QDir().rmdir(path);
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
    // Also true when the paths differ as text but lead to one file, for example through a link.
    if (samePath(source, target))
        return true;
    const QString part = target + QStringLiteral(".part~");
    // QFile::copy does not overwrite, so a leftover from an interrupted copy has to go first.
    QFile::remove(part);
    if (!QFile::copy(source, part)) {
        QFile::remove(part);
        qDebug().noquote() << QStringLiteral("Error copyng to '%1'").arg(target);
        return false;
    }
    // A clean-up tells a new picture from an old stray by this time.
    QFile copy(part);
    // Setting the time needs an open file, and ReadWrite leaves the contents alone where WriteOnly
    // would empty them.
    if (copy.open(QIODevice::ReadWrite))
        copy.setFileTime(QFileInfo(source).lastModified(), QFileDevice::FileModificationTime);
    copy.close();
    // QFile::rename does not replace an existing file. If the old target cannot be removed, the
    // rename fails as well, the temporary file goes and the old target stays.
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
    // What the listing leaves out (links, hidden and unreadable entries) is not copied either;
    // whether a frame needs one of them is for the caller to tell.
    const QFileInfoList everything =
            QDir(source).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    if (everything.size() != entries.size()) {
        QStringList listed;
        for (const QFileInfo &entry : entries)
            listed << entry.fileName();
        for (const QFileInfo &entry : everything) {
            if (!listed.contains(entry.fileName()))
                qDebug().noquote() << QStringLiteral("copyDir: '%1' is not copied").arg(entry.absoluteFilePath());
        }
    }
    // Comes before mkdir, so an empty source leaves no target folder. The recursion meets this for
    // empty sub-folders too.
    if (entries.isEmpty()) {
        qDebug().noquote() << source + QStringLiteral(" dir does not contains files");
        return false;
    }
    // The counts are per folder: a nested copyDir reports its own through the same callbacks.
    report(progress.current, 0);
    report(progress.total, int(entries.size()));
    qDebug().noquote() << QStringLiteral("Make dir: ") + target;
    // Makes one level only, so the parent of `target` must exist; for nested folders the outer
    // call has made it. The result is not tested, as mkdir also returns false for a folder that is
    // already there.
    QDir().mkdir(target);

    bool result = true;
    int done = 0;
    for (const QFileInfo &entry : entries) {
        const QString to = QDir::cleanPath(target + pathSeparator + entry.fileName());
        // Only sub-folders set `result`; a file that fails is told through `progress.failed`
        // alone.
        if (entry.isDir())
            result = copyDir(entry.absoluteFilePath(), to, progress);
        else if (!copyFile(entry.absoluteFilePath(), to) && progress.failed)
            progress.failed(to);
        report(progress.current, ++done);
    }
    return result;
}

int FileOperations::cleanupDir(const QString &dir, const QString &patterns, const QStringList &keep,
                               const FileProgress &progress, const QDateTime &keepModifiedSince,
                               const QString &contentDir)
{
    const QDir folder(dir);
    // Without a content folder `dir` is its own boundary, so its direct entries can pass
    // removableInside.
    const QString bounds = contentDir.isEmpty() ? dir : contentDir;
    // A linked folder is not entered: it may be the user's own picture folder.
    const bool enter = QFileInfo::exists(dir) && !QFileInfo(QDir::cleanPath(dir)).isSymLink()
            && (contentDir.isEmpty() || removableInside(dir, contentDir));
    if (!enter && QFileInfo::exists(dir))
        qDebug().noquote() << QStringLiteral("cleanupDir: '%1' is a link or outside the project folder").arg(dir);
    // "*.jpg *.png" becomes two name filters, and doubled blanks add none. An empty `patterns`
    // gives an empty filter list, which QDir takes as every name.
    const QFileInfoList entries = enter ? folder.entryInfoList(patterns.split(QLatin1Char(' '), Qt::SkipEmptyParts),
                                                               listFilesAndDirsFilter)
                                        : QFileInfoList();
    const QString name = folder.dirName();
    report(progress.total, int(entries.size()));
    report(progress.current, 0);
    if (progress.action)
        progress.action(QCoreApplication::translate("MainWindow", "Cleanup project dir '%1'").arg(name));

    int removed = 0;
    for (int i = 0; i < entries.size(); ++i) {
        const QFileInfo &entry = entries.at(i);
        // The comparison is exact and case-sensitive, on the bare file name; a folder is never
        // kept by name.
        const bool kept = entry.isFile() && keep.contains(entry.fileName());
        // Looked at again just before: the file may have been written since the listing.
        const bool recent = keepModifiedSince.isValid()
                && QFileInfo(entry.absoluteFilePath()).lastModified() >= keepModifiedSince;
        if (!kept && !recent) {
            // Asked for each entry because an entry may itself be a link, even in a folder that
            // passed.
            if (removableInside(entry.absoluteFilePath(), bounds))
                deleteFile(entry.absoluteFilePath());
            else
                qDebug().noquote() << QStringLiteral("cleanupDir: '%1' left alone").arg(entry.absoluteFilePath());
            ++removed;
        }
        report(progress.current, i);
    }
    qDebug().noquote() << QStringLiteral("Removed %1 files at '%2' dir").arg(removed).arg(name);
    // Zero counts and an empty action text tell the receiver that the work is over.
    report(progress.total, 0);
    report(progress.current, 0);
    if (progress.action)
        progress.action(QString());
    return removed;
}

bool FileOperations::copyFrameFiles(const AttributeMap &attrs, const QString &name, const QString &sourceContentDir,
                                    const QString &targetContentDir, const QString &folderName, bool thumbnail)
{
    // A frame without this picture has nothing to copy, which counts as success.
    const QString file = attrs.value(name);
    if (file.isEmpty())
        return true;
    // Names come from a project file: only a name inside the folder is copied.
    if (!ProjectPaths::isBareFileName(file)) {
        qDebug().noquote() << QStringLiteral("Not a file name: '%1'").arg(file);
        return false;
    }
    // The parts are joined without a separator before `folder`, so both content folders must end
    // with one: "/p/a_files/" + "cap/tmb/" + "0001.jpg".
    const QString folder = folderName + pathSeparator + (thumbnail ? thumbsDirName + pathSeparator : QString());
    const QString source = sourceContentDir + folder + file;
    const QString target = targetContentDir + folder + file;
    qDebug() << QStringLiteral("Copy ") + source + QStringLiteral(" to : ") + target;
    if (source == target)
        return true;
    return copyFile(source, target);
}
