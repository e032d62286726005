/*
 * Turns the project's state into the XML project file and back. For saving, buildDocument fills a
 * DOM document from WebcamGlobal and FramesModel, and writeDocument serializes it and hands the
 * bytes to FileWriter. For opening, parse fills the document, checkVersion judges its root and
 * version element, and applySettings puts the settings back, keeping the current value where a
 * number or flag is absent or unreadable. Frames take their own path: frameAttributes copies their
 * attributes out of the DOM, and readFrame and keepLists then work on those plain maps alone.
 */
#include "project/projectxml.h"

#include "frames/framesmodel.h"
#include "project/projectpaths.h"
#include "shell/ek.h"
#include "shell/filewriter.h"
#include "shell/globalconstants.h"
#include "shell/webcamglobal.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QLocale>

#include <atomic>
#include <cmath>

namespace {

constexpr int minColorTemperature = 2800;
// Negative means no limit. It is atomic because a write may run on another thread than the one
// that sets it.
std::atomic<qint64> writeLimit{-1};

QString tr(const char *text)
{
    return QCoreApplication::translate("MainWindow", text);
}

// The search covers all descendants in document order, not just direct children. Without a match
// the result is a null element, which the callers test with isNull().
QDomElement firstElement(const QDomElement &root, const QString &tag)
{
    return root.elementsByTagName(tag).item(0).toElement();
}

// Flags are stored as "1" or "0", never as words; readBool depends on that.
void setBool(QDomElement &e, const QString &name, bool value)
{
    e.setAttribute(name, value ? 1 : 0);
}

// "0" is false and any other whole number is true. A missing attribute, or a text such as "true"
// that is no number, leaves `current` in place.
bool readBool(const AttributeMap &a, const QString &name, bool current)
{
    return ProjectXml::intAttribute(a, name, current ? 1 : 0) != 0;
}

// Serves both directions. A Frame attribute that is not listed here is still written, by the
// slower walk in appendElement, but frameElementAttributes drops it on reading, so a new attribute
// has to be added here as well.
const QStringList &frameAttributeNames()
{
    static const QStringList names{QStringLiteral("capTumb"), QStringLiteral("capFull"),
                                   QStringLiteral("refTumb"), QStringLiteral("refFull"),
                                   QStringLiteral("mirrored"), QStringLiteral("static"),
                                   QStringLiteral("phase")};
    return names;
}

// The attributes of a Frame that readers use, looked up by name.
AttributeMap frameElementAttributes(QDomElement e)
{
    AttributeMap map;
    map.reserve(8);
    for (const QString &name : frameAttributeNames()) {
        const QDomAttr attr = e.attributeNode(name);
        // An absent attribute gets no entry, so that intAttribute and its like can fall back to
        // their defaults; one that is present but empty does get an entry.
        if (!attr.isNull())
            map.insert(name, attr.value());
    }
    return map;
}

// A character XML 1.0 cannot hold (a control character other than tab, line feed and carriage
// return, an unpaired surrogate, U+FFFE, U+FFFF) is written as U+FFFD: the file must parse.
void appendEscaped(QString &out, const QString &value)
{
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        // A valid pair is copied whole and moves `i` on by two. This has to come before the
        // isXmlChar test, which refuses each half of a pair.
        if (c.isHighSurrogate() && i + 1 < value.size() && value.at(i + 1).isLowSurrogate()) {
            out += c;
            out += value.at(++i);
            continue;
        }
        if (!ProjectXml::isXmlChar(c)) {
            out += QChar::ReplacementCharacter;
            continue;
        }
        switch (c.unicode()) {
        case '&': out += QLatin1String("&amp;"); break;
        case '<': out += QLatin1String("&lt;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        case '"': out += QLatin1String("&quot;"); break;
        // Line breaks and tabs are written as character references because a parser turns raw ones
        // inside an attribute value into blanks. "a", line feed, "b" is written as "a&#xa;b" and
        // comes back unchanged.
        case '\n': out += QLatin1String("&#xa;"); break;
        case '\r': out += QLatin1String("&#xd;"); break;
        case '\t': out += QLatin1String("&#x9;"); break;
        default: out += c; break;
        }
    }
}

// Elements with attributes only, as the project file holds; false for anything else.
bool appendElement(QString &out, const QDomElement &e, int depth)
{
    out += QString(depth * 4, QLatin1Char(' '));
    out += QLatin1Char('<');
    out += e.tagName();
    const QDomNamedNodeMap attrs = e.attributes();
    const int count = attrs.count();
    // A Frame's attributes are looked up by name: walking the map by position costs more.
    const QStringList &frameNames = frameAttributeNames();
    // `written` against `count` shows whether the lookup by name found every attribute, and
    // `start` marks where to cut back to if it did not.
    int written = 0;
    const qsizetype start = out.size();
    if (e.tagName() == frameTag && count <= frameNames.size()) {
        for (const QString &name : frameNames) {
            // attributeNode() is not const, so it is called on a copy; a copied QDomElement still
            // refers to the same node.
            const QDomAttr attr = QDomElement(e).attributeNode(name);
            if (attr.isNull())
                continue;
            out += QLatin1Char(' ');
            out += name;
            out += QLatin1String("=\"");
            appendEscaped(out, attr.value());
            out += QLatin1Char('"');
            ++written;
        }
    }
    // Other elements get here with `written` at 0. So does a Frame with an unlisted attribute: of
    // 6 attributes 5 are found, the text is cut back to `start`, and all 6 are written by
    // position. Without the cut the 5 would appear twice.
    if (written != count) {
        out.truncate(start);
        for (int i = 0; i < count; ++i) {
            const QDomAttr attr = attrs.item(i).toAttr();
            out += QLatin1Char(' ');
            out += attr.name();
            out += QLatin1String("=\"");
            appendEscaped(out, attr.value());
            out += QLatin1Char('"');
        }
    }
    if (!e.hasChildNodes()) {
        out += QLatin1String("/>\n");
        return true;
    }
    out += QLatin1String(">\n");
    for (QDomNode child = e.firstChild(); !child.isNull(); child = child.nextSibling()) {
        // Text, comments and other non-element nodes end the attempt. `out` then holds a
        // half-written document, which serialize throws away.
        if (!child.isElement() || !appendElement(out, child.toElement(), depth + 1))
            return false;
    }
    out += QString(depth * 4, QLatin1Char(' '));
    out += QLatin1String("</");
    out += e.tagName();
    out += QLatin1String(">\n");
    return true;
}

// The document as QDomDocument::toByteArray(4) writes it, built in one string: several times
// faster for a project of many frames.
QByteArray serialize(const QDomDocument &doc)
{
    QString out;
    const QDomNodeList top = doc.childNodes();
    const QDomElement root = doc.documentElement();
    // A declaration, comment or document type beside the root makes more than one top node, and
    // such a document is left to Qt's own writer.
    if (top.count() == 1 && !root.isNull()) {
        // An estimate to avoid repeated growth: 2000 child elements reserve 256 + 2000 * 160 =
        // 320256 characters. A longer document still fits, as the string grows.
        out.reserve(256 + root.childNodes().count() * 160);
        if (appendElement(out, root, 0))
            return out.toUtf8();
    }
    // Starts again from the document, so nothing of a failed attempt gets into the result.
    return doc.toByteArray(4);
}

} // namespace

