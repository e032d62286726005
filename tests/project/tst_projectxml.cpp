/*
 * Tests how project settings and frames become an XML file and come back from it. The writing side
 * fills a WebcamGlobal and a FramesModel, has ProjectXml build a document from them and usually
 * writes and parses a file. The reading side applies the document to a fresh pair of objects and
 * compares properties. Cases that the writer would not produce, such as bad numbers or old
 * versions, start from XML text or attributes made by hand. Table-driven tests take their rows
 * from the matching _data function, and files go to one temporary folder that the whole test
 * object shares.
 */
#include "frames/framesmodel.h"
#include "project/projectxml.h"
#include "shell/globalconstants.h"
#include "shell/webcamglobal.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A file that cannot be opened gives empty bytes, the same as an empty file, so callers need their
// own check that the file was written.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Creates the parent folders first, because QFile does not make them. QVERIFY in a helper records
// the failure but returns from the helper alone, so the calling test runs on. A second call on the
// same path truncates the file and writes the one byte again.
void touch(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("x");
}

// Builds the map that the model takes for one frame. The thumbnail name is derived, so "a.jpg"
// gives "t_a.jpg". refFull and refTumb are left out on purpose of the map, and phase is present
// even when it is 0, so the writer has to deal with both.
QVariantMap frameMap(const QString &cap, bool mirrored = false, int phase = 0)
{
    QVariantMap m;
    m.insert("capFull", cap);
    m.insert("capTumb", "t_" + cap);
    m.insert("mirrored", mirrored);
    m.insert("phase", phase);
    m.insert("static", -1);
    return m;
}

// Flattens a map into one comparable string. QVariantMap iterates in key order and compares
// case-sensitively, with capitals before small letters, so "capTumb" comes before
// "capfullmissing". Expected strings in the tables must follow that order. Booleans appear as
// "true" and "false".
QString mapText(const QVariantMap &map)
{
    QStringList parts;
    for (auto it = map.constBegin(); it != map.constEnd(); ++it)
        parts << it.key() + "=" + it.value().toString();
    return parts.join(',');
}

} // namespace

// QtTest runs the private slots in the order they are declared. A slot ending in _data is not a
// test of its own: it fills the table for the slot of the same name, which then runs once per row.
class TstProjectXml : public QObject
{
    Q_OBJECT

private slots:
    void savedStructure();
    void emptyProjectHasFiveChildren();
    void roundTrip_data();
    void roundTrip();
    void lightboxModeAndCameraSettings();
    void versionTable_data();
    void versionTable();
    void readerValues_data();
    void readerValues();
    void frameElements_data();
    void frameElements();
    void exportPathMustBeAFolder();
    void failedWriteKeepsOldFile();
    void parseErrorTellsLineAndColumn();

private:
    // Lives as long as the test object, so files of one test are still there for the next. Tests
    // that write use their own file names, and the rows of roundTrip overwrite one file in turn.
    QTemporaryDir m_dir;
};

