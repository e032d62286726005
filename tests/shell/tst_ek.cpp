/*
 * Checks the helpers of Ek: number formatting, name cleaning, transliteration, file dialog
 * filters, directory creation, time stamps and the enumerations that QML reads. The table-driven
 * tests come in pairs: a slot ending in _data fills rows, and the slot named without that ending
 * runs once per row and fetches the columns by name. Some tests change state shared by the whole
 * process, namely the clock, the message handler and the translator, and this has to be put back
 * before the next test. The enumeration tables pin names, numbers and declaration order, so a
 * change to an enum needs a matching change here.
 */
#include "shell/ek.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJSEngine>
#include <QMetaEnum>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

namespace {

// Stands in for the main window's invokable that republishes formatSetOfNumbers to the QML.
class Formatter : public QObject
{
    Q_OBJECT
public:
    // The script engine turns the JS array into a QVariantList and thereby chooses the C++ type of
    // each element. That conversion is what a direct C++ call cannot exercise.
    Q_INVOKABLE QString format(const QVariantList &list, const QString &separator, int size)
    {
        return Ek::formatSetOfNumbers(list, separator, size);
    }
};

// Root object for the QML snippets, so that they need no QML module besides Ek.
class Holder : public QObject
{
    Q_OBJECT
};

// Global because a Qt message handler is a plain function pointer and cannot carry an object with
// it. It outlives a data row, so translit() clears it before recording.
QStringList criticalLines;
// Set from the return value of qInstallMessageHandler; recordCriticals calls it without a null
// check, so it must only run while installed by translit().
QtMessageHandler previousHandler = nullptr;

// Passes every message on after noting the critical ones. Qt Test's own handler has to see them
// too, or the expectations set with ignoreMessage would stay unmet and fail the test.
void recordCriticals(QtMsgType type, const QMessageLogContext &context, const QString &msg)
{
    if (type == QtCriticalMsg)
        criticalLines.append(msg);
    previousHandler(type, context, msg);
}

// Writes the keys in declaration order as "Name=value" joined by commas. Two keys with the same
// value both appear, so an added, renamed, reordered or renumbered key changes the string.
QString enumKeys(const QMetaEnum &e)
{
    QStringList keys;
    for (int i = 0; i < e.keyCount(); ++i)
        keys.append(QStringLiteral("%1=%2").arg(QLatin1String(e.key(i))).arg(e.value(i)));
    return keys.join(',');
}

} // namespace

// Qt Test runs the private slots in the order declared here, except that the _data slots and
// cleanup() are called around the tests they serve.
class TstEk : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void formatNumber_data();
    void formatNumber();
    void formatSetOfNumbers_data();
    void formatSetOfNumbers();
    void formatSetOfNumbersFromJs_data();
    void formatSetOfNumbersFromJs();

    void cleanStr_data();
    void cleanStr();
    void translit_data();
    void translit();

    void filters_data();
    void filters();
    void filtersTranslated();

    void ensureDirExisting();
    void ensureDirCreatesParents();
    void ensureDirFails();

    void timeStamp_data();
    void timeStamp();
    void timeStampSystemClock();

    void enumerations_data();
    void enumerations();
    void enumerationsFromQml();
};

// Runs after every test function and data row, also after a failed one, so a fixed clock cannot
// leak into a later test.
void TstEk::cleanup()
{
    Ek::setClock(nullptr);
}

// The rows fit one rule: put eight zeros before the number's text and keep the last size
// characters. For -5 and size 6, "00000000-5" gives "0000-5", the sign staying next to its digit.
// For 5 and size 12 only nine characters exist, so the result is shorter than asked.
void TstEk::formatNumber_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("expected");

    QTest::newRow("padded") << 7 << 6 << "000007";
    // Higher digits are dropped without notice, so 1234567 and 234567 look the same at size 6.
    QTest::newRow("cut to last digits") << 1234567 << 6 << "234567";
    QTest::newRow("negative") << -5 << 6 << "0000-5";
    QTest::newRow("size beyond text") << 5 << 12 << "000000005";
    QTest::newRow("size 0") << 5 << 0 << "";
    // Needs its own case in the helper if it cuts with QString::right, which returns the whole
    // string for a negative count.
    QTest::newRow("negative size") << 5 << -3 << "";
    QTest::newRow("zero, size 1") << 0 << 1 << "0";
}

