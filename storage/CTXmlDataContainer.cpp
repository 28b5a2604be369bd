// SPDX-License-Identifier: GPL-3.0-or-later
#include "CTXmlDataContainer.h"

#include "StorageLogging.h"

#include <QLocale>
#include <QStringDecoder>

#include <libxml/tree.h>
#include <libxml/xpath.h>

#include <cmath>
#include <limits>

namespace
{

const QString dateFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// Characters that XML 1.0 cannot carry in text are written as "\uXXXX" (one UTF-16 unit in
// hexadecimal) and "\" as "\\", inside an element marked with this attribute. Texts without
// such characters are written as they are and carry no mark.
const char* const escapedAttribute = "escaped";
const char* const escapedValue = "yes";

bool needsEscapes(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!XmlDocument::isXmlCharacterAt(text, i))
            return true;
    }
    return false;
}

QString escaped(QStringView text)
{
    QString result;
    result.reserve(text.size() + 16);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\\')
            result += QStringLiteral("\\\\");
        else if (!XmlDocument::isXmlCharacterAt(text, i))
            result += QStringLiteral("\\u") +
                      QStringLiteral("%1").arg(c.unicode(), 4, 16, QChar(u'0')).toUpper();
        else
            result += c;
    }
    return result;
}

int hexValue(QChar c)
{
    if (c >= u'0' && c <= u'9')
        return c.unicode() - u'0';
    if (c >= u'a' && c <= u'f')
        return c.unicode() - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c.unicode() - u'A' + 10;
    return -1;
}

// A sequence that is not one of the two escapes stays as it stands, so a hand-edited text
// loses nothing.
QString unescaped(QStringView text)
{
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\\' && i + 1 < text.size()) {
            if (text[i + 1] == u'\\') {
                result += c;
                ++i;
                continue;
            }
            if (text[i + 1] == u'u' && i + 5 < text.size()) {
                int unit = 0;
                bool hex = true;
                for (qsizetype k = i + 2; k < i + 6 && hex; ++k) {
                    const int digit = hexValue(text[k]);
                    hex = digit >= 0;
                    unit = unit * 16 + digit;
                }
                if (hex) {
                    result += QChar(char16_t(unit));
                    i += 5;
                    continue;
                }
            }
        }
        result += c;
    }
    return result;
}

QString fromXmlString(const xmlChar* text)
{
    if (!text)
        return QString();
    // QString::fromUtf8 would drop a U+FEFF at the start of the value as a byte-order mark,
    // although it is a character the user typed or pasted.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                     QStringDecoder::Flag::ConvertInitialBom);
    return decoder.decode(QByteArrayView(reinterpret_cast<const char*>(text)));
}

// Elements "/content/KEY"; empty for a key that is no element name.
class XPathMatches
{
public:
    XPathMatches(xmlDocPtr document, const QString& key)
    {
        const QByteArray name = key.toUtf8();
        if (!document || xmlValidateNCName(reinterpret_cast<const xmlChar*>(name.constData()), 0))
            return;
        m_context = xmlXPathNewContext(document);
        if (!m_context)
            return;
        const QByteArray expression = "/content/" + name;
        m_result = xmlXPathEvalExpression(reinterpret_cast<const xmlChar*>(expression.constData()),
                                          m_context);
    }
    ~XPathMatches()
    {
        if (m_result)
            xmlXPathFreeObject(m_result);
        if (m_context)
            xmlXPathFreeContext(m_context);
    }
    XPathMatches(const XPathMatches&) = delete;
    XPathMatches& operator=(const XPathMatches&) = delete;

    int count() const
    {
        return m_result && m_result->type == XPATH_NODESET && m_result->nodesetval
                   ? m_result->nodesetval->nodeNr
                   : 0;
    }
    xmlNodePtr at(int index) const { return m_result->nodesetval->nodeTab[index]; }

private:
    xmlXPathContextPtr m_context = nullptr;
    xmlXPathObjectPtr m_result = nullptr;
};

// Where the digits of an integer text begin: after leading blanks and an optional sign.
qsizetype integerDigitsStart(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t' || text[i] == u'\n' ||
                               text[i] == u'\r' || text[i] == u'\v' || text[i] == u'\f'))
        ++i;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        ++i;
    return i;
}

// Leading blanks, an optional sign, then digits; 0 when there are none. Out-of-range values
// stop at the nearest limit.
std::int64_t integerFromString(QStringView text)
{
    qsizetype i = integerDigitsStart(text);
    const bool negative = i > 0 && text[i - 1] == u'-';
    // Gathered as a negative number, whose range reaches one further.
    constexpr std::int64_t lowest = std::numeric_limits<std::int64_t>::min();
    std::int64_t value = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        const int digit = text[i].unicode() - u'0';
        if (value < (lowest + digit) / 10) {
            value = lowest;
            break;
        }
        value = value * 10 - digit;
    }
    if (negative)
        return value;
    return value == lowest ? std::numeric_limits<std::int64_t>::max() : -value;
}

