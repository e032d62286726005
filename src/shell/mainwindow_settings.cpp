/*
 * Reads and writes the settings store, by single key or by group, and saves the window state.
 * Written values are unwrapped first, and a removal whose key names nothing is refused. Each group
 * opened is closed in the same method, because m_settings is shared and later keys would otherwise
 * land inside it.
 */
#include "shell/mainwindow.h"

#include "shell/ek.h"
#include "shell/windowplacement.h"

#include <QDebug>
#include <QJSValue>

namespace {

// Values written from the QML may arrive wrapped.
QVariant plainValue(const QVariant &value)
{
    if (value.metaType() == QMetaType::fromType<QJSValue>())
        return value.value<QJSValue>().toVariant();
    return value;
}

// The store reads "a/b/" as "a/b" and "/" as the empty key, which stands for every key.
bool namesNothing(const QString &key)
{
    return key.split(QLatin1Char('/'), Qt::SkipEmptyParts).isEmpty();
}

} // namespace

void MainWindow::addSetting(const QString &param, const QVariant &value)
{
    m_settings.setValue(param, plainValue(value));
}

// The default is unwrapped too, because its type decides how readSetting converts the stored
// value.
QVariant MainWindow::getSetting(const QString &param, const QVariant &defval)
{
    return readSetting(param, plainValue(defval));
}

void MainWindow::clearSetting(const QString &mykey)
{
    if (namesNothing(mykey)) {
        qDebug().noquote() << QStringLiteral("clearSetting: refused to clear every setting");
        return;
    }
    m_settings.remove(mykey);
}

void MainWindow::setGroupSetting(const QString &groupName, const QString &mykey, const QVariant &value)
{
    m_settings.beginGroup(Ek::cleanStr(groupName, false, false));
    m_settings.setValue(Ek::cleanStr(mykey, false, false), plainValue(value));
    m_settings.endGroup();
}

QVariantMap MainWindow::getGroupSetting(const QString &groupName)
{
    QVariantMap map;
    m_settings.beginGroup(groupName);
    // Lists only keys directly in the group, not those of nested groups.
    const QStringList keys = m_settings.childKeys();
    for (const QString &key : keys)
        map.insert(key, m_settings.value(key));
    m_settings.endGroup();
    return map;
}

void MainWindow::clearGroupSetting(const QString &groupName)
{
    if (namesNothing(groupName)) {
        qDebug().noquote() << QStringLiteral("clearGroupSetting: refused to clear every setting");
        return;
    }
    m_settings.beginGroup(groupName);
    // Inside an open group the empty key removes that group's content only.
    m_settings.remove(QString());
    m_settings.endGroup();
}

void MainWindow::saveWindowSettings()
{
    m_settings.setValue(QStringLiteral("previewWindowVisible"), m_prevWndwVisible);
    m_settings.setValue(QStringLiteral("lightboxWindowVisible"), m_lightboxWndwVisible);
    // Uses the tracked normal geometry, so a maximised window also keeps the size it returns to.
    // restoreWindowPlacement reads these three entries back.
    m_settings.setValue(QStringLiteral("mainwindow/geometry"), WindowPlacement::save(this, m_normalGeometry));
    m_settings.setValue(QStringLiteral("mainwindow/maximized"), bool(windowStates() & Qt::WindowMaximized));
    m_settings.setValue(QStringLiteral("mainwindow/screenNumber"), WindowPlacement::screenNumber(this));
}