void TstEk::formatNumber()
{
    QFETCH(int, value);
    QFETCH(int, size);
    QFETCH(QString, expected);
    QCOMPARE(Ek::formatNumber(value, size), expected);
}

// Elements are picked by their exact stored type, not by whether they could be converted to int.
void TstEk::formatSetOfNumbers_data()
{
    QTest::addColumn<QVariantList>("list");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("expected");

    QTest::newRow("ints") << QVariantList{1, 2, 3} << ":" << 2 << "01:02:03";
    QTest::newRow("two-char separator") << QVariantList{1, 2, 3} << ", " << 3 << "001, 002, 003";
    QTest::newRow("single") << QVariantList{7} << ":" << 1 << "7";
    QTest::newRow("strings only") << QVariantList{"1", "2"} << ":" << 2 << "";
    QTest::newRow("doubles only") << QVariantList{1.0, 2.0} << ":" << 2 << "";
    // Only 1 and 6 are stored as int; the string, double, qlonglong and uint between them are
    // skipped. The result "01-06" shows that skipped elements leave no empty field or extra
    // separator.
    QTest::newRow("only exact int kept")
            << QVariantList{1, "2", 3.0, qlonglong(4), 5u, 6} << "-" << 2 << "01-06";
    QTest::newRow("empty") << QVariantList{} << ":" << 2 << "";
}

void TstEk::formatSetOfNumbers()
{
    QFETCH(QVariantList, list);
    QFETCH(QString, separator);
    QFETCH(int, size);
    QFETCH(QString, expected);
    QCOMPARE(Ek::formatSetOfNumbers(list, separator, size), expected);
}

void TstEk::formatSetOfNumbersFromJs_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("expected");

    // Qt 6 passes whole JS numbers as int, fractional ones as double.
    QTest::newRow("whole numbers") << "f.format([1, 2, 3], ':', 2)" << "01:02:03";
    // In JS 4.0 and 4 are the same number, so it arrives as int and is kept, unlike the C++ double
    // 1.0 in the "doubles only" row.
    QTest::newRow("whole written as real") << "f.format([4.0, 5], ':', 2)" << "04:05";
    QTest::newRow("fraction skipped") << "f.format([1.5, 2], ':', 2)" << "02";
    QTest::newRow("strings skipped") << "f.format(['1', 2], ':', 2)" << "02";
}

void TstEk::formatSetOfNumbersFromJs()
{
    QFETCH(QString, script);
    QFETCH(QString, expected);

    QJSEngine engine;
    Formatter formatter;
    // The formatter lives on the stack. Without this the engine would take ownership of the
    // parentless object and its garbage collector could delete it.
    QJSEngine::setObjectOwnership(&formatter, QJSEngine::CppOwnership);
    engine.globalObject().setProperty("f", engine.newQObject(&formatter));
    const QJSValue result = engine.evaluate(script);
    // A failing script returns an error value instead of throwing; checking it first puts the
    // script's message in the report.
    QVERIFY2(!result.isError(), qPrintable(result.toString()));
    QCOMPARE(result.toString(), expected);
}

