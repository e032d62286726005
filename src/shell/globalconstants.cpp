/*
 * Supplies the fixed texts, sizes and colours that the header declares, each built once and
 * constant from then on. Some are assembled from others: the names and version numbers form
 * versionText, and the suffixes and wildcards form the filter tails that Ek's filter methods put
 * after a translated label. The header must be included here, because a const at namespace scope
 * has internal linkage unless an extern declaration comes first.
 */
#include "shell/globalconstants.h"

// Definitions follow the header's order: a constant built from others comes after them.

// Identity and version
const QString appName = QStringLiteral("Kelvora");
const QString editionName = QStringLiteral("Pellar");
// Evaluates to "Kelvora Pellar".
const QString productEditionName = appName + QLatin1Char(' ') + editionName;
const QString vendorName = QStringLiteral("Orbenia");
const QString vendorWebsite = QStringLiteral("https://orbenia.example/");
const QString appWebsiteRu = QStringLiteral("https://kelvora.example/ru/");
const QString appWebsiteIntl = QStringLiteral("https://kelvora.example/en/");
// The two-argument arg() fills %1 and %2 together; each later call fills the lowest place marker
// left, so the order of the calls decides which number lands where.
const QString versionText = QStringLiteral("%1 %2 %3.%4.%5.%6")
                                    .arg(appName, editionName)
                                    .arg(versionMajor)
                                    .arg(versionMinor)
                                    .arg(versionBugfix)
                                    .arg(versionDevel);
const QStringList knownLocales = {QStringLiteral("ru_RU"), QStringLiteral("en_US")};
const QString defaultProjectName = QStringLiteral("default");

// Paths and pictures
const QString pathSeparator = QStringLiteral("/");
const QString fileUrlPrefix = QStringLiteral("file://");
const QString emptyFrameImage = QStringLiteral("images/empty.gif");
const QString DefaultImgPath = QStringLiteral("images/noreference.png");
const QString docsDirName = QStringLiteral("userdocs");

// Project folders, file-name parts and suffixes
const QString capturedDirName = QStringLiteral("cap");
const QString refernceDirName = QStringLiteral("ref");
const QString thumbsDirName = QStringLiteral("tmb");
const QString tiffDirName = QStringLiteral("tiff");
// Extensions are kept without a dot, here and below; the code that builds a name or wildcard adds
// it, as the filter tails do with "*.".
const QString tiffExt = QStringLiteral("tiff");
const QString videoDirName = QStringLiteral("video");
const QString tmpDirName = QStringLiteral("tmp");
const QString contentDirSuffix = QStringLiteral("_files");
// This label and the next carry an underscore at both ends, so they can stand between two name
// parts without a further separator.
const QString fullFrameLabel = QStringLiteral("_norm_");
const QString thumbFrameLabel = QStringLiteral("_mini_");
const QString defaultFrameExt = QStringLiteral("jpg");
const QString defaultThumbExt = QStringLiteral("jpg");
const QString aviExt = QStringLiteral("avi");
const QString defaultRenderFileName = QStringLiteral("videotest");
// Both project filter tails are built from this text, so a change here also changes what the
// dialogs offer.
const QString projectSuffix = QStringLiteral("orvx");
// Enters the filter of openProjectFilter() but not that of projectFilesFilter().
const QString legacyProjectSuffix = QStringLiteral("orv");

// Project file element and attribute names
const QString versionTag = QStringLiteral("Version");
// XML names are case-sensitive, so a changed letter in any of these texts no longer matches the
// elements of files already written.
const QString frameSettingsTag = QStringLiteral("FrameSettings");
const QString renderVideoSettingsTag = QStringLiteral("RenderVideoSettings");
const QString canonCameraSettingsTag = QStringLiteral("CanonCameraSettings");
const QString projectInfoTag = QStringLiteral("ProjectInfo");
const QString frameTag = QStringLiteral("Frame");
const QString projectRootTag = QStringLiteral("KelvoraProject");
const QString legacyRootTag = QStringLiteral("Project");
const QString versionMajorAttr = QStringLiteral("major");
const QString versionMinorAttr = QStringLiteral("minor");
// The text is "bugfx", shorter than the identifier suggests; an attribute matches only this exact
// spelling.
const QString versionBugfixAttr = QStringLiteral("bugfx");
const QString versionDevelAttr = QStringLiteral("devel");

