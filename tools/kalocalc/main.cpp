// SPDX-License-Identifier: GPL-3.0-or-later
#include "DocumentPrinter.h"
#include "DocumentStream.h"
#include "KaloTranslations.h"
#include "KalocalcOptions.h"
#include "RatesFile.h"

#include <QCoreApplication>
#include <QFile>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

#include <unistd.h>

namespace
{

// Small enough that the output stays in memory already in use: fresh pages cost a short run more
// than the writes.
constexpr qsizetype kFlushSize = 1 << 13;
// Documents are read and evaluated in pieces of this many bytes, so that one of any size takes
// the memory of a piece and of its longest line; a small piece keeps to memory already in use.
constexpr qsizetype kReadSize = 1 << 14;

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

// Opens a document; standard input for "-".
bool openDocument(QFile& file, const QString& name)
{
    // Unbuffered: the document is read in large pieces, each straight into its buffer.
    constexpr QIODevice::OpenMode mode = QIODevice::ReadOnly | QIODevice::Unbuffered;
    if (name == u"-")
        return file.open(STDIN_FILENO, mode);
    file.setFileName(name);
    return file.open(mode);
}

// kalocalc is started for every calculation a script makes, so it takes no time it can spare:
// the application object, with the C library's locale it sets up, is made only where a catalog
// is to be installed, which needs it. English needs none, and the messages of the C library
// then stay in English with the rest.
class Catalogs
{
public:
    Catalogs(int& argc, char** argv) : m_argc(argc), m_argv(argv) {}

    void install(const QLocale& locale, KaloTranslations::Texts texts)
    {
        if (KaloTranslations::languageForLocale(locale).isEmpty())
            return;
        if (!m_application)
            m_application.emplace(m_argc, m_argv);
        KaloTranslations::install(&*m_application, locale, texts);
    }

private:
    int& m_argc;
    char** m_argv;
    std::optional<QCoreApplication> m_application;
};

QStringList argumentsOf(int argc, char* argv[])
{
    QStringList arguments;
    arguments.reserve(argc);
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

int run(int argc, char* argv[])
{
    Catalogs catalogs(argc, argv);
    // Messages speak the user's language; the word for "total" is the one of the language whose
    // numbers are read, which --locale may change.
    catalogs.install(QLocale::system(), KaloTranslations::Texts::AllButEngineWords);
    QString error;
    const std::optional<KalocalcOptions> options =
        KalocalcOptions::fromArguments(argumentsOf(argc, argv), &error);
    if (!options) {
        writeError(error);
        std::fprintf(stderr, "%s\n", qPrintable(KalocalcOptions::usage()));
        return 2;
    }
    if (options->help) {
        writeOut(KalocalcOptions::helpText());
        return flushOut() ? 0 : 1;
    }
    catalogs.install(options->locale, KaloTranslations::Texts::EngineWords);

    DocumentPrinter printer = options->csv   ? DocumentPrinter::csv()
                              : options->raw ? DocumentPrinter::raw()
                                             : DocumentPrinter(options->locale, options->digits);
    printer.setShowsReasons(options->why);
    std::shared_ptr<const ExchangeRates> rates;
    if (!options->ratesFile.isEmpty()) {
        // Results with rates other than the ones asked for would pass for right ones.
        const RatesReading reading = RatesFile::fromFile(options->ratesFile);
        if (!reading) {
            writeError(QCoreApplication::translate("kalocalc", "cannot read the rates in %1: %2")
                           .arg(options->ratesFile, reading.error));
            return 1;
        }
        rates = reading.rates;
    }
    const QStringList files = options->files.isEmpty() ? QStringList{u"-"_qs} : options->files;
    int status = 0;
    QByteArray piece(kReadSize, Qt::Uninitialized);
    for (const QString& name : files) {
        QFile file;
        bool readable = openDocument(file, name);
        if (readable) {
            printer.begin();
            DocumentStream document(options->locale,
                                    [&printer](std::int32_t, QStringView line, const Value& value) {
                                        printer.appendRow(line, value);
                                        // Print as we go: a long document needs no second copy.
                                        if (printer.pendingOutputSize() > kFlushSize)
                                            writeOut(printer.takeOutput());
                                    });
            document.setExchangeRates(rates);
            qint64 read = 0;
            while ((read = file.read(piece.data(), piece.size())) > 0)
                document.append(QByteArrayView(piece.constData(), read));
            readable = read == 0;
            // The lines read before a failure are printed, but not one that it cut short.
            if (readable)
                document.finish();
            writeOut(printer.takeOutput());
        }
        if (!readable) {
            writeError(QCoreApplication::translate("kalocalc", "cannot read %1: %2")
                           .arg(name == u"-"
                                    ? QCoreApplication::translate("kalocalc", "standard input")
                                    : name,
                                file.errorString()));
            status = 1;
        }
        if (!flushOut())
            return 1;
    }
    return status;
}

} // namespace

int main(int argc, char* argv[])
{
    const int status = run(argc, argv);
    // Everything is written by now, so the process ends at once instead of waiting for the
    // libraries to tear down their caches, which a short calculation would notice.
    std::fflush(stdout);
    std::_Exit(status);
}