// White space is collapsed before characters are removed: "a ( b" loses its bracket, keeps both
// spaces and becomes "a__b" as a file name. In "../a...b.c" the slash goes first, then the runs in
// "..a...b.c" shrink to single dots, giving ".a.b.c".
void TstEk::cleanStr_data()
{
    QTest::addColumn<QString>("str");
    QTest::addColumn<bool>("isFilename");
    QTest::addColumn<bool>("removeSeparators");
    QTest::addColumn<QString>("expected");

    QTest::newRow("file name") << "  my  (new) project? " << true << false << "my_new_project";
    // With both flags off the colon still goes, while * and | stay until removeSeparators is set,
    // as the next row shows.
    QTest::newRow("colon always goes") << "a:b*c|d" << false << false << "ab*c|d";
    QTest::newRow("separators removed") << "a:b*c|d" << false << true << "abcd";
    QTest::newRow("dash kept") << "x-y" << false << false << "x-y";
    // A file name turns dashes as well as spaces into underscores, so "x-y z" and "x_y_z" end up
    // the same.
    QTest::newRow("dash and space in file name") << "x-y z" << true << false << "x_y_z";
    QTest::newRow("inner white space") << "a\t\tb\n c" << false << false << "a b c";
    QTest::newRow("every special character")
            << QString::fromUtf8("o{}#!~()+/\\$@^&?[];<>=`'\"\u2116:,k") << false << false << "ok";
    QTest::newRow("removal leaves spaces") << "a ( b" << true << false << "a__b";
    QTest::newRow("Cyrillic kept") << QString::fromUtf8("Сцена 1") << true << true
                                   << QString::fromUtf8("Сцена_1");
    // A file name never refers to a parent folder; other names keep their dots.
    QTest::newRow("dot runs in file name") << "../a...b.c" << true << true << ".a.b.c";
    QTest::newRow("dot runs in key") << "a..b" << false << false << "a..b";
}

void TstEk::cleanStr()
{
    QFETCH(QString, str);
    QFETCH(bool, isFilename);
    QFETCH(bool, removeSeparators);
    QFETCH(QString, expected);
    QCOMPARE(Ek::cleanStr(str, isFilename, removeSeparators), expected);
}

// The dropped column lists, in order, the characters that have no replacement; each is expected to
// cause one critical message.
void TstEk::translit_data()
{
    QTest::addColumn<QString>("str");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QStringList>("dropped");

    QTest::newRow("words") << QString::fromUtf8("Привет мир") << "Privet_mir" << QStringList();
    QTest::newRow("shcha") << QString::fromUtf8("Щука") << "Shuka" << QStringList();
    QTest::newRow("hard sign dropped") << QString::fromUtf8("объём") << "objom"
                                       << QStringList{QString::fromUtf8("ъ")};
    // A capital that becomes two letters has only the first in upper case: Ж gives "Zh" and Ё
    // gives "Jo", even inside an all-capital word.
    QTest::newRow("upper case") << QString::fromUtf8("ЖЁЛТЫЙ Эхо") << "ZhJoLTIJ_Eho"
                                << QStringList();
    QTest::newRow("slash dropped") << "a/b" << "ab" << QStringList{"/"};
    QTest::newRow("kept characters") << "-_,.()[]{}<>~!@#$%^&*+=?09Az"
                                     << "-_,.()[]{}<>~!@#$%^&*+=?09Az" << QStringList();
    QTest::newRow("dot runs") << "..a...b." << ".a.b." << QStringList();
    // The result must be usable as a name, so nothing left means "file". The next row reaches the
    // same fallback after dropping both letters, and still reports them.
    QTest::newRow("empty") << "" << "file" << QStringList();
    QTest::newRow("only dropped") << QString::fromUtf8("ъЬ") << "file"
                                  << QStringList{QString::fromUtf8("ъ"), QString::fromUtf8("Ь")};
    QTest::newRow("other alphabet") << QString::fromUtf8("Müller") << "Mller"
                                    << QStringList{QString::fromUtf8("ü")};
    // The emoji takes two UTF-16 units but must be dropped and reported once, as a whole character
    // rather than two halves.
    QTest::newRow("outside the BMP") << QString::fromUtf8("a\U0001F600b") << "ab"
                                     << QStringList{QString::fromUtf8("\U0001F600")};
}

