/*
 * Exercises a model of picture frames: its roles and typed reads and writes, the selection, the
 * current frame, the timeline range and the reset on loading. Most tests build a small model from
 * a string with one letter per frame, act on it, then compare signal counts, selected rows or a
 * text dump of a frame. Debug messages that a call is expected to print are announced just before
 * it, and a message that never comes fails the test.
 */
#include "frames/framesmodel.h"
#include "framestestsupport.h"
#include "shell/ek.h"

#include <QJSValue>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

// Rows whose frames are selected, as "1,3".
QString selectedRows(const FramesModel &m)
{
    // Reads the flag on each frame, not the model's list of selected guids. The two can differ, as
    // after clearSelection, so tests check both.
    QStringList rows;
    for (int i = 0; i < m.frames().size(); ++i)
        if (m.frames().at(i).ingroup)
            rows << QString::number(i);
    return rows.join(',');
}

// Names the exact type held. Comparing variants alone is not enough, because Qt treats numbers of
// different types as equal when their values match, such as 3 and 3.0.
QString typeOf(const QVariant &v)
{
    return v.isValid() ? QString::fromLatin1(v.metaType().name()) : QStringLiteral("invalid");
}

} // namespace

class TstFramesmodel : public QObject
{
    Q_OBJECT

private slots:
    // Qt runs this before each test function and each data row. The setting lasts for one run
    // only, so it has to be made here; debug messages are not affected.
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }

    void roleNames_data();
    void roleNames();
    void dataOutsideTheList_data();
    void dataOutsideTheList();
    void dataTypes();
    void getMaps_data();
    void getMaps();
    void setDataByRoleAndType_data();
    void setDataByRoleAndType();
    void setDataBadRow();
    void typedMapValue_data();
    void typedMapValue();
    void indexOfGuid();

    void selectionOrder();
    void allSelectedStaysTrue();
    void addRangeToGroupToggles();
    void selectAllToggles();
    void selectionNeedsEditableList();
    void selectionRefusedWhileThreading();

    void setCurrentIndexOneFrameRule_data();
    void setCurrentIndexOneFrameRule();
    void setCurrentIndexPointsAndShowsImages();
    void setPointedGuid();
    void calculateRange_data();
    void calculateRange();
    void startIndexLimits_data();
    void startIndexLimits();
    void duplicateQuantityLimits_data();
    void duplicateQuantityLimits();
    void loadedChangeResets();
};

// The position in the list is the role number. Roles 3 and 17 have no name, which leaves 16 of the
// 18 entries and explains the size checked in the test.
void TstFramesmodel::roleNames_data()
{
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("name");
    const QStringList names = {"frameIndex", "moveIndex", "undoAction", "", "ingroup", "capFull",
                               "capTumb", "refFull", "refTumb", "static", "phase", "guid",
                               "gotCapImage", "gotRefImage", "mirrored", "capfullmissing",
                               "reffullmissing", ""};
    for (int r = 0; r < names.size(); ++r)
        QTest::addRow("%d", r) << r << names.at(r);
}

void TstFramesmodel::roleNames()
{
    QFETCH(int, role);
    QFETCH(QString, name);
    FramesModel model;
    QCOMPARE(model.role(role), name);
    // A role missing from the hash yields an empty byte array, which matches the empty name in the
    // table.
    QCOMPARE(QString::fromLatin1(model.roleNames().value(role)), name);
    QCOMPARE(model.roleNames().size(), 16);
    QCOMPARE(model.roleNamesHash(), model.roleNames());
}

// The model has three frames, so row 3 is the first one past the end. The last three cases use a
// good row with a role that holds no data: the answer must be an invalid variant, not a default
// value.
void TstFramesmodel::dataOutsideTheList_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("role");
    QTest::newRow("row = count") << 3 << int(Ek::CapFull);
    QTest::newRow("row -1") << -1 << int(Ek::CapFull);
    QTest::newRow("frameIndex") << 0 << int(Ek::FrameIndex);
    QTest::newRow("valid") << 0 << int(Ek::Valid);
    QTest::newRow("role 17") << 0 << 17;
}

void TstFramesmodel::dataOutsideTheList()
{
    QFETCH(int, row);
    QFETCH(int, role);
    Fixture fx("abc");
    QVERIFY(!fx.model.data(fx.model.index(row), role).isValid());
    QVERIFY(!fx.model.data(QModelIndex(), role).isValid());
}

