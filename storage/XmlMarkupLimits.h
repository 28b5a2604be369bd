// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArrayView>
#include <QString>

#include <optional>

// Bounds on the markup of every file the storage parses. libxml2 spends time that grows with
// the square of an element's attributes, looks each name up through every namespace
// declaration in scope, and makes a node of each piece of markup; within these bounds a file
// parses in time and memory linear in its size. Kalo's own files stay far inside them.
namespace XmlMarkupLimits
{

inline constexpr int maximumDepth = 256;
// On one element.
inline constexpr int maximumAttributes = 64;
// In the whole file.
inline constexpr int maximumNamespaceDeclarations = 64;
// Elements, comments, processing instructions, CDATA sections and entity references in the
// whole file.
inline constexpr int maximumNodes = 100'000;

// Why the bytes cannot be parsed within maximumAttributes (the first start tag that carries
// more, by its line), or none. The count has to come before the parser, which does the
// quadratic work before it reports the element. Every "<" counts as the start of a tag,
// whatever a parser makes of it, so no tag that a parser could read, however it recovers from
// an error, escapes the count; the tag is over at the first ">" outside an attribute value or
// at the next "<", where a parser ends it too.
std::optional<QString> tagWithTooManyAttributes(QByteArrayView data);

} // namespace XmlMarkupLimits
