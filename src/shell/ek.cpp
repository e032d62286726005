/*
 * Builds the strings used for file names, time stamps and file-dialog filters, and hands the
 * enumerations to QML. Two routes lead to a file name: cleanStr() deletes listed characters and
 * leaves letters of every script alone, while translit() turns Cyrillic into Latin and drops what
 * it cannot map. Both collapse runs of dots near their end, since dropped characters can bring
 * dots together. The only state that changes is the replaceable clock behind timeStamp(), guarded
 * by a mutex.
 */
#include "shell/ek.h"

#include "shell/globalconstants.h"

#include <QDebug>
#include <QDir>
#include <QMetaType>
#include <QMutex>
#include <QStringList>
#include <QtQml/qqml.h>

namespace {

// Guards clockOverride during the assignment and the copy, not while the clock runs.
QMutex clockMutex;
Ek::Clock clockOverride;

void removeChars(QString &str, QStringView chars)
{
    for (const QChar c : chars)
        str.remove(c, Qt::CaseSensitive);
}

// A run of dots becomes one, so that a name made for a file never holds "..".
void collapseDots(QString &str)
{
    // One pass replaces separate pairs only, so five dots become three, then two, then one; hence
    // the loop.
    while (str.contains(QLatin1String("..")))
        str.replace(QLatin1String(".."), QLatin1String("."));
}

bool passesTranslit(char32_t c)
{
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
        return true;
    static constexpr char32_t kept[] = U"-_,.()[]{}<>~!@#$%^&*+=?";
    for (const char32_t k : kept) {
        // The array includes the literal's terminating zero; without the first test U+0000 would
        // pass as a kept character.
        if (k != 0 && k == c)
            return true;
    }
    return false;
}

} // namespace

Ek::Ek(QObject *parent)
    : QObject(parent)
{
}

void Ek::registerQmlType()
{
    // QML can read the enumeration keys, but an attempt to create an Ek there fails with this
    // text.
    qmlRegisterUncreatableType<Ek>("Ek", 1, 0, "Ek",
                                   QStringLiteral("Ek only provides enumerations"));
}

void Ek::setClock(Clock clock)
{
    QMutexLocker lock(&clockMutex);
    clockOverride = std::move(clock);
}

QString Ek::timeStamp()
{
    Clock clock;
    {
        // The clock is copied here and called after the lock is released, so a clock that itself
        // calls timeStamp() or setClock() does not deadlock on this non-recursive mutex.
        QMutexLocker lock(&clockMutex);
        clock = clockOverride;
    }
    const QDateTime now = clock ? clock() : QDateTime::currentDateTime();
    return now.toString(timeStampFormat);
}

QString Ek::formatNumber(int value, int size)
{
    // QString::right() returns the whole string for a negative count, so this test is what makes
    // such sizes give an empty text.
    if (size <= 0)
        return QString();
    // For 42 and size 5, "0000000042" is cut to "00042". Leading digits go when the value is
    // longer: 12345 with size 4 gives "2345". At most eight zeros are added, so a larger size can
    // give a shorter text.
    const QString text = QStringLiteral("00000000") + QString::number(value);
    return text.right(size);
}

QString Ek::formatSetOfNumbers(const QVariantList &vlist, const QString &separator, int size)
{
    QStringList parts;
    for (const QVariant &v : vlist) {
        // Tests the stored type, not convertibility: with size 3 and ",", the list 7, "8", 12
        // gives "007,012".
        if (v.metaType().id() != QMetaType::Int)
            continue;
        bool ok = false;
        const int n = v.toInt(&ok);
        if (ok)
            parts.append(formatNumber(n, size));
    }
    return parts.join(separator);
}

bool Ek::ensureDir(const QString &path)
{
    // An empty path means the working directory to QDir, so it counts as existing.
    const QDir dir(path);
    if (dir.exists())
        return true;
    return QDir().mkpath(dir.absolutePath());
}

QByteArray Ek::toLocalChars(const QString &str)
{
    return str.toLocal8Bit();
}

QString Ek::imagesFilter()
{
    return tr("Images") + filterTailImages;
}

QString Ek::projectFilesFilter()
{
    return appName + QLatin1Char(' ') + tr("project files") + filterTailProjects;
}