void TstEk::translit()
{
    QFETCH(QString, str);
    QFETCH(QString, expected);
    QFETCH(QStringList, dropped);

    QStringList lines;
    for (const QString &c : dropped) {
        lines.append(QStringLiteral("Translit error. Index of %1 is -1").arg(c));
        // Keeps the expected message out of the log and fails the test if it never comes. The
        // recorded list adds what this cannot tell: the order, and any critical message that was
        // not expected.
        QTest::ignoreMessage(QtCriticalMsg, lines.constLast().toUtf8().constData());
    }
    criticalLines.clear();
    previousHandler = qInstallMessageHandler(recordCriticals);
    const QString result = Ek::translit(str);
    // Restored before the comparisons because a failing QCOMPARE returns at once. If
    // recordCriticals stayed installed, the next row would save it as its own previousHandler and
    // the first message would recurse without end.
    qInstallMessageHandler(previousHandler);

    QCOMPARE(result, expected);
    QCOMPARE(criticalLines, lines);
}

// The filter functions are called here, while the table is built and no translator is installed,
// so the source texts are expected. The trailing ";;" is Qt's separator between filters and part
// of the result; the open-project filter lacks it because it already ends with "All Files (*)".
void TstEk::filters_data()
{
    QTest::addColumn<QString>("actual");
    QTest::addColumn<QString>("expected");

    QTest::newRow("images") << Ek::imagesFilter() << "Images (*.png *.jpg *.webp);;";
    QTest::newRow("project") << Ek::projectFilesFilter() << "Kelvora project files (*.orvx);;";
    QTest::newRow("open project")
            << Ek::openProjectFilter() << "Kelvora project files (*.orvx *.orv);;All Files (*)";
    QTest::newRow("media") << Ek::mediaFilesFilter()
                           << "Video files (*.avi *.ogg *.ogv *.webm *.flv *.mp4 *.mpeg *.mov "
                              "*.wmv);;Audio files (*.mp3);;";
    QTest::newRow("pdf") << Ek::pdfFilesFilter() << "PDF files (*.pdf);;";
    QTest::newRow("html") << Ek::htmlFilesFilter() << "HTML files (*.HTML);;";
}

void TstEk::filters()
{
    QFETCH(QString, actual);
    QFETCH(QString, expected);
    QCOMPARE(actual, expected);
}

void TstEk::filtersTranslated()
{
    QTranslator translator;
    QVERIFY(translator.load(QStringLiteral(":/translation/Main.ru_RU.qm")));
    QVERIFY(QCoreApplication::installTranslator(&translator));

    // Both texts are fetched while the translator is installed and compared after its removal, so
    // a failed check cannot leave later tests in Russian. In a full run filters_data() has already
    // called these functions, so a text cached on first use would show up here as English.
    const QString open = Ek::openProjectFilter();
    const QString media = Ek::mediaFilesFilter();
    QCoreApplication::removeTranslator(&translator);

    QCOMPARE(open, QString::fromUtf8("Kelvora файлы проекта (*.orvx *.orv);;Все файлы (*)"));
    QVERIFY(media.startsWith(QString::fromUtf8("Видеофайлы (*.avi ")));
    QVERIFY(media.endsWith(QString::fromUtf8(";;Аудиофайлы (*.mp3);;")));
    QCOMPARE(Ek::imagesFilter(), QStringLiteral("Images (*.png *.jpg *.webp);;"));
}

