// SPDX-License-Identifier: GPL-3.0-or-later
#include "HonestAnswers.h"
#include "TestMain.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace
{

struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

Run kalocalc(const QStringList& arguments, const QByteArray& input = QByteArray(),
             const QString& lcAll = u"C.UTF-8"_qs, const QString& outputFile = QString())
{
    QProcess process;
    if (!outputFile.isEmpty())
        process.setStandardOutputFile(outputFile);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"LC_ALL"_qs, lcAll);
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(KALOCALC_PATH), arguments);
    process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(60000))
        return {};
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

} // namespace

class TestKalocalc : public QObject
{
    Q_OBJECT
private slots:
    void documents_data();
    void documents();
    void honestAnswers_data();
    void honestAnswers();
    void filesInOrder();
    void unreadableFileIsNamedAndSkipped();
    void ratesFile_data();
    void ratesFile();
    void badOptions_data();
    void badOptions();
    void help();
    void reasonsInTheUsersLanguage();
    void environmentLocale();
    void outputThatCannotBeWrittenFails_data();
    void outputThatCannotBeWrittenFails();

private:
    QTemporaryDir m_dir;
    QString writeFile(const QString& name, const QByteArray& content)
    {
        QFile file(m_dir.filePath(name));
        if (!file.open(QIODevice::WriteOnly))
            return QString();
        file.write(content);
        return file.fileName();
    }
};

