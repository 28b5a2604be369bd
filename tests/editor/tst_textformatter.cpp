// SPDX-License-Identifier: GPL-3.0-or-later
// The look of a line: which characters take the postfix font and which carry extra space, and
// a line too long to style, shown in the font alone.
#include "EditorFonts.h"
#include "GuiTestMain.h"
#include "TextFormatter.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QtTest>

namespace
{

// One letter per character: "." plain, "k" kern, "p" postfix, "b" both.
QString styleMap(const TextFormatter& formatter, const QString& paragraph)
{
    QString map;
    for (const TextFormatter::CharacterStyle& style :
         formatter.characterStylesForParagraph(paragraph))
        map += style.postfix ? (style.kern ? u'b' : u'p') : (style.kern ? u'k' : u'.');
    return map;
}

} // namespace

class TestTextFormatter : public QObject
{
    Q_OBJECT
private slots:
    void characterStyles_data();
    void characterStyles();
    void derivedFonts_data();
    void derivedFonts();
    void spacingFactorWaitsForSetFont();
    void restylesTouchedBlocksOnly();
    void longParagraphsTakeTheFontAlone_data();
    void longParagraphsTakeTheFontAlone();
    void namedFontsResolveToMetricTwins_data();
    void namedFontsResolveToMetricTwins();
};

void TestTextFormatter::characterStyles_data()
{
    QTest::addColumn<QString>("paragraph");
    QTest::addColumn<QString>("styles");

    QTest::newRow("operator without spaces") << "3+4"
                                             << "kk.";
    QTest::newRow("operator between spaces") << "3 + 4"
                                             << "kkk..";
    QTest::newRow("unit right after a number") << "5kg"
                                               << "kpp";
    QTest::newRow("unit after a space") << "5 kg"
                                        << "k.pp";
    QTest::newRow("a word after a number is no unit") << "3 eggs"
                                                      << "k.....";
    QTest::newRow("e after a number is no unit") << "2e"
                                                 << "k.";
    QTest::newRow("a compound unit") << "60 km/h"
                                     << ".k.pppp";
    QTest::newRow("a conversion's word and target") << "5 km in mi"
                                                    << "k.ppkkk.pp";
    QTest::newRow("a conversion before the terminator") << "1 h in s\n"
                                                        << "k.pkkk.p.";
    QTest::newRow("a scale word") << "50k"
                                  << ".kp";
    // "of" after a percentage is an operator, spaced as one.
    QTest::newRow("percentage is part of the number") << "10% of 200"
                                                      << "..kkkk....";
    QTest::newRow("number at the end keeps space from the terminator") << "12\n"
                                                                       << ".k.";
    QTest::newRow("operator at the start") << "-5"
                                           << "k.";
    // Only a unit takes the postfix font: a comment, an exponent or a factorial is no unit.
    QTest::newRow("quoted text after a number is no unit") << "5'note'"
                                                           << "k......";
    QTest::newRow("an exponent is no unit") << "1e3kg"
                                            << "..kpp";
    QTest::newRow("a factorial is no unit") << "5! + 1"
                                            << ".kkk..";
    QTest::newRow("x between numbers is an operator") << "3 x 4"
                                                      << "kkk..";
    QTest::newRow("two operators") << "2^-3"
                                   << "kkk.";
    QTest::newRow("only the first word is the unit") << "5kg of rice"
                                                     << "kpp........";
    QTest::newRow("plain text") << "Rent: ok"
                                << "........";
    QTest::newRow("empty") << ""
                           << "";
}

void TestTextFormatter::characterStyles()
{
    QFETCH(QString, paragraph);
    QFETCH(QString, styles);
    const TextFormatter formatter;
    QCOMPARE(styleMap(formatter, paragraph), styles);

    // The format ranges cover every character once, in order.
    int next = 0;
    for (const QTextLayout::FormatRange& range : formatter.formatRangesForParagraph(paragraph)) {
        QCOMPARE(range.start, next);
        next += range.length;
        QCOMPARE(range.format.foreground().color(), QColor(0x11, 0x11, 0x11));
    }
    QCOMPARE(next, paragraph.size());
}

void TestTextFormatter::derivedFonts_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<float>("factor");
    QTest::addColumn<int>("postfix");
    QTest::addColumn<double>("spacing");

    QTest::newRow("26 with 0.6") << 26 << 0.6f << 18 << 16.0;
    QTest::newRow("16 rounds 11.2 down, spacing 8") << 16 << 0.5f << 11 << 8.0;
    QTest::newRow("14 is raised to the smallest postfix") << 14 << 0.5f << 11 << 7.0;
    QTest::newRow("18 of the dock mode") << 18 << 0.5f << 13 << 9.0;
    QTest::newRow("13 of the menu-bar mode") << 13 << 0.4f << 11 << 5.0;
}

void TestTextFormatter::derivedFonts()
{
    QFETCH(int, size);
    QFETCH(float, factor);
    QFETCH(int, postfix);
    QFETCH(double, spacing);
    TextFormatter formatter;
    formatter.setParagraphSpacingK(factor);
    formatter.setFont(EditorFonts::namedFont(QStringLiteral("Helvetica"), size));
    QCOMPARE(formatter.postfixFont().pixelSize(), postfix);
    QCOMPARE(formatter.postfixFont().family(), formatter.font().family());
    QCOMPARE(formatter.paragraphStyle().bottomMargin(), spacing);
}

