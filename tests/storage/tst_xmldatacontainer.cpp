// SPDX-License-Identifier: GPL-3.0-or-later
// The XML key-value document on real files: values survive a save and a load exactly, the file
// has the agreed form, lookups and writes follow the one-element-per-key rule, and parsing
// reaches nothing outside the file.
#include "CTXmlDataContainer.h"
#include "CalcDoc.h"
#include "StorageTestSupport.h"
#include "TestMain.h"

#include <QRegularExpression>
#include <QTcpServer>
#include <QTest>
#include <QTimeZone>

#include <libxml/tree.h>

using namespace StorageTestSupport;

class TestXmlDataContainer : public QObject
{
    Q_OBJECT
private slots:
    void init();

    void textSurvivesSaveAndLoad_data();
    void textSurvivesSaveAndLoad();
    void fileFormat();
    void handMadeValuesSurviveASave_data();
    void handMadeValuesSurviveASave();
    void keyOrderFollowsLastWrite();
    void severalElementsOfOneKey();
    void rootThatIsNotContent();
    void filesWithAndWithoutDeclaration_data();
    void filesWithAndWithoutDeclaration();
    void integerReading_data();
    void integerReading();
    void rectangleWriting_data();
    void rectangleWriting();
    void rectangleReading_data();
    void rectangleReading();
    void dates();
    void xmlValues();
    void failedLoadKeepsTheTree_data();
    void failedLoadKeepsTheTree();
    void parsingReachesNothingOutside_data();
    void parsingReachesNothingOutside();
    void copiesAreIndependent();
    void markupLimits_data();
    void markupLimits();
    void parsingStopsAtTheFirstFatalError();

private:
    QString path(const QString& name) const { return m_dir->filePath(name); }
    QUrl url(const QString& name) const { return QUrl::fromLocalFile(path(name)); }

    std::unique_ptr<QTemporaryDir> m_dir;
};

namespace
{

// <content> holding `text`, with `count` start tags before it and their end tags after.
QByteArray nested(int count, const QByteArray& text = "x")
{
    return "<content>" + QByteArray("<a>").repeated(count) + text +
           QByteArray("</a>").repeated(count) + "</content>";
}

QByteArray attributes(int count, const QByteArray& prefix = " a")
{
    QByteArray list;
    for (int i = 0; i < count; ++i)
        list += prefix + QByteArray::number(i) + "=\"u\"";
    return list;
}

// The whole literal, NULs included.
template<std::size_t N> QString units(const char16_t (&text)[N])
{
    return QString::fromUtf16(text, qsizetype(N - 1));
}

QString elementText(const CTXmlDataContainer& container, const char* key)
{
    const xmlNode* root = xmlDocGetRootElement(container.xmlDocument().get());
    for (const xmlNode* node = root ? root->children : nullptr; node; node = node->next) {
        if (node->type == XML_ELEMENT_NODE &&
            xmlStrEqual(node->name, reinterpret_cast<const xmlChar*>(key))) {
            xmlChar* content = xmlNodeGetContent(node);
            const QString text = QString::fromUtf8(reinterpret_cast<const char*>(content));
            xmlFree(content);
            return text;
        }
    }
    return QStringLiteral("<none>");
}

// The tree without the line breaks and indentation between the root's elements.
QByteArray canonical(const CTXmlDataContainer& container)
{
    QByteArray data = container.xmlDocument().canonicalData();
    return data.replace("\n  <", "<").replace("\n</content>", "</content>");
}

QStringList childNames(const CTXmlDataContainer& container)
{
    QStringList names;
    const xmlNode* root = xmlDocGetRootElement(container.xmlDocument().get());
    for (const xmlNode* node = root ? root->children : nullptr; node; node = node->next) {
        if (node->type == XML_ELEMENT_NODE)
            names.append(QString::fromUtf8(reinterpret_cast<const char*>(node->name)));
    }
    return names;
}

} // namespace

void TestXmlDataContainer::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
}

