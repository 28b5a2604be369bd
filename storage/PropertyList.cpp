// SPDX-License-Identifier: GPL-3.0-or-later
#include "PropertyList.h"

#include "XmlDocument.h"

#include <QDateTime>
#include <QStringList>

#include <libxml/tree.h>

#include <cmath>
#include <limits>

namespace
{

// Converts between a QVariant tree and an XML property list. For writing, a recursive writer
// appends tab-indented lines to a byte buffer and gives up at the first value it has no element
// for, whereupon the partial buffer is dropped and an empty array returned. For reading, the bytes
// are parsed into an XML tree, the root is checked to be a plist with exactly one value, and a
// recursive reader turns elements into QVariants. The first failure ends the whole read.
class Writer
{
public:
    bool write(const QVariant& value, int depth)
    {
        switch (value.typeId()) {
        case QMetaType::QVariantMap: {
            const QVariantMap map = value.toMap();
            if (map.isEmpty()) {
                line(depth, "<dict/>");
                return true;
            }
            line(depth, "<dict>");
            // The map iterates in key order, so the output does not depend on the order of
            // insertion. Key and value are written as siblings at the same depth.
            for (auto entry = map.constBegin(); entry != map.constEnd(); ++entry) {
                if (!element(depth + 1, "key", entry.key()) || !write(entry.value(), depth + 1))
                    return false;
            }
            line(depth, "</dict>");
            return true;
        }
        case QMetaType::QVariantList:
        case QMetaType::QStringList: {
            // A string list is converted too, so it is read back as a QVariantList of strings.
            const QVariantList list = value.toList();
            if (list.isEmpty()) {
                line(depth, "<array/>");
                return true;
            }
            line(depth, "<array>");
            for (const QVariant& item : list) {
                if (!write(item, depth + 1))
                    return false;
            }
            line(depth, "</array>");
            return true;
        }
        case QMetaType::QString:
            return element(depth, "string", value.toString());
        case QMetaType::Bool:
            line(depth, value.toBool() ? "<true/>" : "<false/>");
            return true;
        case QMetaType::Int:
        case QMetaType::Long:
        case QMetaType::LongLong:
        case QMetaType::Short:
        case QMetaType::Char:
        case QMetaType::SChar:
            return element(depth, "integer", QString::number(value.toLongLong()));
        // Unsigned types take their own path, as 18446744073709551615 read through a signed 64-bit
        // integer would be written as -1.
        case QMetaType::UInt:
        case QMetaType::ULong:
        case QMetaType::ULongLong:
        case QMetaType::UShort:
        case QMetaType::UChar:
            return element(depth, "integer", QString::number(value.toULongLong()));
        case QMetaType::Double:
        case QMetaType::Float:
            return element(depth, "real", realText(value.toDouble()));
        case QMetaType::QDateTime:
            // Written in UTC to whole seconds: 14:30:00 at two hours ahead becomes 12:30:00Z, and
            // milliseconds are lost.
            return element(depth, "date", value.toDateTime().toUTC().toString(Qt::ISODate));
        case QMetaType::QByteArray:
            return element(depth, "data", QString::fromLatin1(value.toByteArray().toBase64()));
        // An invalid QVariant ends here too, so one empty entry in a map or list fails the whole
        // write.
        default:
            return false;
        }
    }

    // Filled from outside as well: dataFromPropertyList puts the prolog in before write and the
    // closing tag after it.
    QByteArray m_data;

private:
    void line(int depth, const char* text)
    {
        m_data.append(QByteArray(depth, '\t'));
        m_data.append(text);
        m_data.append('\n');
    }

    bool element(int depth, const char* name, const QString& text)
    {
        // Checked before anything is appended, because XML 1.0 has no way to carry some
        // characters, such as U+0001, even escaped.
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (!XmlDocument::isXmlCharacterAt(text, i))
                return false;
        }
        m_data.append(QByteArray(depth, '\t'));
        m_data.append('<').append(name).append('>');
        // Quotes need no escaping in element text, so they are put back; text that itself spells
        // the quote entity survives, as its ampersand was escaped first. A carriage return must be
        // a character reference, since an XML parser turns a raw one into a newline.
        m_data.append(text.toHtmlEscaped()
                          .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
                          .replace(QStringLiteral("\r"), QStringLiteral("&#13;"))
                          .toUtf8());
        m_data.append("</").append(name).append(">\n");
        return true;
    }