// A new model gives its first frame guid 10000000 and counts up from there; other tests here rely
// on this for their literal guids.
void TstFramesmodel::dataTypes()
{
    Fixture fx("a");
    const QModelIndex i = fx.model.index(0);
    const QList<QPair<int, QString>> expected = {
            {Ek::Ingroup, "bool"},       {Ek::CapFull, "QString"},     {Ek::CapTumb, "QString"},
            {Ek::RefFull, "QString"},    {Ek::RefTumb, "QString"},     {Ek::StaticState, "int"},
            {Ek::PhaseNumber, "int"},    {Ek::GUID, "int"},            {Ek::GotCapImage, "bool"},
            {Ek::GotRefImage, "bool"},   {Ek::Mirrored, "bool"},       {Ek::CapFullMissing, "bool"},
            {Ek::RefFullMissing, "bool"}};
    for (const auto &e : expected)
        QCOMPARE(typeOf(fx.model.data(i, e.first)), e.second);
    QCOMPARE(fx.model.data(i, Ek::CapFull).toString(), "a");
    QCOMPARE(fx.model.data(i, Ek::GUID).toInt(), 10000000);
}

// The compact form leaves out ingroup, phase and static. An index outside a loaded, filled list
// gives a placeholder with guid, phase and static at -1 and without the four got/missing keys; the
// compact flag does not change it. An empty or unloaded list gives an empty map whatever the
// index.
void TstFramesmodel::getMaps_data()
{
    QTest::addColumn<QString>("names");
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<int>("indx");
    QTest::addColumn<bool>("compact");
    QTest::addColumn<QString>("expected"); // sorted key=value list

    QTest::newRow("compact") << "ab" << true << 1 << true
                             << "capFull=b capTumb=tb capfullmissing=false gotCapImage=true gotRefImage=false "
                                "guid=10000001 mirrored=false refFull= refTumb= reffullmissing=true";
    QTest::newRow("full") << "ab" << true << 0 << false
                          << "capFull=a capTumb=ta capfullmissing=false gotCapImage=true gotRefImage=false "
                             "guid=10000000 ingroup=false mirrored=false phase=0 refFull= refTumb= "
                             "reffullmissing=true static=0";
    QTest::newRow("placeholder at count")
            << "ab" << true << 2 << true
            << "capFull= capTumb= guid=-1 ingroup=false mirrored=false phase=-1 refFull= refTumb= static=-1";
    QTest::newRow("placeholder at -1")
            << "ab" << true << -1 << false
            << "capFull= capTumb= guid=-1 ingroup=false mirrored=false phase=-1 refFull= refTumb= static=-1";
    QTest::newRow("empty list") << "" << true << 0 << false << "";
    QTest::newRow("not loaded") << "ab" << false << 0 << false << "";
}

void TstFramesmodel::getMaps()
{
    QFETCH(QString, names);
    QFETCH(bool, loaded);
    QFETCH(int, indx);
    QFETCH(bool, compact);
    QFETCH(QString, expected);
    Fixture fx(names, loaded);
    const QVariantMap map = fx.model.get(indx, compact);
    QStringList parts;
    // A QVariantMap iterates in key order with capitals before small letters, so capTumb comes
    // ahead of capfullmissing in the expected text.
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        parts << it.key() + "=" + it.value().toString();
    QCOMPARE(parts.join(' '), expected);
    // The text above can't tell an int from another number, so the type is checked apart, for the
    // placeholder's -1 too.
    if (map.contains("guid"))
        QCOMPARE(typeOf(map.value("guid")), "int");
}

