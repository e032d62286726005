#pragma once

// Shared pieces of the fuzz targets: a failed property aborts with its text, so that libFuzzer
// keeps the input; Qt's diagnostic lines are dropped unless KELVORA_FUZZ_VERBOSE is set.

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>

namespace fuzz {

[[noreturn]] inline void fail(const char *what, const QString &detail = QString())
{
    std::fprintf(stderr, "fuzz property failed: %s %s\n", what, qPrintable(detail));
    std::abort();
}

inline void check(bool ok, const char *what, const QString &detail = QString())
{
    if (!ok)
        fail(what, detail);
}

inline void quietMessages()
{
    if (qEnvironmentVariableIsSet("KELVORA_FUZZ_VERBOSE"))
        return;
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &text) {
        if (type == QtFatalMsg) {
            std::fprintf(stderr, "qFatal: %s\n", qPrintable(text));
            std::abort();
        }
    });
}

} // namespace fuzz
