#pragma once

#include "project/fileoperations.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariantMap>

// The exposure sheet: an HTML document listing every frame with its number, phase and static
// runs under the project's texts, 52 frames a page in two columns, built from the templates
// under ":/expolist". Everything it needs is copied into `Inputs` in the GUI thread, so that
// `generate` can run on the pool.
class ExposureSheet
{
public:
    struct Inputs
    {
        QString targetPath;
        // The project's texts, as the user typed them.
        QString authorName;
        QString authorMiddleName;
        QString authorSurname;
        QString movieTitle;
        QString movieDirector;
        QString movieScene;
        QString movieLayer;
        QString projectFileName;
        int startIndex = 0;
        QList<QVariantMap> frames; // the frames model's maps, keyed by role name
        QDate date;
    };

    static constexpr int rowsPerColumn = 26;

    // Writes the sheet to `inputs.targetPath`; false when that file cannot be written.
    static bool generate(const Inputs &inputs, const FileProgress &progress = {});

    // The template's text with the values filled in, in ascending key order: a text or an int
    // replaces the key's placeholder, a bool keeps (true) or removes (false) the key's section.
    // Texts are put in as given: callers escape what is not HTML.
    static QString applyTemplate(const QString &templatePath, const QVariantMap &values);
    static QString applyValues(QString text, const QVariantMap &values);
    // The values of one frame's row, added to its own map.
    static QVariantMap rowValues(const QVariantMap &frame, int index, int startIndex);

    static QString loadTextFile(const QString &path, const QString &encoding = QStringLiteral("UTF-8"));
    // UTF-8 with a byte-order mark; false when the file cannot be opened for writing.
    static bool saveTextFile(const QString &path, const QString &text);
};