// Checks the saved text first, then its parsed structure, because indentation and the absence of a
// header can be seen in the bytes alone.
void TstProjectXml::savedStructure()
{
    WebcamGlobal g;
    FramesModel m;
    m.setLoaded(true);
    m.appendFrame(frameMap("a.jpg"), false, -1, false);
    m.appendFrame(frameMap("b.jpg", true, 4), false, -1, false);
    QDomDocument doc;
    // The fourth argument is written as lightboxMode, and the last one decides whether Frame
    // elements are added.
    ProjectXml::buildDocument(doc, g, m, 1, true);
    const QString path = m_dir.filePath("structure.orvx");
    QVERIFY(ProjectXml::writeDocument(doc, path));
    const QByteArray text = readAll(path);

    // The file starts directly with the root tag, with no XML declaration or document type before
    // it, and children are indented by four spaces.
    QVERIFY(text.startsWith("<KelvoraProject>\n"));
    QVERIFY(!text.contains("<?xml"));
    QVERIFY(!text.contains("DOCTYPE"));
    QVERIFY(text.contains("\n    <Version "));

    QDomDocument read;
    QVERIFY(read.setContent(text));
    const QDomElement root = read.documentElement();
    QCOMPARE(root.tagName(), QStringLiteral("KelvoraProject"));
    QStringList tags;
    for (QDomElement e = root.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        tags << e.tagName();
        // Values are kept in attributes, so an element with text or children of its own would
        // break the format.
        QVERIFY(!e.hasChildNodes());
    }
    // The order is part of the check: five settings elements, then one Frame for each frame in the
    // model, here two.
    QCOMPARE(tags.join(','), QStringLiteral("Version,FrameSettings,CanonCameraSettings,RenderVideoSettings,"
                                            "ProjectInfo,Frame,Frame"));
    const AttributeMap version = ProjectXml::attributes(root.firstChildElement("Version"));
    QCOMPARE(version.value("major"), QStringLiteral("3"));
    QCOMPARE(version.value("minor"), QStringLiteral("7"));
    QCOMPARE(version.value("bugfx"), QStringLiteral("3"));
    QCOMPARE(version.value("devel"), QStringLiteral("0"));
    QCOMPARE(version.value("mod"), editionName);

    const QList<AttributeMap> frames = ProjectXml::frameAttributes(root);
    QCOMPARE(frames.size(), 2);
    // The six are capFull, capTumb, refFull, refTumb, mirrored and static. frameMap gives no
    // refFull or refTumb, so the writer adds these two as empty attributes, while a phase of 0 is
    // dropped.
    QCOMPARE(QStringList(frames.at(0).keys()).size(), 6); // no phase when it is 0
    QCOMPARE(frames.at(0).value("capFull"), QStringLiteral("a.jpg"));
    QCOMPARE(frames.at(0).value("capTumb"), QStringLiteral("t_a.jpg"));
    QCOMPARE(frames.at(0).value("refFull"), QString(""));
    QCOMPARE(frames.at(0).value("refTumb"), QString(""));
    // Booleans are stored as "0" and "1", not as words.
    QCOMPARE(frames.at(0).value("mirrored"), QStringLiteral("0"));
    QCOMPARE(frames.at(0).value("static"), QStringLiteral("-1"));
    QVERIFY(!frames.at(0).contains("phase"));
    QCOMPARE(frames.at(1).value("mirrored"), QStringLiteral("1"));
    QCOMPARE(frames.at(1).value("phase"), QStringLiteral("4"));
}

// The model does hold a frame here. Passing false as the last argument is what keeps it out of the
// document, leaving the five settings elements.
void TstProjectXml::emptyProjectHasFiveChildren()
{
    WebcamGlobal g;
    FramesModel m;
    m.setLoaded(true);
    m.appendFrame(frameMap("a.jpg"), false, -1, false);
    QDomDocument doc;
    const QDomElement root = ProjectXml::buildDocument(doc, g, m, 0, false);
    QCOMPARE(root.childNodes().count(), 5);
}