// A value of the wrong type for a writable role is dropped, yet the call returns true and sends
// one dataChanged: 2.0 for the static role leaves it at 0. Only roles that can't be written return
// false and stay silent.
void TstFramesmodel::setDataByRoleAndType_data()
{
    QTest::addColumn<int>("role");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("result");
    QTest::addColumn<int>("emitted");
    QTest::addColumn<QString>("after");

    // The frame "a" has a captured picture and thumbnail but no reference, hence gc=1 and cm=0
    // against gr=0 and rm=1.
    const QString start = "cf=a ct=ta rf= rt= gc=1 gr=0 cm=0 rm=1 ig=0 mi=0 st=0 ph=0";
    auto row = [&](const char *name, int role, const QVariant &value, bool result, int signalCount,
                   const QString &after) {
        QTest::newRow(name) << role << value << result << signalCount << after;
    };
    row("ingroup bool", Ek::Ingroup, true, true, 1, "cf=a ct=ta rf= rt= gc=1 gr=0 cm=0 rm=1 ig=1 mi=0 st=0 ph=0");
    row("ingroup int", Ek::Ingroup, 1, true, 1, start);
    // Values from QML may arrive wrapped in a QJSValue and must be unwrapped before the type
    // check, or they would be dropped like the int above.
    row("ingroup from QML", Ek::Ingroup, QVariant::fromValue(QJSValue(true)), true, 1,
        "cf=a ct=ta rf= rt= gc=1 gr=0 cm=0 rm=1 ig=1 mi=0 st=0 ph=0");
    // Writing a full picture name also updates its two flags: an empty name gives gc=0 and cm=1,
    // and a reference name gives gr=1 and rm=0. The thumbnail names leave the flags alone.
    row("capFull empty", Ek::CapFull, QString(), true, 1, "cf= ct=ta rf= rt= gc=0 gr=0 cm=1 rm=1 ig=0 mi=0 st=0 ph=0");
    row("capFull name", Ek::CapFull, QString("x"), true, 1, "cf=x ct=ta rf= rt= gc=1 gr=0 cm=0 rm=1 ig=0 mi=0 st=0 ph=0");
    row("capFull bytes", Ek::CapFull, QByteArray("x"), true, 1, start);
    row("capTumb", Ek::CapTumb, QString("y"), true, 1, "cf=a ct=y rf= rt= gc=1 gr=0 cm=0 rm=1 ig=0 mi=0 st=0 ph=0");
    row("refFull", Ek::RefFull, QString("r"), true, 1, "cf=a ct=ta rf=r rt= gc=1 gr=1 cm=0 rm=0 ig=0 mi=0 st=0 ph=0");
    row("refTumb", Ek::RefTumb, QString("rt"), true, 1, "cf=a ct=ta rf= rt=rt gc=1 gr=0 cm=0 rm=1 ig=0 mi=0 st=0 ph=0");
    row("static int", Ek::StaticState, 2, true, 1, "cf=a ct=ta rf= rt= gc=1 gr=0 cm=0 rm=1 ig=0 mi=0 st=2 ph=0");
    row("static double", Ek::StaticState, 2.0, true, 1, start);
    row("phase int", Ek::PhaseNumber, 3, true, 1, "cf=a ct=ta rf= rt= gc=1 gr=0 cm=0 rm=1 ig=0 mi=0 st=0 ph=3");
    row("phase double", Ek::PhaseNumber, 3.0, true, 1, start);
    row("phase string", Ek::PhaseNumber, QString("3"), true, 1, start);
    row("phase from QML", Ek::PhaseNumber, QVariant::fromValue(QJSValue(4)), true, 1,
        "cf=a ct=ta rf= rt= gc=1 gr=0 cm=0 rm=1 ig=0 mi=0 st=0 ph=4");
    row("mirrored", Ek::Mirrored, true, true, 1, "cf=a ct=ta rf= rt= gc=1 gr=0 cm=0 rm=1 ig=0 mi=1 st=0 ph=0");
    // The missing flag can be written by itself, and gc then stays 1, so the two flags need not be
    // opposites.
    row("capfullmissing", Ek::CapFullMissing, true, true, 1, "cf=a ct=ta rf= rt= gc=1 gr=0 cm=1 rm=1 ig=0 mi=0 st=0 ph=0");
    row("reffullmissing", Ek::RefFullMissing, false, true, 1, "cf=a ct=ta rf= rt= gc=1 gr=0 cm=0 rm=0 ig=0 mi=0 st=0 ph=0");
    // These two flags change through the picture names and refuse a direct write.
    row("gotCapImage", Ek::GotCapImage, false, false, 0, start);
    row("gotRefImage", Ek::GotRefImage, true, false, 0, start);
    row("valid", Ek::Valid, true, false, 0, start);
    row("frameIndex", Ek::FrameIndex, 1, false, 0, start);
    row("role 17", 17, true, false, 0, start);
}