// ---- writer

bool ProjectXml::isXmlChar(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x20)
        return u == u'\t' || u == u'\n' || u == u'\r';
    return !c.isSurrogate() && u != 0xFFFE && u != 0xFFFF;
}

// Applies the same replacement as appendEscaped but escapes nothing. One unit is replaced by one
// unit, so the length stays the same; a valid pair is skipped whole.
QString ProjectXml::xmlText(const QString &text)
{
    QString clean = text;
    for (qsizetype i = 0; i < clean.size(); ++i) {
        if (clean.at(i).isHighSurrogate() && i + 1 < clean.size() && clean.at(i + 1).isLowSurrogate()) {
            ++i;
            continue;
        }
        if (!isXmlChar(clean.at(i)))
            clean[i] = QChar::ReplacementCharacter;
    }
    return clean;
}

// Gives the shortest text that reads back as the same double, with "." as the decimal point
// whatever the user's locale: 0.1 becomes "0.1". realAttribute reads it with the same convention.
QString ProjectXml::realText(double value)
{
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

// Whatever `doc` held is dropped. With `withFrames` false the document holds the settings only,
// and appendFrameElement can add frames to the returned root. The attribute names must match those
// in applySettings, which silently keeps the current value for a name it does not find.
QDomElement ProjectXml::buildDocument(QDomDocument &doc, const WebcamGlobal &g, const FramesModel &m,
                                      int lightboxMode, bool withFrames)
{
    doc.clear();
    QDomElement root = doc.createElement(projectRootTag);
    doc.appendChild(root);

    QDomElement version = doc.createElement(versionTag);
    version.setAttribute(versionMajorAttr, versionMajor);
    version.setAttribute(versionMinorAttr, versionMinor);
    version.setAttribute(versionBugfixAttr, versionBugfix);
    version.setAttribute(versionDevelAttr, 0);
    version.setAttribute(QStringLiteral("mod"), editionName);
    root.appendChild(version);

    QDomElement fs = doc.createElement(frameSettingsTag);
    fs.setAttribute(QStringLiteral("frameWidth"), g.cropAreaW());
    fs.setAttribute(QStringLiteral("frameHeight"), g.cropAreaH());
    setBool(fs, QStringLiteral("cropAreaOn"), g.cropAreaOn());
    setBool(fs, QStringLiteral("techInfoOn"), g.techInfoOn());
    setBool(fs, QStringLiteral("gridOn"), g.gridOn());
    setBool(fs, QStringLiteral("crossOn"), g.crossOn());
    setBool(fs, QStringLiteral("marginsOn"), g.marginsOn());
    setBool(fs, QStringLiteral("guidesOn"), g.guidesOn());
    fs.setAttribute(QStringLiteral("gridHStep"), g.gridHStep());
    fs.setAttribute(QStringLiteral("gridVStep"), g.gridVStep());
    setBool(fs, QStringLiteral("crop"), g.crop());
    setBool(fs, QStringLiteral("grayscale"), g.grayscale());
    setBool(fs, QStringLiteral("rotate"), g.rotate());
    setBool(fs, QStringLiteral("smoothRender"), g.smoothRender());
    fs.setAttribute(QStringLiteral("marginsOpacity"), realText(g.marginsOpacity()));
    setBool(fs, QStringLiteral("previewImageMirror"), g.previewImageMirror());
    fs.setAttribute(QStringLiteral("previewImageShiftX"), g.previewImageShiftX());
    fs.setAttribute(QStringLiteral("previewImageShiftY"), g.previewImageShiftY());
    setBool(fs, QStringLiteral("scalePreviewImage"), g.previewImageScaled());
    fs.setAttribute(QStringLiteral("stackDepth"), g.stackDepth());
    fs.setAttribute(QStringLiteral("ramPreviewWidth"), g.ramPreviewWidth());
    fs.setAttribute(QStringLiteral("ramPreviewHeight"), g.ramPreviewHeight());
    setBool(fs, QStringLiteral("resize"), g.resize());
    setBool(fs, QStringLiteral("useFrameNameMask"), g.useFrameNameMask());
    // Cleaned with the same arguments as in applySettings, so the prefix in the file already has
    // the form the reader would give it.
    fs.setAttribute(QStringLiteral("frameNamePrefix"), Ek::cleanStr(g.frameNameMask(), true, true));
    fs.setAttribute(QStringLiteral("startIndex"), m.startIndex());
    fs.setAttribute(QStringLiteral("flipFlopDuration"), realText(m.flipFlopDuartion()));
    fs.setAttribute(QStringLiteral("timelineRangeStart"), m.timelineRangeStart());
    fs.setAttribute(QStringLiteral("timelineRangeEnd"), m.timelineRangeEnd());
    fs.setAttribute(QStringLiteral("currentIndex"), m.currentIndex());
    setBool(fs, QStringLiteral("ramPreviewLoop"), m.loop());
    fs.setAttribute(QStringLiteral("lightboxMode"), lightboxMode);
    root.appendChild(fs);

    QDomElement cam = doc.createElement(canonCameraSettingsTag);
    const QVariantMap settings = g.cameraSettings();
    // All four attributes are written each time; a key missing from the settings gives an empty
    // text.
    for (const char *key : {"Av", "Tv", "WB", "ISO"}) {
        const QString k = QString::fromLatin1(key);
        cam.setAttribute(k, settings.value(k).toString());
    }
    // A missing key gives the minimum temperature. A value that is there but is no number fails
    // toInt, and the attribute is then left out.
    const QVariant wbTemp = settings.value(QStringLiteral("WBtemp"), minColorTemperature);
    bool ok = false;
    const int wb = wbTemp.toInt(&ok);
    if (ok)
        cam.setAttribute(QStringLiteral("WBtemp"), wb);
    root.appendChild(cam);

    QDomElement render = doc.createElement(renderVideoSettingsTag);
    // The flag is stored in FrameSettings as well. applySettings handles this section later, so a
    // readable value here is the one that is set last.
    setBool(render, QStringLiteral("crop"), g.crop());
    render.setAttribute(QStringLiteral("bitrate"), g.renderBitrate());
    setBool(render, QStringLiteral("timecode"), g.renderTimecode());
    render.setAttribute(QStringLiteral("fps"), m.timelineFps());
    render.setAttribute(QStringLiteral("playerRangeStart"), g.playerRangeStart());
    render.setAttribute(QStringLiteral("playerRangeEnd"), g.playerRangeEnd());
    setBool(render, QStringLiteral("exportFramesInRangeOnly"), g.exportFramesInRangeOnly());
    render.setAttribute(QStringLiteral("exportPicFormat"), g.exportPicFormat());
    render.setAttribute(QStringLiteral("exportPath"), g.exportPath());
    setBool(render, QStringLiteral("translitOn"), g.translitOn());
    root.appendChild(render);

    QDomElement info = doc.createElement(projectInfoTag);
    info.setAttribute(QStringLiteral("authorName"), g.authorName());
    info.setAttribute(QStringLiteral("authorSurname"), g.authorSurname());
    info.setAttribute(QStringLiteral("authorMiddleName"), g.authorMiddleName());
    info.setAttribute(QStringLiteral("movieTitle"), g.movieTitle());
    info.setAttribute(QStringLiteral("movieDirector"), g.movieDirector());
    info.setAttribute(QStringLiteral("movieScene"), g.movieScene());
    info.setAttribute(QStringLiteral("movieLayer"), g.movieLayer());
    root.appendChild(info);

    if (withFrames) {
        for (const Frame &f : m.frames())
            appendFrameElement(doc, root, f);
    }
    return root;
}

// The names are written even when empty; readFrame leaves an empty name out of its result again.
void ProjectXml::appendFrameElement(QDomDocument &doc, QDomElement &root, const Frame &f)
{
    QDomElement e = doc.createElement(frameTag);
    e.setAttribute(QStringLiteral("capTumb"), f.capTumb);
    e.setAttribute(QStringLiteral("capFull"), f.capFull);
    e.setAttribute(QStringLiteral("refTumb"), f.refTumb);
    e.setAttribute(QStringLiteral("refFull"), f.refFull);
    setBool(e, QStringLiteral("mirrored"), f.mirrored);
    // A number and not a flag: readFrame takes -1 when the attribute is absent, so it must not go
    // through setBool.
    e.setAttribute(QStringLiteral("static"), f.staticState);
    // Left out for 0 and below, and readFrame passes on only a phase above 0, so both sides treat
    // an absent phase alike.
    if (f.phase > 0)
        e.setAttribute(QStringLiteral("phase"), f.phase);
    root.appendChild(e);
}

// Makes writeDocument fail for any document larger than `bytes`; a negative value lifts the limit.
// It holds for the whole process until it is set again.
void ProjectXml::setWriteLimitForTests(qint64 bytes)
{
    writeLimit = bytes;
}

bool ProjectXml::writeDocument(const QDomDocument &doc, const QString &path)
{
    const QByteArray data = serialize(doc);
    // Read once, so that both comparisons see the same value. With a limit of 100 a document of
    // 101 bytes fails before the file is touched, while one of 100 bytes is written.
    const qint64 limit = writeLimit;
    if (limit >= 0 && limit < data.size()) {
        qDebug().noquote() << QStringLiteral("Failed to write file '%1': cut short for a test").arg(path);
        return false;
    }
    QString error;
    bool opened = false;
    // Nothing replaces the previous file unless every byte of the new one is on the disk.
    if (FileWriter::write(path, data, &error, &opened))
        return true;
    // A file that could not be opened logs two messages, this one and the general one below with
    // the error text.
    if (!opened)
        qDebug().noquote() << QStringLiteral("Failed to open file '%1' for writing").arg(path);
    qDebug().noquote() << QStringLiteral("Failed to write file '%1': %2").arg(path, error);
    return false;
}

// ---- reader

bool ProjectXml::parse(const QByteArray &data, QDomDocument &doc, QString *error)
{
    doc.clear();
    QString message;
    int line = 0;
    int column = 0;
    // `false` turns namespace processing off, so tag names stay exactly as written in the file,
    // and they are compared in that form.
    if (doc.setContent(data, false, &message, &line, &column))
        return true;
    if (error)
        *error = message + tr(" at line %1, column %2").arg(line).arg(column);
    return false;
}

// Accepts the current root tag with a high enough major version, or the legacy root tag with a
// version from 2.0 up to but not including 3.0. Anything else comes back with a message and
// without a `result` set here.
ProjectXml::VersionCheck ProjectXml::checkVersion(const QDomElement &root)
{
    VersionCheck check;
    const QDomElement version = firstElement(root, versionTag);
    if (version.isNull()) {
        check.message = QStringLiteral("No 'Version' node");
        return check;
    }
    const QString legacyAttr = QStringLiteral("ver");
    // One of the two attributes is enough at this point; which one counts is decided by the root
    // tag below.
    if (!version.hasAttribute(versionMajorAttr) && !version.hasAttribute(legacyAttr)) {
        check.message = tr("Unrecognized project version. Version attribute not found");
        return check;
    }
    bool ok = false;
    // An absent or unreadable major number counts as 0 and goes on to the comparison with the
    // minimum. A legacy file, which may carry only "ver", passes through here that way.
    int major = version.attribute(versionMajorAttr).toInt(&ok, 10);
    if (!ok)
        major = 0;
    if (root.tagName() == projectRootTag && major >= versionMajorMin) {
        check.result = Ek::FileIsOk;
        return check;
    }
    // "2.5" is reported as a legacy version to convert, while "3.0" is refused. A text that is no
    // number is reported as version 0.
    if (root.tagName() == legacyRootTag) {
        double ver = version.attribute(legacyAttr).toDouble(&ok);
        if (!ok) {
            ver = 0;
            check.message = tr("Wrong version number for legacy project (%1)").arg(QString::number(ver));
        } else if (ver >= 2.0 && ver < 3.0) {
            check.message = tr("Legacy version (%1). Converting...").arg(QString::number(ver));
            check.result = Ek::LegacyFile;
            return check;
        } else {
            check.message = tr("Unrecognized project version (%1)").arg(QString::number(ver));
        }
    } else {
        check.message = tr("Unrecognized root tag name, unrecognized version tag or version number");
    }
    // Reached only when the project is refused; both accepted cases have returned by now.
    qDebug() << QStringLiteral("Version %1").arg(major);
    return check;
}

// Takes the sections one by one, and a missing section leaves its settings as they are.
// `setLightboxMode` and `warn` may be empty. The current values of `g` and `m` serve as defaults,
// so the outcome depends on their state before the call.
void ProjectXml::applySettings(const QDomElement &root, WebcamGlobal *g, FramesModel *m,
                               int lightboxMode, const std::function<void(int)> &setLightboxMode,
                               const std::function<void(const QString &)> &warn)
{
    const QDomElement fsElement = firstElement(root, frameSettingsTag);
    if (fsElement.isNull()) {
        qDebug().noquote() << QStringLiteral("Cannot find FrameSettings in project file");
    } else {
        // Every value but the lightbox mode is read before the first setter runs. The fallbacks
        // are thus the values from before this section, even if a setter changes another property
        // on the way.
        const AttributeMap a = attributes(fsElement);
        const int cropAreaW = intAttribute(a, QStringLiteral("frameWidth"), g->cropAreaW());
        const int cropAreaH = intAttribute(a, QStringLiteral("frameHeight"), g->cropAreaH());
        const bool cropAreaOn = readBool(a, QStringLiteral("cropAreaOn"), g->cropAreaOn());
        const bool techInfoOn = readBool(a, QStringLiteral("techInfoOn"), g->techInfoOn());
        const bool gridOn = readBool(a, QStringLiteral("gridOn"), g->gridOn());
        const bool crossOn = readBool(a, QStringLiteral("crossOn"), g->crossOn());
        const bool marginsOn = readBool(a, QStringLiteral("marginsOn"), g->marginsOn());
        const bool guidesOn = readBool(a, QStringLiteral("guidesOn"), g->guidesOn());
        const int gridHStep = intAttribute(a, QStringLiteral("gridHStep"), g->gridHStep());
        const int gridVStep = intAttribute(a, QStringLiteral("gridVStep"), g->gridVStep());
        const bool crop = readBool(a, QStringLiteral("crop"), g->crop());
        const bool grayscale = readBool(a, QStringLiteral("grayscale"), g->grayscale());
        const bool rotate = readBool(a, QStringLiteral("rotate"), g->rotate());
        const bool smoothRender = readBool(a, QStringLiteral("smoothRender"), g->smoothRender());
        const double marginsOpacity = realAttribute(a, QStringLiteral("marginsOpacity"), g->marginsOpacity());
        const bool mirror = readBool(a, QStringLiteral("previewImageMirror"), g->previewImageMirror());
        const int shiftX = intAttribute(a, QStringLiteral("previewImageShiftX"), g->previewImageShiftX());
        const int shiftY = intAttribute(a, QStringLiteral("previewImageShiftY"), g->previewImageShiftY());
        const bool scaled = readBool(a, QStringLiteral("scalePreviewImage"), g->previewImageScaled());
        const int stackDepth = intAttribute(a, QStringLiteral("stackDepth"), g->stackDepth());
        const int ramW = intAttribute(a, QStringLiteral("ramPreviewWidth"), g->ramPreviewWidth());
        const int ramH = intAttribute(a, QStringLiteral("ramPreviewHeight"), g->ramPreviewHeight());
        const bool resize = readBool(a, QStringLiteral("resize"), g->resize());
        const bool useMask = readBool(a, QStringLiteral("useFrameNameMask"), g->useFrameNameMask());
        // The prefix becomes part of file names: cleaned like the writer cleans it.
        const QString mask = Ek::cleanStr(frameAttribute(a, QStringLiteral("frameNamePrefix"), false), true, true);
        const int startIndex = intAttribute(a, QStringLiteral("startIndex"), m->startIndex());
        const double flipFlop = realAttribute(a, QStringLiteral("flipFlopDuration"), m->flipFlopDuartion());
        const int rangeStart = intAttribute(a, QStringLiteral("timelineRangeStart"), m->timelineRangeStart());
        const int rangeEnd = intAttribute(a, QStringLiteral("timelineRangeEnd"), m->timelineRangeEnd());
        const bool loop = readBool(a, QStringLiteral("ramPreviewLoop"), m->loop());

        g->setCropAreaW(cropAreaW);
        g->setCropAreaH(cropAreaH);
        g->setCropAreaOn(cropAreaOn);
        g->setGridOn(gridOn);
        g->setGuidesOn(guidesOn);
        g->setCrossOn(crossOn);
        g->setMarginsOn(marginsOn);
        g->setGridHStep(gridHStep);
        g->setGridVStep(gridVStep);
        g->setCrop(crop);
        g->setGrayscale(grayscale);
        g->setRotate(rotate);
        g->setSmoothRender(smoothRender);
        g->setMarginsOpacity(marginsOpacity);
        g->setPreviewImageMirror(mirror);
        g->setPreviewImageShiftX(shiftX);
        g->setPreviewImageShiftY(shiftY);
        g->setPreviewImageScaled(scaled);
        g->setStackDepth(stackDepth);
        g->setRamPreviewWidth(ramW);
        g->setRamPreviewHeight(ramH);
        g->setTechInfoOn(techInfoOn);
        g->setResize(resize);
        g->setUseFrameNameMask(useMask);
        g->setFrameNameMask(mask);
        m->setStartIndex(startIndex);
        m->setLoop(loop);
        // Rounded to a whole number, halves upwards: 2.4 gives 2 and 2.5 gives 3.
        m->setFlipFlopDuartion(std::floor(flipFlop + 0.5));
        m->setTimelineRangeEnd(rangeEnd);
        m->setTimelineRangeStart(rangeStart);
        // Not part of `g` or `m`, so the caller passes the current mode, which is used as the
        // default, and a function to set it.
        if (setLightboxMode)
            setLightboxMode(intAttribute(a, QStringLiteral("lightboxMode"), lightboxMode));
    }

    const QDomElement camElement = firstElement(root, canonCameraSettingsTag);
    if (camElement.isNull()) {
        qDebug().noquote() << QStringLiteral("Cannot find CanonCameraSettings in project file");
    } else {
        const AttributeMap a = attributes(camElement);
        QVariantMap settings;
        // The new map always has these four keys, with an empty text for one that the file lacks.
        // Here no current value is kept.
        for (const char *key : {"Av", "Tv", "WB", "ISO"}) {
            const QString k = QString::fromLatin1(key);
            settings.insert(k, a.value(k));
        }
        g->setCameraSettings(settings);
        g->emitCameraSettingsJustLoaded();
    }

    const QDomElement renderElement = firstElement(root, renderVideoSettingsTag);
    if (renderElement.isNull()) {
        qDebug().noquote() << QStringLiteral("Cannot find RenderVideoSettings in project file");
    } else {
        const AttributeMap a = attributes(renderElement);
        // Falls back to the flag as it stands after the FrameSettings section was applied, not to
        // the one from before the load.
        const bool crop = readBool(a, QStringLiteral("crop"), g->crop());
        const int bitrate = intAttribute(a, QStringLiteral("bitrate"), g->renderBitrate());
        const bool timecode = readBool(a, QStringLiteral("timecode"), g->renderTimecode());
        const int fps = intAttribute(a, QStringLiteral("fps"), m->timelineFps());
        const int playerStart = intAttribute(a, QStringLiteral("playerRangeStart"), g->playerRangeStart());
        const int playerEnd = intAttribute(a, QStringLiteral("playerRangeEnd"), g->playerRangeEnd());
        const bool inRange = readBool(a, QStringLiteral("exportFramesInRangeOnly"), g->exportFramesInRangeOnly());
        const int format = intAttribute(a, QStringLiteral("exportPicFormat"), g->exportPicFormat());
        // Only an existing folder is taken as the export folder.
        QString exportPath = a.value(QStringLiteral("exportPath"));
        // A folder that is gone is told through `warn` with its original path and then cleared. An
        // absent attribute clears the export path too, but without a warning.
        if (!exportPath.isEmpty() && !QFileInfo(exportPath).isDir()) {
            if (warn)
                warn(exportPath);
            exportPath.clear();
        }
        const bool translit = readBool(a, QStringLiteral("translitOn"), g->translitOn());

        g->setCrop(crop);
        g->setRenderBitrate(bitrate);
        g->setRenderTimecode(timecode);
        g->setPlayerRangeStart(playerStart);
        g->setPlayerRangeEnd(playerEnd);
        g->setExportFramesInRangeOnly(inRange);
        g->setExportPicFormat(format);
        g->setExportPath(exportPath);
        g->setTranslitOn(translit);
        m->setTimelineFps(fps);
    }

    const QDomElement infoElement = firstElement(root, projectInfoTag);
    // Unlike the numbers and flags above, these texts have no fallback: once the section exists,
    // an absent attribute empties its field, so nothing of the previous project remains in it. A
    // missing section changes nothing and is not logged.
    if (!infoElement.isNull()) {
        const AttributeMap a = attributes(infoElement);
        g->setAuthorName(a.value(QStringLiteral("authorName")));
        g->setAuthorSurname(a.value(QStringLiteral("authorSurname")));
        g->setAuthorMiddleName(a.value(QStringLiteral("authorMiddleName")));
        g->setMovieTitle(a.value(QStringLiteral("movieTitle")));
        g->setMovieDirector(a.value(QStringLiteral("movieDirector")));
        g->setMovieScene(a.value(QStringLiteral("movieScene")));
        g->setMovieLayer(a.value(QStringLiteral("movieLayer")));
    }
}

// Copies all attributes, whatever their names, so the map stays valid after the document is
// cleared. A null element gives an empty map.
AttributeMap ProjectXml::attributes(const QDomElement &element)
{
    AttributeMap map;
    const QDomNamedNodeMap attrs = element.attributes();
    const int n = attrs.count();
    map.reserve(n);
    for (int i = 0; i < n; ++i) {
        const QDomAttr attr = attrs.item(i).toAttr();
        map.insert(attr.name(), attr.value());
    }
    return map;
}

// Finds Frame elements at any depth below `root`, also inside another Frame; `root` itself is not
// tested. The order of the list is the document order. A root without children gives an empty
// list.
QList<AttributeMap> ProjectXml::frameAttributes(const QDomNode &root)
{
    QList<AttributeMap> list;
    // One walk in document order.
    QDomNode node = root.firstChild();
    while (!node.isNull()) {
        if (node.isElement() && node.nodeName() == frameTag)
            list.append(frameElementAttributes(node.toElement()));
        // Goes down before going sideways, so a parent comes before its children. The walk uses no
        // recursion, so deep nesting costs no stack.
        if (node.hasChildNodes()) {
            node = node.firstChild();
            continue;
        }
        // At the end of a level, climbs until some ancestor has a next sibling. With root(A(B), C)
        // the walk goes A, B, back up to A, then C.
        while (node.nextSibling().isNull()) {
            node = node.parentNode();
            // Being back at `root` means that everything below it was visited. Without this test
            // the walk would go on to the siblings of `root`.
            if (node.isNull() || node == root)
                return list;
        }
        node = node.nextSibling();
    }
    return list;
}

int ProjectXml::intAttribute(const AttributeMap &attrs, const QString &name, int defaultValue)
{
    const auto it = attrs.constFind(name);
    if (it == attrs.constEnd())
        return defaultValue;
    bool ok = false;
    // Base 10 is fixed: "010" is 10, while "0x10", "3.5", an empty text and a number beyond the
    // int range all give the default. Negative numbers are accepted.
    const int value = it.value().toInt(&ok, 10);
    return ok ? value : defaultValue;
}

double ProjectXml::realAttribute(const AttributeMap &attrs, const QString &name, double defaultValue)
{
    const auto it = attrs.constFind(name);
    if (it == attrs.constEnd())
        return defaultValue;
    bool ok = false;
    const double value = it.value().toDouble(&ok);
    // Only zero and above is taken: "-0.5" gives the default, and so does "nan", for which the
    // comparison is false.
    return (ok && value >= 0) ? value : defaultValue;
}

// With `checkPath` false the stored text comes back untested, and `folders` and `missing` play no
// part. With it true, an empty result can mean an absent attribute, an empty name or a picture
// that was refused or not found.
QString ProjectXml::frameAttribute(const AttributeMap &attrs, const QString &name, bool checkPath,
                                   const FrameFolders &folders, QStringList *missing)
{
    const auto it = attrs.constFind(name);
    if (it == attrs.constEnd())
        return QString();
    return checkPath ? checkImagePath(it.value(), name, folders, missing) : it.value();
}

// Returns the name as stored, not the full path, or an empty string when it cannot be used. An
// empty name is no picture and is not added to `missing`.
QString ProjectXml::checkImagePath(const QString &value, const QString &name, const FrameFolders &folders,
                                   QStringList *missing)
{
    if (value.isEmpty())
        return QString();
    QString folder;
    bool picture = true;
    if (name == QLatin1String("capTumb"))
        folder = folders.capTumb;
    else if (name == QLatin1String("refTumb"))
        folder = folders.refTumb;
    else if (name == QLatin1String("capFull"))
        folder = folders.capFull;
    else if (name == QLatin1String("refFull"))
        folder = folders.refFull;
    else
        picture = false;
    // The folder must end with "/", as nothing is put between: "/p/film_files/cap/" + "0001.jpg".
    // For an attribute that is not one of the four pictures, the value itself is taken as the
    // path.
    const QString fullPath = picture ? folder + QDir::cleanPath(value) : value;
    // A picture name must stay inside its folder.
    const bool allowed = !picture || ProjectPaths::isBareFileName(value);
    // A refused name never reaches the disk, because `allowed` is tested first.
    if (allowed && QFileInfo::exists(fullPath))
        return value;
    // Refused names are listed along with missing files, so the list alone does not tell the two
    // cases apart.
    if (missing)
        missing->append(fullPath);
    return QString();
}

// Uses only the map and the folders, not the DOM, so it can run on another thread than the one
// that holds the document. For a capFull "0003.jpg" that is not on the disk, the result has that
// name, `capfullmissing` true and the full path in `missingPaths`.
FrameRead ProjectXml::readFrame(const AttributeMap &a, const FrameFolders &folders)
{
    FrameRead read;
    // A picture that is not there (a drive not mounted, a file moved away) keeps its name, so
    // that the project still names it when it comes back; a name that may not be used goes.
    const auto picture = [&](const QString &name, bool *found = nullptr) {
        // This lookup only finds out whether the file is there and notes a missing path; the name
        // itself is fetched again below without the check.
        const bool there = !frameAttribute(a, name, true, folders, &read.missingPaths).isEmpty();
        if (found)
            *found = there;
        const QString value = frameAttribute(a, name, false);
        return ProjectPaths::isBareFileName(value) ? value : QString();
    };
    bool capFullFound = false;
    bool refFullFound = false;
    const QString capTumb = picture(QStringLiteral("capTumb"));
    const QString capFull = picture(QStringLiteral("capFull"), &capFullFound);
    const QString refTumb = picture(QStringLiteral("refTumb"));
    const QString refFull = picture(QStringLiteral("refFull"), &refFullFound);

    QVariantMap &f = read.frame;
    if (!capTumb.isEmpty())
        f.insert(QStringLiteral("capTumb"), capTumb);
    if (!capFull.isEmpty())
        f.insert(QStringLiteral("capFull"), capFull);
    // Always present, and also true when the frame names no such picture, so it does not by itself
    // mean that a file was lost.
    f.insert(QStringLiteral("capfullmissing"), !capFullFound);
    if (!refTumb.isEmpty())
        f.insert(QStringLiteral("refTumb"), refTumb);
    if (!refFull.isEmpty())
        f.insert(QStringLiteral("refFull"), refFull);
    f.insert(QStringLiteral("reffullmissing"), !refFullFound);
    const int mirrored = intAttribute(a, QStringLiteral("mirrored"), 0);
    const int phase = intAttribute(a, QStringLiteral("phase"), 0);
    // An absent or unreadable state becomes -1, which keeps it apart from a stored 0.
    const int staticState = intAttribute(a, QStringLiteral("static"), -1);
    f.insert(QStringLiteral("mirrored"), mirrored != 0);
    f.insert(QStringLiteral("static"), staticState);
    if (phase > 0)
        f.insert(QStringLiteral("phase"), phase);
    return read;
}

// Collects the file names that the frames still use. A side that is not asked for has empty lists,
// so `captured` and `reference` are passed on to tell "not looked at" from "nothing used";
// `hasFrames` does the same for a project without frames.
CleanupKeepLists ProjectXml::keepLists(const QList<AttributeMap> &frames, bool captured, bool reference)
{
    CleanupKeepLists lists;
    lists.hasFrames = !frames.isEmpty();
    lists.captured = captured;
    lists.reference = reference;
    for (const AttributeMap &a : frames) {
        if (captured) {
            // The names go in as they stand in the project file, whether or not the files exist,
            // so a picture that is missing for the moment is still listed.
            const auto full = a.constFind(QStringLiteral("capFull"));
            if (full != a.constEnd()) {
                lists.capFull << full.value();
                // The TIFF name is derived from the full picture by replacing what follows the
                // last ".": "a.b.jpg" becomes "a.b." plus `tiffExt`. A name without a "." is
                // listed unchanged.
                const qsizetype dot = full.value().lastIndexOf(QLatin1Char('.'));
                lists.capTiff << (dot < 0 ? full.value() : full.value().left(dot) + QLatin1Char('.') + tiffExt);
            }
            const auto tumb = a.constFind(QStringLiteral("capTumb"));
            if (tumb != a.constEnd())
                lists.capTumb << tumb.value();
        }
        if (reference) {
            const auto full = a.constFind(QStringLiteral("refFull"));
            if (full != a.constEnd())
                lists.refFull << full.value();
            const auto tumb = a.constFind(QStringLiteral("refTumb"));
            if (tumb != a.constEnd())
                lists.refTumb << tumb.value();
        }
    }
    return lists;
}
