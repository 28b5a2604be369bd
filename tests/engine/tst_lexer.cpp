// SPDX-License-Identifier: GPL-3.0-or-later
// The one lexer: what a line's pieces are, where they stand, and the numbers in every form.
#include "LineLexer.h"

#include <QtTest>

namespace
{

// The tokens in a short notation: a number as its value in brackets, a word as its text with
// "/op" for its role, a unit's term as its text with "/unit" ("/times" or "/per" where it
// continues the one before), and "/join", "/scale", "/conv", "/base" for the other pieces
// of units; other tokens as their text.
QString describe(const QString& text, const QString& locale)
{
    LexedLine line;
    LineLexer(NumberSymbols(QLocale(locale))).lex(text, line);
    QStringList pieces;
    for (const Token& token : line.tokens) {
        const QString written = line.textOf(token).toString();
        switch (token.kind) {
        case TokenKind::Number:
            pieces.append(u'[' + line.numbers[std::size_t(token.link)].stringValue() + u']');
            break;
        case TokenKind::Word:
            pieces.append(written + (token.role == TokenRole::Unit       ? u"/unit"_qs
                                     : token.role == TokenRole::Operator ? u"/op"_qs
                                                                         : QString()));
            break;
        case TokenKind::Times:
            pieces.append(token.has(Token::kLetterTimes) ? u"x/times"_qs : written);
            break;
        case TokenKind::Comment:
            pieces.append(u"comment"_qs);
            break;
        case TokenKind::Unit:
            pieces.append(written +
                          (token.has(Token::kDividesUnit) ? u"/per"_qs
                           : token.has(Token::kJoinsUnit) ? u"/times"_qs
                                                          : u"/unit"_qs) +
                          (token.role == TokenRole::Unit ? QString() : u"!role"_qs));
            break;
        case TokenKind::UnitJoiner:
            pieces.append(written + u"/join"_qs);
            break;
        case TokenKind::Scale:
            pieces.append(written + u"/scale"_qs);
            break;
        case TokenKind::Conversion:
            pieces.append(written + u"/conv"_qs +
                          (token.role == TokenRole::Operator ? QString() : u"!role"_qs));
            break;
        case TokenKind::NumberBase:
            pieces.append(written + u"/base"_qs);
            break;
        case TokenKind::Label:
            pieces.append(u"label"_qs);
            break;
        default:
            pieces.append(written);
        }
    }
    return pieces.join(u' ');
}

} // namespace

class TestLexer : public QObject
{
    Q_OBJECT
private slots:
    void tokens_data();
    void tokens();
    void numbers_data();
    void numbers();
    void positionsCoverTheLine();
};

