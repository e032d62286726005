/*
 * Collects facts about files into variant maps: fileInfo describes one path, and listDir applies
 * it to each matching video file in a folder. Both read the file system anew on every call and
 * keep no state. Failures are not reported as errors but show up as placeholder values or an empty
 * list.
 */
#include "project/filefacts.h"

#include "shell/globalconstants.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QLocale>

// The same fifteen keys are present in every result, so readers need not test for missing ones.
// "exists" keeps its placeholder for an empty path, and is false for a path that leads nowhere,
// where the other entries stay unfilled.
QVariantMap FileFacts::fileInfo(const QString &path, bool isImage)
{
    const QString none = QStringLiteral("");
    QVariantMap facts{
        {QStringLiteral("path"), none},
        {QStringLiteral("name"), none},
        {QStringLiteral("exists"), none},
        {QStringLiteral("completeSuffix"), none},
        {QStringLiteral("suffix"), none},
        {QStringLiteral("created"), none},
        {QStringLiteral("readable"), none},
        {QStringLiteral("size"), none},
        {QStringLiteral("lastModifiedDate"), none},
        {QStringLiteral("lastModifiedTime"), none},
        {QStringLiteral("lastRead"), none},
        {QStringLiteral("imageWidth"), 0},
        {QStringLiteral("imageHeight"), 0},
        {QStringLiteral("imageHasAlphaChannel"), false},
        {QStringLiteral("imageIsGrayscale"), false},
    };
    if (path.isEmpty())
        return facts;

    const QFileInfo info(path);
    if (!info.exists()) {
        facts.insert(QStringLiteral("exists"), false);
        return facts;
    }
    // Not every Linux file system records a birth time.
    QDateTime created = info.birthTime();
    // The substitute is the time of the last metadata change, which a rename or a change of
    // permissions moves forward, so "created" can be later than the real creation.
    if (!created.isValid())
        created = info.metadataChangeTime();
    const QDateTime modified = info.lastModified();
    facts.insert(QStringLiteral("path"), info.absoluteFilePath());
    facts.insert(QStringLiteral("name"), info.fileName());
    facts.insert(QStringLiteral("exists"), true);
    // For "a.tar.gz" the complete suffix is "tar.gz" and the suffix "gz".
    facts.insert(QStringLiteral("completeSuffix"), info.completeSuffix());
    facts.insert(QStringLiteral("suffix"), info.suffix());
    facts.insert(QStringLiteral("created"), created);
    facts.insert(QStringLiteral("readable"), info.isReadable());
    facts.insert(QStringLiteral("size"), info.size());
    // Month and day names follow the default locale, while the time below has a fixed 24-hour
    // form.
    facts.insert(QStringLiteral("lastModifiedDate"),
                 QLocale().toString(modified, QStringLiteral("dd MMM, ddd yyyy")));
    facts.insert(QStringLiteral("lastModifiedTime"), modified.toString(QStringLiteral("hh:mm:ss")));
    facts.insert(QStringLiteral("lastRead"), info.lastRead());

    if (isImage) {
        // The whole picture is decoded, because the grey test needs its pixels; this can be slow
        // for large files.
        QImageReader reader(path);
        const QImage image = reader.read();
        // An unreadable picture keeps size 0 x 0 and both flags false, while the file facts above
        // remain.
        if (image.isNull()) {
            qDebug().noquote() << QStringLiteral("Failed to load image '%1' while trying to get image info").arg(path);
        } else {
            facts.insert(QStringLiteral("imageWidth"), image.width());
            facts.insert(QStringLiteral("imageHeight"), image.height());
            facts.insert(QStringLiteral("imageHasAlphaChannel"), image.hasAlphaChannel());
            facts.insert(QStringLiteral("imageIsGrayscale"), image.allGray());
        }
    }
    return facts;
}

// An empty path, a missing folder and a folder without matches all give an empty list.
QVariantList FileFacts::listDir(const QString &path)
{
    QVariantList list;
    if (path.isEmpty())
        return list;
    const QFileInfo folderInfo(path);
    if (!folderInfo.exists() || !folderInfo.isDir()) {
        qDebug().noquote() << QStringLiteral("Not found: ") + path;
        return list;
    }
    const QDir folder(QDir::cleanPath(path + QStringLiteral("/")) + QStringLiteral("/"));
    const QStringList patterns = videoFilePatterns.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // Subfolders are not searched and symbolic links are left out. Name patterns match regardless
    // of case, and the order is whatever the file system gives, so a caller that needs one must
    // sort.
    const QFileInfoList entries = folder.entryInfoList(
            patterns, QDir::Files | QDir::Readable | QDir::NoSymLinks | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QFileInfo &entry : entries) {
        // The base name ends at the first dot: "clip-uncompressed.avi" is skipped.
        if (entry.isReadable() && !entry.baseName().contains(QStringLiteral("-uncompressed")))
            list.append(fileInfo(entry.absoluteFilePath()));
    }
    return list;
}
