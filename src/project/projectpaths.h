#pragma once

#include <QString>
#include <QStringList>

// The folders of a project, all derived from the project file's path. Every folder path ends
// with "/". Frame pictures are bare file names inside these folders.
struct ProjectPaths
{
    QString projName;
    QString projDirPath;
    QString contentDirPath;
    QString capFullDirPath;
    QString capTiffDirPath;
    QString capTumbDirPath;
    QString refFullDirPath;
    QString refTumbDirPath;
    QString videoDirPath;
    QString tmpDirPath;

    // The folders of the project file `projPath`; an empty path keeps `currentName` and puts the
    // project folder in the user's home folder.
    static ProjectPaths derive(const QString &projPath, const QString &currentName);

    // The file name up to its first ".".
    static QString projectNameOf(const QString &fileName);

    // The content folder that the path check looks for: the file name up to its last "." (the
    // whole name without one) + "_files/" beside the file.
    static QString checkedContentDir(const QString &projectFile);

    // Runs the checks of a project file to open; returns the content folder when all pass, else an
    // empty string with the messages of every failed check in `errors`.
    static QString checkProjectFile(const QString &projectFile, QStringList *errors);

    // A name read from a project file may only name a file inside its folder.
    static bool isBareFileName(const QString &name);
};
