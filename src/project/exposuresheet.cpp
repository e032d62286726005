/*
 * Turns a list of frame maps into one HTML document by filling marker tags such as <key> in three
 * templates. The main path reads the templates, appends a title block for each page and a row for
 * each frame to one growing string, then puts that string into the page template and saves it. Row
 * and title values travel as variant maps, and a value's type decides how its marker is treated.
 * Nothing is kept between calls. Texts must be escaped before they enter a map, because filling
 * scans text that earlier keys have already put in.
 */
#include "project/exposuresheet.h"

#include "project/projectxml.h"
#include "shell/filewriter.h"
#include "shell/globalconstants.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QRegularExpression>
#include <QStringConverter>
#include <QTextStream>

#include <algorithm>
#include <limits>

namespace {

// The page template wraps the whole document, the title template is filled once per printed page,
// and the row template once per frame.
const QString pageTemplate = QStringLiteral(":/expolist/expolistTemplate.html");
const QString titleTemplate = QStringLiteral(":/expolist/expolistTitle.html");
const QString rowTemplate = QStringLiteral(":/expolist/expolistTableRow.html");

// The lookup uses the "MainWindow" context, so a text is translated only if the catalogue lists it
// there.
QString tr(const char *text)
{
    return QCoreApplication::translate("MainWindow", text);
}

// A role value of the frame map, read by its exact type; -1 when missing or of another type.
int intRole(const QVariantMap &frame, const QString &key)
{
    // No conversion is tried: a string "3" or a double 3.0 also gives -1. Callers therefore need
    // just one test, >= 0, for a usable value.
    const auto it = frame.constFind(key);
    if (it == frame.constEnd() || it->metaType().id() != QMetaType::Int)
        return -1;
    return it->toInt();
}

// The text escaped for HTML. What an XML document cannot hold becomes U+FFFD: an unpaired
// surrogate would also keep the section markers from matching.
QString escaped(const QString &text)
{
    // A title typed as <frames> becomes &lt;frames&gt;, which no marker search matches and which
    // the browser shows as typed.
    return ProjectXml::xmlText(text).toHtmlEscaped();
}

} // namespace

QString ExposureSheet::loadTextFile(const QString &path, const QString &encoding)
{
    QFile file(path);
    if (!file.exists()) {
        // A missing file and one that cannot be opened both give a null string; the log line is
        // what tells them apart.
        qDebug().noquote() << QStringLiteral("File '%1' doesn't exist").arg(path);
        return QString();
    }
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        qDebug().noquote() << QStringLiteral("Failed to load file: %1").arg(path);
        return QString();
    }
    QTextStream stream(&file);
    // An unknown encoding name leaves the stream at its default encoding instead of failing the
    // load.
    if (const auto named = QStringConverter::encodingForName(encoding.toLatin1().constData()))
        stream.setEncoding(*named);
    // A byte-order mark in the file takes precedence over the named encoding, and is not returned
    // as part of the text.
    stream.setAutoDetectUnicode(true);
    return stream.readAll();
}

bool ExposureSheet::saveTextFile(const QString &path, const QString &text)
{
    // UTF-8 with a byte-order mark; written whole or not at all.
    return FileWriter::write(path, QByteArrayLiteral("\xEF\xBB\xBF") + text.toUtf8());
}

// A template that cannot be read counts as empty text, so the result is empty as well.
QString ExposureSheet::applyTemplate(const QString &templatePath, const QVariantMap &values)
{
    return applyValues(loadTextFile(templatePath, QStringLiteral("UTF-8")), values);
}

// Works on its own copy of the text and fills one key at a time, replacing every occurrence.
// Because each pass scans the result of the earlier ones, a marker inside an inserted value is
// filled too if its key sorts later, and stays if it sorts earlier.
QString ExposureSheet::applyValues(QString text, const QVariantMap &values)
{
    // QVariantMap iterates in ascending key order, comparing UTF-16 code units.
    for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
        const QString &key = it.key();
        const QString open = QLatin1Char('<') + key + QLatin1Char('>');
        const QString close = QStringLiteral("</") + key + QLatin1Char('>');
        switch (it->metaType().id()) {
        case QMetaType::QString:
            text.replace(open, it->toString());
            break;
        case QMetaType::Int: {
            bool ok = false;
            const int number = it->toInt(&ok);
            if (ok)
                text.replace(open, QString::number(number));
            else
                qDebug().noquote() << QStringLiteral("applyTemplate: failed to get int value from key '%1'").arg(key);
            break;
        }
        // With key "odd", "a<odd>b</odd>c" becomes "abc" for true and "ac" for false. A removed
        // section takes along whatever stands inside it, including values filled in by earlier
        // keys.
        case QMetaType::Bool:
            if (it->toBool()) {
                text.remove(open);
                text.remove(close);
            } else {
                // Greedy and across lines: from the first opening to the last closing marker.
                const QRegularExpression section(QRegularExpression::escape(open) + QStringLiteral("[\\s\\S]*")
                                                         + QRegularExpression::escape(close),
                                                 QRegularExpression::CaseInsensitiveOption);
                text.remove(section);
            }
            break;
        // The marker stays in the text here. A frame's map may carry roles of other types, and
        // those are only logged.
        default:
            qDebug().noquote() << QStringLiteral("applyTemplate: Property %1 is '%2', not a string or bool")
                                          .arg(key, QString::fromLatin1(it->typeName()));
            break;
        }
    }
    return text;
}