// A row names the XML element and attribute, the object and property behind it, the value to set,
// the exact text expected in the file, and whether reading restores the value. Attribute and
// property names are separate columns because they can differ, as with scalePreviewImage and
// previewImageScaled.
void TstProjectXml::roundTrip_data()
{
    QTest::addColumn<QString>("element");
    QTest::addColumn<QString>("attribute");
    QTest::addColumn<bool>("onModel");
    QTest::addColumn<QString>("property");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("readBack");

    const QString fs = "FrameSettings";
    // Rows for properties of WebcamGlobal, which are all expected to come back. The attribute name
    // doubles as the row name.
    auto g = [&](const char *attr, const char *prop, QVariant v, const char *text) {
        QTest::newRow(attr) << fs << attr << false << prop << v << text << true;
    };
    g("frameWidth", "cropAreaW", 640, "640");
    g("frameHeight", "cropAreaH", 480, "480");
    g("cropAreaOn", "cropAreaOn", true, "1");
    g("techInfoOn", "techInfoOn", true, "1");
    g("gridOn", "gridOn", true, "1");
    g("crossOn", "crossOn", true, "1");
    g("marginsOn", "marginsOn", true, "1");
    g("guidesOn", "guidesOn", true, "1");
    g("gridHStep", "gridHStep", 7, "7");
    g("gridVStep", "gridVStep", 9, "9");
    g("grayscale", "grayscale", true, "1");
    g("rotate", "rotate", true, "1");
    g("smoothRender", "smoothRender", true, "1");
    g("marginsOpacity", "marginsOpacity", 0.3, "0.3");
    g("previewImageMirror", "previewImageMirror", true, "1");
    g("previewImageShiftX", "previewImageShiftX", 12, "12");
    g("previewImageShiftY", "previewImageShiftY", -5, "-5");
    g("scalePreviewImage", "previewImageScaled", true, "1");
    g("stackDepth", "stackDepth", 3, "3");
    g("ramPreviewWidth", "ramPreviewWidth", 320, "320");
    g("ramPreviewHeight", "ramPreviewHeight", 240, "240");
    g("resize", "resize", true, "1");
    g("useFrameNameMask", "useFrameNameMask", true, "1");
    // The value has no characters that the reader would change. The "prefix cleaned" row of
    // readerValues covers a name that is altered on reading.
    g("frameNamePrefix", "frameNameMask", "take_two", "take_two");
    // Rows for properties of FramesModel. The last parameter is false for a value that is written
    // but not restored.
    auto m = [&](const char *attr, const char *prop, QVariant v, const char *text, bool back = true) {
        QTest::newRow(attr) << fs << attr << true << prop << v << text << back;
    };
    m("startIndex", "startIndex", 5, "5");
    // The property name is spelled this way in the model and must match it exactly. The whole
    // number 1500.0 is written without a decimal part.
    m("flipFlopDuration", "flipFlopDuartion", 1500.0, "1500");
    m("timelineRangeStart", "timelineRangeStart", 1, "1");
    // roundTrip appends three frames, so 2 is the index of the last one.
    m("timelineRangeEnd", "timelineRangeEnd", 2, "2");
    // The current index is saved, yet reading leaves the model's own value alone, so the row
    // expects the target to stay unchanged.
    m("currentIndex", "currentIndex", 1, "1", false);
    m("ramPreviewLoop", "loop", false, "0");

    const QString rv = "RenderVideoSettings";
    QTest::newRow("render crop") << rv << "crop" << false << "crop" << QVariant(true) << "1" << true;
    QTest::newRow("bitrate") << rv << "bitrate" << false << "renderBitrate" << QVariant(5000) << "5000" << true;
    QTest::newRow("timecode") << rv << "timecode" << false << "renderTimecode" << QVariant(true) << "1" << true;
    // fps sits in RenderVideoSettings with values of WebcamGlobal, but its property belongs to the
    // model, hence the true in the third column.
    QTest::newRow("fps") << rv << "fps" << true << "timelineFps" << QVariant(12) << "12" << true;
    QTest::newRow("playerRangeStart") << rv << "playerRangeStart" << false << "playerRangeStart" << QVariant(1) << "1" << true;
    QTest::newRow("playerRangeEnd") << rv << "playerRangeEnd" << false << "playerRangeEnd" << QVariant(2) << "2" << true;
    QTest::newRow("exportFramesInRangeOnly") << rv << "exportFramesInRangeOnly" << false << "exportFramesInRangeOnly"
                                             << QVariant(true) << "1" << true;
    QTest::newRow("exportPicFormat") << rv << "exportPicFormat" << false << "exportPicFormat" << QVariant(2) << "2" << true;
    // The path has to be an existing folder, since the reader clears any other, as
    // exportPathMustBeAFolder shows. The temporary folder meets that on every machine.
    QTest::newRow("exportPath") << rv << "exportPath" << false << "exportPath" << QVariant(m_dir.path() + "/")
                                << QString(m_dir.path() + "/") << true;
    QTest::newRow("translitOn") << rv << "translitOn" << false << "translitOn" << QVariant(true) << "1" << true;

    const QString pi = "ProjectInfo";
    for (const char *name : {"authorName", "authorSurname", "authorMiddleName", "movieTitle", "movieDirector",
                             "movieScene", "movieLayer"}) {
        // The text holds <, & and quotes, for example <movieTitle & "x">, so the row passes only
        // if these characters are escaped on writing and restored on parsing.
        const QString value = QString("<%1 & \"x\">").arg(name);
        QTest::newRow(name) << pi << name << false << name << QVariant(value) << value << true;
    }
}