    static QString realText(double value)
    {
        if (std::isnan(value))
            return QStringLiteral("nan");
        if (std::isinf(value))
            return value > 0 ? QStringLiteral("+infinity") : QStringLiteral("-infinity");
        // Seventeen significant digits bring every finite double back unchanged; 0.1 is written as
        // 0.10000000000000001.
        return QString::number(value, 'g', 17);
    }
};

bool isElement(const xmlNode* node, const char* name)
{
    return node->type == XML_ELEMENT_NODE &&
           xmlStrEqual(node->name, reinterpret_cast<const xmlChar*>(name));
}

QString contentOf(const xmlNode* node)
{
    // libxml2 returns a newly allocated string that the caller must free; the QString has its own
    // copy by then. Text of nested elements and CDATA sections is included.
    xmlChar* content = xmlNodeGetContent(node);
    const QString text =
        content ? QString::fromUtf8(reinterpret_cast<const char*>(content)) : QString();
    xmlFree(content);
    return text;
}

// Comments, processing instructions and the white space between elements carry nothing.
const xmlNode* nextElement(const xmlNode* node)
{
    for (; node; node = node->next) {
        if (node->type == XML_ELEMENT_NODE)
            return node;
    }
    return nullptr;
}

const xmlNode* firstElement(const xmlNode* parent)
{
    return nextElement(parent->children);
}

// Any text beside the elements, other than white space, makes the list unreadable.
bool onlyElements(const xmlNode* parent)
{
    for (const xmlNode* node = parent->children; node; node = node->next) {
        if ((node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE) &&
            !xmlIsBlankNode(node))
            return false;
    }
    return true;
}

// Takes sign and hexadecimal prefix off first, so that the magnitude can use all 64 unsigned bits:
// -0x1F is read as 31 and returned as -31. The result is a qint64 wherever it fits.
std::optional<QVariant> readInteger(const QString& text)
{
    QString digits = text.trimmed();
    bool negative = false;
    if (digits.startsWith(u'-') || digits.startsWith(u'+')) {
        negative = digits.startsWith(u'-');
        digits.remove(0, 1);
    }
    int base = 10;
    if (digits.startsWith(QStringLiteral("0x"), Qt::CaseInsensitive)) {
        base = 16;
        digits.remove(0, 2);
    }
    // Refuses a second sign, as in +-5 or 0x+5, rather than leaving it to toULongLong.
    if (digits.isEmpty() || digits.startsWith(u'-') || digits.startsWith(u'+'))
        return std::nullopt;
    bool ok = false;
    const qulonglong magnitude = digits.toULongLong(&ok, base);
    if (!ok)
        return std::nullopt;
    if (negative) {
        // The negative range reaches one further than the positive: -9223372036854775808 is
        // accepted, and one below it is refused.
        if (magnitude > qulonglong(std::numeric_limits<qint64>::max()) + 1)
            return std::nullopt;
        // Subtracts in unsigned arithmetic, which wraps by definition; negating a signed value
        // would overflow for the smallest qint64.
        return QVariant(qint64(0 - magnitude));
    }
    // From 9223372036854775808 up the value fits only an unsigned type, matching what the writer
    // puts out for large unsigned numbers.
    if (magnitude > qulonglong(std::numeric_limits<qint64>::max()))
        return QVariant(quint64(magnitude));
    return QVariant(qint64(magnitude));
}

std::optional<QVariant> readReal(const QString& text)
{
    const QString trimmed = text.trimmed().toLower();
    if (trimmed == u"nan")
        return QVariant(std::nan(""));
    if (trimmed == u"inf" || trimmed == u"+inf" || trimmed == u"infinity" ||
        trimmed == u"+infinity")
        return QVariant(HUGE_VAL);
    if (trimmed == u"-inf" || trimmed == u"-infinity")
        return QVariant(-HUGE_VAL);
    bool ok = false;
    const double value = trimmed.toDouble(&ok);
    return ok ? std::optional<QVariant>(value) : std::nullopt;
}

