#pragma once

#include "project/projectxml.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>

// Progress of a file operation. The callbacks run on the thread that runs the operation; a
// caller on the pool hands the values on to the GUI thread.
struct FileProgress
{
    std::function<void(int)> total;
    std::function<void(int)> current;
    std::function<void(const QString &)> action;
    // A file that could not be copied (its target path).
    std::function<void(const QString &)> failed;
};

// The file work of the project operations. No state; usable from any thread.
class FileOperations
{
public:
    static bool deleteFile(const QString &path);
    // Copies through a temporary file beside the target, so that an existing target is only
    // replaced by a complete copy; the copy keeps the source's modification time. Copying a
    // file onto itself does nothing and succeeds.
    static bool copyFile(const QString &source, const QString &target);
    // Recursive; false when the source is no folder, is empty, or the last sub-folder failed.
    // Links, hidden and unreadable entries are passed over; each other entry it cannot copy
    // goes to `progress.failed`.
    static bool copyDir(const QString &source, const QString &target, const FileProgress &progress = {});
    // Removes the entries matching the blank-separated `patterns` that are not in `keep`, except
    // files modified at or after `keepModifiedSince` (when valid): such a file may belong to a
    // frame that `keep` does not know yet. Links are neither entered nor removed, and nothing
    // outside `contentDir` (`dir` itself when empty) is removed. Returns how many it tried to
    // remove.
    static int cleanupDir(const QString &dir, const QString &patterns, const QStringList &keep,
                          const FileProgress &progress = {}, const QDateTime &keepModifiedSince = {},
                          const QString &contentDir = {});
    // Removes the folder `path` inside `contentDir` with everything in it; a link inside is
    // left alone (and so is the folder that holds it). False when anything stayed.
    static bool removeTree(const QString &path, const QString &contentDir);
    // Whether `path` may go as part of the project in `contentDir`: it lies inside that folder,
    // by its canonical path too, and neither it nor a folder between them is a link.
    static bool removableInside(const QString &path, const QString &contentDir);
    // Copies the picture that attribute `name` names from one content folder to another, into
    // `folderName` ("cap" or "ref"), or its "tmb" sub-folder for a thumbnail.
    static bool copyFrameFiles(const AttributeMap &attrs, const QString &name, const QString &sourceContentDir,
                               const QString &targetContentDir, const QString &folderName, bool thumbnail);

    // Whether two paths name the same existing folder or file.
    static bool samePath(const QString &a, const QString &b);
    // Whether `path` lies inside the existing folder `folder` (or is it).
    static bool isInside(const QString &path, const QString &folder);
};