void TestXmlDataContainer::textSurvivesSaveAndLoad_data()
{
    QTest::addColumn<QString>("text");
    // Texts that XML can carry are written as they are, without the escape mark.
    QTest::addColumn<bool>("escaped");

    QTest::newRow("markup characters")
        << QStringLiteral("a & b < c > d \"e\" 'f' &amp; <x/>") << false;
    QTest::newRow("many lines and blanks")
        << QStringLiteral("\n\n  Rent: 1200\nFood 300\n\n\n  total  \n\n") << false;
    QTest::newRow("tabs") << QStringLiteral("\tprice\t12\t\n\t") << false;
    QTest::newRow("carriage returns") << QStringLiteral("a\rb\r\nc\n\rd\r") << false;
    QTest::newRow("non-BMP characters") << QStringLiteral("pi 𝛑 ≈ 3.14 😀 𝄞") << false;
    // Not a byte-order mark but the text's first character, as pasted from a file that had one.
    const QChar zeroWidthNoBreak(0xFEFF);
    QTest::newRow("U+FEFF at the start and inside")
        << zeroWidthNoBreak + QStringLiteral("1 + 1\n") + zeroWidthNoBreak + u'2' << false;
    QTest::newRow("U+FEFF twice, alone") << QString(2, zeroWidthNoBreak) << false;
    QTest::newRow("CDATA markers") << QStringLiteral("<![CDATA[ x ]]> ]]>") << false;
    QTest::newRow("backslashes without control characters")
        << QStringLiteral("C:\\u0041\\\\ \\n") << false;
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("control characters")
        << units(u"nul \u0000 bell \u0007 esc \u001b\u001f vt \u000b ff \u000c") << true;
    QTest::newRow("control characters beside backslash escapes")
        << units(u"\u0001 \\u0041 \\\\ \\ \\u00 \\uzzzz \u0002\\") << true;
    QTest::newRow("U+FFFE and U+FFFF") << units(u"a\uFFFE b\uFFFF c") << true;
    QTest::newRow("unpaired surrogates")
        << units(u"x\xD800 y\xDC00 z\xDBFF\xDFFF w\xDFFF\xD800") << true;
}

void TestXmlDataContainer::textSurvivesSaveAndLoad()
{
    QFETCH(QString, text);
    QFETCH(bool, escaped);

    CalcDoc document;
    document.setText(text);
    document.setMaxFractionDigits(3);
    QCOMPARE(document.text(), text);
    QVERIFY(document.saveToURL(url("doc")));
    const QByteArray file = readAll(path("doc"));
    QCOMPARE(file.contains(" escaped=\"yes\""), escaped);

    CalcDoc loaded;
    QVERIFY(loaded.loadFromURL(url("doc")));
    QCOMPARE(loaded.text(), text);
    QCOMPARE(loaded.maxFractionDigits(), 3);

    // Another writer and reader of XML reads the file too.
    QVERIFY(XmlDocument::fromData(file).has_value());
}

void TestXmlDataContainer::fileFormat()
{
    CTXmlDataContainer empty;
    QVERIFY(empty.saveToURL(url("empty")));
    QCOMPARE(readAll(path("empty")), QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                                "<content/>\n"));

    CalcDoc document;
    document.setText(QStringLiteral("1 + 2\n  x = 3 & 4\n"));
    document.setMaxFractionDigits(2);
    document.setResultPaneEm(9);
    document.setFileName(QStringLiteral("current"));
    QVERIFY(document.saveToURL(url("doc")));
    const QByteArray expected = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                "<content>\n"
                                "  <text>1 + 2\n  x = 3 &amp; 4\n</text>\n"
                                "  <maxfrdigits>2</maxfrdigits>\n"
                                "  <resultPaneEm>9</resultPaneEm>\n"
                                "</content>\n";
    QCOMPARE(readAll(path("doc")), expected);

    // The file name stays in memory.
    QVERIFY(!readAll(path("doc")).contains("current"));
}

void TestXmlDataContainer::handMadeValuesSurviveASave_data()
{
    // Files that Kalo does not write but loads: saved as they were read, each value reads back
    // the same.
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("text");
    QTest::newRow("a text of elements")
        << QByteArray("<content><text><b><i>1 + 1</i></b><b>= 2</b></text></content>")
        << QStringLiteral("1 + 1= 2");
    QTest::newRow("a text of elements and CDATA")
        << QByteArray("<content><text><b><![CDATA[1 + 1]]></b> = &#50;</text></content>")
        << QStringLiteral("1 + 1 = 2");
    QTest::newRow("a root with text of its own")
        << QByteArray("<content>note<text>a</text>\n<maxfrdigits>2</maxfrdigits></content>")
        << QStringLiteral("a");
}