void TestKalocalc::documents_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("output");

    const QStringList english{u"--locale"_qs, u"en_US"_qs};
    QTest::newRow("results and plain lines") << english << "Rent: 1200\nnotes\n2 + 2"
                                             << "Rent: 1200\t= 1,200\nnotes\n2 + 2\t= 4\n";
    QTest::newRow("running total") << english << "10\n20\ntotal\n\n5\ntotal\n"
                                   << "10\t= 10\n20\t= 20\ntotal\t= 30\n\n5\t= 5\ntotal\t= 5\n";
    QTest::newRow("two fraction digits half to even")
        << english << "0.125\n0.135\n1/3"
        << "0.125\t= 0.12\n0.135\t= 0.14\n1/3\t= 0.33\n";
    QTest::newRow("more digits") << QStringList{u"--locale=en_US"_qs, u"--digits"_qs, u"5"_qs}
                                 << "2/3"
                                 << "2/3\t= 0.66667\n";
    QTest::newRow("no fraction digits")
        << QStringList{u"--digits=0"_qs, u"--locale=en_US"_qs} << "2.5\n3.5"
        << "2.5\t= 2\n3.5\t= 4\n";
    QTest::newRow("raw keeps every digit")
        << QStringList{u"--raw"_qs} << "1 / 3%\n0.1 + 0.2\n2^100"
        << "1 / 3%\t= 33.333333333333333333333333333333333333\n0.1 + 0.2\t= 0.3\n"
           "2^100\t= 1267650600228229401496703205376\n";
    QTest::newRow("german reading and showing")
        << QStringList{u"--locale"_qs, u"de_DE"_qs} << "1.000,5 + 1\n2,5 * 2"
        << "1.000,5 + 1\t= 1.001,5\n2,5 * 2\t= 5\n";
    QTest::newRow("french grouping copies as spaces")
        << QStringList{u"--locale"_qs, u"fr_FR"_qs} << "1234567,5"
        << "1234567,5\t= 1 234 567,5\n";
    QTest::newRow("CR LF lines") << english << "1\r\n2\r\n"
                                 << "1\t= 1\n2\t= 2\n";
    QTest::newRow("every paragraph end")
        << english << u"1\r2\u20293\r\n4"_qs << "1\t= 1\n2\t= 2\n3\t= 3\n4\t= 4\n";
    // A line separator breaks a paragraph into lines but leaves it one row, as in the editor.
    QTest::newRow("a line within a paragraph")
        << english << u"Rent:\u20281200 + 5\n2\n5"_qs
        << u"Rent:\u20281200 + 5\t= 1,205\n2\t= 2\n5\t= 5\n"_qs;
    QTest::newRow("empty document") << english << ""
                                    << "";
    QTest::newRow("only a line feed") << english << "\n"
                                      << "\n";
    QTest::newRow("comments and variables")
        << english << "'tea' 3.5\nx = 4; y = 2\nx * y\nz"
        << "'tea' 3.5\t= 3.5\nx = 4; y = 2\t= 4\nx * y\t= 8\nz\n";
    // Lines that used to look right and be wrong.
    QTest::newRow("names with digits")
        << english << "R1 = 4700\nR2 = 10000\n1/(1/R1 + 1/R2)"
        << "R1 = 4700\t= 4,700\nR2 = 10000\t= 10,000\n1/(1/R1 + 1/R2)\t= 3,197.28\n";
    QTest::newRow("operator signs")
        << english << u"3 × 4\n6 ÷ 2\n3 − 2"_qs << u"3 × 4\t= 12\n6 ÷ 2\t= 3\n3 − 2\t= 1\n"_qs;
    QTest::newRow("french number as ICU writes it")
        << QStringList{u"--locale"_qs, u"fr_FR"_qs} << u"1\u202F234,5 + 1"_qs
        << u"1\u202F234,5 + 1\t= 1 235,5\n"_qs;
    QTest::newRow("exponents") << english << "1e3 + 1\n6.02E23 * 2\n2.5e-4 * 4"
                               << "1e3 + 1\t= 1,001\n6.02E23 * 2\t= "
                                  "1,204,000,000,000,000,000,000,000\n2.5e-4 * 4\t= 0.001\n";
    QTest::newRow("functions") << english << "ln 10\nlog 1000\nexp 1\nabs(-3)\n5!\nsqrt -1"
                               << "ln 10\t= 2.3\nlog 1000\t= 3\nexp 1\t= 2.72\nabs(-3)\t= 3\n"
                                  "5!\t= 120\nsqrt -1\n";
    // A non-zero result never shows as 0: one more significant digit than the chosen fraction
    // digits, in plain digits while they are few; a long one shows all its digits.
    QTest::newRow("small numbers in plain digits")
        << QStringList{u"--locale=de_DE"_qs, u"--digits=1"_qs}
        << "0,0000001234\n-0,04\n0,05\n1e-20\n2^64"
        << "0,0000001234\t= 0,00000012\n-0,04\t= -0,04\n0,05\t= 0,05\n1e-20\t= 1E-20\n"
           "2^64\t= 18.446.744.073.709.551.616\n";
    QTest::newRow("why there is no result")
        << QStringList{u"--locale=en_US"_qs, u"--why"_qs} << "1/0\nnotes\n5 10\nfoo(2)\n2 + 2"
        << "1/0\t? division by zero\nnotes\n5 10\t? two numbers with no operator between "
           "them\nfoo(2)\t? unknown function foo\n2 + 2\t= 4\n";

    QTest::newRow("raw shows every digit")
        << QStringList{u"--raw"_qs} << "0.0000001234\nln 2"
        << "0.0000001234\t= 0.0000001234\nln 2\t= 0.69314718055994530941723212145817656808\n";
    // Results as plain numbers whatever the locale; a field quoted wherever a spreadsheet
    // could split it.
    QTest::newRow("csv")
        << QStringList{u"--csv"_qs, u"--locale=de_DE"_qs}
        << "Rent: 1200\na\t\"b\", c; d\n2,5 * 2\n\n1/3\n2^64\n5 km in mi\n1,5 m/s²\n10%"
        << "line,result,unit\r\nRent: 1200,1200,\r\n\"a\t\"\"b\"\", c; d\",,\r\n\"2,5 * 2\",5,\r\n"
           ",,\r\n1/3,0.33333333333333333333333333333333333333,\r\n2^64,18446744073709551616,\r\n"
           "5 km in mi,3.1068559611866698480871709218165911079,mi\r\n\"1,5 m/s²\",1.5,m/s²\r\n"
           "10%,10%,\r\n";
    QTest::newRow("csv of an empty document") << QStringList{u"--csv"_qs} << ""
                                              << "line,result,unit\r\n";
}