std::int32_t truncatedToInt32(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= 2147483647.0)
        return std::numeric_limits<std::int32_t>::max();
    if (value <= -2147483648.0)
        return std::numeric_limits<std::int32_t>::min();
    return std::int32_t(value);
}

XmlDocument emptyContent()
{
    std::optional<XmlDocument> document = XmlDocument::fromData("<content></content>");
    return std::move(*document);
}

// Line breaks and indentation between the root's elements carry no meaning. The writer puts
// each value on a line of its own, indented under the root, and nothing inside a value: one
// that holds elements, as a hand-made file may, reads back as it was. A root that holds text
// of its own is written as it stands, since indentation would run into that text.
void indentUnderRoot(xmlDocPtr document, bool indented)
{
    xmlNodePtr root = document ? xmlDocGetRootElement(document) : nullptr;
    if (!root)
        return;
    bool holdsText = false;
    for (xmlNodePtr child = root->children; child;) {
        xmlNodePtr next = child->next;
        if (child->type == XML_TEXT_NODE && xmlIsBlankNode(child)) {
            xmlUnlinkNode(child);
            xmlFreeNode(child);
        } else {
            holdsText = holdsText || child->type == XML_TEXT_NODE;
        }
        child = next;
    }
    if (!indented || holdsText || !root->children)
        return;
    for (xmlNodePtr child = root->children; child; child = child->next)
        xmlAddPrevSibling(child, xmlNewDocText(document, reinterpret_cast<const xmlChar*>("\n  ")));
    xmlAddChild(root, xmlNewDocText(document, reinterpret_cast<const xmlChar*>("\n")));
}

QString displayName(const QUrl& url)
{
    return url.toDisplayString(QUrl::PreferLocalFile);
}

} // namespace

CTXmlDataContainer::CTXmlDataContainer() : m_xmlDoc(emptyContent()) {}

CTXmlDataContainer::~CTXmlDataContainer() = default;

bool CTXmlDataContainer::_setValue(const QString& key, const QString& text, bool asCData)
{
    xmlDocPtr document = m_xmlDoc.get();
    const QByteArray name = key.toUtf8();
    if (xmlValidateNCName(reinterpret_cast<const xmlChar*>(name.constData()), 0))
        return false;
    _treeChanged();
    {
        XPathMatches matches(document, key);
        for (int i = 0; i < matches.count(); ++i) {
            xmlNodePtr node = matches.at(i);
            xmlUnlinkNode(node);
            xmlFreeNode(node);
        }
    }
    xmlNodePtr root = xmlDocGetRootElement(document);
    if (!root) {
        root =
            xmlNewDocNode(document, nullptr, reinterpret_cast<const xmlChar*>("content"), nullptr);
        xmlDocSetRootElement(document, root);
    }
    xmlNodePtr element = xmlNewDocNode(document, nullptr,
                                       reinterpret_cast<const xmlChar*>(name.constData()), nullptr);
    QByteArray content;
    if (asCData) {
        content = text.toUtf8();
        xmlAddChild(element, xmlNewCDataBlock(document,
                                              reinterpret_cast<const xmlChar*>(content.constData()),
                                              int(content.size())));
    } else {
        if (needsEscapes(text)) {
            xmlSetProp(element, reinterpret_cast<const xmlChar*>(escapedAttribute),
                       reinterpret_cast<const xmlChar*>(escapedValue));
            content = escaped(text).toUtf8();
        } else {
            content = text.toUtf8();
        }
        if (!content.isEmpty())
            xmlAddChild(element,
                        xmlNewDocTextLen(document,
                                         reinterpret_cast<const xmlChar*>(content.constData()),
                                         int(content.size())));
    }
    xmlAddChild(root, element);
    return xmlStrEqual(root->name, reinterpret_cast<const xmlChar*>("content"));
}

const std::optional<QString>& CTXmlDataContainer::_textForKey(const QString& key) const
{
    auto cached = m_textCache.constFind(key);
    if (cached != m_textCache.constEnd())
        return *cached;
    std::optional<QString> text;
    XPathMatches matches(m_xmlDoc.get(), key);
    if (matches.count() == 1) {
        xmlNodePtr element = matches.at(0);
        xmlChar* content = xmlNodeGetContent(element);
        text = fromXmlString(content);
        xmlFree(content);
        xmlChar* mark = xmlGetNoNsProp(element, reinterpret_cast<const xmlChar*>(escapedAttribute));
        if (mark && xmlStrEqual(mark, reinterpret_cast<const xmlChar*>(escapedValue)))
            text = unescaped(*text);
        xmlFree(mark);
    }
    return *m_textCache.insert(key, std::move(text));
}