void TestXmlDataContainer::handMadeValuesSurviveASave()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, text);
    QVERIFY(writeAll(path("doc"), file));
    CalcDoc document;
    QVERIFY(document.loadFromURL(url("doc")));
    QCOMPARE(document.text(), text);
    // Twice: the first save must not leave anything in the tree for the second.
    for (int save = 0; save < 2; ++save) {
        QVERIFY(document.saveToURL(url("doc")));
        CalcDoc loaded;
        QVERIFY(loaded.loadFromURL(url("doc")));
        QCOMPARE(loaded.text(), text);
        QCOMPARE(canonical(loaded), canonical(document));
    }
}

void TestXmlDataContainer::keyOrderFollowsLastWrite()
{
    CalcDoc document;
    document.setText(QStringLiteral("first"));
    document.setMaxFractionDigits(2);
    document.setResultPaneEm(9);
    document.setText(QStringLiteral("second"));
    QCOMPARE(childNames(document), (QStringList{"maxfrdigits", "resultPaneEm", "text"}));

    // Rewrites of a loaded, pretty-printed file keep it pretty-printed.
    QVERIFY(document.saveToURL(url("doc")));
    CalcDoc loaded;
    QVERIFY(loaded.loadFromURL(url("doc")));
    loaded.setMaxFractionDigits(4);
    loaded.setText(QStringLiteral("third"));
    QVERIFY(loaded.saveToURL(url("doc")));
    QCOMPARE(readAll(path("doc")), QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                              "<content>\n"
                                              "  <resultPaneEm>9</resultPaneEm>\n"
                                              "  <maxfrdigits>4</maxfrdigits>\n"
                                              "  <text>third</text>\n"
                                              "</content>\n"));
}

void TestXmlDataContainer::severalElementsOfOneKey()
{
    QVERIFY(writeAll(path("doc"), "<content><text>a</text><maxfrdigits>3</maxfrdigits>"
                                  "<text>b</text><maxfrdigits>5</maxfrdigits>"
                                  "<resultPaneEm>7</resultPaneEm></content>"));
    CalcDoc document;
    QVERIFY(document.loadFromURL(url("doc")));
    QCOMPARE(document.text(), std::nullopt);
    QCOMPARE(document.maxFractionDigits(), 0);
    QCOMPARE(document.valueCountForKey(QStringLiteral("text")), 2);
    QCOMPARE(document.resultPaneEm(), 7);

    document.setText(QStringLiteral("c"));
    QCOMPARE(document.valueCountForKey(QStringLiteral("text")), 1);
    QCOMPARE(document.text(), QStringLiteral("c"));
    QCOMPARE(childNames(document),
             (QStringList{"maxfrdigits", "maxfrdigits", "resultPaneEm", "text"}));
}

void TestXmlDataContainer::rootThatIsNotContent()
{
    QVERIFY(writeAll(path("doc"), "<notes><text>kept</text><maxfrdigits>3</maxfrdigits></notes>"));
    CalcDoc document;
    QVERIFY(document.loadFromURL(url("doc")));
    QCOMPARE(document.text(), std::nullopt);
    QCOMPARE(document.maxFractionDigits(), 0);
    QCOMPARE(document.valueCountForKey(QStringLiteral("text")), 0);
    QCOMPARE(document.xmlDocument().rootName(), QStringLiteral("notes"));
}

void TestXmlDataContainer::filesWithAndWithoutDeclaration_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::newRow("no declaration") << QByteArray("<content><text>é 1+1</text></content>");
    QTest::newRow("declaration") << QByteArray(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<content>\n  <text>é 1+1</text>\n"
        "</content>\n");
    QTest::newRow("standalone declaration, byte order mark")
        << QByteArray("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?>"
                      "<content><text>é 1+1</text></content>");
    QTest::newRow("another declared encoding")
        << QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"
                      "<content><text>\xE9 1+1</text></content>");
    QTest::newRow("CDATA and comments")
        << QByteArray("<content><!-- note --><text><![CDATA[é 1]]>+<![CDATA[1]]></text></content>");
}