void TestLexer::tokens_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("tokens");

    const auto add = [](const char* name, const char* locale, const QString& text,
                        const QString& tokens) {
        QTest::newRow(name) << QString::fromLatin1(locale) << text << tokens;
    };
    add("operators", "en_US", u"1+2 - 3*4/5^6"_qs, u"[1] + [2] - [3] * [4] / [5] ^ [6]"_qs);
    add("drawn signs", "en_US", u"6 × 7 ÷ 2 − 1 · 3"_qs, u"[6] × [7] ÷ [2] − [1] · [3]"_qs);
    add("two stars", "en_US", u"5 ** 2"_qs, u"[5] ** [2]"_qs);
    add("marks", "en_US", u"5! 30° 10%"_qs, u"[5] ! [30] ° [10] %"_qs);
    add("unit after a number", "en_US", u"5kg 5 kg"_qs, u"[5] kg/unit [5] kg/unit"_qs);
    add("exponent is part of the number", "en_US", u"1e3kg 2e"_qs, u"[1000] kg/unit [2] e"_qs);
    add("words that are no units", "en_US", u"3 eggs 5 in 2 a 4 each 1st"_qs,
        u"[3] eggs [5] in [2] a [4] each [1] st"_qs);
    add("names and plurals", "en_US", u"2 Kilometres 3 nautical miles 1 US gallon"_qs,
        u"[2] Kilometres/unit [3] nautical miles/unit [1] US gallon/unit"_qs);
    add("case of symbols", "en_US", u"1 mg 1 Mg 1 MB 1 Mb 1 mB"_qs,
        u"[1] mg/unit [1] Mg/unit [1] MB/unit [1] Mb/unit [1] mB"_qs);
    add("compound units", "en_US", u"60 km/h 9.81 m/s² 2 kW h 3 N·m 5 m^2"_qs,
        u"[60] km/unit //join h/per [9.81] m/unit //join s²/per [2] kW/unit h/times "
        u"[3] N/unit ·/join m/times [5] m^2/unit"_qs);
    add("per", "en_US", u"3 metres per second"_qs, u"[3] metres/unit  per /join second/per"_qs);
    add("a division is no unit", "en_US", u"60 km / 45 min"_qs, u"[60] km/unit / [45] min/unit"_qs);
    add("apart, only other dimensions multiply", "en_US", u"5 kg t 5 h 30 min"_qs,
        u"[5] kg/unit t [5] h/unit [30] min/unit"_qs);
    add("temperatures and primes", "en_US", u"20 °C 30°F 5℃ 30° 5′11″"_qs,
        u"[20] °C/unit [30] °F/unit [5] ℃/unit [30] ° [5] ′/unit [11] ″/unit"_qs);
    add("scale words", "en_US", u"50k 1.5M 2 thousand 5 k 3 M"_qs,
        u"[50000] k/scale [1500000] M/scale [2000] thousand/scale [5] k [3] M"_qs);
    add("long scale", "fr_FR", u"2 milliards 1 billion 3 Mio."_qs,
        u"[2000000000] milliards/scale [1000000000000] billion/scale [3000000] Mio./scale"_qs);
    add("scale and unit", "en_US", u"1.5 million km"_qs, u"[1500000] million/scale km/unit"_qs);
    add("conversions", "en_US", u"5 km in mi; 1 mi -> km; 255 to hex; x as °; 2 en m"_qs,
        u"[5] km/unit in/conv mi/unit ; [1] mi/unit ->/conv km/unit ; [255] to/conv hex/base "
        u"; x as/conv °/unit ; [2] en/conv m/unit"_qs);
    add("a conversion ends its statement", "en_US", u"5 in March; 5 km in mi + 1; in km"_qs,
        u"[5] in March ; [5] km/unit in mi + [1] ; in km"_qs);
    add("arrow without a unit", "en_US", u"5 -> 3"_qs, u"[5] - > [3]"_qs);
    add("constant after a number", "en_US", u"2pi"_qs, u"[2] pi"_qs);
    add("digits end a word", "en_US", u"R1 log28"_qs, u"R [1] log [28]"_qs);
    add("x between numbers", "en_US", u"3 x 4, 3x4, (2) x (3)"_qs,
        u"[3] x/times [4] , [3] x/times [4] , ( [2] ) x/times ( [3] )"_qs);
    add("x elsewhere", "en_US", u"x + 3x"_qs, u"x + [3] x"_qs);
    add("mod", "en_US", u"7 mod 3"_qs, u"[7] mod/op [3]"_qs);
    add("percent words", "en_US", u"20% of 50 as % of 3"_qs,
        u"[20] % of/op [50] as/op % of/op [3]"_qs);
    add("comment", "en_US", u"2 'a:b' \"c"_qs, u"[2] comment comment"_qs);
    add("label to the last colon", "en_US", u"a: b: 3"_qs, u"label [3]"_qs);
    add("colon in a comment is no label", "en_US", u"'a:b' 3"_qs, u"comment [3]"_qs);
    add("hex, binary, octal", "en_US", u"0xFF 0b101 0o17 0x"_qs, u"[255] [5] [15] [0] x"_qs);
    add("comma between arguments", "en_US", u"f(1,2, 3)"_qs, u"f ( [1] , [2] , [3] )"_qs);
    add("comma grouping", "en_US", u"1,000,000,5"_qs, u"[1000000] , [5]"_qs);
    add("space grouping only by threes", "en_US", u"1 000 5 10"_qs, u"[1000] [5] [10]"_qs);
    add("German comma", "de_DE", u"f(1,5; 2, 3)"_qs, u"f ( [1.5] ; [2] , [3] )"_qs);
    add("direction marks separate nothing", "ar_EG", u"\u061C-١"_qs, u"- [1]"_qs);
    add("symbols", "en_US", u"$5 & €"_qs, u"$ [5] & €"_qs);
    add("letters of other scripts", "en_US", u"Größe 3 π"_qs, u"Größe [3] π"_qs);
}

void TestLexer::tokens()
{
    QFETCH(QString, locale);
    QFETCH(QString, text);
    QFETCH(QString, tokens);
    QCOMPARE(describe(text, locale), tokens);
}

