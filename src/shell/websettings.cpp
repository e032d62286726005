/*
 * Writes a fixed set of switches and minimum font sizes into the settings object the caller
 * passes, replacing whatever those entries held and leaving the others as they were; nothing is
 * kept here, so repeated calls give the same result.
 */
#include "shell/websettings.h"

#include <QWebEngineSettings>

void WebSettings::apply(QWebEngineSettings *settings)
{
    settings->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    settings->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
    settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    settings->setAttribute(QWebEngineSettings::PrintElementBackgrounds, true);
    settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    settings->setFontSize(QWebEngineSettings::MinimumFontSize, 8);
    settings->setFontSize(QWebEngineSettings::MinimumLogicalFontSize, 8);
}