void TestXmlDataContainer::filesWithAndWithoutDeclaration()
{
    QFETCH(QByteArray, file);
    QVERIFY(writeAll(path("doc"), file));
    CalcDoc document;
    QVERIFY(document.loadFromURL(url("doc")));
    QCOMPARE(document.text(), QStringLiteral("é 1+1"));
}

void TestXmlDataContainer::integerReading_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("value");
    QTest::newRow("digits") << QStringLiteral("42") << qint64(42);
    QTest::newRow("digits then letters") << QStringLiteral("12abc") << qint64(12);
    QTest::newRow("no digits") << QStringLiteral("abc") << qint64(0);
    QTest::newRow("empty") << QString() << qint64(0);
    QTest::newRow("leading blanks and lines") << QStringLiteral(" \t\n 7") << qint64(7);
    QTest::newRow("minus") << QStringLiteral("-15") << qint64(-15);
    QTest::newRow("plus") << QStringLiteral("+15") << qint64(15);
    QTest::newRow("blank after the sign") << QStringLiteral("- 5") << qint64(0);
    QTest::newRow("two signs") << QStringLiteral("--5") << qint64(0);
    QTest::newRow("fraction") << QStringLiteral("9.7") << qint64(9);
    QTest::newRow("leading zeros") << QStringLiteral("007") << qint64(7);
    QTest::newRow("largest") << QStringLiteral("9223372036854775807") << qint64(INT64_MAX);
    QTest::newRow("smallest") << QStringLiteral("-9223372036854775808") << qint64(INT64_MIN);
    QTest::newRow("beyond the largest")
        << QStringLiteral("99999999999999999999") << qint64(INT64_MAX);
    QTest::newRow("beyond the smallest")
        << QStringLiteral("-99999999999999999999") << qint64(INT64_MIN);
}

void TestXmlDataContainer::integerReading()
{
    QFETCH(QString, text);
    QFETCH(qint64, value);
    CTXmlDataContainer container;
    container.setStringValue(text, QStringLiteral("n"));
    QCOMPARE(container.integerValueForKey(QStringLiteral("n")), value);
    QCOMPARE(container.integerValueForKey(QStringLiteral("absent")), qint64(0));
}

void TestXmlDataContainer::rectangleWriting_data()
{
    QTest::addColumn<QRectF>("rect");
    QTest::addColumn<QString>("text");
    QTest::newRow("truncated toward zero")
        << QRectF(10.9, -3.2, 100.5, 40) << QStringLiteral("10;-3;100;40");
    QTest::newRow("small negatives") << QRectF(-0.9, -1.9, 0.2, 0) << QStringLiteral("0;-1;0;0");
    QTest::newRow("beyond 32 bits") << QRectF(1e12, -1e12, 2147483647.9, 0)
                                    << QStringLiteral("2147483647;-2147483648;2147483647;0");
    QTest::newRow("not a number") << QRectF(qQNaN(), 1, 2, 3) << QStringLiteral("0;1;2;3");
}

void TestXmlDataContainer::rectangleWriting()
{
    QFETCH(QRectF, rect);
    QFETCH(QString, text);
    CTXmlDataContainer container;
    container.setRectValue(rect, QStringLiteral("frame"));
    QCOMPARE(container.stringValueForKey(QStringLiteral("frame")), text);
}

void TestXmlDataContainer::rectangleReading_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QRectF>("rect");
    QTest::newRow("as written") << QStringLiteral("10;-3;100;40") << QRectF(10, -3, 100, 40);
    QTest::newRow("blanks and trailing letters")
        << QStringLiteral(" 5; -6;7px;8.9") << QRectF(5, -6, 7, 8);
    QTest::newRow("more than four parts") << QStringLiteral("1;2;3;4;5") << QRectF(1, 2, 3, 4);
    QTest::newRow("fewer than four parts") << QStringLiteral("1;2") << QRectF(1, 2, 0, 0);
    QTest::newRow("not numbers") << QStringLiteral("a;b;c;d") << QRectF();
}

void TestXmlDataContainer::rectangleReading()
{
    QFETCH(QString, text);
    QFETCH(QRectF, rect);
    CTXmlDataContainer container;
    container.setStringValue(text, QStringLiteral("frame"));
    QCOMPARE(container.rectValueForKey(QStringLiteral("frame")), rect);
    QCOMPARE(container.rectValueForKey(QStringLiteral("absent")), QRectF());
}

