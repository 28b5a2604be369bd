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

private:
    QString path(const QString& name) const { return m_dir->filePath(name); }
    QUrl url(const QString& name) const { return QUrl::fromLocalFile(path(name)); }

    std::unique_ptr<QTemporaryDir> m_dir;
};

namespace
{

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
    QTest::newRow("not well-formed")
        << QByteArray("<content><text>a</content>") << QStringLiteral("Premature end of data");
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
    QVERIFY(!document.xmlDocument().prettyData().contains("LEAKED"));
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

KALO_TEST_GUILESS_MAIN(TestXmlDataContainer)
#include "tst_xmldatacontainer.moc"
