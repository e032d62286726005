/*
 * Turns pictures into bytes in memory and replaces files with finished bytes, so a caller that
 * stops on an empty encodeImage() result leaves the old file untouched.
 */
#include "shell/filewriter.h"

#include <QBuffer>
#include <QImageWriter>
#include <QSaveFile>

bool FileWriter::write(const QString &path, const QByteArray &data, QString *error, bool *opened)
{
    // Unbuffered: each write reaches the file at once, and its failure is seen there.
    QSaveFile file(path);
    const bool open = file.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    if (opened)
        *opened = open;
    // A short count fails too; empty data passes as 0 == 0 and commits an empty file.
    const bool written = open && file.write(data) == data.size() && file.flush();
    if (written && file.commit())
        return true;
    if (error)
        *error = file.errorString();
    file.cancelWriting();
    return false;
}

QByteArray FileWriter::encodeImage(const QImage &image, const QByteArray &format, int quality, QString *error)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    if (writer.write(image))
        return data;
    if (error)
        *error = writer.errorString();
    // A failed encode may leave partial bytes in `data`, so a fresh empty array is returned.
    return QByteArray();
}
