#pragma once

#include <QColor>
#include <QDir>
#include <QSize>
#include <QString>
#include <QStringList>

// Program-wide constants shared by every subsystem.
//
// The QString, QSize, QColor and QStringList constants are built during static initialisation
// of globalconstants.cpp. Read them from functions only, never from another file's static
// initialisers (their order across files is unspecified). The numeric constants and the folder
// listing filters are compile-time constants and may be used anywhere.

// Identity and version
extern const QString appName;
extern const QString editionName;
extern const QString productEditionName; // appName + " " + editionName
extern const QString vendorName;
extern const QString vendorWebsite;
extern const QString appWebsiteRu; // for the locale "ru_RU"
extern const QString appWebsiteIntl; // for every other locale
inline constexpr int versionMajor = 3;
inline constexpr int versionMinor = 7;
inline constexpr int versionBugfix = 3;
inline constexpr int versionDevel = 0;
extern const QString versionText; // "Kelvora Pellar 3.7.3.0"
extern const QStringList knownLocales;
extern const QString defaultProjectName;

// Paths and pictures
extern const QString pathSeparator;
extern const QString fileUrlPrefix; // "file://": prefixed to an absolute path it gives a file URL
extern const QString emptyFrameImage;
extern const QString DefaultImgPath;
extern const QString docsDirName;

// Project folders, file-name parts and suffixes
extern const QString capturedDirName;
extern const QString refernceDirName;
extern const QString thumbsDirName;
extern const QString tiffDirName;
extern const QString tiffExt;
extern const QString videoDirName;
extern const QString tmpDirName;
extern const QString contentDirSuffix;
extern const QString fullFrameLabel;
extern const QString thumbFrameLabel;
extern const QString defaultFrameExt;
extern const QString defaultThumbExt;
extern const QString aviExt;
extern const QString defaultRenderFileName;
extern const QString projectSuffix;
extern const QString legacyProjectSuffix;

// Project file element and attribute names
extern const QString versionTag;
extern const QString frameSettingsTag;
extern const QString renderVideoSettingsTag;
extern const QString canonCameraSettingsTag;
extern const QString projectInfoTag;
extern const QString frameTag;
extern const QString projectRootTag;
extern const QString legacyRootTag;
extern const QString versionMajorAttr;
extern const QString versionMinorAttr;
extern const QString versionBugfixAttr;
extern const QString versionDevelAttr;

// Name patterns: blank-separated wildcards
extern const QString imagePatternsThumbs;
extern const QString imagePatterns;
extern const QString imagePatternsTiff;
extern const QString videoFilePatterns;

// File-dialog filter pieces; each ends with ";;" so that filters can be chained
extern const QString pdfExt;
extern const QString htmlExt;
extern const QString filterTailProjectsAll;
extern const QString filterTailProjects;
extern const QString filterTailVideo;
extern const QString filterTailAudio;
extern const QString filterTailPdf;
extern const QString filterTailHtml;
extern const QString filterTailImages;

// Video format identifiers
extern const QString VideoFormatMPEG4;
extern const QString VideoFormatOGV;
extern const QString VideoFormatWEBM;
extern const QString VideoFormatAPNG;
extern const QString VideoFormatWEBP;
extern const QString VideoFormatRAW;

// Settings keys
extern const QString lastProjDirPathKey;
extern const QString LastProjectsKey;
extern const QString lastVideoDirKey;
extern const QString lastCapImportImgDirKey;
extern const QString lastRefImportImgDirKey;
extern const QString lastPdfDirKey;
extern const QString BookmarksGroupKey;
extern const QString LanguageLocaleKey;

// Time stamp format: two-digit year, month, day, 24-hour hour, minute, second
extern const QString timeStampFormat;

// Sizes, in pixels
extern const QSize minWindowSize;
extern const QSize thumbSize;

// Colours
extern const QColor globalFonColor;
extern const QColor activeColor;
extern const QColor controlsTextColor;
extern const QColor staticFrameColor;
extern const QColor staticFrameColorLight;
extern const QColor LinkColor;
extern const QColor LinkColor2;
extern const QColor LinkColor3;

// Camera settings map keys and image quality texts
extern const QStringList cameraSettingKeys;
extern const QString CanonCamImgQualityJPEG;
extern const QString CanonCamImgQualityRAW;
extern const QString CanonCamImgQualityRAWJPEG;

// Undo record keys
extern const QString undoKey;
extern const QString redoKey;

// Folder listing filters
inline constexpr QDir::Filters listFilesFilter =
        QDir::Files | QDir::Readable | QDir::NoSymLinks | QDir::NoDotAndDotDot;
inline constexpr QDir::Filters listFilesAndDirsFilter =
        QDir::Files | QDir::Dirs | QDir::Readable | QDir::NoSymLinks | QDir::NoDotAndDotDot;

// Limits and defaults
inline constexpr int autosaveDelayDefault = 180000; // ms
inline constexpr int autosaveDelayMinMs = autosaveDelayDefault;
inline constexpr int autosaveDelayMaxMs = 86400000; // ms, one day
inline constexpr int lastProjectsLimit = 8;
inline constexpr int startIndexMax = 30000; // largest frame-number start index
inline constexpr int dupliQuantityMin = 1;
inline constexpr int dupliQuantityMax = 9;
inline constexpr int guidMin = 10000000;
inline constexpr int guidMax = 99999999;
inline constexpr int maxFrameSize = 9000; // pixels, width and height
inline constexpr int exportJpegQuality = 80;
inline constexpr int exportVideoMinFrameWidth = 320;
inline constexpr int exportVideoMinFrameHeight = 280;
inline constexpr double flipFlopDurationDefault = 1000.0; // ms
inline constexpr int undoRecordsMax = 30;
inline constexpr int cameraThumbJpegQuality = 70;
inline constexpr int webcamFpsIntervalMs = 3000;
inline constexpr int versionMajorMin = 3; // lowest major version of a current project file