void TstFramesmodel::setDataByRoleAndType()
{
    QFETCH(int, role);
    QFETCH(QVariant, value);
    QFETCH(bool, result);
    QFETCH(int, emitted);
    QFETCH(QString, after);
    Fixture fx("a");
    // Attached after the fixture has filled the model, so only the signals of the one write are
    // counted.
    QSignalSpy spy(&fx.model, &QAbstractItemModel::dataChanged);
    QCOMPARE(fx.model.setData(fx.model.index(0), value, role), result);
    QCOMPARE(spy.size(), emitted);
    QCOMPARE(state(fx.model.frames().at(0)), after);
}

// Row 2 is one past the end of a two-frame list. The write is reported as a bad index and sends no
// dataChanged, but the general changed signal still goes out once.
void TstFramesmodel::setDataBadRow()
{
    Fixture fx("ab");
    QSignalSpy spy(&fx.model, &QAbstractItemModel::dataChanged);
    QSignalSpy changed(&fx.model, &FramesModel::changed);
    QTest::ignoreMessage(QtDebugMsg, "Bad index 2, count = 2");
    fx.model.setValue(2, Ek::Mirrored, true);
    QCOMPARE(spy.size(), 0);
    QCOMPARE(changed.size(), 1);

    // A guid below the valid range is not stored; a valid one is.
    QVERIFY(fx.model.setData(fx.model.index(0), 9999999, Ek::GUID));
    // The refused guid leaves the old one in place although setData returned true, so the return
    // value does not prove that a guid was stored.
    QCOMPARE(fx.guid(0), 10000000);
    QVERIFY(fx.model.setData(fx.model.index(0), 12345678, Ek::GUID));
    QCOMPARE(fx.guid(0), 12345678);
}

// Reads never convert. A value of another type gives the default of the requested type: false, an
// empty string or -1. So 1 read as bool is false, and "3" read as int is -1. An absent key gives
// an invalid variant instead, which lets a caller tell it from a wrong type. Values wrapped by QML
// are unwrapped first.
void TstFramesmodel::typedMapValue_data()
{
    QTest::addColumn<QVariant>("value"); // invalid: key absent
    QTest::addColumn<int>("type");
    QTest::addColumn<QVariant>("expected");

    QTest::newRow("absent bool") << QVariant() << int(FramesModel::MapBool) << QVariant();
    QTest::newRow("bool") << QVariant(true) << int(FramesModel::MapBool) << QVariant(true);
    QTest::newRow("int as bool") << QVariant(1) << int(FramesModel::MapBool) << QVariant(false);
    QTest::newRow("string") << QVariant("s") << int(FramesModel::MapString) << QVariant("s");
    QTest::newRow("int as string") << QVariant(5) << int(FramesModel::MapString) << QVariant(QString());
    QTest::newRow("int") << QVariant(7) << int(FramesModel::MapInt) << QVariant(7);
    QTest::newRow("double as int") << QVariant(3.0) << int(FramesModel::MapInt) << QVariant(-1);
    QTest::newRow("uint as int") << QVariant(3u) << int(FramesModel::MapInt) << QVariant(-1);
    QTest::newRow("string as int") << QVariant("3") << int(FramesModel::MapInt) << QVariant(-1);
    QTest::newRow("QML int") << QVariant::fromValue(QJSValue(3)) << int(FramesModel::MapInt) << QVariant(3);
    QTest::newRow("QML bool") << QVariant::fromValue(QJSValue(true)) << int(FramesModel::MapBool) << QVariant(true);
    QTest::newRow("QML string") << QVariant::fromValue(QJSValue("q")) << int(FramesModel::MapString)
                                << QVariant("q");
}

void TstFramesmodel::typedMapValue()
{
    QFETCH(QVariant, value);
    QFETCH(int, type);
    QFETCH(QVariant, expected);
    // The unrelated key keeps the map filled, so the absent case tests a missing key and not an
    // empty map.
    QVariantMap map{{"other", 1}};
    if (value.isValid())
        map.insert("key", value);
    const QVariant read = FramesModel::typedMapValue(map, "key", type);
    // Types are compared first, since equal numbers of different types would pass the value check.
    QCOMPARE(typeOf(read), typeOf(expected));
    QCOMPARE(read, expected);
}