// Name patterns
const QString imagePatternsThumbs = QStringLiteral("*.png *.jpg *.bmp");
// Goes into filterTailImages as it stands; the blanks are what separates wildcards in a Qt dialog
// filter.
const QString imagePatterns = QStringLiteral("*.png *.jpg *.webp");
const QString imagePatternsTiff = QStringLiteral("*.png *.jpg *.webp *.tiff");
// Used unchanged inside filterTailVideo, so an extension added here also appears in the media
// files dialog.
const QString videoFilePatterns =
        QStringLiteral("*.avi *.ogg *.ogv *.webm *.flv *.mp4 *.mpeg *.mov *.wmv");

// File-dialog filter pieces
const QString pdfExt = QStringLiteral("pdf");
const QString htmlExt = QStringLiteral("HTML");
// Gives " (*.orvx *.orv);;". The leading blank parts it from the label put in front.
const QString filterTailProjectsAll =
        QStringLiteral(" (*.") + projectSuffix + QStringLiteral(" *.") + legacyProjectSuffix
        + QStringLiteral(");;");
// Gives " (*.orvx);;", the current suffix alone.
const QString filterTailProjects = QStringLiteral(" (*.") + projectSuffix + QStringLiteral(");;");
const QString filterTailVideo = QStringLiteral(" (") + videoFilePatterns + QStringLiteral(");;");
const QString filterTailAudio = QStringLiteral(" (*.mp3);;");
const QString filterTailPdf = QStringLiteral(" (*.") + pdfExt + QStringLiteral(");;");
const QString filterTailHtml = QStringLiteral(" (*.") + htmlExt + QStringLiteral(");;");
// Gives " (*.png *.jpg *.webp);;", so TIFF files are not offered under this filter.
const QString filterTailImages = QStringLiteral(" (") + imagePatterns + QStringLiteral(");;");

// Video format identifiers
const QString VideoFormatMPEG4 = QStringLiteral("mpeg");
const QString VideoFormatOGV = QStringLiteral("ogv");
const QString VideoFormatWEBM = QStringLiteral("webm");
const QString VideoFormatAPNG = QStringLiteral("apng");
const QString VideoFormatWEBP = QStringLiteral("webp");
const QString VideoFormatRAW = QStringLiteral("raw");

// Settings keys
const QString lastProjDirPathKey = QStringLiteral("lastprojdirpath");
// A stored setting is found by its exact key text; changing a key leaves the value saved under the
// old one unread.
const QString LastProjectsKey = QStringLiteral("lastprojects");
const QString lastVideoDirKey = QStringLiteral("lastvideodir");
const QString lastCapImportImgDirKey = QStringLiteral("lastcapimportimgdir");
const QString lastRefImportImgDirKey = QStringLiteral("lastrefimportimgdir");
const QString lastPdfDirKey = QStringLiteral("lastpdfdir");
const QString BookmarksGroupKey = QStringLiteral("bookmarks");
const QString LanguageLocaleKey = QStringLiteral("localename");

// Case matters to Qt: MM is the month, mm the minute. 5 March 2031, 14:07:09 gives "310305140709".
// The fixed twelve digits sort by time within a century, but two stamps taken in the same second
// are equal.
const QString timeStampFormat = QStringLiteral("yyMMddhhmmss");

// Sizes
const QSize minWindowSize(1024, 738);
// The sides are in the ratio 4:3.
const QSize thumbSize(88, 66);

// Colours
const QColor globalFonColor(QStringLiteral("#393939"));
// The digit pairs are red, green and blue, here 255, 153 and 0; with no alpha pair the colour is
// opaque.
const QColor activeColor(QStringLiteral("#FF9900"));
const QColor controlsTextColor(QStringLiteral("#888888"));
const QColor staticFrameColor(QStringLiteral("#305AA2"));
const QColor staticFrameColorLight(QStringLiteral("#497EC5"));
const QColor LinkColor(QStringLiteral("#3396FF"));
const QColor LinkColor2(QStringLiteral("#1372d7"));
const QColor LinkColor3(QStringLiteral("#1c5897"));

// Camera settings
const QStringList cameraSettingKeys = {
    QStringLiteral("AEMode"),   QStringLiteral("Av"),     QStringLiteral("Tv"),
    QStringLiteral("WB"),       QStringLiteral("ISO"),    QStringLiteral("WBtemp"),
    QStringLiteral("ExpoComp"), QStringLiteral("AFMode"), QStringLiteral("ImgType"),
};
const QString CanonCamImgQualityJPEG = QStringLiteral("JPEG");
const QString CanonCamImgQualityRAW = QStringLiteral("RAW");
// Contains both texts above, so the three must be told apart by comparing whole strings, not by
// searching for "RAW" or "JPEG".
const QString CanonCamImgQualityRAWJPEG = QStringLiteral("RAW+JPEG");

// Undo record keys
const QString undoKey = QStringLiteral("undo");
const QString redoKey = QStringLiteral("redo");
