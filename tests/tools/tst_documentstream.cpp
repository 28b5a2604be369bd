// SPDX-License-Identifier: GPL-3.0-or-later
// A document evaluated while its bytes come in, in pieces of any size, gives the rows, texts and
// results of the whole text decoded and evaluated at once: over random documents with every
// kind of paragraph end, byte order marks, broken UTF-8, long lines, variables and totals.
#include "DocumentEvaluation.h"
#include "DocumentStream.h"
#include "ResultText.h"
#include "TestMain.h"

#include <QRandomGenerator>
#include <QtTest>

namespace
{

struct Row {
    std::int32_t row;
    QString text;
    QString value;
    bool operator==(const Row&) const = default;
};

QString described(const Value& value)
{
    return value ? ResultText::rawForm(value) : QStringLiteral("none");
}

QList<Row> wholeRows(const QByteArray& bytes)
{
    QList<Row> rows;
    DocumentEvaluation::evaluate(QString::fromUtf8(bytes), QLocale(u"en_US"_qs),
                                 [&rows](std::int32_t row, QStringView text, const Value& value) {
                                     rows.append({row, text.toString(), described(value)});
                                 });
    return rows;
}

// The document fed in pieces that end where `cuts` say.
QList<Row> streamedRows(const QByteArray& bytes, const QList<qsizetype>& cuts)
{
    QList<Row> rows;
    DocumentStream stream(QLocale(u"en_US"_qs),
                          [&rows](std::int32_t row, QStringView text, const Value& value) {
                              rows.append({row, text.toString(), described(value)});
                          });
    qsizetype from = 0;
    for (const qsizetype cut : cuts) {
        stream.append(QByteArrayView(bytes).sliced(from, cut - from));
        from = cut;
    }
    stream.append(QByteArrayView(bytes).sliced(from));
    stream.finish();
    return rows;
}

class Documents
{
public:
    explicit Documents(quint32 seed) : m_random(seed) {}

    QByteArray document()
    {
        QByteArray bytes;
        if (m_random.bounded(4) == 0)
            bytes += "\xEF\xBB\xBF"; // a byte order mark
        const int lines = m_random.bounded(60);
        for (int i = 0; i < lines; ++i)
            bytes += line() + lineEnd();
        if (m_random.bounded(2))
            bytes += line();
        return bytes;
    }

    // Where the pieces end: anywhere, inside characters and between CR and LF too.
    QList<qsizetype> cuts(qsizetype size)
    {
        QList<qsizetype> cuts;
        for (qsizetype at = 0; size > 0 && (at += 1 + m_random.bounded(qsizetype(40))) < size;)
            cuts.append(at);
        return cuts;
    }

private:
    QByteArray line()
    {
        static const QList<QByteArray> kinds{
            "1 + 2",
            "x = 4",
            "x * 3",
            "total",
            "",
            "Rent: 1200",
            "'tea' 3.5",
            "5 - 10%",
            "caf\xC3\xA9 2 \xC3\x97 3", // é and ×
            "\xE2\x82\xAC 12.50",       // €
            "\xF0\x9F\x98\x80 7",       // an emoji: four bytes
            "2 \xE2\x80\xA8 3",         // a line separator inside the paragraph
            "4\xC2\x85+1",              // NEL
            "\xEF\xBB\xBF"
            "9",              // a byte order mark inside the document
            "bad \xE2\x82 8", // a sequence cut short
            "bad \xFF\xFE 6", // bytes UTF-8 never has
            "\xC3",           // a lead byte alone at the end of the line
        };
        QByteArray line = kinds[m_random.bounded(kinds.size())];
        if (m_random.bounded(20) == 0)
            line = QByteArray("1+").repeated(1 + m_random.bounded(3000)) + "1";
        return line;
    }

    QByteArray lineEnd()
    {
        switch (m_random.bounded(10)) {
        case 0:
            return "\r\n";
        case 1:
            return "\r";
        case 2:
            return "\xE2\x80\xA9"; // paragraph separator
        default:
            return "\n";
        }
    }

    QRandomGenerator m_random;
};

} // namespace

class TestDocumentStream : public QObject
{
    Q_OBJECT
private slots:
    void piecesGiveTheRowsOfTheWhole_data();
    void piecesGiveTheRowsOfTheWhole();
    void randomDocumentsInRandomPieces();
};

void TestDocumentStream::piecesGiveTheRowsOfTheWhole_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<QList<qsizetype>>("cuts");
    QTest::newRow("CR and LF in two pieces") << QByteArray("1+1\r\n2\r\n3") << QList<qsizetype>{4};
    QTest::newRow("a CR paragraph before the last piece")
        << QByteArray("1\r2\r3") << QList<qsizetype>{2, 3};
    QTest::newRow("a character cut in three")
        << QByteArray("\xE2\x82\xAC 5\n\xE2\x82\xAC 6") << QList<qsizetype>{1, 2, 7, 8};
    QTest::newRow("the byte order mark cut") << QByteArray("\xEF\xBB\xBF"
                                                           "2*3\n4")
                                             << QList<qsizetype>{1, 2};
    QTest::newRow("a byte order mark after a line feed") << QByteArray("1\n\xEF\xBB\xBF"
                                                                       "2")
                                                         << QList<qsizetype>{2};
    QTest::newRow("a sequence cut short at the end")
        << QByteArray("7\n8 \xE2\x82") << QList<qsizetype>{3};
    QTest::newRow("variables and the total across pieces")
        << QByteArray("x = 5\n2\ntotal\n\nx * total") << QList<qsizetype>{6, 8, 14};
    QTest::newRow("one long line in many pieces")
        << QByteArray("1+").repeated(10000) + "1" << QList<qsizetype>{1, 9999, 15000, 20000};
}

void TestDocumentStream::piecesGiveTheRowsOfTheWhole()
{
    QFETCH(QByteArray, document);
    QFETCH(QList<qsizetype>, cuts);
    QCOMPARE(streamedRows(document, cuts), wholeRows(document));
}

void TestDocumentStream::randomDocumentsInRandomPieces()
{
    Documents documents(20270103);
    for (int i = 0; i < 400; ++i) {
        const QByteArray document = documents.document();
        const QList<qsizetype> cuts = documents.cuts(document.size());
        const QList<Row> whole = wholeRows(document);
        const QList<Row> streamed = streamedRows(document, cuts);
        if (streamed != whole) {
            qsizetype row = 0;
            while (row < std::min(whole.size(), streamed.size()) && whole[row] == streamed[row])
                ++row;
            QFAIL(qPrintable(QStringLiteral("document %1 (%2 bytes, %3 pieces) differs at row %4")
                                 .arg(i)
                                 .arg(document.size())
                                 .arg(cuts.size() + 1)
                                 .arg(row)));
        }
    }
}

KALO_TEST_GUILESS_MAIN(TestDocumentStream)
#include "tst_documentstream.moc"