// Hits and misses alternate on purpose, so a remembered earlier result would show up. The misses
// cover an unused guid within the range as well as numbers below and above it.
void TstFramesmodel::indexOfGuid()
{
    Fixture fx("abc");
    QCOMPARE(fx.model.indexOfGuid(10000002), 2);
    // Neither a guid that is gone nor an invalid one falls back to the last probe.
    QCOMPARE(fx.model.indexOfGuid(10000009), -1);
    QCOMPARE(fx.model.indexOfGuid(10000001), 1);
    QCOMPARE(fx.model.indexOfGuid(-1), -1);
    QCOMPARE(fx.model.indexOfGuid(5), -1);
    QCOMPARE(fx.model.indexOfGuid(100000000), -1);
}

void TstFramesmodel::selectionOrder()
{
    Fixture fx("abcdef");
    QSignalSpy count(&fx.model, &FramesModel::selectedCountChanged);
    fx.model.switchSelectionOnSingleFrame(2);
    fx.model.switchSelectionOnSingleFrame(5);
    // The newest selection comes first: rows 2 and then 5 were switched on, so the guid of row 5
    // leads.
    QCOMPARE(fx.model.selectedGuids(), QList<int>({fx.guid(5), fx.guid(2)}));
    QCOMPARE(fx.model.selectedCount(), 2);
    QCOMPARE(count.size(), 2);

    // Forcing a selected frame moves its guid to the front without a second copy.
    QTest::ignoreMessage(QtDebugMsg, qPrintable(QString("Dublicate %1. Removed dublicate guids 1").arg(fx.guid(2))));
    // The second argument forces the frame on, where a plain call would have switched it off.
    fx.model.switchSelectionOnSingleFrame(2, true);
    QCOMPARE(fx.model.selectedGuids(), QList<int>({fx.guid(2), fx.guid(5)}));

    fx.model.switchSelectionOnSingleFrame(5);
    QCOMPARE(fx.model.selectedGuids(), QList<int>({fx.guid(2)}));
    QCOMPARE(selectedRows(fx.model), "2");

    QTest::ignoreMessage(QtDebugMsg, "Bad index 6, count = 6");
    fx.model.switchSelectionOnSingleFrame(6);
    // Four signals: two selections, the forced one, although the number of selected frames stayed
    // at 2, and the removal. The bad index adds none.
    QCOMPARE(count.size(), 4);
}

// allSelected turns true when the last frame joins the selection, with one signal. Taking a frame
// out again does not turn it back; clearSelection does. Code that needs the real state must not
// rely on this flag after a single frame was switched off.
void TstFramesmodel::allSelectedStaysTrue()
{
    Fixture fx("abc");
    QSignalSpy all(&fx.model, &FramesModel::allSelectedChanged);
    for (int i = 0; i < 3; ++i) {
        QVERIFY(!fx.model.allSelected());
        fx.model.switchSelectionOnSingleFrame(i);
    }
    QVERIFY(fx.model.allSelected());
    QCOMPARE(all.size(), 1);
    fx.model.switchSelectionOnSingleFrame(1);
    QVERIFY(fx.model.allSelected());
    fx.model.clearSelection();
    QVERIFY(!fx.model.allSelected());
    QCOMPARE(fx.model.selectedCount(), 0);
    QCOMPARE(selectedRows(fx.model), "0,2"); // the list goes, the flags stay
}

// The ends may come in either order, and each row in the range is toggled, not just switched on.
// Here 5 and 2 cover rows 2 to 5: row 3 was selected and goes off, while 2, 4 and 5 go on. The
// guid order is that of a walk upward which puts each new guid in front.
void TstFramesmodel::addRangeToGroupToggles()
{
    Fixture fx("abcdef");
    fx.model.switchSelectionOnSingleFrame(3);
    fx.model.addRangeToGroup(5, 2);
    QCOMPARE(selectedRows(fx.model), "2,4,5");
    QCOMPARE(fx.model.selectedGuids(), QList<int>({fx.guid(5), fx.guid(4), fx.guid(2)}));

    QTest::ignoreMessage(QtDebugMsg, "Bad index 9, count = 6");
    // One bad end refuses the whole call, so not even the valid rows from 0 to 5 are toggled.
    fx.model.addRangeToGroup(0, 9);
    QCOMPARE(selectedRows(fx.model), "2,4,5");
}