QString Ek::openProjectFilter()
{
    // Gives "Kelvora project files (*.orvx *.orv);;All Files (*)" when untranslated; the tail's
    // ";;" separates the two filters.
    return appName + QLatin1Char(' ') + tr("project files") + filterTailProjectsAll
            + tr("All Files") + QStringLiteral(" (*)");
}

QString Ek::mediaFilesFilter()
{
    return tr("Video files") + filterTailVideo + tr("Audio files") + filterTailAudio;
}

QString Ek::pdfFilesFilter()
{
    return tr("PDF files") + filterTailPdf;
}

QString Ek::htmlFilesFilter()
{
    return tr("HTML files") + filterTailHtml;
}

QString Ek::cleanStr(const QString &str, bool isFilename, bool removeSeparators)
{
    // Runs before the removals, so the blanks around a removed character both stay: "a & b"
    // becomes "a__b" as a file name.
    QString s = str.simplified();
    removeChars(s, u"{}#!~()+/\\$@^&?");
    if (removeSeparators)
        removeChars(s, u":*|");
    // The colon goes whatever removeSeparators says.
    removeChars(s, u"[];<>=`'\"\u2116:,");
    if (isFilename) {
        s = fileNameChars(s);
        s.replace(QLatin1Char('-'), QLatin1Char('_'));
        s.replace(QLatin1Char(' '), QLatin1Char('_'));
        // Must follow the removals: "a.#.b" has become "a..b" by now and ends as "a.b".
        collapseDots(s);
    }
    return s;
}

QString Ek::fileNameChars(const QString &name)
{
    QString s;
    s.reserve(name.size());
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name.at(i);
        // A valid pair is copied whole and ++i steps over its low half, so any surrogate that
        // reaches the test below is unpaired.
        if (c.isHighSurrogate() && i + 1 < name.size() && name.at(i + 1).isLowSurrogate()) {
            s += c;
            s += name.at(++i);
            continue;
        }
        if (c.category() == QChar::Other_Control || c.isSurrogate() || c.unicode() == 0xFFFE
            || c.unicode() == 0xFFFF)
            continue;
        s += c;
    }
    return s;
}

QString Ek::translit(const QString &str)
{
    // Parallel lists; position 0 ("-") never serves a lookup, since "-" passes unchanged.
    static const QString cyrUpper = QStringLiteral(u"-АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЫЭЮЯ");
    static const QString cyrLower = QStringLiteral(u"-абвгдеёжзийклмнопрстуфхцчшщыэюя");
    static const QStringList latUpper = {
        "-", "A", "B", "V", "G", "D", "E", "Jo", "Zh", "Z", "I", "J", "K", "L", "M", "N",
        "O", "P", "R", "S", "T", "U", "F", "H", "C", "Ch", "Sh", "Sh", "I", "E", "Ju", "Ja",
    };
    // A letter and its Latin text share one position, so an insertion must go into both lists: "ж"
    // is at 8, and so is "zh".
    static const QStringList latLower = {
        "-", "a", "b", "v", "g", "d", "e", "jo", "zh", "z", "i", "j", "k", "l", "m", "n",
        "o", "p", "r", "s", "t", "u", "f", "h", "c", "ch", "sh", "sh", "i", "e", "ju", "ja",
    };

    QString result;
    // By code point, so that a character outside the BMP is dropped as one.
    for (const char32_t c : str.toUcs4()) {
        if (passesTranslit(c)) {
            result.append(QChar(char16_t(c)));
            continue;
        }
        if (c == ' ') {
            result.append(QLatin1Char('_'));
            continue;
        }
        // A QChar holds one UTF-16 unit; a larger code point would be cut down to an unrelated
        // character and might match a letter.
        if (c <= 0xFFFF) {
            const QChar ch{char16_t(c)};
            qsizetype i = cyrUpper.indexOf(ch, 1);
            if (i > 0) {
                result.append(latUpper.at(i));
                continue;
            }
            i = cyrLower.indexOf(ch, 1);
            if (i > 0) {
                result.append(latLower.at(i));
                continue;
            }
        }
        // Reached by characters found in neither list, such as "ъ" and "ь"; they are logged and
        // left out, and the loop goes on.
        qCritical().noquote()
                << QStringLiteral("Translit error. Index of %1 is -1").arg(QString::fromUcs4(&c, 1));
    }
    collapseDots(result);
    // Covers an empty input as well as one whose characters were all dropped.
    if (result.isEmpty())
        result = QStringLiteral("file");
    return result;
}