void TstEk::ensureDirExisting()
{
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    const QString keep = QDir(tmp.path()).filePath("keep.txt");
    QFile file(keep);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("x");
    file.close();

    QVERIFY(Ek::ensureDir(tmp.path()));
    QVERIFY(Ek::ensureDir(tmp.path() + "/"));
    // The existing file must be the sole entry left, which rules out a directory that was emptied
    // or created anew.
    QCOMPARE(QDir(tmp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList{"keep.txt"});
}

void TstEk::ensureDirCreatesParents()
{
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    const QString path = tmp.path() + "/proj_files/cap/";
    // Makes sure the parent is absent too, so that success proves both levels were created.
    QVERIFY(!QFileInfo::exists(tmp.path() + "/proj_files"));
    QVERIFY(Ek::ensureDir(path));
    QVERIFY(QFileInfo(path).isDir());
}

void TstEk::ensureDirFails()
{
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    // A regular file stands where the directory should be. This makes creation fail even for root,
    // which a test based on missing write permission would not.
    const QString filePath = QDir(tmp.path()).filePath("plain");
    QFile file(filePath);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();

    QVERIFY(!Ek::ensureDir(filePath));
    QVERIFY(!Ek::ensureDir(filePath + "/sub"));
}

// The stamp is year, month, day, hour, minute and second with two digits each: 2024-03-05 14:07:09
// gives "240305140709". The century is lost, so as text the 1999 stamp sorts after the 2031 one.
void TstEk::timeStamp_data()
{
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QString>("expected");

    QTest::newRow("afternoon") << QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)) << "240305140709";
    QTest::newRow("year end") << QDateTime(QDate(1999, 12, 31), QTime(23, 59, 58))
                              << "991231235958";
    QTest::newRow("midnight") << QDateTime(QDate(2031, 1, 2), QTime(0, 0, 0)) << "310102000000";
}

void TstEk::timeStamp()
{
    QFETCH(QDateTime, now);
    QFETCH(QString, expected);
    // Captures the time by value, since the clock stays installed until cleanup(), when this
    // function's locals are gone.
    Ek::setClock([now] { return now; });
    QCOMPARE(Ek::timeStamp(), expected);
}

void TstEk::timeStampSystemClock()
{
    // A fixed clock is set first so that passing nullptr has something to undo. The last check
    // would fail if the fixed time were still in use.
    Ek::setClock([] { return QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)); });
    Ek::setClock(nullptr);
    const QString stamp = Ek::timeStamp();
    QCOMPARE(stamp.size(), 12);
    QVERIFY(QRegularExpression("^\\d{12}$").match(stamp).hasMatch());
    QVERIFY(stamp != QLatin1String("240305140709"));
}