// Follows one value through the full path: set on the source, built, written, parsed, compared as
// raw text, then applied to fresh objects and compared as a property. The text check in the middle
// tells a writer error from a reader error.
void TstProjectXml::roundTrip()
{
    QFETCH(QString, element);
    QFETCH(QString, attribute);
    QFETCH(bool, onModel);
    QFETCH(QString, property);
    QFETCH(QVariant, value);
    QFETCH(QString, text);
    QFETCH(bool, readBack);

    WebcamGlobal g1;
    FramesModel m1;
    m1.setLoaded(true);
    for (const char *name : {"a.jpg", "b.jpg", "c.jpg"})
        m1.appendFrame(frameMap(name), false, -1, false);
    // The cast gives both branches a common type, as pointers to the two classes do not convert to
    // each other.
    QObject *source = onModel ? static_cast<QObject *>(&m1) : &g1;
    // setProperty returns false for a name that is not a declared property, so a misspelled name
    // in the table fails here. The comparison after it makes sure the setter kept the value as
    // given.
    QVERIFY(source->setProperty(property.toLatin1(), value));
    QCOMPARE(source->property(property.toLatin1()), value);

    QDomDocument doc;
    ProjectXml::buildDocument(doc, g1, m1, 0, true);
    const QString path = m_dir.filePath("roundtrip.orvx");
    QVERIFY(ProjectXml::writeDocument(doc, path));

    QDomDocument read;
    QString error;
    QVERIFY2(ProjectXml::parse(readAll(path), read, &error), qPrintable(error));
    const AttributeMap attrs = ProjectXml::attributes(read.documentElement().firstChildElement(element));
    QCOMPARE(attrs.value(attribute), text);

    WebcamGlobal g2;
    FramesModel m2;
    QObject *target = onModel ? static_cast<QObject *>(&m2) : &g2;
    // Has to be read before applySettings. For a row that is not read back, this default of the
    // fresh object is the expected result.
    const QVariant before = target->property(property.toLatin1());
    // Both callbacks may be null, even though the document carries a lightboxMode and, in one row,
    // an export path.
    ProjectXml::applySettings(read.documentElement(), &g2, &m2, 0, nullptr, nullptr);
    QCOMPARE(target->property(property.toLatin1()), readBack ? value : before);
}

// Applies the built document directly, without a file in between. The mode is handed to a
// callback, while the camera values go into WebcamGlobal and are announced by a signal.
void TstProjectXml::lightboxModeAndCameraSettings()
{
    WebcamGlobal g1;
    FramesModel m1;
    g1.setCameraSettings({{"Av", "5.6"}, {"Tv", "1/60"}, {"WB", "Daylight"}, {"ISO", "400"}, {"WBtemp", 5200},
                          {"AEMode", "M"}});
    QDomDocument doc;
    const QDomElement root = ProjectXml::buildDocument(doc, g1, m1, 1, true);
    const AttributeMap cam = ProjectXml::attributes(root.firstChildElement("CanonCameraSettings"));
    QCOMPARE(cam.value("WBtemp"), QStringLiteral("5200"));
    QCOMPARE(ProjectXml::attributes(root.firstChildElement("FrameSettings")).value("lightboxMode"),
             QStringLiteral("1"));

    WebcamGlobal g2;
    FramesModel m2;
    // A setting that is in place before loading. It is absent from the expected map below, which
    // shows that loading replaces the map and does not merge into it.
    g2.setCameraSettings({{"AEMode", "P"}});
    // The spy must exist before applySettings, or the signal would be missed.
    QSignalSpy loaded(&g2, &WebcamGlobal::cameraSettingsJustLoaded);
    // -1 differs from the saved mode 1, so a callback that is never called makes the test fail.
    int lightbox = -1;
    ProjectXml::applySettings(root, &g2, &m2, 0, [&](int mode) { lightbox = mode; }, nullptr);
    QCOMPARE(lightbox, 1);
    QCOMPARE(loaded.count(), 1);
    // Only the four exposure values come back; WBtemp and other keys are dropped.
    const QVariantMap expected{{"Av", "5.6"}, {"Tv", "1/60"}, {"WB", "Daylight"}, {"ISO", "400"}};
    QCOMPARE(g2.cameraSettings(), expected);

    // Without the map's WBtemp the colour temperature default is written.
    WebcamGlobal g3;
    QDomDocument doc3;
    const QDomElement root3 = ProjectXml::buildDocument(doc3, g3, m1, 0, false);
    QCOMPARE(ProjectXml::attributes(root3.firstChildElement("CanonCameraSettings")).value("WBtemp"),
             QStringLiteral("2800"));
}