void TestXmlDataContainer::dates()
{
    const QDateTime date(QDate(2024, 2, 29), QTime(13, 45, 7, 500), QTimeZone::systemTimeZone());
    CTXmlDataContainer container;
    container.setDateValue(date, QStringLiteral("seen"));
    QCOMPARE(container.stringValueForKey(QStringLiteral("seen")),
             QStringLiteral("2024-02-29 13:45:07"));
    QCOMPARE(container.dateValueForKey(QStringLiteral("seen")),
             QDateTime(QDate(2024, 2, 29), QTime(13, 45, 7), QTimeZone::systemTimeZone()));

    container.setStringValue(QStringLiteral("29.02.2024 13:45"), QStringLiteral("other"));
    QCOMPARE(container.dateValueForKey(QStringLiteral("other")), std::nullopt);
    QCOMPARE(container.dateValueForKey(QStringLiteral("absent")), std::nullopt);
}

void TestXmlDataContainer::xmlValues()
{
    // Canonical XML sorts attributes, expands empty elements and keeps comments; "]]>" in an
    // attribute, which canonical form leaves as it is, must not end the CDATA section early.
    std::optional<XmlDocument> value = XmlDocument::fromData(
        "<?xml version=\"1.0\"?>\n<settings b=\"2\" a=\"x]]>y\"><!-- why --><font/>"
        "<size>18</size></settings>");
    QVERIFY(value.has_value());
    const QByteArray canonical = "<settings a=\"x]]>y\" b=\"2\"><!-- why --><font></font>"
                                 "<size>18</size></settings>";
    QCOMPARE(value->canonicalData(), canonical);

    CTXmlDataContainer container;
    container.setXmlValue(*value, QStringLiteral("nested"));
    QCOMPARE(container.stringValueForKey(QStringLiteral("nested")), QString::fromUtf8(canonical));
    QVERIFY(container.saveToURL(url("doc")));
    QVERIFY(readAll(path("doc")).contains("<nested><![CDATA[<settings"));

    CTXmlDataContainer loaded;
    QVERIFY(loaded.loadFromURL(url("doc")));
    std::optional<XmlDocument> read = loaded.XmlValueForKey(QStringLiteral("nested"));
    QVERIFY(read.has_value());
    QCOMPARE(read->canonicalData(), canonical);

    loaded.setStringValue(QStringLiteral("<open>"), QStringLiteral("broken"));
    QVERIFY(!loaded.XmlValueForKey(QStringLiteral("broken")).has_value());
    QVERIFY(!loaded.XmlValueForKey(QStringLiteral("absent")).has_value());
}

void TestXmlDataContainer::failedLoadKeepsTheTree_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("reason");
    QTest::newRow("not well-formed") << QByteArray("<content><text>a</content>")
                                     << QStringLiteral("Opening and ending tag mismatch");
    QTest::newRow("not UTF-8") << QByteArray("<content><text>\xFF\xFE</text></content>")
                               << QStringLiteral("not proper UTF-8");
    QTest::newRow("empty file") << QByteArray() << QStringLiteral("Document is empty");
    QTest::newRow("missing file") << QByteArray("<missing>") << QStringLiteral("No such file");
}

void TestXmlDataContainer::failedLoadKeepsTheTree()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, reason);
    if (file != "<missing>")
        QVERIFY(writeAll(path("doc"), file));

    CalcDoc document;
    document.setText(QStringLiteral("kept"));
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("^Can't load post from url %1:.*%2")
                                                .arg(QRegularExpression::escape(path("doc")),
                                                     QRegularExpression::escape(reason))));
    QVERIFY(!document.loadFromURL(url("doc")));
    QCOMPARE(document.text(), QStringLiteral("kept"));

    CalcDoc fresh;
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Can't load post")));
    QVERIFY(!fresh.loadFromURL(url("doc")));
    QCOMPARE(fresh.text(), std::nullopt);
    QCOMPARE(fresh.maxFractionDigits(), 0);
}

