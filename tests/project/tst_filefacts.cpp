/*
 * Builds small fixtures on disk and compares the facts that FileFacts::fileInfo and
 * FileFacts::listDir return with values known in advance. Most cases come in pairs: a _data
 * function lists rows with a relative name and the expected results, and the test of the same name
 * joins that name to the fixture folder. initTestCase must have run first, as later rows rely on
 * the file and the folder it creates there. The picture and video cases write their own files.
 */
#include "project/filefacts.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLocale>
#include <QTemporaryDir>
#include <QtTest>

class TstFileFacts : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void facts_data();
    void facts();
    void imageFacts_data();
    void imageFacts();
    void videoFolder();
    void listDirRefuses_data();
    void listDirRefuses();

private:
    // Creates or truncates a file in the fixture folder and returns its full path. It stops the
    // program on failure because QVERIFY expands to a plain return, which a function with a result
    // cannot use. The data is flushed when the local QFile is destroyed, so a caller can read the
    // size at once.
    QString write(const QString &name, const QByteArray &data = "x")
    {
        const QString path = QDir(m_dir.path()).filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size())
            qFatal("cannot write fixture %s", qPrintable(path));
        return path;
    }

    // Shared by the tests of this class and deleted with its contents together with the test
    // object. Files written by one test therefore stay visible to the later ones.
    QTemporaryDir m_dir;
};

const QStringList allKeys{"path", "name", "exists", "completeSuffix", "suffix", "created", "readable", "size",
                          "lastModifiedDate", "lastModifiedTime", "lastRead", "imageWidth", "imageHeight",
                          "imageHasAlphaChannel", "imageIsGrayscale"};

void TstFileFacts::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // The 1234 bytes are the size expected by the "two suffixes" row, and the name has two dots so
    // that "tar.gz" and "gz" can be told apart.
    write(QStringLiteral("scene.tar.gz"), QByteArray(1234, 'a'));
    QDir(m_dir.path()).mkdir(QStringLiteral("folder.d"));
}

void TstFileFacts::facts_data()
{
    QTest::addColumn<QString>("name"); // relative to the fixture folder; "" for an empty path
    // A QVariant column, because the expected type differs between rows: text for an empty path,
    // bool otherwise.
    QTest::addColumn<QVariant>("exists");
    QTest::addColumn<QString>("completeSuffix");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QVariant>("size");

    QTest::newRow("empty path") << QString() << QVariant(QString("")) << "" << "" << QVariant(QString(""));
    // The suffixes are expected to be empty although the name ends in .avi: a file that does not
    // exist gets no facts from its name.
    QTest::newRow("missing file") << "none.avi" << QVariant(false) << "" << "" << QVariant(QString(""));
    QTest::newRow("two suffixes") << "scene.tar.gz" << QVariant(true) << "tar.gz" << "gz" << QVariant(qint64(1234));
    // The invalid QVariant switches the size check off, since the size reported for a folder
    // depends on the file system.
    QTest::newRow("folder") << "folder.d" << QVariant(true) << "d" << "d" << QVariant();
}

void TstFileFacts::facts()
{
    QFETCH(QString, name);
    QFETCH(QVariant, exists);
    QFETCH(QString, completeSuffix);
    QFETCH(QString, suffix);
    QFETCH(QVariant, size);

    // An empty name joined to the folder would give the folder itself, which exists, so the empty
    // path has to be passed on separately.
    const QString path = name.isEmpty() ? QString() : QDir(m_dir.path()).filePath(name);
    const QVariantMap facts = FileFacts::fileInfo(path);
    // Equal counts together with the loop below prove that the map has exactly these keys, none
    // missing and none extra.
    QCOMPARE(QStringList(facts.keys()).size(), allKeys.size());
    for (const QString &key : allKeys)
        QVERIFY2(facts.contains(key), qPrintable(key));
    // The exact type matters to the QML: an empty text is not false.
    QCOMPARE(facts.value("exists").metaType(), exists.metaType());
    QCOMPARE(facts.value("exists"), exists);
    QCOMPARE(facts.value("completeSuffix").toString(), completeSuffix);
    QCOMPARE(facts.value("suffix").toString(), suffix);
    if (size.isValid()) {
        QCOMPARE(facts.value("size").metaType(), size.metaType());
        QCOMPARE(facts.value("size"), size);
    }
    // The image keys are present even when no picture was asked for, with zero and false as their
    // values.
    QCOMPARE(facts.value("imageWidth"), QVariant(0));
    QCOMPARE(facts.value("imageIsGrayscale"), QVariant(false));

    // Both the empty text and false differ from true, so the first two rows end here. The checks
    // further down need an entry that exists.
    if (exists != QVariant(true)) {
        for (const QString &key : {"path", "name", "created", "readable", "lastModifiedDate", "lastRead"})
            QCOMPARE(facts.value(key), QVariant(QString("")));
        return;
    }
    const QFileInfo info(path);
    QCOMPARE(facts.value("path").toString(), info.absoluteFilePath());
    QCOMPARE(facts.value("name").toString(), name);
    QCOMPARE(facts.value("readable"), QVariant(true));
    QCOMPARE(facts.value("created").metaType().id(), QMetaType::QDateTime);
    QVERIFY(facts.value("created").toDateTime().isValid());
    QCOMPARE(facts.value("lastRead").metaType().id(), QMetaType::QDateTime);
    // The date is expected with the day and month names of the default locale, while the time
    // below uses a fixed pattern of digits. Both are texts, unlike "created" and "lastRead", which
    // stay QDateTime values.
    QCOMPARE(facts.value("lastModifiedDate").toString(),
             QLocale().toString(info.lastModified(), "dd MMM, ddd yyyy"));
    QCOMPARE(facts.value("lastModifiedTime").toString(), info.lastModified().toString("hh:mm:ss"));
}

