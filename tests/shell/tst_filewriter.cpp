// Whole-file writes on a real full file system: a write that fits in a buffer fails as a large
// one does, the file it would replace stays as it was, and nothing is left beside it.

#include "fulldisk.h"
#include "shell/filewriter.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QtTest>

namespace {

QByteArray read(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace

class TstFileWriter : public QObject
{
    Q_OBJECT

private slots:
    void fullDisk_data();
    void fullDisk();
    void missingFolder();
};

void TstFileWriter::fullDisk_data()
{
    QTest::addColumn<int>("bytes");
    QTest::addColumn<int>("leave"); // bytes left free

    QTest::newRow("a small project file") << 400 << 0;
    QTest::newRow("a file beyond the write buffer") << 20000 << 0;
    QTest::newRow("a file larger than the room left") << 20000 << 8192;
}

void TstFileWriter::fullDisk()
{
    QFETCH(int, bytes);
    QFETCH(int, leave);
    FullDisk disk;
    SKIP_WITHOUT(disk);
    const QString target = disk.path() + "/project.orvx";
    const QByteArray earlier = "<KelvoraProject/>\n";
    QVERIFY(FileWriter::write(target, earlier));
    QVERIFY(disk.fill(leave));

    QByteArray data(bytes, 'x');
    QString error;
    bool opened = false;
    QVERIFY(!FileWriter::write(target, data, &error, &opened));
    QVERIFY(opened);
    QVERIFY2(!error.isEmpty(), "no reason given");
    QCOMPARE(read(target), earlier);
    QCOMPARE(QDir(disk.path()).entryList(QDir::Files), QStringList({"project.orvx"}));

    disk.makeRoom();
    QVERIFY(FileWriter::write(target, data));
    QCOMPARE(read(target), data);
}

void TstFileWriter::missingFolder()
{
    QTemporaryDir dir;
    QString error;
    bool opened = true;
    QVERIFY(!FileWriter::write(dir.path() + "/gone/file", "x", &error, &opened));
    QVERIFY(!opened);
    QVERIFY(!error.isEmpty());
    QVERIFY(!QFileInfo::exists(dir.path() + "/gone"));
}

QTEST_GUILESS_MAIN(TstFileWriter)
#include "tst_filewriter.moc"
