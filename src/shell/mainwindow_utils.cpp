/*
 * Helpers of the main window for the file system, the desktop and the QML scene: dialogs, path and
 * URL conversion, revealing files and removing folders. Two process-wide function holders stand
 * between the window and the desktop, and the static setters replace what they hold.
 * showInGraphicalShell first asks the file manager to select the item; if that fails, which may
 * only be known after the method has returned, it opens the containing folder, and if that fails
 * too it sends a message to the user. Text and number helpers mostly pass straight through to Ek.
 */
#include "shell/mainwindow.h"

#include "project/fileoperations.h"
#include "shell/dialogs.h"
#include "shell/ek.h"
#include "shell/globalconstants.h"
#include "shell/webcamglobal.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDate>
#include <QDebug>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMimeDatabase>
#include <QPointer>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include <opencv2/core/version.hpp>

#include <algorithm>

namespace {

using FileManagerCall = std::function<void(const QStringList &uris, const std::function<void()> &onFailure)>;

// org.freedesktop.FileManager1.ShowItems opens the folder and selects the items.
void showItemsOverDBus(const QStringList &uris, const std::function<void()> &onFailure)
{
    // Without a session bus the failure is reported inside this call; once a message is sent, it
    // is reported later from the event loop. onFailure must therefore hold everything it needs by
    // value, and it runs at most once.
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        onFailure();
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    // ShowItems takes a list of URIs and a startup id. The second string has to be there even with
    // no id to pass, because the argument types are part of the call's signature.
    call << uris << QString();
    // The call is asynchronous so that a slow file manager cannot freeze the window. The
    // application is the watcher's parent, so a reply is still handled after the window that asked
    // has gone.
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), QCoreApplication::instance());
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [onFailure](QDBusPendingCallWatcher *self) {
                         if (self->isError())
                             onFailure();
                         // The watcher is still emitting its signal here, so it may only be
                         // deleted once control is back in the event loop.
                         self->deleteLater();
                     });
}

// Returns a reference to the one shared holder, so assigning to the result changes the behaviour
// for the whole process. The default is put in on first use.
FileManagerCall &fileManagerCall()
{
    static FileManagerCall call = showItemsOverDBus;
    return call;
}

using DesktopOpener = std::function<bool(const QUrl &url)>;

// Same pattern as fileManagerCall(). The held function returns false when the desktop could not
// open the URL, and showInGraphicalShell turns that into a message.
DesktopOpener &desktopOpener()
{
    static DesktopOpener open = [](const QUrl &url) { return QDesktopServices::openUrl(url); };
    return open;
}

// The file types the desktop may open for the user: documents, pictures and videos.
bool openableType(const QString &localFile)
{
    // isFile() follows links: a link to a document passes, while a folder or a missing path ends
    // here.
    const QFileInfo info(localFile);
    if (!info.isFile())
        return false;
    // The type comes from the file name, and from the content where the name does not settle it.
    // Names are then compared exactly, without looking at parent types: a shell script is a kind
    // of text/plain in the MIME database, yet its own name is not in the list.
    const QString name = QMimeDatabase().mimeTypeForFile(info).name();
    static const QStringList documents = {
        QStringLiteral("text/html"), QStringLiteral("application/xhtml+xml"),
        QStringLiteral("application/pdf"), QStringLiteral("text/plain"),
    };
    return name.startsWith(QLatin1String("image/")) || name.startsWith(QLatin1String("video/"))
        || documents.contains(name);
}

// The build's date in "dd.MM.yyyy" (the compiler's date is "Mmm dd yyyy").
QString buildDate()
{
    // The compiler pads a one-digit day with a second space, as in "Jan  5 2025". simplified()
    // reduces that to one space so that "MMM d yyyy" matches, and the result is "05.01.2025".
    const QDate date = QDate::fromString(QString::fromLatin1(__DATE__).simplified(), QStringLiteral("MMM d yyyy"));
    return date.toString(QStringLiteral("dd.MM.yyyy"));
}

} // namespace