void TstFramesmodel::selectAllToggles()
{
    Fixture fx("abcd");
    fx.model.selectAll();
    QCOMPARE(selectedRows(fx.model), "0,1,2,3");
    QVERIFY(fx.model.allSelected());

    fx.model.selectAll(); // the flags were set, so everything toggles off
    QCOMPARE(selectedRows(fx.model), "");
    QCOMPARE(fx.model.selectedCount(), 0);
    QVERIFY(!fx.model.allSelected());

    // With a partial selection the call inverts it: row 1 goes off and rows 0, 2 and 3 go on,
    // leaving three selected.
    fx.model.switchSelectionOnSingleFrame(1);
    fx.model.selectAll();
    QCOMPARE(selectedRows(fx.model), "0,2,3");
    QCOMPARE(fx.model.selectedCount(), 3);
}

// The range and select-all calls do nothing until the list is loaded, unlike the single switch.
void TstFramesmodel::selectionNeedsEditableList()
{
    Fixture fx("abc", false);
    fx.model.addRangeToGroup(0, 2);
    fx.model.selectAll();
    QCOMPARE(selectedRows(fx.model), "");
    // The single toggle only checks the index.
    fx.model.switchSelectionOnSingleFrame(1);
    QCOMPARE(selectedRows(fx.model), "1");
}

// While a background action runs, all three ways to change the selection are ignored, so the
// frames it was started for stay the selected ones. Once it ends, switching works again.
void TstFramesmodel::selectionRefusedWhileThreading()
{
    Fixture fx("abcd");
    fx.model.switchSelectionOnSingleFrame(0);
    fx.model.setSelectedMirrored();
    // Has to be read right after the start. If the action is already over, the calls below would
    // succeed and the test would prove nothing.
    if (!fx.model.threading())
        QSKIP("the mirror action finished at once: no running action to test against");
    fx.model.switchSelectionOnSingleFrame(2);
    fx.model.addRangeToGroup(1, 3);
    fx.model.selectAll();
    QCOMPARE(selectedRows(fx.model), "0");
    QCOMPARE(fx.model.selectedCount(), 1);
    // Keeps processing events while it waits; a plain loop on threading() would not let queued
    // signals be delivered.
    QTRY_VERIFY(!fx.model.threading());
    fx.model.switchSelectionOnSingleFrame(2);
    QCOMPARE(selectedRows(fx.model), "0,2");
}

// Setting the index it already has is silent, except in a list of one frame, where the signal is
// sent anyway. An index equal to the count is refused and the old one kept.
void TstFramesmodel::setCurrentIndexOneFrameRule_data()
{
    QTest::addColumn<QString>("names");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("emitted");
    QTest::addColumn<int>("after");

    QTest::newRow("one frame, same index") << "a" << 0 << 1 << 0;
    QTest::newRow("two frames, same index") << "ab" << 0 << 0 << 0;
    QTest::newRow("two frames, other index") << "ab" << 1 << 1 << 1;
    QTest::newRow("outside") << "ab" << 2 << 0 << 0;
}

void TstFramesmodel::setCurrentIndexOneFrameRule()
{
    QFETCH(QString, names);
    QFETCH(int, to);
    QFETCH(int, emitted);
    QFETCH(int, after);
    // Loading moves the current index to the last frame, so a loaded "ab" would start at 1 and
    // break the cases that expect 0.
    Fixture fx(names, false); // not loaded: nothing moves the index beforehand
    QCOMPARE(fx.model.currentIndex(), 0);
    QSignalSpy spy(&fx.model, &FramesModel::currentIndexChanged);
    // Only the "outside" row prints this message. Announcing it for the others would fail them, as
    // it would never arrive.
    if (to >= names.size())
        QTest::ignoreMessage(QtDebugMsg, qPrintable(QString("Bad index %1, count = %2").arg(to).arg(names.size())));
    fx.model.setCurrentIndex(to);
    QCOMPARE(spy.size(), emitted);
    QCOMPARE(fx.model.currentIndex(), after);
}

