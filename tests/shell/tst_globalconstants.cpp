/*
 * Pins the values of shared constants against literals written out here, so an edit to a constant
 * fails until the literal is changed too. Texts go through a table whose rows feed one comparison,
 * while the other tests put constants to use, joining a prefix to a path or listing a temporary
 * folder. The tests share no state and can run in any order.
 */
#include "shell/globalconstants.h"

#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

class TstGlobalConstants : public QObject
{
    Q_OBJECT

private slots:
    void composedTexts_data();
    void composedTexts();
    void knownLocalesOrder();
    void sizesAndColours();
    void fileUrlPrefixMakesLocalUrl();
    void listingFilters();
};

void TstGlobalConstants::composedTexts_data()
{
    QTest::addColumn<QString>("actual");
    QTest::addColumn<QString>("expected");

    // Each row pairs the constant with its full text, so the leading space and the closing ;; that
    // separates file dialog filters count as well.
    QTest::newRow("versionText") << versionText << "Kelvora Pellar 3.7.3.0";
    QTest::newRow("productEditionName") << productEditionName << "Kelvora Pellar";
    QTest::newRow("current suffix before legacy")
            << filterTailProjectsAll << " (*.orvx *.orv);;";
    QTest::newRow("projects") << filterTailProjects << " (*.orvx);;";
    QTest::newRow("html keeps upper case") << filterTailHtml << " (*.HTML);;";
    QTest::newRow("pdf") << filterTailPdf << " (*.pdf);;";
    QTest::newRow("images") << filterTailImages << " (*.png *.jpg *.webp);;";
    QTest::newRow("video")
            << filterTailVideo << " (*.avi *.ogg *.ogv *.webm *.flv *.mp4 *.mpeg *.mov *.wmv);;";
    QTest::newRow("camera keys")
            << cameraSettingKeys.join(',') << "AEMode,Av,Tv,WB,ISO,WBtemp,ExpoComp,AFMode,ImgType";
    QTest::newRow("time stamp format") << timeStampFormat << "yyMMddhhmmss";
}

void TstGlobalConstants::composedTexts()
{
    QFETCH(QString, actual);
    QFETCH(QString, expected);
    QCOMPARE(actual, expected);
}

void TstGlobalConstants::knownLocalesOrder()
{
    // List equality depends on order, so swapping the two locales fails.
    QCOMPARE(knownLocales, QStringList({"ru_RU", "en_US"}));
}

void TstGlobalConstants::sizesAndColours()
{
    QCOMPARE(minWindowSize, QSize(1024, 738));
    QCOMPARE(thumbSize, QSize(88, 66));
    QVERIFY(globalFonColor.isValid() && LinkColor3.isValid());
    // QColor::name() gives lower-case #rrggbb, so the expected text must be lower case.
    QCOMPARE(globalFonColor.name(), QStringLiteral("#393939"));
    QCOMPARE(LinkColor2.name(), QStringLiteral("#1372d7"));
}

void TstGlobalConstants::fileUrlPrefixMakesLocalUrl()
{
    const QString path = QStringLiteral("/home/user/shot_norm_1.jpg");
    QCOMPARE(fileUrlPrefix + path, QUrl::fromLocalFile(path).toString());
    QCOMPARE(QUrl(fileUrlPrefix + path).toLocalFile(), path);
}

void TstGlobalConstants::listingFilters()
{
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    QDir dir(tmp.path());
    QFile file(dir.filePath("a.jpg"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QVERIFY(dir.mkdir("sub"));
    // The link's target exists, so its absence from both listings comes from the filters, not from
    // a broken link.
    QVERIFY(QFile::link(dir.filePath("a.jpg"), dir.filePath("link.jpg")));

    QCOMPARE(dir.entryList(listFilesFilter, QDir::Name), QStringList({"a.jpg"}));
    QCOMPARE(dir.entryList(listFilesAndDirsFilter, QDir::Name), QStringList({"a.jpg", "sub"}));
}

QTEST_GUILESS_MAIN(TstGlobalConstants)
#include "tst_globalconstants.moc"