// The computed keys are inserted over a copy of the frame's map, so they win over roles of the
// same name. With phase 3, static -1 gives a normal frame showing 3, static 0 a static start
// showing 3, and static 2 an inline frame showing the <i></i> mark instead of the number.
QVariantMap ExposureSheet::rowValues(const QVariantMap &frame, int index, int startIndex)
{
    QVariantMap row = frame;
    const int staticValue = intRole(frame, QStringLiteral("static"));
    const int phase = intRole(frame, QStringLiteral("phase"));
    // Phase 0 is drawn as an empty <u> element for the style sheet to shape. A phase of -1 also
    // passes through here, but is not shown, since both uses below require phase >= 0.
    const QVariant phaseText = phase == 0 ? QVariant(QStringLiteral("<u></u>")) : QVariant(phase);

    // A start index near the int limit gives numbers beyond it: those go in as text.
    const qint64 number = qint64(startIndex) + index;
    // The wide number cannot go in as a qint64, as applyValues fills only texts and ints. With
    // start index 2147483647, index 0 still goes in as an int and index 1 becomes the text
    // 2147483648.
    row.insert(QStringLiteral("frameNumber"), number <= std::numeric_limits<int>::max()
                                                      ? QVariant(int(number))
                                                      : QVariant(QString::number(number)));
    row.insert(QStringLiteral("staticFrame"), staticValue >= 0 || phase >= 0);
    // A static frame without a phase shows an empty cell, not the marker.
    row.insert(QStringLiteral("phaseNumber"), QString());
    QString frameClass;
    QString staticClass;
    if (phase >= 0) {
        if (staticValue >= 0) {
            frameClass = QStringLiteral("static-frame");
            if (staticValue == 0) {
                staticClass = QStringLiteral("static-start");
                row.insert(QStringLiteral("phaseNumber"), phaseText);
            } else {
                staticClass = QStringLiteral("static-inline");
                row.insert(QStringLiteral("phaseNumber"), QStringLiteral("<i></i>"));
            }
        } else {
            frameClass = QStringLiteral("normal-frame");
            row.insert(QStringLiteral("phaseNumber"), phaseText);
        }
    }
    row.insert(QStringLiteral("frameClass"), frameClass);
    row.insert(QStringLiteral("staticClass"), staticClass);
    // Striping follows the position in the sheet, not the number shown: the first row is even
    // whatever the start index.
    row.insert(QStringLiteral("even"), index % 2 == 0);
    row.insert(QStringLiteral("odd"), index % 2 != 0);
    return row;
}