void TestXmlDataContainer::parsingReachesNothingOutside_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("loads");
    // %SECRET% and %SERVER% stand for a local file and a local HTTP address.
    QTest::newRow("external DTD over HTTP")
        << QByteArray("<!DOCTYPE content SYSTEM \"%SERVER%/content.dtd\">"
                      "<content><text>plain</text></content>")
        << true;
    QTest::newRow("external DTD on disk")
        << QByteArray("<!DOCTYPE content SYSTEM \"%SECRET%\"><content><text>plain</text></content>")
        << true;
    QTest::newRow("external entity on disk")
        << QByteArray("<!DOCTYPE content [<!ENTITY s SYSTEM \"%SECRET%\">]>"
                      "<content><text>&s;</text></content>")
        << false;
    QTest::newRow("external entity over HTTP")
        << QByteArray("<!DOCTYPE content [<!ENTITY s SYSTEM \"%SERVER%/s\">]>"
                      "<content><text>&s;</text></content>")
        << false;
    QTest::newRow("parameter entity over HTTP")
        << QByteArray("<!DOCTYPE content [<!ENTITY % p SYSTEM \"%SERVER%/p\"> %p;]>"
                      "<content><text>plain</text></content>")
        << false;
    QByteArray laughs = "<!DOCTYPE content [<!ENTITY l0 \"lollollollollollollollollollol\">";
    for (int level = 1; level <= 9; ++level) {
        laughs += "<!ENTITY l" + QByteArray::number(level) + " \"";
        for (int i = 0; i < 10; ++i)
            laughs += "&l" + QByteArray::number(level - 1) + ";";
        laughs += "\">";
    }
    laughs += "]><content><text>&l9;</text></content>";
    QTest::newRow("nested internal entities") << laughs << false;
}

void TestXmlDataContainer::parsingReachesNothingOutside()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, loads);

    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost));
    const QString secret = path("secret.xml");
    QVERIFY(writeAll(secret, "<!ENTITY leak \"LEAKED\"><!ATTLIST text extra CDATA \"LEAKED\">"));
    file.replace("%SECRET%", QUrl::fromLocalFile(secret).toEncoded());
    file.replace("%SERVER%", "http://127.0.0.1:" + QByteArray::number(server.serverPort()));
    QVERIFY(writeAll(path("doc"), file));

    CalcDoc document;
    if (!loads)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Can't load post")));
    QCOMPARE(document.loadFromURL(url("doc")), loads);
    if (loads)
        QCOMPARE(document.text(), QStringLiteral("plain"));
    QVERIFY(!document.xmlDocument().data().contains("LEAKED"));
    QCoreApplication::processEvents();
    QVERIFY(!server.hasPendingConnections());
    QVERIFY(!server.waitForNewConnection(50));
}

void TestXmlDataContainer::copiesAreIndependent()
{
    CalcDoc document;
    document.setText(QStringLiteral("original"));
    document.setResultPaneEm(9);

    std::unique_ptr<CTXmlDataContainer> copy = document.copy();
    QVERIFY(!dynamic_cast<CalcDoc*>(copy.get()));
    QCOMPARE(copy->stringValueForKey(QStringLiteral("text")), QStringLiteral("original"));
    copy->setStringValue(QStringLiteral("changed"), QStringLiteral("text"));
    QCOMPARE(document.text(), QStringLiteral("original"));

    CalcDoc other;
    other.setValuesFromXml(copy->xmlDocument());
    QCOMPARE(other.text(), QStringLiteral("changed"));
    QCOMPARE(other.resultPaneEm(), 9);
    QCOMPARE(elementText(other, "text"), QStringLiteral("changed"));
    copy->setStringValue(QStringLiteral("again"), QStringLiteral("text"));
    QCOMPARE(other.text(), QStringLiteral("changed"));
}

