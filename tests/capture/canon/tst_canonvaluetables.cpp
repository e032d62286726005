// The tables between camera codes and texts, the lookups and the model and quality classes.

#include "capture/canon/canonvaluetables.h"
#include "capture/canon/qcameraliveviewthread.h"

#include <QTest>

using namespace CanonValueTables;

namespace {

// The AE mode table is read through its name field here, while the other tables go through their
// text function; lookups() covers aeModeShortText() instead.
QString errRowText(const CanonAeMode &row) { return QString::fromLatin1(row.name); }

} // namespace

// Most slots come in pairs: the _data slot fills a table of cases, and Qt Test runs the slot of
// the same name once per case. The tests share no state, so they can run alone or in any order.
class TestCanonValueTables : public QObject
{
    Q_OBJECT

private slots:
    void tablesEndWithTheErrRow_data()
    {
        QTest::addColumn<quint32>("lastCode");
        QTest::addColumn<QString>("lastText");
        QTest::newRow("AE mode") << aeModeTable[aeModeRows - 1].code << errRowText(aeModeTable[aeModeRows - 1]);
        QTest::newRow("WB") << wbTable[wbRows - 1].code << wbText(wbRows - 1);
        QTest::newRow("expo comp") << expoCompTable[expoCompRows - 1].code << expoCompText(expoCompRows - 1);
        QTest::newRow("ISO") << isoTable[isoRows - 1].code << isoText(isoRows - 1);
        QTest::newRow("Av") << avTable[avRows - 1].code << avText(avRows - 1);
        // Tv has 74 rows with an empty one at index 73, so "Err" sits at 72 and not at tvRows - 1
        // as in the other tables.
        QTest::newRow("Tv, before its empty row") << tvTable[72].code << tvText(72);
    }
    void tablesEndWithTheErrRow()
    {
        QFETCH(quint32, lastCode);
        QFETCH(QString, lastText);
        QCOMPARE(lastCode, errCode);
        QCOMPARE(lastText, QStringLiteral("Err"));
    }

    void rowCounts()
    {
        // The counts include the "Err" row, so 6 AE rows mean 5 modes. The last real value is
        // therefore at count - 2, for example index 53 of 55 for Av, while Tv has its last at 71
        // because of its extra row.
        QCOMPARE(aeModeRows, 6);
        QCOMPARE(wbRows, 10);
        QCOMPARE(expoCompRows, 26);
        QCOMPARE(isoRows, 22);
        QCOMPARE(avRows, 55);
        QCOMPARE(tvRows, 74);
        // The Tv table's extra row after "Err"; no row of any table is left unfilled.
        QCOMPARE(tvTable[73].code, 0u);
        QCOMPARE(tvText(73), QString());
        QCOMPARE(tvText(71), QStringLiteral("1/8000"));
        QCOMPARE(avText(53), QStringLiteral("91"));
        QCOMPARE(isoText(20), QStringLiteral("25600"));
        QCOMPARE(expoCompText(24), QStringLiteral("-3"));
    }

