// SPDX-License-Identifier: GPL-3.0-or-later
#include "XmlDocument.h"

#include "XmlMarkupLimits.h"

#include <libxml/SAX2.h>
#include <libxml/c14n.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <QRegularExpression>

#include <algorithm>
#include <cstring>

namespace
{

// Watches one parse: the limits of XmlMarkupLimits that show only while the tree is built, any
// declaration in a document type (Kalo's files have none, and refusing them all rules out every
// entity expansion and every default attribute), and the first fatal error. Once any of these
// turns up the parser gets no more input, so it stops within the few kilobytes it has read ahead
// rather than working on through the rest of a hostile file as it otherwise would.
struct ParseGuard {
    QByteArrayView data;
    qsizetype offset = 0;
    int depth = 0;
    int nodes = 0;
    int namespaceDeclarations = 0;
    QString refusal;
    QString fatalError;

    bool stopped() const { return !refusal.isEmpty() || !fatalError.isEmpty(); }
    void refuse(const QString& reason)
    {
        if (refusal.isEmpty())
            refusal = reason;
    }
    void countNode()
    {
        if (++nodes > XmlMarkupLimits::maximumNodes)
            refuse(QStringLiteral("more than %1 elements and other nodes")
                       .arg(XmlMarkupLimits::maximumNodes));
    }
};

ParseGuard& guardOf(void* context)
{
    return *static_cast<ParseGuard*>(static_cast<xmlParserCtxtPtr>(context)->_private);
}

int readInput(void* context, char* buffer, int length)
{
    auto* guard = static_cast<ParseGuard*>(context);
    if (guard->stopped() || length <= 0)
        return 0;
    const qsizetype count = std::min<qsizetype>(length, guard->data.size() - guard->offset);
    std::memcpy(buffer, guard->data.data() + guard->offset, size_t(count));
    guard->offset += count;
    return int(count);
}

void startElement(void* context, const xmlChar* localName, const xmlChar* prefix,
                  const xmlChar* uri, int namespaceCount, const xmlChar** namespaces,
                  int attributeCount, int defaultedCount, const xmlChar** attributes)
{
    ParseGuard& guard = guardOf(context);
    guard.countNode();
    if (++guard.depth > XmlMarkupLimits::maximumDepth)
        guard.refuse(
            QStringLiteral("elements nested more than %1 deep").arg(XmlMarkupLimits::maximumDepth));
    guard.namespaceDeclarations += namespaceCount;
    if (guard.namespaceDeclarations > XmlMarkupLimits::maximumNamespaceDeclarations)
        guard.refuse(QStringLiteral("more than %1 namespace declarations")
                         .arg(XmlMarkupLimits::maximumNamespaceDeclarations));
    xmlSAX2StartElementNs(context, localName, prefix, uri, namespaceCount, namespaces,
                          attributeCount, defaultedCount, attributes);
}

void endElement(void* context, const xmlChar* localName, const xmlChar* prefix, const xmlChar* uri)
{
    --guardOf(context).depth;
    xmlSAX2EndElementNs(context, localName, prefix, uri);
}

void reference(void* context, const xmlChar* name)
{
    guardOf(context).countNode();
    xmlSAX2Reference(context, name);
}

void processingInstruction(void* context, const xmlChar* target, const xmlChar* data)
{
    guardOf(context).countNode();
    xmlSAX2ProcessingInstruction(context, target, data);
}

void comment(void* context, const xmlChar* value)
{
    guardOf(context).countNode();
    xmlSAX2Comment(context, value);
}

void cdataBlock(void* context, const xmlChar* value, int length)
{
    guardOf(context).countNode();
    xmlSAX2CDataBlock(context, value, length);
}

void refuseDeclaration(void* context)
{
    guardOf(context).refuse(QStringLiteral("declarations in its document type"));
}

void entityDeclaration(void* context, const xmlChar*, int, const xmlChar*, const xmlChar*, xmlChar*)
{
    refuseDeclaration(context);
}

void elementDeclaration(void* context, const xmlChar*, int, xmlElementContentPtr)
{
    refuseDeclaration(context);
}

void attributeDeclaration(void* context, const xmlChar*, const xmlChar*, int, int, const xmlChar*,
                          xmlEnumerationPtr tree)
{
    // The handler owns the list of enumerated values.
    xmlFreeEnumeration(tree);
    refuseDeclaration(context);
}

void notationDeclaration(void* context, const xmlChar*, const xmlChar*, const xmlChar*)
{
    refuseDeclaration(context);
}

void unparsedEntityDeclaration(void* context, const xmlChar*, const xmlChar*, const xmlChar*,
                               const xmlChar*)
{
    refuseDeclaration(context);
}

void parserError(void* context, xmlErrorPtr error)
{
    if (!error || error->level != XML_ERR_FATAL)
        return;
    ParseGuard& guard = guardOf(context);
    if (!guard.fatalError.isEmpty())
        return;
    guard.fatalError = error->message ? QString::fromUtf8(error->message).trimmed()
                                      : QStringLiteral("not well-formed");
    if (error->line > 0)
        guard.fatalError += QStringLiteral(" (line %1)").arg(error->line);
}

// The encoding to read the data in, and how many bytes of byte-order mark to skip; none for
// an encoding whose bytes for "<", ">", "=", quotes and blanks are not those of ASCII, which
// the attribute count could not follow. Kalo writes UTF-8; a hand-made file may declare one of
// the ASCII-compatible single-byte encodings.
struct Encoding {
    QByteArray name;
    qsizetype byteOrderMark = 0;
};

std::optional<Encoding> encodingOf(QByteArrayView data)
{
    const QByteArrayView utf8Mark("\xEF\xBB\xBF");
    const qsizetype mark = data.startsWith(utf8Mark) ? utf8Mark.size() : 0;
    const QByteArrayView text = data.sliced(mark);
    // "<?xml-stylesheet" and the like are processing instructions, not the declaration.
    if (!text.startsWith("<?xml") || text.size() < 6 ||
        !QByteArrayView(" \t\r\n").contains(text[5]))
        return Encoding{"UTF-8", mark};
    // A declaration runs to a few dozen bytes; a name further on is not looked for, and the
    // file is read as UTF-8, as it is without a declaration.
    const QByteArrayView declaration = text.first(std::min<qsizetype>(text.size(), 1024));
    const qsizetype end = declaration.indexOf("?>");
    static const QRegularExpression declared(
        QStringLiteral(R"(\sencoding\s*=\s*["']([A-Za-z][A-Za-z0-9._-]*)["'])"));
    const QRegularExpressionMatch match =
        declared.match(QString::fromLatin1(declaration.first(end < 0 ? 0 : end)));
    if (!match.hasMatch())
        return Encoding{"UTF-8", mark};
    static const QRegularExpression readable(
        QStringLiteral(
            R"(^(utf-?8|(us-)?ascii|iso[-_]?8859[-_]\d+|latin-?\d+|windows-125\d|cp125\d)$)"),
        QRegularExpression::CaseInsensitiveOption);
    const QString name = match.captured(1);
    if (!readable.match(name).hasMatch())
        return std::nullopt;
    // A UTF-8 byte-order mark before another declared encoding: the mark decides, as in XML.
    if (mark > 0)
        return Encoding{"UTF-8", mark};
    return Encoding{name.toLatin1(), mark};
}

void watch(xmlSAXHandler* sax)
{
    sax->startElementNs = startElement;
    sax->endElementNs = endElement;
    sax->reference = reference;
    sax->processingInstruction = processingInstruction;
    sax->comment = comment;
    sax->cdataBlock = cdataBlock;
    sax->entityDecl = entityDeclaration;
    sax->elementDecl = elementDeclaration;
    sax->attributeDecl = attributeDeclaration;
    sax->notationDecl = notationDeclaration;
    sax->unparsedEntityDecl = unparsedEntityDeclaration;
    sax->serror = parserError;
}

bool isHighSurrogate(char16_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool isLowSurrogate(char16_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

} // namespace

bool XmlDocument::isXmlCharacterAt(QStringView text, qsizetype index)
{
    const char16_t unit = text[index].unicode();
    if (unit < 0x20)
        return unit == u'\t' || unit == u'\n' || unit == u'\r';
    if (unit == 0xFFFE || unit == 0xFFFF)
        return false;
    if (isHighSurrogate(unit))
        return index + 1 < text.size() && isLowSurrogate(text[index + 1].unicode());
    if (isLowSurrogate(unit))
        return index > 0 && isHighSurrogate(text[index - 1].unicode());
    return true;
}

XmlDocument::XmlDocument(XmlDocument&& other) noexcept : m_document(other.m_document)
{
    other.m_document = nullptr;
}

XmlDocument& XmlDocument::operator=(XmlDocument&& other) noexcept
{
    if (this != &other) {
        if (m_document)
            xmlFreeDoc(m_document);
        m_document = other.m_document;
        other.m_document = nullptr;
    }
    return *this;
}

XmlDocument::~XmlDocument()
{
    if (m_document)
        xmlFreeDoc(m_document);
}

std::optional<XmlDocument> XmlDocument::fromData(const QByteArray& data, QString* error)
{
    const auto fail = [error](const QString& reason) -> std::optional<XmlDocument> {
        if (error)
            *error = reason;
        return std::nullopt;
    };
    const std::optional<Encoding> encoding = encodingOf(data);
    if (!encoding)
        return fail(QStringLiteral("an encoding other than UTF-8 or an ASCII-compatible one"));
    if (const std::optional<QString> excess = XmlMarkupLimits::tagWithTooManyAttributes(data))
        return fail(*excess);
    xmlParserCtxtPtr parser = xmlNewParserCtxt();
    if (!parser)
        return fail(QStringLiteral("out of memory"));
    ParseGuard guard;
    guard.data = data;
    guard.offset = encoding->byteOrderMark;
    parser->_private = &guard;
    watch(parser->sax);
    // No NOENT, DTDLOAD, DTDATTR or XINCLUDE: nothing is substituted and nothing is fetched.
    // HUGE lifts the 10 MB limit on one text node, which a long document reaches; the guard
    // keeps the limits that matter. The encoding is the one chosen above, so that the parser
    // reads "<" and "=" where the attribute count saw them.
    const int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_HUGE |
                        XML_PARSE_IGNORE_ENC;
    xmlDocPtr document = xmlCtxtReadIO(parser, readInput, nullptr, &guard, nullptr,
                                       encoding->name.constData(), options);
    const bool wellFormed = document && !guard.stopped() && guard.offset == data.size();
    xmlFreeParserCtxt(parser);
    if (!wellFormed) {
        if (document)
            xmlFreeDoc(document);
        return fail(!guard.refusal.isEmpty()      ? guard.refusal
                    : !guard.fatalError.isEmpty() ? guard.fatalError
                                                  : QStringLiteral("not well-formed"));
    }
    return XmlDocument(document);
}

XmlDocument XmlDocument::copy() const
{
    return XmlDocument(m_document ? xmlCopyDoc(m_document, 1) : nullptr);
}

QString XmlDocument::rootName() const
{
    const xmlNode* root = m_document ? xmlDocGetRootElement(m_document) : nullptr;
    return root ? QString::fromUtf8(reinterpret_cast<const char*>(root->name)) : QString();
}

QByteArray XmlDocument::canonicalData() const
{
    if (!m_document)
        return {};
    xmlChar* text = nullptr;
    const int size = xmlC14NDocDumpMemory(m_document, nullptr, XML_C14N_1_0, nullptr, 1, &text);
    QByteArray result;
    if (size > 0 && text)
        result = QByteArray(reinterpret_cast<const char*>(text), size);
    xmlFree(text);
    return result;
}

QByteArray XmlDocument::data() const
{
    if (!m_document)
        return {};
    xmlChar* text = nullptr;
    int size = 0;
    xmlDocDumpFormatMemoryEnc(m_document, &text, &size, "UTF-8", 0);
    QByteArray result;
    if (size > 0 && text)
        result = QByteArray(reinterpret_cast<const char*>(text), size);
    xmlFree(text);
    return result;
}
