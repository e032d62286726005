#pragma once

class QWebEngineSettings;

// The settings every web page of the program gets: no scripts, no plug-ins, no windows opened by
// pages, local pages reach neither remote addresses nor other local files through scripts
// (pictures and links of local pages still load), and no text below 8 pixels. The documentation
// tab's QML view sets what its own settings offer (they have no font sizes).
namespace WebSettings {
void apply(QWebEngineSettings *settings);
}