// Result 0 goes with an empty message and an accepted project, 7 with a legacy project to be
// converted, and 6 with a refusal. The message separates the different reasons for a 6.
void TstProjectXml::versionTable_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("message");
    const QString unrecognized = "Unrecognized root tag name, unrecognized version tag or version number";
    QTest::newRow("current") << "<KelvoraProject><Version major='3' minor='7'/></KelvoraProject>" << 0 << "";
    // A higher major number is accepted, and minor may be absent.
    QTest::newRow("newer major") << "<KelvoraProject><Version major='4'/></KelvoraProject>" << 0 << "";
    // The Version element is found at any depth tried here, not just directly below the root.
    QTest::newRow("nested version") << "<KelvoraProject><A><B><Version major='3'/></B></A></KelvoraProject>" << 0 << "";
    // The right root with a major that is too low gets the same message as an unknown root.
    QTest::newRow("major 2") << "<KelvoraProject><Version major='2'/></KelvoraProject>" << 6 << unrecognized;
    QTest::newRow("legacy 2.5") << "<Project><Version ver='2.5'/></Project>" << 7 << "Legacy version (2.5). Converting...";
    // The message prints the parsed number and not the attribute text, so "2.0" appears as 2.
    QTest::newRow("legacy 2.0") << "<Project><Version ver='2.0'/></Project>" << 7 << "Legacy version (2). Converting...";
    // The Project root uses ver, and its accepted range has an end on both sides: 2.0 and 2.5
    // pass, 1.9 and 3 do not. Major 3 is fine under the other root.
    QTest::newRow("legacy 3") << "<Project><Version ver='3'/></Project>" << 6 << "Unrecognized project version (3)";
    QTest::newRow("legacy 1.9") << "<Project><Version ver='1.9'/></Project>" << 6 << "Unrecognized project version (1.9)";
    // Text that is no number is read as 0 and gets a message of its own, different from that of a
    // real but unsupported number such as 1.9.
    QTest::newRow("unparsable ver") << "<Project><Version ver='two'/></Project>" << 6
                                    << "Wrong version number for legacy project (0)";
    QTest::newRow("no version node") << "<KelvoraProject><FrameSettings/></KelvoraProject>" << 6 << "No 'Version' node";
    QTest::newRow("no version attribute") << "<KelvoraProject><Version minor='7'/></KelvoraProject>" << 6
                                          << "Unrecognized project version. Version attribute not found";
    QTest::newRow("other root") << "<Other><Version major='3'/></Other>" << 6 << unrecognized;
}

void TstProjectXml::versionTable()
{
    QFETCH(QString, xml);
    QFETCH(int, result);
    QFETCH(QString, message);
    QDomDocument doc;
    QVERIFY(ProjectXml::parse(xml.toUtf8(), doc, nullptr));
    const ProjectXml::VersionCheck check = ProjectXml::checkVersion(doc.documentElement());
    QCOMPARE(check.result, result);
    QCOMPARE(check.message, message);
}

// Rows marked "keeps" expect the value that readerValues sets before reading: 0.4, false or 11. An
// unusable text therefore leaves the setting as it was and does not reset it to zero.
void TstProjectXml::readerValues_data()
{
    QTest::addColumn<QString>("attribute");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("property");
    QTest::addColumn<QVariant>("expected");
    QTest::newRow("negative opacity keeps") << "marginsOpacity" << "-0.5" << "marginsOpacity" << QVariant(0.4);
    QTest::newRow("opacity no number keeps") << "marginsOpacity" << "abc" << "marginsOpacity" << QVariant(0.4);
    // Zero is a valid opacity. With the -0.5 row it fixes the lower bound: 0 is taken, anything
    // below is ignored.
    QTest::newRow("opacity zero") << "marginsOpacity" << "0" << "marginsOpacity" << QVariant(0.0);
    QTest::newRow("flip-flop rounds half up") << "flipFlopDuration" << "1000.5" << "flipFlopDuartion" << QVariant(1001.0);
    // Any nonzero number would be written as "1", but the reader also takes 2 as true. A word such
    // as "yes" is not a number and changes nothing.
    QTest::newRow("gridOn 2 is true") << "gridOn" << "2" << "gridOn" << QVariant(true);
    QTest::newRow("gridOn no number keeps") << "gridOn" << "yes" << "gridOn" << QVariant(false);
    QTest::newRow("int with text keeps") << "gridHStep" << "7px" << "gridHStep" << QVariant(11);
    // Of the two dots and the slash one dot is left, and the space becomes an underscore, so the
    // prefix can no longer name another folder.
    QTest::newRow("prefix cleaned") << "frameNamePrefix" << "../x y" << "frameNameMask" << QVariant(".x_y");
}

