#pragma once

class QWebEngineSettings;

// The settings every web view and page of the program gets: no scripts, no plug-ins, no windows
// opened by pages, and local pages reach neither remote addresses nor other local files through
// scripts (pictures and links of local pages still load). The documentation tab's QML view sets
// the same values on its own settings.
namespace WebSettings {
void apply(QWebEngineSettings *settings);
}
