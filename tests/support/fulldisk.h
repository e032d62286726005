#pragma once

#include <QString>
#include <QTemporaryDir>

// A small file system of a test's own (tmpfs), which the test fills so that writes fail as they
// do on a full disk. It can only be mounted as root (as CI runs); a test skips without it:
//
//     FullDisk disk;
//     SKIP_WITHOUT(disk);
//
// Each one has a mount point of its own under a new temporary folder, so tests running side by
// side never share one. It is unmounted when the object goes, also when a check fails; the test
// process works in a mount namespace of its own where the system allows one, so that not even a
// crashed test leaves its mount behind.
class FullDisk
{
public:
    explicit FullDisk(qint64 bytes = 1024 * 1024);
    ~FullDisk();
    FullDisk(const FullDisk &) = delete;
    FullDisk &operator=(const FullDisk &) = delete;

    bool mounted() const { return m_mounted; }
    // Why it is not mounted.
    QString whyNot() const { return m_whyNot; }
    // The mount point, without a trailing "/".
    QString path() const { return m_path; }

    // Takes every free byte but `leave` (rounded up to whole pages): a new file of more than
    // that cannot be written, however small.
    bool fill(qint64 leave = 0);
    // Gives back what fill() took.
    void makeRoom();
    qint64 freeBytes() const;

private:
    QTemporaryDir m_dir;
    QString m_path;
    QString m_whyNot;
    bool m_mounted = false;
};

#define SKIP_WITHOUT(disk)                                                                        \
    do {                                                                                          \
        if (!(disk).mounted())                                                                    \
            QSKIP(qPrintable(QStringLiteral("no file system of the test's own: ") + (disk).whyNot())); \
    } while (false)