// The progress callbacks are optional and run on the calling thread.
bool ExposureSheet::generate(const Inputs &inputs, const FileProgress &progress)
{
    const int frameCount = int(inputs.frames.size());
    if (progress.action)
        progress.action(tr("Export exposure sheet"));
    if (progress.total)
        progress.total(frameCount);
    if (progress.current)
        progress.current(0);

    // Every user text is escaped, so that it shows as typed and can never pass for a marker.
    QVariantMap header{
        {QStringLiteral("titleplace"), escaped(tr("Exposure sheet"))},
        {QStringLiteral("authorLabel"), escaped(tr("Author"))},
        {QStringLiteral("authorName"), escaped(inputs.authorName)},
        {QStringLiteral("authorMiddleName"), escaped(inputs.authorMiddleName)},
        {QStringLiteral("authorSurname"), escaped(inputs.authorSurname)},
        {QStringLiteral("movieTitleLabel"), escaped(tr("Movie"))},
        {QStringLiteral("movieTitle"), escaped(inputs.movieTitle)},
        {QStringLiteral("movieDirectorLabel"), escaped(tr("Director"))},
        {QStringLiteral("movieDirector"), escaped(inputs.movieDirector)},
        {QStringLiteral("movieSceneLabel"), escaped(tr("Scene"))},
        {QStringLiteral("movieScene"), escaped(inputs.movieScene)},
        {QStringLiteral("movieLengthLabel"), escaped(tr("Length"))},
        {QStringLiteral("movieLength"), frameCount},
        {QStringLiteral("movieLayerLabel"), escaped(tr("Layer"))},
        {QStringLiteral("movieLayer"), escaped(inputs.movieLayer)},
        {QStringLiteral("printDate"), inputs.date.toString(QStringLiteral("dd.MM.yyyy"))},
        {QStringLiteral("projectFileName"), escaped(inputs.projectFileName)},
        {QStringLiteral("hasmessage"), false},
        {QStringLiteral("message"), QStringLiteral("")},
    };
    const int perPage = 2 * rowsPerColumn;
    // Rounds up: 52 frames give (52 + 51) / 52 = 1 page, 53 give 2, and none gives 0.
    const int pageCount = (frameCount + perPage - 1) / perPage;
    const QString titleText = loadTextFile(titleTemplate);
    const QString rowText = loadTextFile(rowTemplate);
    const QString columnWidth = QStringLiteral("50");

    QString frames;
    // Row and column together say where the next frame goes; page counts the finished pages, so it
    // is 0 while the first one is being filled.
    int row = 0;
    bool leftColumn = true;
    int page = 0;
    for (int i = 0; i < frameCount; ++i) {
        // Ends the current column, either because it is full or because the frames have run out.
        const bool last = row == rowsPerColumn - 1 || i == frameCount - 1;
        QVariantMap values = rowValues(inputs.frames.at(i), i, inputs.startIndex);
        values.insert(QStringLiteral("islast"), last);
        values.insert(QStringLiteral("isfirst"), row == 0);

        // Only the top of a left column starts a page. The header map is reused, and just these
        // two entries change from page to page.
        if (row == 0 && leftColumn) {
            header.insert(QStringLiteral("notFirst"), page != 0);
            header.insert(QStringLiteral("pageNumber"), escaped(tr("Page %1 of %2").arg(page + 1).arg(pageCount)));
            frames += applyValues(titleText, header);
            frames += QStringLiteral("<table style='page-break-after:always;' cellpadding='0' cellspacing='0' "
                                     "class='page-box' border='0'><tr>");
        }
        if (row == 0)
            frames += QStringLiteral("<td width='%1%' valign='top' align='left'>").arg(columnWidth);
        frames += applyValues(rowText, values);
        if (progress.current)
            progress.current(i);
        // With 60 frames, index 51 ends a right column and closes page one. Index 59 ends the left
        // column of page two early, so an empty cell stands in for the right column before the
        // table is closed.
        if (last) {
            frames += QStringLiteral("</td>");
            if (leftColumn && i == frameCount - 1)
                frames += QStringLiteral("<td width='%1%'></td>").arg(columnWidth);
            if (!leftColumn || i == frameCount - 1) {
                frames += QStringLiteral("</tr></table>");
                ++page;
            }
        }
        // Runs after the closing tags, which still need the column this frame was in. A full
        // column resets the row and switches sides.
        if (row < rowsPerColumn - 1) {
            ++row;
        } else {
            row = 0;
            leftColumn = !leftColumn;
        }
    }
    // The loop reports indexes up to frameCount - 1, so this last call is what brings the progress
    // to its total.
    if (progress.current)
        progress.current(frameCount);

    if (frameCount == 0) {
        // No page is started: its markers are filled here, so that none is left in the sheet.
        header.insert(QStringLiteral("notFirst"), false);
        header.insert(QStringLiteral("pageNumber"), QString());
        // Replaces the false set above, which cuts the message section out of the title of a sheet
        // that has frames.
        header.insert(QStringLiteral("hasmessage"), true);
        header.insert(QStringLiteral("message"), escaped(tr("Project has no frames")));
        frames += applyValues(titleText, header);
    }

    // The key "frames" sorts before movieLength, movieTitle, staticFrameColor and titleplace, so
    // those markers are also filled inside the finished rows.
    const QVariantMap pageValues{
        {QStringLiteral("titleplace"), escaped(tr("Exposure sheet"))},
        {QStringLiteral("movieLength"), frameCount},
        {QStringLiteral("authorSurname"), escaped(inputs.authorSurname)},
        {QStringLiteral("movieTitle"), escaped(inputs.movieTitle)},
        {QStringLiteral("staticFrameColor"), staticFrameColor.name(QColor::HexRgb).toLower()},
        {QStringLiteral("frames"), frames},
    };
    // The result reflects the writing alone.
    return saveTextFile(inputs.targetPath, applyTemplate(pageTemplate, pageValues));
}
