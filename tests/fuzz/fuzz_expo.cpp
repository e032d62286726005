// The exposure sheet: a project whose texts and frames come from the fuzzer, written by
// ExposureSheet::generate from the real templates. The sheet stays well-formed (X)HTML, and the
// texts change no element of it: the same sheet with every text replaced by "x" has the same
// elements in the same order, and each text reads back as typed where the templates show it.
//
// KELVORA_FUZZ_KEEP=<file> keeps a sheet that is not well-formed there.

#include "fuzzsupport.h"

#include "project/exposuresheet.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>

namespace {

QTemporaryDir *home = nullptr;

QString textOf(FuzzedDataProvider &in)
{
    const std::string bytes = in.ConsumeRandomLengthString(256);
    if (in.ConsumeBool())
        return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
    return QString(reinterpret_cast<const QChar *>(bytes.data()), qsizetype(bytes.size() / 2));
}

QVariant roleValue(FuzzedDataProvider &in)
{
    switch (in.ConsumeIntegralInRange<int>(0, 4)) {
    case 0: return in.ConsumeIntegralInRange<int>(-2, 3);
    case 1: return in.ConsumeIntegral<int>();
    case 2: return textOf(in);
    case 3: return in.ConsumeBool();
    default: return QVariant();
    }
}

struct Sheet
{
    QStringList elements; // start and end tags in order
    QString text;         // all character data
};

Sheet read(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fuzz::fail("no sheet written", path);
    QByteArray bytes = file.readAll();
    // The one named entity of the templates that XML does not know.
    bytes.replace("&nbsp;", "&#160;");
    QXmlStreamReader xml(bytes);
    Sheet sheet;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
            sheet.elements.append(xml.name().toString());
            break;
        case QXmlStreamReader::EndElement:
            sheet.elements.append(QLatin1Char('/') + xml.name().toString());
            break;
        case QXmlStreamReader::Characters:
            sheet.text += xml.text();
            break;
        default:
            break;
        }
    }
    if (xml.hasError() && qEnvironmentVariableIsSet("KELVORA_FUZZ_KEEP"))
        QFile::copy(path, qEnvironmentVariable("KELVORA_FUZZ_KEEP"));
    if (xml.hasError())
        fuzz::fail("sheet is not well-formed", xml.errorString() + QStringLiteral(" at line ")
                                                       + QString::number(xml.lineNumber()));
    return sheet;
}

// What the sheet shows of a text: what XML cannot hold as U+FFFD, line ends as the parser
// reads them.
QString saved(const QString &text)
{
    QString shown;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            shown += text.mid(i, 2);
            ++i;
        } else if ((c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') || QChar::isSurrogate(c) || c == 0xFFFE
                   || c == 0xFFFF) {
            shown += QChar(QChar::ReplacementCharacter);
        } else {
            shown += QChar(c);
        }
    }
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzz::quietMessages();
    new QCoreApplication(*argc, *argv);
    home = new QTemporaryDir();
    std::atexit([] { delete home; });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider in(data, size);
    ExposureSheet::Inputs inputs;
    QString *texts[] = {&inputs.authorName,  &inputs.authorMiddleName, &inputs.authorSurname,
                        &inputs.movieTitle,  &inputs.movieDirector,    &inputs.movieScene,
                        &inputs.movieLayer,  &inputs.projectFileName};
    for (QString *text : texts)
        *text = textOf(in);
    inputs.startIndex = in.ConsumeIntegral<int>();
    inputs.date = QDate::fromJulianDay(in.ConsumeIntegralInRange<qint64>(2400000, 2500000));
    const int count = in.ConsumeIntegralInRange<int>(0, 120);
    static const char *roles[] = {"capFull", "capTumb", "refFull", "refTumb", "mirrored", "phase", "static"};
    for (int i = 0; i < count; ++i) {
        QVariantMap frame;
        for (const char *role : roles) {
            if (in.ConsumeBool())
                frame.insert(QLatin1String(role), roleValue(in));
        }
        inputs.frames.append(frame);
    }

    inputs.targetPath = home->filePath(QStringLiteral("sheet.html"));
    if (!ExposureSheet::generate(inputs))
        fuzz::fail("sheet not generated");
    const Sheet sheet = read(inputs.targetPath);

    ExposureSheet::Inputs plain = inputs;
    QString *plainTexts[] = {&plain.authorName,  &plain.authorMiddleName, &plain.authorSurname,
                             &plain.movieTitle,  &plain.movieDirector,    &plain.movieScene,
                             &plain.movieLayer,  &plain.projectFileName};
    for (QString *text : plainTexts)
        *text = QStringLiteral("x");
    for (QVariantMap &frame : plain.frames) {
        for (auto it = frame.begin(); it != frame.end(); ++it) {
            if (it->metaType().id() == QMetaType::QString)
                *it = QStringLiteral("x");
        }
    }
    plain.targetPath = home->filePath(QStringLiteral("plain.html"));
    if (!ExposureSheet::generate(plain))
        fuzz::fail("plain sheet not generated");
    const Sheet reference = read(plain.targetPath);
    fuzz::check(sheet.elements == reference.elements, "texts change the sheet's elements",
                sheet.elements.join(QLatin1Char(' ')));
    for (const QString *text : texts)
        fuzz::check(sheet.text.contains(saved(*text)), "text not shown as typed", *text);
    return 0;
}