// Each row's tag is the position of the enum within Ek's own meta-object, and enumerations() uses
// it as the index. An enum inserted in the middle therefore shifts the tags of all rows after it.
void TstEk::enumerations_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("keys");

    QTest::newRow("0") << "CapturingDevice"
                       << "NoCapturingDevice=0,CapturingDeviceWebcam=1,CapturingDeviceCanonEOS=2,"
                          "CapturingDeviceSony=3";
    QTest::newRow("1") << "AfterConfirmAction"
                       << "NoAfterConfirmAction=0,QuitAfterConfirm=1,OpenProjectAfterConfirm=2,"
                          "CreateProjectAfterConfirm=3";
    QTest::newRow("2") << "UndoRedoTypes"
                       << "ActionMove=0,ActionInsert=1,ActionRemove=2,ActionModify=3,"
                          "NoUndoAction=4";
    QTest::newRow("3") << "ImportTargets"
                       << "CapturedImages=0,ReferenceImages=1,CapturedAndReferenceImages=2,"
                          "NoTarget=3";
    QTest::newRow("4") << "PrintTypes" << "PrintToPDF=0,PrintToPrinter=1,NoPrint=2";
    QTest::newRow("5") << "OnOffState" << "Enable=0,Disable=1";
    QTest::newRow("6") << "NumericDirection" << "Increase=0,Decrease=1";
    QTest::newRow("7") << "Orientation" << "Vertical=0,Horizontal=1";
    QTest::newRow("8") << "ButtonToggleTypes" << "NoToggle=0,ToggleAsButton=1,ToggleAsTab=2";
    QTest::newRow("9") << "AppTabs" << "CaptureTab=0,TimingTab=1,VideoTab=2,DocsTab=3";
    QTest::newRow("10") << "AbstractDirections" << "Forward=0,Backward=1,NoDirection=2";
    QTest::newRow("11") << "StackDirections" << "NoStack=0,StackFuture=1,StackPast=2";
    QTest::newRow("12") << "FlipFlopTypes" << "FadeFlipFlop=0,FlashFlipFlop=1,NoFlipFlop=2";
    QTest::newRow("13") << "RobotJobTypes"
                        << "RenderVideo=0,SplitVideo=1,GenThumbnails=2,ExportFrames=3,NoJob=4";
    QTest::newRow("14") << "TimelineInRangePosition"
                        << "FirstInRange=0,LastInRange=1,InRange=2,NotInRange=3";
    QTest::newRow("15") << "FilesFilterTypes"
                        << "ProjectFilesFilter=0,NewProjectFilesFilter=1,VideoFilesFilter=2,"
                           "ImageFilesFilter=3";
    QTest::newRow("16") << "MessageTypes" << "FatalError=0,Error=1,Warning=2,Info=3";
    QTest::newRow("17") << "MessageSources"
                        << "CommonMessage=0,CameraMessage=1,RobotMessage=2,FileMessage=3,"
                           "ZeitRafferMessage=4,VideoPlayerMessage=5";
    QTest::newRow("18") << "OpenFileEvents"
                        << "FileIsOk=0,FilePathEmpty=1,FileDoesntExists=2,FileAlreadyOpened=3,"
                           "FileXMLunparseble=4,FileSelectionCanceled=5,NotKelvoraFile=6,"
                           "LegacyFile=7";
    QTest::newRow("19") << "AdditionalWindows"
                        << "PreviewWindow=0,HelpWindow=1,VideoPlayerWindow=2,LightboxWindow=3";
    QTest::newRow("20") << "LightboxMode" << "LightboxModeColor=0,LightboxModePicture=1";
    QTest::newRow("21") << "RenderPositions" << "OnTop=0,OnRight=1,OnBottom=2,OnLeft=3";
    QTest::newRow("22") << "SaveMode"
                        << "SaveProjectAs=0,SaveProject=1,SaveProjectAndCleanup=2,"
                           "SaveProjectXMLonly=3,NewProject=4";
    QTest::newRow("23") << "ActTypes"
                        << "ActNoAction=0,ActDelete=1,ActClearCaptured=2,ActClearReference=3,"
                           "ActClearFrameContents=4,ActSelect=5,ActDeselect=6,ActDismiss=7,"
                           "ActDuplicateAndMoveFrames=8,ActDuplicateFrames=9,ActMoveFrames=10,"
                           "ActSetGUID=11,ActSetMirrored=12,ActUnsetMirrored=13,"
                           "ActSearchStaticness=14,ActCheckImageMissing=15";
    QTest::newRow("24") << "OrvanRoles"
                        << "FrameIndex=0,MoveIndex=1,UndoAction=2,Valid=3,Ingroup=4,CapFull=5,"
                           "CapTumb=6,RefFull=7,RefTumb=8,StaticState=9,PhaseNumber=10,GUID=11,"
                           "GotCapImage=12,GotRefImage=13,Mirrored=14,CapFullMissing=15,"
                           "RefFullMissing=16";
    QTest::newRow("25") << "FrameWrappers"
                        << "NoFrameWrapper=0,StaticFrameWrapper=1,FileInfoFrameWrapper=2";
    QTest::newRow("26") << "RunningOS" << "WindowsOS=0,LinuxOS=1,MacOS=2";
    QTest::newRow("27") << "RangePositions"
                        << "ReachedStart=0,ReachedEnd=1,ReachedRangeStart=2,ReachedRangeEnd=3,"
                           "UndefinedPosition=4";
    QTest::newRow("28") << "FeaturesList" << "CameraCapture=0,CameraConnect=1,ZeitRafferEnable=2";
    // Six values under two spellings each. QML can only reach enum keys that begin with a capital
    // letter, hence the second set with "O".
    QTest::newRow("29") << "CurrentThreadOperations"
                        << "oCopyFrames=0,oAddFrames=1,oCopyFramesOnSaveAs=2,oCleanupProject=3,"
                           "oMakeExpolist=4,oNoOperation=5,OCopyFrames=0,OAddFrames=1,"
                           "OCopyFramesOnSaveAs=2,OCleanupProject=3,OMakeExpolist=4,"
                           "ONoOperation=5";
    QTest::newRow("30") << "ExportPicFormats" << "ExportPNG=0,ExportJPG=1,ExportTIFF=2,ExportWEBP=3";
    QTest::newRow("31") << "CaptureMode"
                        << "CaptureModeNone=0,CaptureModeAppend=1,CaptureModeReplace=2";
}