void TestKalocalc::documents()
{
    QFETCH(QStringList, options);
    QFETCH(QString, input);
    QFETCH(QString, output);
    const Run run = kalocalc(options, input.toUtf8());
    QCOMPARE(run.err, QString());
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, output);
}

void TestKalocalc::honestAnswers_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("output");
    const auto add = [](const char* locale, const auto& answers, const char* topic = nullptr) {
        QByteArray input;
        QString output;
        for (const HonestAnswer& answer : answers) {
            input += QByteArray(answer.line) + '\n';
            output += QString::fromUtf8(answer.line);
            if (*answer.answer)
                output += u"\t= "_qs + QString::fromUtf8(answer.answer);
            output += u'\n';
        }
        const QByteArray name = topic ? QByteArray(locale) + ' ' + topic : QByteArray(locale);
        QTest::newRow(name.constData()) << QString::fromLatin1(locale) << input << output;
    };
    add("en_US", HonestAnswers::kEnglish);
    add("fr_FR", HonestAnswers::kFrench);
    add("en_IN", HonestAnswers::kIndianEnglish);
    add("en_US", HonestAnswers::kUnitsEnglish, "units");
    add("de_DE", HonestAnswers::kUnitsGerman, "units");
    add("fr_FR", HonestAnswers::kUnitsFrench, "units");
}

// What people write, and the answer they mean, line by line.
void TestKalocalc::honestAnswers()
{
    QFETCH(QString, locale);
    QFETCH(QByteArray, input);
    QFETCH(QString, output);
    const Run run = kalocalc({u"--locale"_qs, locale}, input);
    QCOMPARE(run.exitCode, 0);
    const QStringList lines = run.out.split(u'\n');
    const QStringList expected = output.split(u'\n');
    QCOMPARE(lines.size(), expected.size());
    for (qsizetype i = 0; i < lines.size(); ++i)
        QCOMPARE(lines[i], expected[i]);
}

void TestKalocalc::filesInOrder()
{
    const QString first = writeFile(u"first.txt"_qs, "a = 2\na");
    const QString second = writeFile(u"second.txt"_qs, "a\n3");
    // Each file is its own document: the variable does not carry over; "-" reads stdin.
    const Run run = kalocalc({u"--raw"_qs, first, u"-"_qs, second}, "7 * 6\n");
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, u"a = 2\t= 2\na\t= 2\n7 * 6\t= 42\na\n3\t= 3\n"_qs);
}

void TestKalocalc::unreadableFileIsNamedAndSkipped()
{
    const QString good = writeFile(u"good.txt"_qs, "1 + 1");
    const QString missing = m_dir.filePath(u"missing.txt"_qs);
    const Run run = kalocalc({u"--raw"_qs, missing, good, m_dir.path()});
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.out, u"1 + 1\t= 2\n"_qs);
    const QStringList errors = run.err.split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(errors.size(), 2);
    QVERIFY2(errors[0].contains(missing), qPrintable(errors[0]));
    QVERIFY2(errors[1].contains(m_dir.path()), qPrintable(errors[1]));
}

void TestKalocalc::ratesFile_data()
{
    QTest::addColumn<QByteArray>("rates");
    QTest::addColumn<QString>("error"); // empty: read

    QFile bank(QStringLiteral(KALO_RATES_FIXTURES "/eurofxref-daily.xml"));
    QVERIFY(bank.open(QIODevice::ReadOnly));
    QTest::newRow("the bank's day") << bank.readAll() << QString();
    QTest::newRow("rate lines") << QByteArray("1 USD = 0.92 EUR\n") << QString();
    QTest::newRow("a negative rate")
        << QByteArray("1 USD = -0.92 EUR\n") << u"line 1: “-0.92” is below zero"_qs;
    QTest::newRow("markup") << QByteArray("<html><body>Moved</body></html>")
                            << u"not the European Central Bank's reference rates"_qs;
}

