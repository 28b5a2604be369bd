// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <optional>

struct _xmlDoc;

// One libxml2 document tree, owned. Every parse of the storage goes through fromData, which
// never touches the network, loads no DTD and refuses documents that declare anything in their
// document type, so nothing outside the file and no entity expansion can reach the tree; and
// which keeps to XmlMarkupLimits, so that no file can make it work or grow beyond its size.
class XmlDocument
{
public:
    XmlDocument() = default;
    // Takes ownership of the tree.
    explicit XmlDocument(_xmlDoc* document) : m_document(document) {}
    XmlDocument(XmlDocument&& other) noexcept;
    XmlDocument& operator=(XmlDocument&& other) noexcept;
    XmlDocument(const XmlDocument&) = delete;
    XmlDocument& operator=(const XmlDocument&) = delete;
    ~XmlDocument();

    // The parsed tree, or none with the reason in `error`: the parser's first fatal error or
    // the limit the data goes beyond. The data is read as UTF-8 whatever it declares. White
    // space and CDATA sections are kept as they stand.
    static std::optional<XmlDocument> fromData(const QByteArray& data, QString* error = nullptr);
    // Whether the UTF-16 unit at `index` may stand in XML 1.0 text: not a control character
    // other than tab, line feed and carriage return, not U+FFFE or U+FFFF, and a surrogate
    // only as half of a pair.
    static bool isXmlCharacterAt(QStringView text, qsizetype index);

    bool isNull() const { return m_document == nullptr; }
    _xmlDoc* get() const { return m_document; }
    // A deep copy; a null document copies to a null document.
    XmlDocument copy() const;
    // The name of the root element; empty without one.
    QString rootName() const;
    // W3C Canonical XML 1.0 with comments; empty for a null document.
    QByteArray canonicalData() const;
    // UTF-8 with an XML declaration, the tree as it stands: no line breaks or indentation are
    // added. Empty when serialisation fails.
    QByteArray data() const;

private:
    _xmlDoc* m_document = nullptr;
};