// One number each, read as the locale writes it; an empty value: the text is no single number.
void TestLexer::numbers_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("value");

    const auto add = [](const char* name, const char* locale, const QString& text,
                        const QString& value) {
        QTest::newRow(name) << QString::fromLatin1(locale) << text << value;
    };
    add("en integer", "en_US", u"42"_qs, u"42"_qs);
    add("en grouping", "en_US", u"1,000.5"_qs, u"1000.5"_qs);
    add("en space grouping", "en_US", u"1 000"_qs, u"1000"_qs);
    add("en long digit string", "en_US",
        u"100000000000000000000000000000000000000000000000000.5"_qs,
        u"100000000000000000000000000000000000000000000000000"_qs);
    add("en all digits kept", "en_US", u"0.1000000000000000000000000000000000001"_qs,
        u"0.1000000000000000000000000000000000001"_qs);
    add("en 38 digits", "en_US", u"12345678901234567890123456789012345678"_qs,
        u"12345678901234567890123456789012345678"_qs);
    add("en 39 digits round half away from zero", "en_US",
        u"123456789012345678901234567890123456785"_qs,
        u"123456789012345678901234567890123456790"_qs);
    add("de grouping and comma", "de_DE", u"1.000,5"_qs, u"1000.5"_qs);
    add("de comma", "de_DE", u"0,25"_qs, u"0.25"_qs);
    add("de point is grouping", "de_DE", u"2.500"_qs, u"2500"_qs);
    add("fr comma", "fr_FR", u"3,5"_qs, u"3.5"_qs);
    add("fr dot", "fr_FR", u"3.5"_qs, u"3.5"_qs);
    add("C locale", "C", u"3.5"_qs, u"3.5"_qs);
    add("exponent", "en_US", u"1e3"_qs, u"1000"_qs);
    add("exponent of a grouped number", "en_US", u"1,000.5E-3"_qs, u"1.0005"_qs);
    add("exponent with a decimal comma", "de_DE", u"1,5e+3"_qs, u"1500"_qs);
    add("exponent with a minus sign", "en_US", u"2E−3"_qs, u"0.002"_qs);
    add("exponent beyond the range", "en_US", u"1e99999999999999999999"_qs, u"NaN"_qs);
    add("exponent below the range", "en_US", u"1e-99999999999999999999"_qs, u"0"_qs);
    add("Arabic reads its Latin-digit form", "ar_EG", u"1,234.5"_qs, u"1234.5"_qs);
    add("Arabic digits", "ar_EG", u"١٬٢٣٤٫٥"_qs, u"1234.5"_qs);
    add("Indian lakhs", "hi_IN", u"12,34,567.5"_qs, u"1234567.5"_qs);
    add("Western grouping in India", "en_IN", u"1,234,567"_qs, u"1234567"_qs);
    add("Swiss apostrophe", "de_CH", u"1'234'567.5"_qs, u"1234567.5"_qs);
    add("no-break spaces", "fr_FR", u"1\u202F000\u00A0000\u20095,5"_qs, u"1000000"_qs);
    add("hex of 128 bits", "en_US", u"0x"_qs + QString(32, u'F'),
        u"340282366920938463463374607431768211460"_qs);
}

void TestLexer::numbers()
{
    QFETCH(QString, locale);
    QFETCH(QString, text);
    QFETCH(QString, value);
    LexedLine line;
    LineLexer(NumberSymbols(QLocale(locale))).lex(text, line);
    QVERIFY(!line.tokens.empty());
    QCOMPARE(line.tokens.front().kind, TokenKind::Number);
    QCOMPARE(line.numbers.front().stringValue(), value);
}

// Every unit of a line lies in at most one token, in order: the editor draws by them.
void TestLexer::positionsCoverTheLine()
{
    const QString text = u"Tip: 64.80 * 18% 'nice' + sqrt(2)° x 3 ** 2 \U0001D7D9 ∞"_qs;
    LexedLine line;
    LineLexer(NumberSymbols(QLocale(u"en_US"_qs))).lex(text, line);
    std::int32_t previousEnd = 0;
    for (const Token& token : line.tokens) {
        QVERIFY(token.start >= previousEnd);
        QVERIFY(token.length > 0);
        QVERIFY(token.end() <= text.size());
        previousEnd = token.end();
    }
    QCOMPARE(line.tokens.back().end(), text.size());
}

QTEST_APPLESS_MAIN(TestLexer)
#include "tst_lexer.moc"