void TestTextFormatter::spacingFactorWaitsForSetFont()
{
    TextFormatter formatter; // Helvetica 20, factor 0.6 set after the font
    QCOMPARE(formatter.paragraphStyle().bottomMargin(), 0.0);
    QCOMPARE(formatter.operationKern(), 2.0);
    formatter.setParagraphSpacingK(0.5f);
    QCOMPARE(formatter.paragraphStyle().bottomMargin(), 0.0);
    formatter.setFont(formatter.font());
    QCOMPARE(formatter.paragraphStyle().bottomMargin(), 10.0);
}

void TestTextFormatter::restylesTouchedBlocksOnly()
{
    QTextDocument document;
    const QString text = QStringLiteral("1+2\n5kg\nnote");
    document.setPlainText(text);
    TextFormatter formatter;
    formatter.setFont(EditorFonts::namedFont(QStringLiteral("Helvetica"), 26));
    // The range touches the first two lines only.
    formatter.formatAttributedString(&document, 1, 4);
    const QTextBlock first = document.firstBlock();
    const QTextBlock second = first.next();
    const QTextBlock third = second.next();
    QVERIFY(!first.layout()->formats().isEmpty());
    QVERIFY(third.layout()->formats().isEmpty());

    const QList<QTextLayout::FormatRange> ranges = second.layout()->formats();
    QCOMPARE(ranges.size(), 2);
    QCOMPARE(ranges[0].start, 0); // "5" in the font, with extra space after it
    QCOMPARE(ranges[0].format.font().pixelSize(), 26);
    QCOMPARE(ranges[0].format.fontLetterSpacing(), 2.0);
    QCOMPARE(ranges[1].start, 1); // "kg" in the postfix font
    QCOMPARE(ranges[1].length, 2);
    QCOMPARE(ranges[1].format.font().pixelSize(), 18);
    QCOMPARE(ranges[1].format.fontLetterSpacing(), 0.0);
}

void TestTextFormatter::longParagraphsTakeTheFontAlone_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("last");
    QTest::addColumn<bool>("styled");
    const int limit = int(TextFormatter::styledParagraphLength);
    QTest::newRow("just short enough") << limit - 1 << false << true;
    QTest::newRow("just short enough, the last line") << limit - 1 << true << true;
    QTest::newRow("long enough") << limit << false << false;
    QTest::newRow("long enough, the last line") << limit << true << false;
    QTest::newRow("a pasted megabyte") << 1'000'000 << false << false;
}

// A long sum of quantities: styled, a range every few characters, which Qt's
// layout takes many times longer over; too long, one range in the text's own font and colour.
void TestTextFormatter::longParagraphsTakeTheFontAlone()
{
    QFETCH(int, length);
    QFETCH(bool, last);
    QFETCH(bool, styled);
    QString line;
    while (line.size() < length)
        line += QStringLiteral("12.5kg * 3 - 4 / 2 + ");
    line.truncate(length);
    QTextDocument document;
    document.setPlainText(last ? QStringLiteral("1\n") + line : line + QStringLiteral("\n1"));
    TextFormatter formatter;
    formatter.setFont(EditorFonts::namedFont(QStringLiteral("Helvetica"), 26));
    const QTextBlock block = last ? document.lastBlock() : document.firstBlock();
    QCOMPARE(block.length() - 1, length);

    const QList<QTextLayout::FormatRange> ranges = formatter.formatRangesForBlock(block);
    QCOMPARE(ranges.size() > length / 10, styled);
    int covered = 0;
    for (const QTextLayout::FormatRange& range : ranges) {
        QCOMPARE(range.start, covered);
        covered += range.length;
        QCOMPARE(range.format.foreground().color(), formatter.textColor());
        if (!styled) {
            QCOMPARE(range.format.font().pixelSize(), 26);
            QCOMPARE(range.format.fontLetterSpacing(), 0.0);
        }
    }
    QCOMPARE(covered, length);
    // The paragraph read with its line feed looks the same.
    QCOMPARE(formatter.formatRangesForParagraph(line + u'\n').size() == 1, !styled);
}

void TestTextFormatter::namedFontsResolveToMetricTwins_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("resolved");
    // The set-up scripts install these faces; another face would change every line's width.
    QTest::newRow("Helvetica") << "Helvetica"
                               << "Nimbus Sans";
    QTest::newRow("Lucida Grande") << "Lucida Grande"
                                   << "DejaVu Sans";
}

void TestTextFormatter::namedFontsResolveToMetricTwins()
{
    QFETCH(QString, family);
    QFETCH(QString, resolved);
    const QFontInfo info(EditorFonts::namedFont(family, 18));
    // Qt adds the foundry, "Nimbus Sans [urw]", when two foundries offer the family.
    QVERIFY2(info.family() == resolved || info.family().startsWith(resolved + QStringLiteral(" [")),
             qPrintable(info.family()));
    QCOMPARE(info.pixelSize(), 18);
}

KALO_TEST_MAIN(TestTextFormatter)
#include "tst_textformatter.moc"
