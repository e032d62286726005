#pragma once

#include <QDomDocument>
#include <QDomElement>
#include <QHash>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>

struct Frame;
class FramesModel;
class WebcamGlobal;

// Plain copy of one element's attributes, so that pool tasks never touch the DOM.
using AttributeMap = QHash<QString, QString>;

// The four picture folders a frame's names are relative to, each ending with "/".
struct FrameFolders
{
    QString capFull;
    QString capTumb;
    QString refFull;
    QString refTumb;
};

// A frame map for FramesModel::appendFrame, with the full paths of the pictures that the frame
// names but that are missing (reported in the GUI thread when the frame is applied).
struct FrameRead
{
    QVariantMap frame;
    QStringList missingPaths;
};
Q_DECLARE_METATYPE(FrameRead)

// The names that the clean-up keeps, per folder.
struct CleanupKeepLists
{
    bool hasFrames = false;
    bool captured = false;
    bool reference = false;
    QStringList capFull;
    QStringList capTiff;
    QStringList capTumb;
    QStringList refFull;
    QStringList refTumb;
};

// The project file: an XML document with the root "KelvoraProject" holding Version,
// FrameSettings, CanonCameraSettings, RenderVideoSettings, ProjectInfo and one Frame per frame.
// Building, writing and parsing run in the GUI thread; readFrame() and checkImagePath() work on
// copies and may run on the pool.
class ProjectXml
{
public:
    // Version check results (Ek::OpenFileEvents values).
    struct VersionCheck
    {
        int result = 6;
        QString message; // for the user, empty when none
    };

    // ---- writer
    // Clears `doc` and fills it; without frames for a new project.
    static QDomElement buildDocument(QDomDocument &doc, const WebcamGlobal &global,
                                     const FramesModel &model, int lightboxMode, bool withFrames);
    static void appendFrameElement(QDomDocument &doc, QDomElement &root, const Frame &frame);
    // Writes through a temporary file that replaces `path` only once it is complete on the disk.
    static bool writeDocument(const QDomDocument &doc, const QString &path);
    // Test seam: a document longer than `bytes` is reported as not written, and nothing is
    // written; -1 turns it off.
    static void setWriteLimitForTests(qint64 bytes);

    // ---- reader
    // Parses `data`; on failure `error` gets the parser's message + " at line %1, column %2".
    static bool parse(const QByteArray &data, QDomDocument &doc, QString *error);
    static VersionCheck checkVersion(const QDomElement &root);
    // Applies the four settings elements; `warn` gets an export folder that does not exist.
    static void applySettings(const QDomElement &root, WebcamGlobal *global, FramesModel *model,
                              int lightboxMode, const std::function<void(int)> &setLightboxMode,
                              const std::function<void(const QString &)> &warn);

    static AttributeMap attributes(const QDomElement &element);
    // The attributes of every Frame element below the root, in document order.
    static QList<AttributeMap> frameAttributes(const QDomNode &root);

    static int intAttribute(const AttributeMap &attrs, const QString &name, int defaultValue);
    static double realAttribute(const AttributeMap &attrs, const QString &name, double defaultValue);
    static QString frameAttribute(const AttributeMap &attrs, const QString &name, bool checkPath,
                                  const FrameFolders &folders = {}, QStringList *missing = nullptr);
    // The stored value when its picture exists, else an empty string and the full path in
    // `missing`. A value that is not a bare file name counts as missing.
    static QString checkImagePath(const QString &value, const QString &name, const FrameFolders &folders,
                                  QStringList *missing);
    static FrameRead readFrame(const AttributeMap &attrs, const FrameFolders &folders);

    static CleanupKeepLists keepLists(const QList<AttributeMap> &frames, bool captured, bool reference);

    // Reals in their shortest exact form ("0.3").
    static QString realText(double value);
    // Whether XML 1.0 can hold the UTF-16 unit (a surrogate only as half of a pair).
    static bool isXmlChar(QChar c);
    // The text with every character XML 1.0 cannot hold replaced by U+FFFD.
    static QString xmlText(const QString &text);
};