// An empty function brings back the desktop's own opener. The holder is static, so the change
// holds for every window.
void MainWindow::setDesktopOpener(std::function<bool(const QUrl &)> open)
{
    if (open)
        desktopOpener() = std::move(open);
    else
        desktopOpener() = [](const QUrl &url) { return QDesktopServices::openUrl(url); };
}

// Adapts a plain yes-or-no function to the callback form of showItemsOverDBus. Here the answer is
// known at once, so on false the fallback runs before showInGraphicalShell returns. An empty
// function restores the D-Bus call.
void MainWindow::setFileManagerCall(std::function<bool(const QStringList &)> call)
{
    if (!call) {
        fileManagerCall() = showItemsOverDBus;
        return;
    }
    fileManagerCall() = [call](const QStringList &uris, const std::function<void()> &onFailure) {
        if (!call(uris))
            onFailure();
    };
}

// Returns the chosen path, or an empty string when the user cancels. The filter type decides the
// caption, the name filter and the start folder; an unknown type is treated as opening a project,
// without consulting the stored folder.
QString MainWindow::openFileDialog(int filterType)
{
    QString caption;
    QString filter;
    QString startDir;
    // Settings can hold something other than text: in an INI file an unquoted a,b is read back as
    // a list. Such a value gives the fallback, as a missing key does.
    const auto storedText = [this](const QString &key, const QString &fallback) {
        const QVariant value = m_settings.value(key, fallback);
        return value.metaType().id() == QMetaType::QString ? value.toString() : fallback;
    };
    switch (filterType) {
    case Ek::ProjectFilesFilter:
    case Ek::NewProjectFilesFilter: {
        caption = tr("Open Project...");
        filter = filterType == Ek::ProjectFilesFilter ? Ek::openProjectFilter() : Ek::projectFilesFilter();
        const QString home = QStandardPaths::writableLocation(QStandardPaths::HomeLocation) + QStringLiteral("/");
        // The folder of the open project wins, then the one remembered in the settings, then the
        // home folder.
        startDir = !m_projDirPath.isEmpty() ? m_projDirPath : storedText(lastProjDirPathKey, home);
        break;
    }
    case Ek::VideoFilesFilter:
        caption = tr("Open video...");
        filter = Ek::mediaFilesFilter();
        // The remembered value is the full path of the last chosen video, not its folder, as
        // stored further down.
        startDir = storedText(lastVideoDirKey, QString());
        break;
    default:
        caption = tr("Open Project...");
        filter = Ek::openProjectFilter();
        startDir = m_projDirPath;
        break;
    }

    const QString chosen = m_dialogs->openFileName(this, caption, startDir, filter);
    if (chosen.isEmpty()) {
        // A pending open-after-saving or quit-after-saving choice must not linger.
        if (m_global->afterConfirmAction() != Ek::NoAfterConfirmAction)
            m_global->setAfterConfirmAction(Ek::NoAfterConfirmAction);
        return QString();
    }
    if (filterType == Ek::VideoFilesFilter)
        m_settings.setValue(lastVideoDirKey, chosen);
    return chosen;
}