void TestXmlDataContainer::markupLimits_data()
{
    // Each limit just kept and just passed; nothing that Kalo writes comes near any of them.
    QTest::addColumn<QByteArray>("file");
    // Empty when the file parses, else the start of the reason.
    QTest::addColumn<QString>("refused");
    QTest::newRow("64 attributes")
        << "<content><text" + attributes(64) + ">1</text></content>" << QString();
    QTest::newRow("65 attributes") << "<content><text" + attributes(65) + ">1</text></content>"
                                   << QStringLiteral("a tag with more than 64 attributes (line 1)");
    // A parser that gave up on the tag's first attribute would not see the others; one that
    // recovered from the error could.
    QTest::newRow("300,000 attributes after a broken one")
        << "<content><text a=\"<\"" + attributes(300000) + ">1</text></content>"
        << QStringLiteral("a tag with more than 64 attributes");
    QTest::newRow("300,000 attributes inside a comment")
        << "<content><!-- \x01 <text" + attributes(300000) + "> --></content>"
        << QStringLiteral("a tag with more than 64 attributes");
    QTest::newRow("values holding > and =")
        << "<content><text a=\"=>=\" b='\">'" + attributes(62) + ">=</text></content>" << QString();
    QTest::newRow("nesting 256 deep") << nested(255) << QString();
    QTest::newRow("nesting 257 deep")
        << nested(256) << QStringLiteral("elements nested more than 256 deep");
    QTest::newRow("100,000 nodes")
        << "<content>" + QByteArray("<a/>").repeated(99'990) + "<!----><?p?><![CDATA[]]>" +
               QByteArray("<b/>").repeated(6) + "</content>"
        << QString();
    QTest::newRow("100,001 nodes")
        << "<content>" + QByteArray("<!---->").repeated(100'000) + "</content>"
        << QStringLiteral("more than 100000 elements and other nodes");
    QTest::newRow("entity references count as nodes")
        << "<!DOCTYPE content SYSTEM \"none\"><content>" + QByteArray("&e;").repeated(100'000) +
               "</content>"
        << QStringLiteral("more than 100000 elements and other nodes");
    QTest::newRow("64 namespace declarations") << "<content" + attributes(32, " xmlns:p") + "><a" +
                                                      attributes(32, " xmlns:q") + "/></content>"
                                               << QString();
    QTest::newRow("65 namespace declarations")
        << "<content" + attributes(33, " xmlns:p") + "><a" + attributes(32, " xmlns:q") +
               "/></content>"
        << QStringLiteral("more than 64 namespace declarations");
    QTest::newRow("a document type that only names its DTD")
        << QByteArray("<!DOCTYPE content SYSTEM \"content.dtd\"><content/>") << QString();
    QTest::newRow("default attributes")
        << QByteArray("<!DOCTYPE content [<!ATTLIST text a CDATA \"d\">]><content/>")
        << QStringLiteral("declarations in its document type");
    QTest::newRow("element types")
        << QByteArray("<!DOCTYPE content [<!ELEMENT content ANY>]><content/>")
        << QStringLiteral("declarations in its document type");
    QTest::newRow("notations") << QByteArray(
                                      "<!DOCTYPE content [<!NOTATION n SYSTEM \"n\">]><content/>")
                               << QStringLiteral("declarations in its document type");
    QTest::newRow("UTF-16 with a byte-order mark")
        << QByteArray("\xFF\xFE<\0c\0/\0>\0", 10) << QStringLiteral("Start tag expected");
    QTest::newRow("a declared UTF-16")
        << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-16\"?><content/>")
        << QStringLiteral("an encoding other than UTF-8 or an ASCII-compatible one");
    QTest::newRow("a declared Shift_JIS")
        << QByteArray("<?xml version='1.0' encoding='Shift_JIS'?><content/>")
        << QStringLiteral("an encoding other than UTF-8 or an ASCII-compatible one");
    QTest::newRow("a declared windows-1252")
        << QByteArray("<?xml version='1.0' encoding='windows-1252'?><content/>") << QString();
    QTest::newRow("a stylesheet, not a declaration")
        << QByteArray("<?xml-stylesheet encoding='UTF-16'?><content/>") << QString();
}

void TestXmlDataContainer::markupLimits()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, refused);
    QString error;
    const std::optional<XmlDocument> document = XmlDocument::fromData(file, &error);
    QCOMPARE(document.has_value(), refused.isEmpty());
    QVERIFY2(error.startsWith(refused), qPrintable(error));
}

void TestXmlDataContainer::parsingStopsAtTheFirstFatalError()
{
    // Past the invalid character the parser would otherwise go on through every element, and
    // the last error it met would be the one reported.
    const QByteArray file = "<content>\x01" + QByteArray("<a>").repeated(1'000'000) + "</content>";
    QString error;
    QVERIFY(!XmlDocument::fromData(file, &error));
    QCOMPARE(error, QStringLiteral("PCDATA invalid Char value 1 (line 1)"));
}

KALO_TEST_GUILESS_MAIN(TestXmlDataContainer)
#include "tst_xmldatacontainer.moc"