// A file of rates that cannot be read stops kalocalc before any document: results without the
// rates asked for would pass for right ones.
void TestKalocalc::ratesFile()
{
    QFETCH(QByteArray, rates);
    QFETCH(QString, error);
    const QString path = writeFile(u"rates"_qs, rates);
    const Run run = kalocalc({u"--rates"_qs, path}, "1 + 1");
    if (error.isEmpty()) {
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, u"1 + 1\t= 2\n"_qs);
        QCOMPARE(run.err, QString());
        return;
    }
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.out, QString());
    QCOMPARE(run.err, u"kalocalc: cannot read the rates in "_qs + path + u": "_qs + error + u'\n');

    const QString missing = m_dir.filePath(u"no such rates"_qs);
    const Run none = kalocalc({u"--rates="_qs + missing}, "1 + 1");
    QCOMPARE(none.exitCode, 1);
    QVERIFY2(none.err.contains(missing), qPrintable(none.err));
}

void TestKalocalc::badOptions_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::newRow("unknown option") << QStringList{u"--frobnicate"_qs};
    QTest::newRow("digits not a number") << QStringList{u"--digits"_qs, u"many"_qs};
    QTest::newRow("digits negative") << QStringList{u"--digits=-1"_qs};
    QTest::newRow("digits too many") << QStringList{u"--digits=21"_qs};
    QTest::newRow("digits without value") << QStringList{u"--digits"_qs};
    QTest::newRow("unknown locale") << QStringList{u"--locale"_qs, u"xx_NOWHERE"_qs};
    QTest::newRow("csv with digits") << QStringList{u"--csv"_qs, u"--digits=3"_qs};
    QTest::newRow("csv with why") << QStringList{u"--csv"_qs, u"--why"_qs};
    QTest::newRow("rates without a file") << QStringList{u"--rates"_qs};
    QTest::newRow("rates with an empty name") << QStringList{u"--rates="_qs};
}

void TestKalocalc::badOptions()
{
    QFETCH(QStringList, options);
    const Run run = kalocalc(options, "1+1");
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.out, QString());
    QVERIFY2(run.err.contains(u"usage: kalocalc"_qs), qPrintable(run.err));
}

void TestKalocalc::help()
{
    const Run run = kalocalc({u"--help"_qs});
    QCOMPARE(run.exitCode, 0);
    for (const char* word : {"--locale", "--digits", "--raw", "total", "standard input"})
        QVERIFY2(run.out.contains(QLatin1String(word)), word);
}

// The reasons speak the user's language, as kalocalc's other messages do.
void TestKalocalc::reasonsInTheUsersLanguage()
{
    const Run german = kalocalc({u"--why"_qs}, "1/0\nsqrt(-1)", u"de_DE.UTF-8"_qs);
    QCOMPARE(
        german.out,
        u"1/0\t? Division durch null\nsqrt(-1)\t? außerhalb des Definitionsbereichs von sqrt\n"_qs);
    const Run french = kalocalc({u"--why"_qs}, "5 10", u"fr_FR.UTF-8"_qs);
    QCOMPARE(french.out, u"5 10\t? deux nombres sans opérateur entre eux\n"_qs);
}

void TestKalocalc::environmentLocale()
{
    const Run run = kalocalc({}, "1234,5 + 1", u"de_DE.UTF-8"_qs);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, u"1234,5 + 1\t= 1.235,5\n"_qs);
}

void TestKalocalc::outputThatCannotBeWrittenFails_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QByteArray>("input");
    QTest::newRow("a short document") << QStringList() << QByteArray("1 + 1\n");
    QTest::newRow("a long document") << QStringList() << QByteArray("2 * 3\n").repeated(50000);
    QTest::newRow("help") << QStringList{u"--help"_qs} << QByteArray();
}

// A full disk is a failure, not a result: /dev/full refuses every write.
void TestKalocalc::outputThatCannotBeWrittenFails()
{
    QFETCH(QStringList, options);
    QFETCH(QByteArray, input);
    if (!QFileInfo::exists(u"/dev/full"_qs))
        QSKIP("This system has no /dev/full");
    const Run run = kalocalc(options, input, u"C.UTF-8"_qs, u"/dev/full"_qs);
    QCOMPARE(run.exitCode, 1);
    const QStringList errors = run.err.split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(errors, QStringList{u"kalocalc: cannot write the output: No space left on device"_qs});
}

KALO_TEST_GUILESS_MAIN(TestKalocalc)
#include "tst_kalocalc.moc"