void TstProjectXml::readerValues()
{
    QFETCH(QString, attribute);
    QFETCH(QString, text);
    QFETCH(QString, property);
    QFETCH(QVariant, expected);
    WebcamGlobal g;
    FramesModel m;
    // These starting values must match the "keeps" rows of the table. 0.4 also differs from the 0
    // row, so that row shows a real change.
    g.setMarginsOpacity(0.4);
    g.setGridOn(false);
    g.setGridHStep(11);
    QDomDocument doc;
    QDomElement root = doc.createElement("KelvoraProject");
    doc.appendChild(root);
    QDomElement fs = doc.createElement("FrameSettings");
    fs.setAttribute(attribute, text);
    root.appendChild(fs);
    ProjectXml::applySettings(root, &g, &m, 0, nullptr, nullptr);
    QObject *target = property == "flipFlopDuartion" ? static_cast<QObject *>(&m) : &g;
    QCOMPARE(target->property(property.toLatin1()), expected);
}

// The last column counts pictures that were named but cannot be used. A picture that is not named
// at all still sets its missing flag in the map but is not counted. Expected maps are in the key
// order of mapText.
void TstProjectXml::frameElements_data()
{
    QTest::addColumn<QString>("attributes"); // name=value;...
    QTest::addColumn<QString>("map");
    QTest::addColumn<int>("missing");
    // The empty refTumb is treated like an absent one: it gets no key in the map and does not
    // count as missing.
    QTest::newRow("complete")
            << "capFull=a.jpg;capTumb=a_t.jpg;refFull=r.jpg;refTumb=;mirrored=1;static=2;phase=3"
            << "capFull=a.jpg,capTumb=a_t.jpg,capfullmissing=false,mirrored=true,phase=3,refFull=r.jpg,"
               "reffullmissing=false,static=2"
            << 0;
    // Defaults for absent attributes: mirrored is false, static is -1, and phase gets no key.
    // reffullmissing is true although the count stays 0, because no reference was named.
    QTest::newRow("no phase, no static") << "capFull=a.jpg"
                                         << "capFull=a.jpg,capfullmissing=false,mirrored=false,reffullmissing=true,static=-1"
                                         << 0;
    // A picture that went away keeps its name; the frame is marked missing.
    QTest::newRow("picture gone") << "capFull=gone.jpg;capTumb=a_t.jpg;refTumb=gone_t.jpg"
                                  << "capFull=gone.jpg,capTumb=a_t.jpg,capfullmissing=true,mirrored=false,"
                                     "refTumb=gone_t.jpg,reffullmissing=true,static=-1"
                                  << 2;
    // ../a.jpg exists in the content folder, but a name may not leave its own folder.
    QTest::newRow("up and out") << "capFull=../a.jpg;refTumb=../../outside.jpg"
                                << "capfullmissing=true,mirrored=false,reffullmissing=true,static=-1" << 2;
    // The file exists and "a.jpg" alone would reach it, but a full path is refused. Unlike a
    // picture that went away, a refused name is not kept in the map.
    QTest::newRow("absolute") << "capFull=" + m_dir.filePath("content/cap/a.jpg")
                              << "capfullmissing=true,mirrored=false,reffullmissing=true,static=-1" << 1;
    // ref/tmb/r_t.jpg exists too. It is refused because a name must be a plain file name without a
    // folder part.
    QTest::newRow("sub folder") << "refFull=tmb/r_t.jpg"
                                << "capfullmissing=true,mirrored=false,reffullmissing=true,static=-1" << 1;
}

