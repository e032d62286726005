#pragma once

#include "project/projectxml.h"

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
    // replaced by a complete copy. Copying a file onto itself does nothing and succeeds.
    static bool copyFile(const QString &source, const QString &target);
    // Recursive; false when the source is no folder, is empty, or the last sub-folder failed.
    static bool copyDir(const QString &source, const QString &target, const FileProgress &progress = {});
    // Removes the entries matching the blank-separated `patterns` that are not in `keep`;
    // returns how many it tried to remove.
    static int cleanupDir(const QString &dir, const QString &patterns, const QStringList &keep,
                          const FileProgress &progress = {});
    // Copies the picture that attribute `name` names from one content folder to another, into
    // `folderName` ("cap" or "ref"), or its "tmb" sub-folder for a thumbnail.
    static bool copyFrameFiles(const AttributeMap &attrs, const QString &name, const QString &sourceContentDir,
                               const QString &targetContentDir, const QString &folderName, bool thumbnail);

    // Whether two paths name the same existing folder or file.
    static bool samePath(const QString &a, const QString &b);
    // Whether `path` lies inside the existing folder `folder` (or is it).
    static bool isInside(const QString &path, const QString &folder);
};