// Recurses once per level of nesting, which the parse has kept within
// XmlMarkupLimits::maximumDepth.
std::optional<QVariant> readValue(const xmlNode* node, QString* error)
{
    const auto fail = [error](const QString& reason) -> std::optional<QVariant> {
        if (error)
            *error = reason;
        return std::nullopt;
    };
    const QString name = QString::fromUtf8(reinterpret_cast<const char*>(node->name));
    if (isElement(node, "dict")) {
        if (!onlyElements(node))
            return fail(QStringLiteral("text in a dict"));
        QVariantMap map;
        // Walks the children in pairs: the body moves `key` on to the value just read, and the
        // loop step then goes to the element after it.
        for (const xmlNode* key = firstElement(node); key; key = nextElement(key->next)) {
            if (!isElement(key, "key"))
                return fail(QStringLiteral("<%1> where a dict expects <key>").arg(name));
            const xmlNode* value = nextElement(key->next);
            if (!value)
                return fail(QStringLiteral("a dict key without a value"));
            std::optional<QVariant> read = readValue(value, error);
            // Returns without calling fail, so that the reason set by the innermost value is kept.
            if (!read)
                return std::nullopt;
            // A repeated key replaces the earlier value, so the last one in the file wins.
            map.insert(contentOf(key), *read);
            key = value;
        }
        return QVariant(map);
    }
    if (isElement(node, "array")) {
        if (!onlyElements(node))
            return fail(QStringLiteral("text in an array"));
        QVariantList list;
        for (const xmlNode* item = firstElement(node); item; item = nextElement(item->next)) {
            std::optional<QVariant> read = readValue(item, error);
            if (!read)
                return std::nullopt;
            list.append(*read);
        }
        return QVariant(list);
    }
    if (isElement(node, "string"))
        return QVariant(contentOf(node));
    if (isElement(node, "true"))
        return QVariant(true);
    if (isElement(node, "false"))
        return QVariant(false);
    if (isElement(node, "integer")) {
        std::optional<QVariant> value = readInteger(contentOf(node));
        return value ? value : fail(QStringLiteral("not an integer: %1").arg(contentOf(node)));
    }
    if (isElement(node, "real")) {
        std::optional<QVariant> value = readReal(contentOf(node));
        return value ? value : fail(QStringLiteral("not a real: %1").arg(contentOf(node)));
    }
    if (isElement(node, "date")) {
        // A text without a zone is taken by Qt as local time before the conversion to UTC.
        const QDateTime date = QDateTime::fromString(contentOf(node).trimmed(), Qt::ISODate);
        if (!date.isValid())
            return fail(QStringLiteral("not a date: %1").arg(contentOf(node)));
        return QVariant(date.toUTC());
    }
    if (isElement(node, "data")) {
        QByteArray base64 = contentOf(node).toLatin1();
        // Encoded data is commonly wrapped and indented, and the strict decoding below would abort
        // at the first white space.
        base64.replace(' ', "").replace('\t', "").replace('\n', "").replace('\r', "");
        QByteArray::FromBase64Result decoded =
            QByteArray::fromBase64Encoding(base64, QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded)
            return fail(QStringLiteral("not base64 data"));
        return QVariant(*decoded);
    }
    return fail(QStringLiteral("unknown element <%1>").arg(name));
}

} // namespace

namespace PropertyList
{

QByteArray dataFromPropertyList(const QVariant& propertyList)
{
    Writer writer;
    writer.m_data = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                    "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                    "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                    "<plist version=\"1.0\">\n";
    // An empty array is an unambiguous sign of failure, as a successful result holds at least the
    // prolog.
    if (!writer.write(propertyList, 0))
        return {};
    writer.m_data.append("</plist>\n");
    return writer.m_data;
}

std::optional<QVariant> propertyListFromData(const QByteArray& data, QString* error)
{
    // Owns the tree the node pointers below point into, so it must live until readValue returns;
    // the result holds copies only.
    std::optional<XmlDocument> document = XmlDocument::fromData(data, error);
    if (!document)
        return std::nullopt;
    const xmlNode* root = xmlDocGetRootElement(document->get());
    if (!root || !isElement(root, "plist")) {
        if (error)
            *error = QStringLiteral("the root is not <plist>");
        return std::nullopt;
    }
    const xmlNode* value = firstElement(root);
    // Both an empty plist and one with a second element are refused, while comments around the
    // value are skipped.
    if (!value || nextElement(value->next)) {
        if (error)
            *error = QStringLiteral("<plist> must hold exactly one value");
        return std::nullopt;
    }
    return readValue(value, error);
}

} // namespace PropertyList