void CTXmlDataContainer::setStringValue(const QString& value, const QString& key)
{
    // The next poll compares against this very string, which shares the caller's buffer.
    if (_setValue(key, value, false))
        m_textCache.insert(key, value);
}

std::optional<QString> CTXmlDataContainer::stringValueForKey(const QString& key) const
{
    return _textForKey(key);
}

void CTXmlDataContainer::setIntegerValue(std::int64_t value, const QString& key)
{
    _setValue(key, QString::number(value), false);
}

std::int64_t CTXmlDataContainer::integerValueForKey(const QString& key) const
{
    const std::optional<QString>& text = _textForKey(key);
    return text ? integerFromString(*text) : 0;
}

bool CTXmlDataContainer::hasIntegerValueForKey(const QString& key) const
{
    const std::optional<QString>& text = _textForKey(key);
    if (!text)
        return false;
    const qsizetype digits = integerDigitsStart(*text);
    return digits < text->size() && text->at(digits) >= u'0' && text->at(digits) <= u'9';
}

void CTXmlDataContainer::setDateValue(const QDateTime& value, const QString& key)
{
    _setValue(key, QLocale().toString(value.toLocalTime(), dateFormat), false);
}

std::optional<QDateTime> CTXmlDataContainer::dateValueForKey(const QString& key) const
{
    const std::optional<QString>& text = _textForKey(key);
    if (!text)
        return std::nullopt;
    QDateTime date = QLocale().toDateTime(*text, dateFormat);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

void CTXmlDataContainer::setRectValue(const QRectF& value, const QString& key)
{
    _setValue(key,
              QStringLiteral("%1;%2;%3;%4")
                  .arg(truncatedToInt32(value.x()))
                  .arg(truncatedToInt32(value.y()))
                  .arg(truncatedToInt32(value.width()))
                  .arg(truncatedToInt32(value.height())),
              false);
}

QRectF CTXmlDataContainer::rectValueForKey(const QString& key) const
{
    const std::optional<QString>& text = _textForKey(key);
    if (!text)
        return QRectF();
    // Missing parts read as 0; the writer always writes four.
    const QList<QStringView> parts = QStringView(*text).split(u';');
    double coordinates[4] = {0, 0, 0, 0};
    for (qsizetype i = 0; i < 4 && i < parts.size(); ++i)
        coordinates[i] = double(integerFromString(parts[i]));
    return QRectF(coordinates[0], coordinates[1], coordinates[2], coordinates[3]);
}

void CTXmlDataContainer::setXmlValue(const XmlDocument& value, const QString& key)
{
    _setValue(key, QString::fromUtf8(value.canonicalData()), true);
}

std::optional<XmlDocument> CTXmlDataContainer::XmlValueForKey(const QString& key) const
{
    const std::optional<QString>& text = _textForKey(key);
    if (!text)
        return std::nullopt;
    return XmlDocument::fromData(text->toUtf8());
}

int CTXmlDataContainer::valueCountForKey(const QString& key) const
{
    return XPathMatches(m_xmlDoc.get(), key).count();
}

bool CTXmlDataContainer::loadFromURL(const QUrl& url, StoredFile::Problem* problem)
{
    StoredFile::Problem found;
    std::optional<XmlDocument> document;
    if (const std::optional<QByteArray> data = StoredFile::read(url.toLocalFile(), &found))
        document = XmlDocument::fromData(*data, &found.reason);
    if (!document) {
        qCWarning(lcStorage, "Can't load post from url %s:%s", qUtf8Printable(displayName(url)),
                  qUtf8Printable(found.reason));
        if (problem)
            *problem = found;
        return false;
    }
    m_xmlDoc = std::move(*document);
    _treeChanged();
    containerDidLoadedURL(url);
    return true;
}

bool CTXmlDataContainer::saveToURL(const QUrl& url, QString* error)
{
    indentUnderRoot(m_xmlDoc.get(), true);
    const QByteArray data = m_xmlDoc.data();
    indentUnderRoot(m_xmlDoc.get(), false);
    QString reason = QStringLiteral("the document could not be put into XML");
    if (data.isEmpty())
        qCWarning(lcStorage, "No data!");
    else if (StoredFile::write(url.toLocalFile(), data, &reason))
        return true;
    else
        qCWarning(lcStorage, "Can't write to %s: %s", qUtf8Printable(displayName(url)),
                  qUtf8Printable(reason));
    if (error)
        *error = reason;
    return false;
}

void CTXmlDataContainer::setValuesFromXml(const XmlDocument& document)
{
    m_xmlDoc = document.isNull() ? emptyContent() : document.copy();
    _treeChanged();
}

void CTXmlDataContainer::containerDidLoadedURL(const QUrl&) {}

std::unique_ptr<CTXmlDataContainer> CTXmlDataContainer::copy() const
{
    auto container = std::make_unique<CTXmlDataContainer>();
    container->setValuesFromXml(m_xmlDoc);
    return container;
}