void TstFramesmodel::setCurrentIndexPointsAndShowsImages()
{
    Fixture fx("abc", false);
    // Gives row 1 both pictures and a mirror flag, and takes the captured picture from row 2. The
    // list is unloaded, so the current index is still 0 and both moves below are real changes.
    fx.model.setData(fx.model.index(1), QString("r1"), Ek::RefFull);
    fx.model.setData(fx.model.index(1), true, Ek::Mirrored);
    fx.model.setData(fx.model.index(2), QString(), Ek::CapFull);
    QSignalSpy pointed(&fx.model, &FramesModel::currentGuidChanged);

    // Moving the index also points at the frame's guid and takes over its picture names and mirror
    // flag.
    fx.model.setCurrentIndex(1);
    QCOMPARE(fx.model.pointedGuid(), fx.guid(1));
    QCOMPARE(pointed.size(), 1);
    QCOMPARE(fx.model.currentCaptured(), "b");
    QCOMPARE(fx.model.currentReference(), "r1");
    QVERIFY(fx.model.hasCaptured() && fx.model.hasReference() && fx.model.currentMirrored());

    // A frame without pictures clears the flags but leaves the names.
    fx.model.setCurrentIndex(2);
    QCOMPARE(fx.model.currentCaptured(), "b");
    QCOMPARE(fx.model.currentReference(), "r1");
    QVERIFY(!fx.model.hasCaptured() && !fx.model.hasReference() && !fx.model.currentMirrored());

    // Moving to a frame without pictures kept the old names, so this call is needed to empty them.
    fx.model.clearCurrentImages();
    QCOMPARE(fx.model.currentCaptured(), QString());
    QCOMPARE(fx.model.currentReference(), QString());
}

// Loading has pointed the model at the last frame, so the guid of row 0 is a real change and sends
// one signal. The same guid again is silent. The two bad guids lie on either side of the
// eight-digit range and leave the pointer where it was.
void TstFramesmodel::setPointedGuid()
{
    Fixture fx("ab");
    QSignalSpy spy(&fx.model, &FramesModel::currentGuidChanged);
    fx.model.setPointedGuid(fx.guid(0));
    QCOMPARE(spy.size(), 1);
    fx.model.setPointedGuid(fx.guid(0));
    QCOMPARE(spy.size(), 1);
    QTest::ignoreMessage(QtDebugMsg, "setPointedGuid: bad guid 9999999");
    fx.model.setPointedGuid(9999999);
    QTest::ignoreMessage(QtDebugMsg, "setPointedGuid: bad guid 100000000");
    fx.model.setPointedGuid(100000000);
    QCOMPARE(fx.model.pointedGuid(), fx.guid(0));
    QCOMPARE(spy.size(), 1);
}

// The list has rows 0 to 2. A start beyond the end of the list falls back to 0, and an end beyond
// it, or a negative one, becomes 2. An end below the start pulls the start down instead of
// swapping them: 2 and 1 give 1 and 1.
void TstFramesmodel::calculateRange_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<QString>("after"); // current,start,end

    QTest::newRow("start past the list") << 5 << 1 << "2,0,1";
    QTest::newRow("end past the list") << 1 << 7 << "2,1,2";
    QTest::newRow("end below start") << 2 << 1 << "2,1,1";
    QTest::newRow("negative") << -2 << -3 << "2,0,2";
}

void TstFramesmodel::calculateRange()
{
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(QString, after);
    Fixture fx("abc");
    fx.model.setTimelineRangeStart(start);
    fx.model.setTimelineRangeEnd(end);
    // Collects the signals in the order they arrive. All three are expected in every row, each
    // once, even for a value that stays the same, as the current index does at 2. Listeners can
    // therefore count on a full refresh in this order.
    QStringList order;
    connect(&fx.model, &FramesModel::currentIndexChanged, this, [&] { order << "current"; });
    connect(&fx.model, &FramesModel::timelineRangeStartChanged, this, [&] { order << "start"; });
    connect(&fx.model, &FramesModel::timelineRangeEndChanged, this, [&] { order << "end"; });
    fx.model.calculateRange();
    QCOMPARE(QString("%1,%2,%3")
                     .arg(fx.model.currentIndex())
                     .arg(fx.model.timelineRangeStart())
                     .arg(fx.model.timelineRangeEnd()),
             after);
    QCOMPARE(order, QStringList({"current", "start", "end"}));

    // An emptied list that is loaded again pulls the current index back in.
    fx.model.setLoaded(false);
    fx.model.clear();
    fx.model.appendFrame({});
    fx.model.setLoaded(true);
    // Only one frame is left, so the old index 2 would point past the list.
    QCOMPARE(fx.model.currentIndex(), 0);
}

