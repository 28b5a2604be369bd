// SPDX-License-Identifier: GPL-3.0-or-later
// The document's text in pieces, against a plain string under thousands of random edits: the
// same text, pieces that end with whole paragraphs (a CR LF never cut in two), the same
// paragraphs and the same shared start; and an edit that copies the piece it touches while its
// copies share every other.
#include "DocumentText.h"
#include "Paragraph.h"
#include "TestMain.h"

#include <QRandomGenerator>
#include <QtTest>

namespace
{

// Text of every kind of line end, long lines and short ones.
QString randomStretch(QRandomGenerator& random, int length)
{
    static const QStringList parts{u"a"_qs,      u"12"_qs,     u" + "_qs,       u"\n"_qs,
                                   u"\n"_qs,     u"\r"_qs,     u"\r\n"_qs,      u"\u2029"_qs,
                                   u"\u2028"_qs, u"\u0085"_qs, u"rate = 4.5"_qs};
    QString text;
    while (text.size() < length)
        text += parts[random.bounded(int(parts.size()))];
    return text.left(length);
}

// What is wrong with the pieces, or empty.
QString brokenPieces(const DocumentText& text)
{
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.pieceCount(); ++i) {
        const QString& piece = text.piece(i);
        if (piece.isEmpty())
            return QStringLiteral("piece %1 is empty").arg(i);
        if (text.pieceStart(i) != start)
            return QStringLiteral("piece %1 starts at %2, not %3")
                .arg(i)
                .arg(text.pieceStart(i))
                .arg(start);
        start += piece.size();
        if (i + 1 == text.pieceCount())
            break;
        if (!Paragraph::isParagraphTerminator(piece.back().unicode()))
            return QStringLiteral("piece %1 ends inside a paragraph").arg(i);
        if (piece.endsWith(u'\r') && text.piece(i + 1).startsWith(u'\n'))
            return QStringLiteral("piece %1 cuts a CR LF in two").arg(i);
    }
    if (start != text.size())
        return QStringLiteral("the pieces hold %1 units of %2").arg(start).arg(text.size());
    return QString();
}

qsizetype plainPrefix(const QString& a, const QString& b)
{
    qsizetype i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i])
        ++i;
    return i;
}

} // namespace

class TestDocumentText : public QObject
{
    Q_OBJECT
private slots:
    void randomEditsKeepTheText_data();
    void randomEditsKeepTheText();
    void anEditCopiesOnlyThePieceItTouches();
};

void TestDocumentText::randomEditsKeepTheText_data()
{
    QTest::addColumn<int>("pieceLength");
    QTest::addColumn<quint32>("seed");
    QTest::newRow("pieces of one unit") << 1 << 11u;
    QTest::newRow("pieces of 7 units") << 7 << 12u;
    QTest::newRow("pieces of 64 units") << 64 << 13u;
    QTest::newRow("pieces as the editor makes them")
        << int(DocumentText::defaultPieceLength) << 14u;
}

void TestDocumentText::randomEditsKeepTheText()
{
    QFETCH(int, pieceLength);
    QFETCH(quint32, seed);
    QRandomGenerator random(seed);
    for (int document = 0; document < 20; ++document) {
        QString plain = document % 4 == 0 ? QString() : randomStretch(random, random.bounded(400));
        DocumentText text(plain, pieceLength);
        for (int edit = 0; edit < 200; ++edit) {
            const DocumentText before = text;
            const QString plainBefore = plain;
            const auto from = qsizetype(random.bounded(int(plain.size()) + 1));
            const auto removed =
                qsizetype(random.bounded(int(std::min<qsizetype>(plain.size() - from, 30)) + 1));
            // Now and then a paste of many lines, mostly a keystroke.
            const QString added = randomStretch(
                random, random.bounded(10) == 0 ? random.bounded(200) : random.bounded(3));
            plain.replace(from, removed, added);
            text.replace(from, removed, added);

            QCOMPARE(text.size(), plain.size());
            QCOMPARE(text.toString(), plain);
            const QString broken = brokenPieces(text);
            QVERIFY2(broken.isEmpty(), qPrintable(broken));
            QCOMPARE(DocumentText::commonPrefixLength(before, text),
                     plainPrefix(plainBefore, plain));
            // The copy made before the edit is the text as it was.
            QCOMPARE(before.toString(), plainBefore);
            for (int probe = 0; probe < 5 && !plain.isEmpty(); ++probe) {
                const auto at = qsizetype(random.bounded(int(plain.size())));
                QCOMPARE(text.at(at), plain[at]);
                const Paragraph::Bounds expected = Paragraph::paragraphBoundsAt(plain, at);
                const Paragraph::Bounds bounds = text.paragraphAt(at);
                QCOMPARE(bounds.start, expected.start);
                QCOMPARE(bounds.contentsEnd, expected.contentsEnd);
                QCOMPARE(bounds.end, expected.end);
                QCOMPARE(
                    text.view(bounds.start, bounds.contentsEnd),
                    QStringView(plain).sliced(bounds.start, bounds.contentsEnd - bounds.start));
            }
        }
    }
}

void TestDocumentText::anEditCopiesOnlyThePieceItTouches()
{
    QString plain;
    for (int line = 0; line < 100'000; ++line)
        plain += QStringLiteral("rent %1 + 12.50\n").arg(line);
    DocumentText text(plain);
    // The first edit cuts the string into pieces.
    text.replace(plain.size(), 0, u"1");
    QVERIFY(text.pieceCount() > 50);

    for (const qsizetype at : {text.size(), text.size() / 2, qsizetype(0)}) {
        const DocumentText before = text;
        text.replace(at, 0, u"#");
        const qsizetype shared = text.sharedPieceCount(before);
        // Every piece but the one typed into, and at most the one after it that it took in.
        QVERIFY2(shared >= before.pieceCount() - 2,
                 qPrintable(QStringLiteral("%1 of %2 pieces shared after typing at %3")
                                .arg(shared)
                                .arg(before.pieceCount())
                                .arg(at)));
        QCOMPARE(DocumentText::commonPrefixLength(before, text), at);
    }
}

KALO_TEST_GUILESS_MAIN(TestDocumentText)
#include "tst_documenttext.moc"
