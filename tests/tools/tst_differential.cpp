// SPDX-License-Identifier: GPL-3.0-or-later
// Lines without units answer as they did before units of measure: the lines of the engine's
// test tables, each on its own, and bench/run's documents, against what kalocalc answered
// then (differential/make_golden.py wrote it from that kalocalc).
#include "LineLexer.h"

#include <QCryptographicHash>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace
{

QStringList linesOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    return lines;
}

QByteArray kalocalc(const QStringList& files)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"LC_ALL"_qs, u"C.UTF-8"_qs);
    environment.insert(u"LANGUAGE"_qs, u"en"_qs);
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(KALOCALC_PATH),
                  QStringList{u"--raw"_qs, u"--why"_qs, u"--locale"_qs, u"en_US"_qs} + files);
    if (!process.waitForFinished(120000) || process.exitCode() != 0)
        return QByteArray();
    return process.readAllStandardOutput();
}

// Whether today's lexer reads a unit, a scale word or a conversion in the line: only such a
// line may answer otherwise than before.
bool hasUnits(const QString& line)
{
    LexedLine lexed;
    LineLexer(NumberSymbols(QLocale(u"en_US"_qs))).lex(line, lexed);
    return lexed.hasUnits;
}

} // namespace

class TestDifferential : public QObject
{
    Q_OBJECT
private slots:
    void linesOfTheTestTables();
    void benchDocuments();
};

void TestDifferential::linesOfTheTestTables()
{
    const QString folder = QStringLiteral(KALO_DIFFERENTIAL_DIR);
    const QStringList corpus = linesOf(folder + u"/corpus.txt"_qs);
    const QStringList golden = linesOf(folder + u"/golden.txt"_qs);
    QVERIFY(!corpus.isEmpty());
    QCOMPARE(golden.size(), corpus.size());

    QTemporaryDir files;
    QStringList paths;
    for (qsizetype i = 0; i < corpus.size(); ++i) {
        const QString path = files.filePath(QString::number(i) + u".txt"_qs);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(corpus[i].toUtf8() + '\n');
        paths.append(path);
    }
    QStringList today = QString::fromUtf8(kalocalc(paths)).split(u'\n');
    today.removeLast();
    QCOMPARE(today.size(), corpus.size());

    QStringList changed;
    for (qsizetype i = 0; i < corpus.size(); ++i) {
        if (today[i] == golden[i])
            continue;
        QVERIFY2(hasUnits(corpus[i]),
                 qPrintable(u"without units, \""_qs + corpus[i] + u"\" now answers\n  "_qs +
                            today[i] + u"\nwhere it answered\n  "_qs + golden[i]));
        changed.append(u"  "_qs + golden[i] + u"  ->  "_qs + today[i]);
    }
    qInfo().noquote() << changed.size() << "of" << corpus.size()
                      << "lines answer otherwise, each one with units:\n" + changed.join(u'\n');
}

void TestDifferential::benchDocuments()
{
    QTemporaryDir folder;
    const QStringList expected =
        linesOf(QStringLiteral(KALO_DIFFERENTIAL_DIR) + u"/documents.txt"_qs);
    QVERIFY(!expected.isEmpty());
    QStringList names;
    for (const QString& entry : expected)
        names.append(entry.section(u' ', 0, 0));
    QCOMPARE(QProcess::execute(QStringLiteral(KALO_PYTHON),
                               QStringList{QStringLiteral(KALO_DOCUMENT_GENERATOR), folder.path()} +
                                   names),
             0);
    for (const QString& entry : expected) {
        const QString name = entry.section(u' ', 0, 0);
        const QByteArray output = kalocalc({folder.filePath(name + u".txt"_qs)});
        QVERIFY2(!output.isEmpty(), qPrintable(name));
        QCOMPARE(QCryptographicHash::hash(output, QCryptographicHash::Sha256).toHex(),
                 entry.section(u' ', 1, 1).toLatin1());
    }
}

QTEST_GUILESS_MAIN(TestDifferential)
#include "tst_differential.moc"
