// SPDX-License-Identifier: GPL-3.0-or-later
#include "XmlMarkupLimits.h"

#include <algorithm>

namespace
{

// Counts attributes on the raw bytes, without building a tree. tagWithTooManyAttributes walks from
// "<" to "<" and has scanTag measure each tag; the first one above maximumAttributes ends the walk
// with a message. No state outlives a call, and each scan resumes where the last one stopped, so
// the bytes are passed over once.
bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool endsName(char c)
{
    return isBlank(c) || c == '=' || c == '>' || c == '/' || c == '<';
}

// One tag from the "<" at `start`: its attributes, and where the scan goes on.
struct Tag {
    int attributes = 0;
    qsizetype end = 0;
};

// `<a b="1" c d='2'>` counts 2: c is followed by d, not by "=".
Tag scanTag(QByteArrayView data, qsizetype start)
{
    const qsizetype size = data.size();
    Tag tag;
    qsizetype i = start + 1;
    while (i < size && !endsName(data[i]))
        ++i;
    while (i < size) {
        while (i < size && isBlank(data[i]))
            ++i;
        if (i >= size || data[i] == '<' || data[i] == '>')
            break;
        // endsName stops at both characters, so without this step the loop would stand still on
        // them.
        if (data[i] == '/' || data[i] == '=') {
            ++i;
            continue;
        }
        while (i < size && !endsName(data[i]))
            ++i;
        while (i < size && isBlank(data[i]))
            ++i;
        if (i >= size || data[i] != '=')
            continue;
        // Only a name followed by "=" can become an attribute.
        ++tag.attributes;
        ++i;
        while (i < size && isBlank(data[i]))
            ++i;
        if (i < size && (data[i] == '"' || data[i] == '\'')) {
            const char quote = data[i++];
            // A "<" ends the value for the parser as well, with an error.
            while (i < size && data[i] != quote && data[i] != '<')
                ++i;
            // At a "<" the position stays, so the outer loop ends the tag there.
            if (i < size && data[i] == quote)
                ++i;
        }
    }
    tag.end = i;
    return tag;
}

int lineAt(QByteArrayView data, qsizetype index)
{
    return int(std::count(data.begin(), data.begin() + index, '\n')) + 1;
}

} // namespace

namespace XmlMarkupLimits
{

std::optional<QString> tagWithTooManyAttributes(QByteArrayView data)
{
    qsizetype i = data.indexOf('<');
    while (i >= 0) {
        const Tag tag = scanTag(data, i);
        if (tag.attributes > maximumAttributes)
            return QStringLiteral("a tag with more than %1 attributes (line %2)")
                .arg(maximumAttributes)
                .arg(lineAt(data, i));
        // tag.end lies past the "<" just scanned, so the walk moves forward until indexOf gives
        // -1.
        i = tag.end < data.size() && data[tag.end] == '<' ? tag.end : data.indexOf('<', tag.end);
    }
    return std::nullopt;
}

} // namespace XmlMarkupLimits