void TstEk::enumerations()
{
    QFETCH(QString, name);
    QFETCH(QString, keys);

    const QMetaObject &mo = Ek::staticMetaObject;
    // The offset leaves out enums inherited from base classes. The count matches rows 0 to 31, so
    // an enum added to Ek without a row here fails.
    QCOMPARE(mo.enumeratorCount() - mo.enumeratorOffset(), 32);
    const int index = QString::fromLatin1(QTest::currentDataTag()).toInt();
    const QMetaEnum e = mo.enumerator(mo.enumeratorOffset() + index);
    QCOMPARE(QString::fromLatin1(e.name()), name);
    QCOMPARE(enumKeys(e), keys);
}

void TstEk::enumerationsFromQml()
{
    // Both types must be registered before the component below is compiled, or its imports would
    // not resolve.
    Ek::registerQmlType();
    qmlRegisterType<Holder>("EkTest", 1, 0, "Holder");
    QQmlEngine engine;

    QQmlComponent component(&engine);
    // The source comes from memory; the URL merely gives it a base and a name for error messages.
    component.setData("import EkTest 1.0\n"
                      "import Ek 1.0\n"
                      "Holder {\n"
                      "    // An unknown key reads as undefined and joins as an empty field.\n"
                      "    property string values: [Ek.CapturingDeviceCanonEOS, Ek.OCopyFrames,\n"
                      "        Ek.ONoOperation, Ek.OMakeExpolist, Ek.GUID, Ek.RefFullMissing,\n"
                      "        Ek.DocsTab, Ek.LinuxOS, Ek.CaptureModeReplace, Ek.ZeitRafferEnable,\n"
                      "        Ek.ActCheckImageMissing, Ek.FileXMLunparseble].join(',')\n"
                      "}\n",
                      QUrl("qrc:/EkValues.qml"));
    // create() returns null if the snippet failed to compile, so the check that follows prints the
    // component's errors. The object is declared after the engine and the component and is thus
    // destroyed before them.
    QScopedPointer<QObject> object(component.create());
    QVERIFY2(object, qPrintable(component.errorString()));
    // Checks numbers as QML sees them, in the order of the array: CapturingDeviceCanonEOS is 2,
    // OCopyFrames 0, ONoOperation 5, and so on to FileXMLunparseble, 4.
    QCOMPARE(object->property("values").toString(), QStringLiteral("2,0,5,4,11,16,3,1,2,2,15,4"));

    QQmlComponent creating(&engine);
    creating.setData("import Ek 1.0\nEk {}\n", QUrl("qrc:/EkCreate.qml"));
    // Instantiating Ek is already refused when the snippet is compiled, so create() is not needed
    // to get the error.
    QVERIFY(creating.isError());
    QVERIFY(creating.errorString().contains("Ek only provides enumerations"));
}

// Sets up a QCoreApplication, which is enough for the translator and the QML engine here, so the
// test needs no display.
QTEST_GUILESS_MAIN(TstEk)
#include "tst_ek.moc"
