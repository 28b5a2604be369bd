// SPDX-License-Identifier: GPL-3.0-or-later
#include "XmlDocument.h"

#include <libxml/c14n.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <climits>

namespace
{

struct ParseState {
    bool declaresEntity = false;
};

// Our files never declare entities; a document that does is not one of ours, and refusing it
// here rules out every entity expansion, however deeply nested.
void refuseEntityDeclaration(void* context, const xmlChar*, int, const xmlChar*, const xmlChar*,
                             xmlChar*)
{
    auto* parser = static_cast<xmlParserCtxtPtr>(context);
    static_cast<ParseState*>(parser->_private)->declaresEntity = true;
    xmlStopParser(parser);
}

bool isHighSurrogate(char16_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool isLowSurrogate(char16_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

QString parserMessage(xmlParserCtxtPtr parser)
{
    const xmlError* error = xmlCtxtGetLastError(parser);
    if (!error || !error->message)
        return QStringLiteral("not well-formed");
    QString message = QString::fromUtf8(error->message).trimmed();
    if (error->line > 0)
        message += QStringLiteral(" (line %1)").arg(error->line);
    return message;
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
    if (data.size() > INT_MAX) {
        if (error)
            *error = QStringLiteral("file too large");
        return std::nullopt;
    }
    xmlParserCtxtPtr parser = xmlNewParserCtxt();
    if (!parser) {
        if (error)
            *error = QStringLiteral("out of memory");
        return std::nullopt;
    }
    ParseState state;
    parser->_private = &state;
    parser->sax->entityDecl = refuseEntityDeclaration;
    // No NOENT, DTDLOAD, DTDATTR or XINCLUDE: nothing is substituted and nothing is fetched.
    // HUGE lifts the 10 MB limit on one text node, which a long document reaches.
    const int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_HUGE;
    xmlDocPtr document =
        xmlCtxtReadMemory(parser, data.constData(), int(data.size()), nullptr, nullptr, options);
    if (state.declaresEntity && document) {
        xmlFreeDoc(document);
        document = nullptr;
    }
    if (!document && error)
        *error =
            state.declaresEntity ? QStringLiteral("declares an entity") : parserMessage(parser);
    xmlFreeParserCtxt(parser);
    if (!document)
        return std::nullopt;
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

QByteArray XmlDocument::prettyData() const
{
    if (!m_document)
        return {};
    xmlChar* text = nullptr;
    int size = 0;
    xmlDocDumpFormatMemoryEnc(m_document, &text, &size, "UTF-8", 1);
    QByteArray result;
    if (size > 0 && text)
        result = QByteArray(reinterpret_cast<const char*>(text), size);
    xmlFree(text);
    return result;
}
