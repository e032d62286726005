#include "fulldisk.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

const char fillerName[] = "/.filler";

// Before any thread starts: a namespace of the process's own, whose mounts end with it. Where it
// is refused, the mounts are made in the system's namespace and unmounted by the objects.
const bool ownNamespace = [] {
    if (geteuid() != 0 || unshare(CLONE_NEWNS) != 0)
        return false;
    // Nothing mounted here reaches the system's namespace.
    return mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}();

} // namespace

FullDisk::FullDisk(qint64 bytes)
{
    Q_UNUSED(ownNamespace)
    m_path = m_dir.path() + QStringLiteral("/disk");
    if (!m_dir.isValid() || !QDir().mkpath(m_path)) {
        m_whyNot = QStringLiteral("no temporary folder");
        return;
    }
    if (geteuid() != 0) {
        m_whyNot = QStringLiteral("mounting needs root");
        return;
    }
    const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0755";
    if (mount("tmpfs", QFile::encodeName(m_path).constData(), "tmpfs", MS_NOSUID | MS_NODEV, options.constData())
        != 0) {
        m_whyNot = QStringLiteral("mount refused: %1").arg(QString::fromLocal8Bit(strerror(errno)));
        return;
    }
    m_mounted = true;
}

FullDisk::~FullDisk()
{
    // Detached: a file still open in it does not keep it.
    if (m_mounted)
        umount2(QFile::encodeName(m_path).constData(), MNT_DETACH);
}

bool FullDisk::fill(qint64 leave)
{
    if (!m_mounted)
        return false;
    const QByteArray filler = QFile::encodeName(m_path + QLatin1String(fillerName));
    const int fd = open(filler.constData(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (fd < 0)
        return false;
    // Whole pages until none is left; then as many are given back as `leave` needs.
    const long page = sysconf(_SC_PAGESIZE);
    const QByteArray block(int(page) * 16, '\0');
    qint64 written = 0;
    for (qint64 chunk = block.size(); chunk >= page;) {
        const ssize_t n = ::write(fd, block.constData(), size_t(chunk));
        if (n > 0)
            written += n;
        else if (errno == ENOSPC)
            chunk /= 2;
        else
            break;
    }
    const qint64 pages = (leave + page - 1) / page;
    const bool ok = errno == ENOSPC && ftruncate(fd, qMax<qint64>(0, (written / page - pages) * page)) == 0;
    close(fd);
    return ok && freeBytes() == pages * page;
}

void FullDisk::makeRoom()
{
    QFile::remove(m_path + QLatin1String(fillerName));
}

qint64 FullDisk::freeBytes() const
{
    struct statvfs s {};
    if (statvfs(QFile::encodeName(m_path).constData(), &s) != 0)
        return -1;
    return qint64(s.f_bavail) * qint64(s.f_frsize);
}