    void lookups_data()
    {
        // The number in this column picks the functions in lookups(): 0 Av, 1 Tv, 2 WB, 3 exposure
        // compensation, 4 ISO, 5 AE mode.
        QTest::addColumn<int>("table");
        QTest::addColumn<quint32>("code");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("text");
        // Two codes may share one text, yet each keeps its own row: 0x0C gives index 3 and 0x0D
        // gives 4. A text alone therefore does not lead back to a single code.
        QTest::newRow("Av first of a pair") << 0 << 0x0Cu << 3 << "1.2";
        QTest::newRow("Av second of a pair") << 0 << 0x0Du << 4 << "1.2";
        // An unknown code gives the table's last row, here 54 of 55, and not -1.
        QTest::newRow("Av unknown") << 0 << 0x99u << 54 << "Err";
        QTest::newRow("Tv 30 s") << 1 << 0x10u << 0 << "30\"";
        QTest::newRow("Tv 3.2 s") << 1 << 0x2Bu << 13 << "3\"2";
        QTest::newRow("Tv 0.8 s") << 1 << 0x3Bu << 21 << "0\"8";
        QTest::newRow("Tv 1/100") << 1 << 0x6Du << 47 << "1/100";
        // The last-row rule lands on the empty row for Tv, so an unknown speed reads as an empty
        // text, whereas the error code itself finds "Err" at 72.
        QTest::newRow("Tv unknown") << 1 << 0x99u << 73 << "";
        QTest::newRow("Tv Err") << 1 << 0xFFFFFFFFu << 72 << "Err";
        QTest::newRow("WB ColorTemp") << 2 << 9u << 8 << "ColorTemp";
        QTest::newRow("WB unknown") << 2 << 7u << 9 << "Err";
        QTest::newRow("EC -1/3") << 3 << 0xFDu << 13 << "-1/3";
        QTest::newRow("EC unknown") << 3 << 0x01u << 25 << "Err";
        QTest::newRow("ISO 100") << 4 << 0x48u << 4 << "100";
        QTest::newRow("ISO unknown") << 4 << 0x49u << 21 << "Err";
        QTest::newRow("AE A-DEP") << 5 << 5u << 4 << "A-DEP";
        QTest::newRow("AE unknown") << 5 << 4u << 5 << "Err";
    }
    void lookups()
    {
        QFETCH(int, table);
        QFETCH(quint32, code);
        QFETCH(int, index);
        QFETCH(QString, text);
        // Both arrays must keep the order of the numbers in the table column, since one number
        // indexes the two of them.
        int (*const lookup[])(quint32) = {avIndexOf, tvIndexOf, wbIndexOf, expoCompIndexOf, isoIndexOf, aeModeIndexOf};
        QString (*const textOf[])(int) = {avText, tvText, wbText, expoCompText, isoText, aeModeShortText};
        QCOMPARE(lookup[table](code), index);
        QCOMPARE(textOf[table](index), text);
    }

    void textsOutsideATableAreEmpty()
    {
        // The indexes tried are the nearest ones outside: -1 before the first row and the row
        // count just past the last.
        QCOMPARE(avText(-1), QString());
        QCOMPARE(avText(avRows), QString());
        QCOMPARE(tvText(tvRows), QString());
        QCOMPARE(aeModeShortText(-1), QString());
        // The second argument is a count and not a last index: of 10 rows, 9 is valid and 10 is
        // not.
        QVERIFY(!validIndex(-1, 10));
        QVERIFY(!validIndex(10, 10));
        QVERIFY(validIndex(9, 10));
    }

    void legacyModels_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("legacy");
        // The double space and the small letters must not stop the match.
        QTest::newRow("Kiss X2 spaced, other case") << "Canon EOS  kiss x2" << true;
        QTest::newRow("40D") << "Canon EOS 40D" << true;
        QTest::newRow("1000D") << "Canon EOS 1000D" << true;
        QTest::newRow("XS inside XSi") << "Canon EOS Digital Rebel XSi" << true;
        QTest::newRow("600D") << "Canon EOS 600D" << false;
        QTest::newRow("5D Mark III") << "Canon EOS 5D Mark III" << false;
    }
    void legacyModels()
    {
        QFETCH(QString, name);
        QFETCH(bool, legacy);
        QCOMPARE(QCameraLiveViewThread::isLegacyModel(name), legacy);
    }

    void imageQualityClasses_data()
    {
        QTest::addColumn<quint32>("quality");
        QTest::addColumn<QString>("text");
        QTest::newRow("first JPEG") << 0x0010FF0Fu << "JPEG";
        QTest::newRow("last JPEG") << 0x1013FF0Fu << "JPEG";
        QTest::newRow("RAW") << 0x0064FF0Fu << "RAW";
        // This code has the same upper half, 0x0064, as the RAW row above, so the lower half has
        // to count as well when the class is chosen.
        QTest::newRow("other") << 0x00640010u << "RAW+JPEG";
    }
    void imageQualityClasses()
    {
        QFETCH(quint32, quality);
        QFETCH(QString, text);
        QCOMPARE(QCameraLiveViewThread::imageQualityClass(quality), text);
    }
};

QTEST_GUILESS_MAIN(TestCanonValueTables)
#include "tst_canonvaluetables.moc"
