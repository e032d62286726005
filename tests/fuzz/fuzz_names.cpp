// The name helpers: Ek::cleanStr, Ek::translit and Ek::formatSetOfNumbers on fuzzer text. A name
// cleaned for a file, or transliterated for one, never holds a path separator or "..". The
// capture file names are built from the frame-name mask as the root's captureNames() does: the
// mask cleaned for a file, the label, the counter and the time stamp; both stay bare file names.

#include "fuzzsupport.h"

#include "shell/ek.h"
#include "shell/globalconstants.h"

#include <QRegularExpression>
#include <QVariantList>

#include <fuzzer/FuzzedDataProvider.h>

namespace {

QString textOf(FuzzedDataProvider &in)
{
    const std::string bytes = in.ConsumeRandomLengthString(4096);
    // UTF-8 (invalid sequences included) or raw UTF-16, surrogate halves included.
    if (in.ConsumeBool())
        return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
    return QString(reinterpret_cast<const QChar *>(bytes.data()), qsizetype(bytes.size() / 2));
}

void checkFileName(const QString &name, const char *what)
{
    fuzz::check(!name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')), what, name);
    fuzz::check(!name.contains(QLatin1String("..")), what, name);
}

void names(const QString &text, bool isFilename, bool removeSeparators)
{
    const QString cleaned = Ek::cleanStr(text, isFilename, removeSeparators);
    if (isFilename)
        checkFileName(cleaned, "cleanStr file name");
    fuzz::check(!cleaned.contains(QLatin1Char('/')), "cleanStr keeps a slash", cleaned);
    if (removeSeparators)
        fuzz::check(!cleaned.contains(QLatin1Char('*')) && !cleaned.contains(QLatin1Char('|')), "cleanStr separators", cleaned);
    // Cleaning never adds characters.
    fuzz::check(cleaned.size() <= text.size(), "cleanStr grows", cleaned);

    const QString latin = Ek::translit(text);
    fuzz::check(!latin.isEmpty(), "translit empty");
    checkFileName(latin, "translit file name");
    for (const QChar c : latin)
        fuzz::check(c.unicode() < 0x80, "translit non-ASCII", latin);
}

// KelvoraRoot.qml captureNames() with the mask on.
void captureNames(const QString &frameNameMask, int number)
{
    const QString mask = Ek::cleanStr(frameNameMask, true, true);
    const QString tail = Ek::formatNumber(number, 6) + QLatin1Char('_') + Ek::timeStamp();
    const QString thumbName = mask + thumbFrameLabel + tail + QLatin1Char('.') + defaultThumbExt;
    const QString pictureName = mask + QLatin1Char('_') + tail + QLatin1Char('.') + defaultFrameExt;
    checkFileName(thumbName, "capture thumbnail name");
    checkFileName(pictureName, "capture picture name");
    fuzz::check(thumbName != pictureName, "capture names collide", pictureName);
}

void numbers(FuzzedDataProvider &in)
{
    QVariantList list;
    // Per integer: its width (at most eight pad zeros) and, where no digit is cut, its text.
    QList<int> widths;
    QStringList expected;
    const int size = in.ConsumeIntegralInRange<int>(-4, 16);
    const int count = in.ConsumeIntegralInRange<int>(0, 64);
    for (int i = 0; i < count && in.remaining_bytes() > 0; ++i) {
        switch (in.ConsumeIntegralInRange<int>(0, 4)) {
        case 0: {
            const int n = in.ConsumeIntegral<int>();
            list.append(n);
            const QString digits = QString::number(n);
            const int width = qMin(size, int(digits.size()) + 8);
            widths.append(width);
            if (n >= 0 && digits.size() <= width)
                expected.append(digits.rightJustified(width, QLatin1Char('0')));
            else
                expected.append(QString());
            break;
        }
        case 1:
            list.append(in.ConsumeFloatingPoint<double>());
            break;
        case 2:
            list.append(QString::fromStdString(in.ConsumeRandomLengthString(16)));
            break;
        case 3:
            list.append(in.ConsumeBool());
            break;
        default:
            list.append(QVariant());
            break;
        }
    }
    const QString separator = QString::fromStdString(in.ConsumeRandomLengthString(4));
    const QString joined = Ek::formatSetOfNumbers(list, separator, size);
    if (size <= 0 || separator.isEmpty())
        return;
    // Only the integers are formatted, in their order.
    const QStringList parts = joined.split(separator);
    if (widths.isEmpty()) {
        fuzz::check(joined.isEmpty(), "formatSetOfNumbers without integers", joined);
        return;
    }
    // A separator that a number could contain ("0", "-") makes the split ambiguous.
    if (separator.contains(QRegularExpression(QStringLiteral("[0-9-]"))))
        return;
    fuzz::check(parts.size() == widths.size(), "formatSetOfNumbers count", joined);
    for (qsizetype i = 0; i < parts.size(); ++i) {
        fuzz::check(parts.at(i).size() == widths.at(i), "formatSetOfNumbers width", joined);
        if (!expected.at(i).isEmpty())
            fuzz::check(parts.at(i) == expected.at(i), "formatSetOfNumbers value", joined);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::quietMessages();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider in(data, size);
    const bool isFilename = in.ConsumeBool();
    const bool removeSeparators = in.ConsumeBool();
    const QString text = textOf(in);
    names(text, isFilename, removeSeparators);
    captureNames(text, in.ConsumeIntegralInRange<int>(0, 1000000));
    numbers(in);
    return 0;
}