// The limits 0 and 30000 are both allowed. A value outside is refused, not clamped: 30001 leaves
// the index at 0, with no signal.
void TstFramesmodel::startIndexLimits_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("emitted");
    QTest::newRow("30000") << 30000 << 30000 << 1;
    QTest::newRow("30001") << 30001 << 0 << 0;
    QTest::newRow("-1") << -1 << 0 << 0;
    QTest::newRow("same") << 0 << 0 << 0;
    QTest::newRow("1") << 1 << 1 << 1;
}

void TstFramesmodel::startIndexLimits()
{
    QFETCH(int, value);
    QFETCH(int, stored);
    QFETCH(int, emitted);
    FramesModel model;
    QSignalSpy spy(&model, &FramesModel::startIndexChanged);
    QSignalSpy changed(&model, &FramesModel::changed);
    // Must match the limits in the model. If they move, this condition has to move too, or the
    // announced messages no longer fit.
    if (value < 0 || value > 30000)
        QTest::ignoreMessage(QtDebugMsg, qPrintable(QString("Wrong start index: %1").arg(value)));
    model.setStartIndex(value);
    QCOMPARE(model.startIndex(), stored);
    QCOMPARE(spy.size(), emitted);
    // A start index that is really stored also marks the model as changed, once; a refused or
    // equal value does not.
    QCOMPARE(changed.size(), emitted);
}

// Accepts 1 to 9 and starts at 1. A value outside is ignored, so 10 leaves 1 and does not become
// 9.
void TstFramesmodel::duplicateQuantityLimits_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("emitted");
    QTest::newRow("0") << 0 << 1 << 0;
    QTest::newRow("10") << 10 << 1 << 0;
    QTest::newRow("9") << 9 << 9 << 1;
    QTest::newRow("same") << 1 << 1 << 0;
}

void TstFramesmodel::duplicateQuantityLimits()
{
    QFETCH(int, value);
    QFETCH(int, stored);
    QFETCH(int, emitted);
    FramesModel model;
    QSignalSpy spy(&model, &FramesModel::duplicateQuantityChanged);
    model.setDuplicateQuantity(value);
    QCOMPARE(model.duplicateQuantity(), stored);
    QCOMPARE(spy.size(), emitted);
}

// Setting loaded to true again is not a no-op. It clears the selection and the undo records, sets
// the range end to the last row, makes the last frame current and sends its signal once more.
// Calling it on a list in use therefore discards the undo history.
void TstFramesmodel::loadedChangeResets()
{
    Fixture fx("abc", false);
    // Before loading, last() stays 0 even though three frames are present; after it, the same
    // frames give 2.
    QCOMPARE(fx.model.last(), 0);
    fx.model.setLoaded(true);
    fx.model.switchSelectionOnSingleFrame(0);
    fx.model.setTimelineRangeEnd(9);
    fx.model.moveSingleFrame(0, 1, true); // one undo record
    QCOMPARE(fx.model.undoCount(), 1);
    // Moves the current index away from the last row, so that its return to 2 below is visible.
    fx.model.setCurrentIndex(0);

    QSignalSpy loaded(&fx.model, &FramesModel::loadedChanged);
    fx.model.setLoaded(true);
    QCOMPARE(loaded.size(), 1);
    QCOMPARE(loaded.at(0).at(0).value<QModelIndex>(), QModelIndex());
    QCOMPARE(fx.model.last(), 2);
    QCOMPARE(fx.model.timelineRangeEnd(), 2);
    QCOMPARE(fx.model.selectedCount(), 0);
    QCOMPARE(fx.model.undoCount(), 0);
    QCOMPARE(fx.model.currentIndex(), 2); // the last frame
    // The earlier move only exchanged rows 0 and 1, so row 2 still holds the third frame.
    QCOMPARE(fx.model.pointedGuid(), fx.guid(2));
}

// Creates an application object before the tests run, which the queued signals of the background
// action need. The .moc include supplies the generated code for the test class, which is declared
// in a source file and not in a header.
QTEST_MAIN(TstFramesmodel)
#include "tst_framesmodel.moc"
