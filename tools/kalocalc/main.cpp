// SPDX-License-Identifier: GPL-3.0-or-later
#include "DocumentEvaluation.h"
#include "DocumentPrinter.h"
#include "KaloTranslations.h"
#include "KalocalcOptions.h"

#include <QCoreApplication>
#include <QFile>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace
{

constexpr qsizetype kFlushSize = 1 << 16;

// The first error in writing standard output; 0 while there is none.
int outputError = 0;

void writeOut(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    if (std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout) != size_t(bytes.size()) &&
        outputError == 0)
        outputError = errno;
}

void writeError(const QString& line)
{
    const QByteArray bytes = (QStringLiteral("kalocalc: ") + line + u'\n').toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
}

// Flushes standard output. False, said on standard error, when it could not all be written:
// a full disk must not pass for a result.
bool flushOut()
{
    if (std::fflush(stdout) != 0 && outputError == 0)
        outputError = errno;
    if (outputError == 0)
        return true;
    writeError(QCoreApplication::translate("kalocalc", "cannot write the output: %1")
                   .arg(QString::fromLocal8Bit(std::strerror(outputError))));
    return false;
}

std::optional<QString> readDocument(const QString& name, QString* error)
{
    QFile file;
    bool opened = false;
    if (name == u"-")
        opened = file.open(stdin, QIODevice::ReadOnly);
    else {
        file.setFileName(name);
        opened = file.open(QIODevice::ReadOnly);
    }
    if (!opened) {
        *error = file.errorString();
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        *error = file.errorString();
        return std::nullopt;
    }
    return QString::fromUtf8(bytes);
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    // Messages speak the user's language; the word for "total" is the one of the language whose
    // numbers are read, which --locale may change.
    KaloTranslations::install(&application, QLocale::system(),
                              KaloTranslations::Texts::AllButEngineWords);
    QString error;
    const std::optional<KalocalcOptions> options =
        KalocalcOptions::fromArguments(application.arguments(), &error);
    if (!options) {
        writeError(error);
        std::fprintf(stderr, "%s\n", qPrintable(KalocalcOptions::usage()));
        return 2;
    }
    if (options->help) {
        writeOut(KalocalcOptions::helpText());
        return flushOut() ? 0 : 1;
    }
    KaloTranslations::install(&application, options->locale, KaloTranslations::Texts::EngineWords);

    DocumentPrinter printer = options->csv   ? DocumentPrinter::csv()
                              : options->raw ? DocumentPrinter()
                                             : DocumentPrinter(options->locale, options->digits);
    const QStringList files = options->files.isEmpty() ? QStringList{u"-"_qs} : options->files;
    int status = 0;
    for (const QString& name : files) {
        const std::optional<QString> text = readDocument(name, &error);
        if (!text) {
            writeError(QCoreApplication::translate("kalocalc", "cannot read %1: %2")
                           .arg(name == u"-"
                                    ? QCoreApplication::translate("kalocalc", "standard input")
                                    : name,
                                error));
            status = 1;
            continue;
        }
        printer.begin(*text);
        DocumentEvaluation::evaluate(*text, options->locale,
                                     [&printer](std::int32_t, const std::optional<Decimal>& value) {
                                         printer.appendRow(value);
                                         // Print as we go: a long document needs no second copy.
                                         if (printer.pendingOutputSize() > kFlushSize)
                                             writeOut(printer.takeOutput());
                                     });
        writeOut(printer.takeOutput());
        if (!flushOut())
            return 1;
    }
    return status;
}