void TstFileFacts::imageFacts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("alpha");
    QTest::addColumn<bool>("gray");

    QTest::newRow("colour png with alpha") << "a.png" << 30 << 20 << true << false;
    QTest::newRow("grey jpeg") << "g.jpg" << 16 << 8 << false << true;
    // The file exists and can be read, but its content cannot be decoded, so the image facts are
    // expected to keep their defaults.
    QTest::newRow("not a picture") << "broken.jpg" << 0 << 0 << false << false;
}

void TstFileFacts::imageFacts()
{
    QFETCH(QString, name);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(bool, alpha);
    QFETCH(bool, gray);

    const QString path = QDir(m_dir.path()).filePath(name);
    if (name == "a.png") {
        QImage image(30, 20, QImage::Format_ARGB32);
        // Unequal channels make the picture coloured, and the alpha of 128 makes it half
        // transparent.
        image.fill(QColor(200, 10, 10, 128));
        QVERIFY(image.save(path));
    } else if (name == "g.jpg") {
        QImage image(16, 8, QImage::Format_RGB32);
        // Equal channels count as grey even though the image format is RGB. JPEG stores no alpha
        // channel.
        image.fill(QColor(90, 90, 90));
        QVERIFY(image.save(path));
    } else {
        write(name, "no picture");
        // Has to be registered before the call that logs it. The test also fails if the message
        // never comes.
        QTest::ignoreMessage(QtDebugMsg,
                             qPrintable(QString("Failed to load image '%1' while trying to get image info").arg(path)));
    }
    const QVariantMap facts = FileFacts::fileInfo(path, true);
    QCOMPARE(facts.value("imageWidth"), QVariant(width));
    QCOMPARE(facts.value("imageHeight"), QVariant(height));
    QCOMPARE(facts.value("imageHasAlphaChannel"), QVariant(alpha));
    QCOMPARE(facts.value("imageIsGrayscale"), QVariant(gray));
    // Without the image flag the picture is not read.
    QCOMPARE(FileFacts::fileInfo(path).value("imageWidth"), QVariant(0));
}

void TstFileFacts::videoFolder()
{
    QTemporaryDir videoDir;
    QVERIFY(videoDir.isValid());
    const QDir dir(videoDir.path());
    // With the base name cut at the first dot, "videotest-uncompressed" is left out, but
    // "take.v2-uncompressed.avi" has the base name "take" and stays. The text file and the hidden
    // file are left out as well.
    const QStringList files{"videotest.avi", "videotest-uncompressed.avi", "notes.txt", "take.v2-uncompressed.avi",
                            "CLIP.WEBM", ".hidden.mp4"};
    for (const QString &name : files) {
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("v");
    }
    // A folder and a symbolic link with a video suffix must not be listed: matching the pattern is
    // not enough.
    QVERIFY(dir.mkdir("folder.avi"));
    QVERIFY(QFile::link(dir.filePath("videotest.avi"), dir.filePath("link.avi")));

    // A trailing separator and a "." part are cleaned.
    const QVariantList list = FileFacts::listDir(videoDir.path() + "/./");
    QStringList names;
    for (const QVariant &entry : list) {
        const QVariantMap facts = entry.toMap();
        // Comparing with the plain joined path shows that nothing of the "/./" is left in the
        // entries.
        QCOMPARE(facts.value("path").toString(), dir.filePath(facts.value("name").toString()));
        QCOMPARE(facts.value("exists"), QVariant(true));
        QCOMPARE(facts.value("imageWidth"), QVariant(0));
        names << facts.value("name").toString();
    }
    // Makes the comparison independent of the order of the listing. Capitals sort before small
    // letters, so CLIP.WEBM comes first.
    names.sort();
    // Patterns match regardless of case; the base name ends at the first dot.
    QCOMPARE(names.join(','), QString("CLIP.WEBM,take.v2-uncompressed.avi,videotest.avi"));
}

void TstFileFacts::listDirRefuses_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("message");
    QTest::newRow("empty path") << QString() << false;
    QTest::newRow("missing folder") << "nowhere" << true;
    // An existing file is refused with the same message as a missing folder.
    QTest::newRow("a file") << "scene.tar.gz" << true;
}

void TstFileFacts::listDirRefuses()
{
    QFETCH(QString, name);
    QFETCH(bool, message);
    const QString path = name.isEmpty() ? QString() : QDir(m_dir.path()).filePath(name);
    if (message)
        QTest::ignoreMessage(QtDebugMsg, qPrintable("Not found: " + path));
    // Turns any warning into a failure. The expected "Not found" line is a debug message and does
    // not trigger it.
    QTest::failOnWarning(QRegularExpression(".*"));
    QVERIFY(FileFacts::listDir(path).isEmpty());
}

QTEST_GUILESS_MAIN(TstFileFacts)
#include "tst_filefacts.moc"