void TstProjectXml::frameElements()
{
    QFETCH(QString, attributes);
    QFETCH(QString, map);
    QFETCH(int, missing);
    const QString content = m_dir.filePath("content") + "/";
    touch(content + "cap/a.jpg");
    touch(content + "cap/tmb/a_t.jpg");
    touch(content + "ref/r.jpg");
    touch(content + "ref/tmb/r_t.jpg");
    touch(content + "a.jpg");
    touch(m_dir.filePath("outside.jpg"));
    // The folders are given by position, for capFull, capTumb, refFull and refTumb in that order,
    // and end with a slash so that a name can be appended.
    const FrameFolders folders{content + "cap/", content + "cap/tmb/", content + "ref/", content + "ref/tmb/"};

    AttributeMap attrs;
    // Splits at the first equals sign, so a value may contain further ones, and "refTumb=" gives
    // an empty value.
    for (const QString &pair : attributes.split(';'))
        attrs.insert(pair.section('=', 0, 0), pair.section('=', 1));
    const FrameRead read = ProjectXml::readFrame(attrs, folders);
    QCOMPARE(mapText(read.frame), map);
    QCOMPARE(read.missingPaths.size(), missing);
}

// Covers a path that exists but is a file, and a folder that does not exist. Both clear the
// setting, unlike bad numbers, which leave the old value, and both report the path once, exactly
// as it stood in the document.
void TstProjectXml::exportPathMustBeAFolder()
{
    const QString file = m_dir.filePath("not-a-folder.txt");
    touch(file);
    for (const QString &path : {file, m_dir.filePath("nowhere/")}) {
        WebcamGlobal g;
        FramesModel m;
        // A value set beforehand, so that an empty result proves the path was cleared and not
        // merely left unset.
        g.setExportPath("/before/");
        QDomDocument doc;
        QDomElement root = doc.createElement("KelvoraProject");
        doc.appendChild(root);
        QDomElement rv = doc.createElement("RenderVideoSettings");
        rv.setAttribute("exportPath", path);
        root.appendChild(rv);
        QStringList warned;
        ProjectXml::applySettings(root, &g, &m, 0, nullptr, [&](const QString &p) { warned << p; });
        QCOMPARE(g.exportPath(), QString());
        QCOMPARE(warned, QStringList{path});
    }
}

void TstProjectXml::failedWriteKeepsOldFile()
{
    WebcamGlobal g;
    FramesModel m;
    m.setLoaded(true);
    m.appendFrame(frameMap("a.jpg"), false, -1, false);
    QDomDocument doc;
    ProjectXml::buildDocument(doc, g, m, 0, true);
    const QString path = m_dir.filePath("kept.orvx");
    QVERIFY(ProjectXml::writeDocument(doc, path));
    const QByteArray before = readAll(path);

    // A write cut short (a full disk, a killed program) never reaches the project file.
    m.appendFrame(frameMap("b.jpg"), false, -1, false);
    ProjectXml::buildDocument(doc, g, m, 0, true);
    // The document is longer than 40, so the write stops partway through.
    ProjectXml::setWriteLimitForTests(40);
    const bool written = ProjectXml::writeDocument(doc, path);
    // Lifted before the first check, because a failing QVERIFY leaves the function at once and the
    // limit could then carry over into later tests.
    ProjectXml::setWriteLimitForTests(-1);
    QVERIFY(!written);
    QCOMPARE(readAll(path), before);
    // The wildcard and the Hidden flag also catch temporary files beside the project, so a failed
    // write must clean up after itself as well as keep the old content.
    QCOMPARE(QDir(m_dir.path()).entryList({"kept.orvx*"}, QDir::Files | QDir::Hidden), QStringList{"kept.orvx"});

    // A folder that cannot hold the file.
    QVERIFY(!ProjectXml::writeDocument(doc, path + "/inside.orvx"));
    QCOMPARE(readAll(path), before);
}

void TstProjectXml::parseErrorTellsLineAndColumn()
{
    QDomDocument doc;
    QString error;
    QVERIFY(!ProjectXml::parse("<KelvoraProject>\n<Version major='3'>\n</KelvoraProject>", doc, &error));
    QVERIFY2(error.contains(QRegularExpression(" at line 3, column \\d+$")), qPrintable(error));
}

// The test class is declared in a .cpp file, so its moc file has to be included after it. Without
// that the meta-object code is not linked in.
QTEST_MAIN(TstProjectXml)
#include "tst_projectxml.moc"