void MainWindow::selectFolderDialog()
{
    const QString startDir = !m_global->exportPath().isEmpty()
        ? m_global->exportPath()
        : QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString chosen = m_dialogs->existingDirectory(this, tr("Select output folder"), startDir,
                                                        QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
    // Cancelling keeps the old export path. Otherwise "/home/me/out" and "/home/me/./out/" are
    // both stored as "/home/me/out/", so a file name can be appended directly.
    if (!chosen.isEmpty())
        m_global->setExportPath(QDir::cleanPath(chosen) + QStringLiteral("/"));
}

QString MainWindow::formatNumber(int value, int size) const
{
    return Ek::formatNumber(value, size);
}

QString MainWindow::formatSetOfNumbers(const QVariantList &vlist, const QString &separator, int size) const
{
    return Ek::formatSetOfNumbers(vlist, separator, size);
}

QString MainWindow::cleanStr(const QString &str, bool isFilename, bool removeSeparators) const
{
    return Ek::cleanStr(str, isFilename, removeSeparators);
}

bool MainWindow::fileExists(const QString &path) const
{
    // The QML hands "file:///home/...": only "file://" goes, the path keeps its own "/".
    QString local = path;
    if (local.startsWith(fileUrlPrefix))
        local.remove(0, fileUrlPrefix.size());
    // True for folders as well as files, and false for a link whose target is gone.
    return QFileInfo::exists(local);
}

bool MainWindow::strContains(const QString &string, const QString &subString) const
{
    // QString counts an empty string as contained in any text; this check makes such a search fail
    // instead.
    if (string.isEmpty() || subString.isEmpty())
        return false;
    return string.contains(subString, Qt::CaseInsensitive);
}

bool MainWindow::stringEndsWith(const QString &str, const QString &substr) const
{
    // Unlike strContains, an empty ending matches here, whatever the text.
    return str.endsWith(substr, Qt::CaseInsensitive);
}

void MainWindow::openInDefaultBrowser(const QString &path)
{
    const QUrl given(path);
    // Text without a scheme is taken as a local path, so "/home/me/a.pdf" becomes a file URL and
    // goes through the type check below.
    const QUrl url = given.scheme().isEmpty() ? QUrl::fromLocalFile(path) : given;
    static const QStringList webSchemes = {QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("mailto")};
    // Web and mail addresses pass on their scheme alone; a local file must also be of an openable
    // type. Any other scheme is refused.
    const bool allowed = webSchemes.contains(url.scheme().toLower())
        || (url.isLocalFile() && openableType(url.toLocalFile()));
    if (!allowed) {
        // Programs, scripts and desktop entries are never started from here.
        qDebug().noquote() << QStringLiteral("openInDefaultBrowser: refused to open '%1'").arg(path);
        return;
    }
    QDesktopServices::openUrl(url);
}

void MainWindow::showInGraphicalShell(const QString &pathIn)
{
    if (pathIn.isEmpty())
        return;
    const QUrl given(pathIn);
    const QFileInfo info(given.isLocalFile() ? given.toLocalFile() : pathIn);
    // Nothing could be started to show it: the user is told, not left with nothing on screen.
    const auto open = [self = QPointer<MainWindow>(this), shown = info.absoluteFilePath()](const QUrl &url) {
        // This may run long after the method has returned, when the D-Bus reply arrives, hence the
        // QPointer. The opener is tried even if the window has gone; only the message needs the
        // window.
        if (desktopOpener()(url) || !self)
            return;
        emit self->appendMessage(Ek::FileMessage, Ek::Error,
                                 tr("No file manager could be started to show %1").arg(shown));
    };
    // A folder is opened itself; anything else, a missing path included, is shown through its
    // parent folder.
    if (info.isDir()) {
        open(QUrl::fromLocalFile(info.absoluteFilePath()));
        return;
    }
    const QUrl folder = QUrl::fromLocalFile(info.absolutePath());
    fileManagerCall()({QUrl::fromLocalFile(info.absoluteFilePath()).toString()}, [open, folder] { open(folder); });
}

QString MainWindow::projectName() const
{
    if (m_projPath.isEmpty())
        return QString();
    return QFileInfo(m_projPath).fileName();
}

QVariantMap MainWindow::urlInfo(const QString &path) const
{
    // All six keys are filled in beforehand, so the QML finds empty text rather than undefined
    // values for an empty or invalid URL.
    QVariantMap map{
        {QStringLiteral("scheme"), QStringLiteral("")}, {QStringLiteral("password"), QStringLiteral("")},
        {QStringLiteral("path"), QStringLiteral("")},   {QStringLiteral("host"), QStringLiteral("")},
        {QStringLiteral("port"), QStringLiteral("")},   {QStringLiteral("userName"), QStringLiteral("")},
    };
    const QUrl url(path);
    if (path.isEmpty() || !url.isValid())
        return map;
    map[QStringLiteral("scheme")] = url.scheme();
    map[QStringLiteral("password")] = url.password();
    map[QStringLiteral("path")] = url.path();
    map[QStringLiteral("host")] = url.host();
    map[QStringLiteral("port")] = url.port();
    map[QStringLiteral("userName")] = url.userName();
    return map;
}

QVariantMap MainWindow::getVideoDurationMs(const QString &) const
{
    return QVariantMap();
}

QString MainWindow::getSystemLocale() const
{
    return QLocale::system().name();
}

QVariantMap MainWindow::appInfo() const
{
    // qVersion() gives the Qt library in use at run time, while CV_VERSION is fixed by the OpenCV
    // headers at build time.
    return {
        {QStringLiteral("buildDate"), buildDate()},
        {QStringLiteral("vendorName"), vendorName},
        {QStringLiteral("appName"), appName},
        {QStringLiteral("appType"), editionName},
        {QStringLiteral("vendorWebsite"), vendorWebsite},
        {QStringLiteral("appWebsite"), m_localeName == QLatin1String("ru_RU") ? appWebsiteRu : appWebsiteIntl},
        {QStringLiteral("appVersion"), versionMajor},
        {QStringLiteral("qtVersion"), QString::fromLatin1(qVersion())},
        {QStringLiteral("openCV"), QStringLiteral(CV_VERSION)},
        {QStringLiteral("runningOS"), int(Ek::LinuxOS)},
    };
}

// True means the folder is gone, including when it was not there to begin with. False means it was
// refused or could not be removed.
bool MainWindow::removeDir(const QString &path)
{
    const QFileInfo root(path);
    // A relative path would depend on the current working directory, so it is refused before
    // anything on disk is looked at.
    if (path.isEmpty() || root.isRelative()) {
        qDebug().noquote() << QStringLiteral("removeDir: refused '%1': not an absolute path").arg(path);
        return false;
    }
    // exists() follows links and is false for a dangling one. The second test keeps such a link
    // from being reported as already removed.
    if (!root.exists() && !root.isSymLink())
        return true;
    if (!FileOperations::removableInside(path, m_projContntDirPath)) {
        qDebug().noquote() << QStringLiteral("removeDir: refused '%1': a link or outside the project folder").arg(path);
        return false;
    }
    return FileOperations::removeTree(path, m_projContntDirPath);
}

// An empty path must stay an empty URL, because making it absolute would yield the working
// directory. fromLocalFile keeps a "#" in a file name as part of the path.
QUrl MainWindow::fileUrl(const QString &path) const
{
    if (path.isEmpty())
        return QUrl();
    return QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
}

// Gives the player a URL for a local file. An existing file whose absolute path has non-ASCII
// characters is reached through a link with a plain numbered name; the fragment, if there is one,
// is added at the end.
QUrl MainWindow::playerUrl(const QString &path, const QString &fragment)
{
    QUrl url = fileUrl(path);
    if (url.isEmpty())
        return url;
    const QFileInfo info(path);
    const auto ascii = [](const QString &text) {
        return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; });
    };
    if (!ascii(info.absoluteFilePath()) && info.exists()) {
        // One temporary folder serves all calls and is removed with its content when the program
        // ends.
        static QTemporaryDir links(QDir::tempPath() + QStringLiteral("/kelvora-player-XXXXXX"));
        static int made = 0;
        static QString last;
        // The link keeps the file's suffix, so the format can still be told from the name:
        // "/home/müller/clip.mp4" gets the link "1.mp4", the next file "2.mp4". A suffix with
        // non-ASCII characters is left out.
        const QString suffix = ascii(info.suffix()) && !info.suffix().isEmpty() ? QLatin1Char('.') + info.suffix()
                                                                                  : QString();
        const QString link = links.filePath(QString::number(++made) + suffix);
        // If no link can be made, the direct file URL from above stays in use.
        if (links.isValid() && QFile::link(info.absoluteFilePath(), link)) {
            // The previous link goes only after the new one exists, so at most one is kept. A URL
            // from an earlier linked call stops resolving, and callers should use the latest.
            if (!last.isEmpty())
                QFile::remove(last);
            last = link;
            url = QUrl::fromLocalFile(link);
        }
    }
    // Set last, since the URL may just have been replaced by the link's.
    if (!fragment.isEmpty())
        url.setFragment(fragment);
    return url;
}
