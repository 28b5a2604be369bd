// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "StoredFile.h"
#include "XmlDocument.h"

#include <QDateTime>
#include <QHash>
#include <QRectF>
#include <QString>
#include <QUrl>

#include <cstdint>
#include <memory>
#include <optional>

// A small persistent record: named values kept as the child elements of a root element
// `content`, written to and read from a file as a whole. A value is found only when exactly
// one element of its name stands under the root; writing a value removes every element of that
// name and appends one at the end, so elements stand in the order their values were last
// written.
class CTXmlDataContainer
{
public:
    CTXmlDataContainer();
    virtual ~CTXmlDataContainer();
    CTXmlDataContainer(const CTXmlDataContainer&) = delete;
    CTXmlDataContainer& operator=(const CTXmlDataContainer&) = delete;

    void setStringValue(const QString& value, const QString& key);
    std::optional<QString> stringValueForKey(const QString& key) const;
    void setIntegerValue(std::int64_t value, const QString& key);
    // The integer at the start of the text; 0 when absent or not a number.
    std::int64_t integerValueForKey(const QString& key) const;
    // Whether the key's value is there and its text starts with an integer.
    bool hasIntegerValueForKey(const QString& key) const;
    // Whole seconds in the local time zone.
    void setDateValue(const QDateTime& value, const QString& key);
    std::optional<QDateTime> dateValueForKey(const QString& key) const;
    // Each coordinate truncated toward zero to a 32-bit integer.
    void setRectValue(const QRectF& value, const QString& key);
    QRectF rectValueForKey(const QString& key) const;
    void setXmlValue(const XmlDocument& value, const QString& key);
    std::optional<XmlDocument> XmlValueForKey(const QString& key) const;
    // How many elements of the key stand under the root `content`; a value is found only
    // when this is 1.
    int valueCountForKey(const QString& key) const;

    // Replaces the tree with the file's; on failure logs, keeps the tree and tells why in
    // `problem`. Returns whether the file was read. A file larger than StoredFile::maximumSize
    // is not read at all.
    bool loadFromURL(const QUrl& url, StoredFile::Problem* problem = nullptr);
    // Writes the tree pretty-printed and atomically; on failure logs, leaves the file as it
    // was and tells why in `error`. Returns whether the file was written.
    bool saveToURL(const QUrl& url, QString* error = nullptr);
    // The tree, for reading; values change through the setters only.
    const XmlDocument& xmlDocument() const { return m_xmlDoc; }
    void setValuesFromXml(const XmlDocument& document);
    // Called after every successful load.
    virtual void containerDidLoadedURL(const QUrl& url);
    // A plain container holding a copy of the tree.
    std::unique_ptr<CTXmlDataContainer> copy() const;

private:
    // Whether the value now stands where lookups find it.
    bool _setValue(const QString& key, const QString& text, bool asCData);
    const std::optional<QString>& _textForKey(const QString& key) const;
    void _treeChanged() const { m_textCache.clear(); }

    XmlDocument m_xmlDoc;
    // Decoded texts by key, kept until the tree changes, so that polling a long text costs a
    // lookup rather than a conversion of the whole tree.
    mutable QHash<QString, std::optional<QString>> m_textCache;
};
