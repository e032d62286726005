#pragma once

#include <QPointer>
#include <QQuickView>
#include <QRect>
#include <QSettings>
#include <QSize>
#include <QString>

// A top-level QML window besides the main window (preview, help, lightbox). It keeps its
// placement in the settings group of its type, restores it once the version text is set, and
// writes false into the main window's property named by `switchProperty` when it goes.
// It has no QWindow parent (that would embed it); it deletes itself after being closed.
class SubWindow : public QQuickView
{
    Q_OBJECT
    // clang-format off
    Q_PROPERTY(QString switchProperty READ switchProperty WRITE setSwitchProperty NOTIFY switchPropertyChanged)
    Q_PROPERTY(QSize windowSize READ windowSize NOTIFY windowSizeChanged)
    Q_PROPERTY(bool isFullscreen READ isFullscreen NOTIFY isFullscreenChanged)
    // clang-format on

public:
    explicit SubWindow(QObject *mainWindow);
    ~SubWindow() override;

    QString switchProperty() const { return m_switchProperty; }
    QSize windowSize() const { return size(); }
    bool isFullscreen() const;

    void setSwitchProperty(const QString &name);
    void setSettingsGroup(const QString &group) { m_settingsGroup = group; }
    QString settingsGroup() const { return m_settingsGroup; }
    void setOrganisationName(const QString &name) { m_organisationName = name; }
    void setFullAppName(const QString &text);

    Q_INVOKABLE void normal();
    Q_INVOKABLE void fullscreen();

public slots:
    void setWindowPosAndGeom();
    void saveGeom();

signals:
    void isFullscreenChanged();
    void switchPropertyChanged();
    void fullAppNameChanged();
    void windowSizeChanged();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    QString key(const char *name) const;

    QSettings m_settings;
    QString m_settingsGroup = QStringLiteral("subwindow");
    QString m_organisationName;
    QString m_fullAppName;
    QString m_switchProperty;
    QPointer<QObject> m_mainWindow;
    QRect m_normalGeometry;
};
