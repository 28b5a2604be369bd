// SPDX-License-Identifier: GPL-3.0-or-later
#include "TextImport.h"

#include "StoredFile.h"

#include <QStringDecoder>

#include <algorithm>

namespace
{

// Tab, line feed, vertical tab, form feed and carriage return are all a text file holds of
// the C0 controls; a NUL or an escape means a binary.
bool isTextCharacter(QChar c)
{
    const char16_t u = c.unicode();
    return u >= 0x20 || (u >= 0x09 && u <= 0x0d);
}

// A surrogate stands only as half of a pair; Qt's UTF-16 decoder lets a lone one through.
bool surrogatesArePaired(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (text[i].isSurrogate())
            return false;
    }
    return true;
}

// The byte-order mark that tells the encoding is gone by now: a U+FEFF that follows it is the
// text's own first character.
std::optional<QString> decodeWith(QStringDecoder::Encoding encoding, QByteArrayView bytes)
{
    QStringDecoder decoder(encoding, QStringDecoder::Flag::Stateless |
                                         QStringDecoder::Flag::ConvertInitialBom);
    QString text = decoder.decode(bytes);
    if (decoder.hasError() || !surrogatesArePaired(text))
        return std::nullopt;
    return text;
}

} // namespace

namespace TextImport
{

std::optional<QString> decode(const QByteArray& bytes)
{
    std::optional<QString> text;
    if (bytes.startsWith("\xEF\xBB\xBF"))
        text = decodeWith(QStringDecoder::Utf8, QByteArrayView(bytes).sliced(3));
    else if (bytes.startsWith("\xFF\xFE"))
        text = decodeWith(QStringDecoder::Utf16LE, QByteArrayView(bytes).sliced(2));
    else if (bytes.startsWith("\xFE\xFF"))
        text = decodeWith(QStringDecoder::Utf16BE, QByteArrayView(bytes).sliced(2));
    else
        text = decodeWith(QStringDecoder::Utf8, bytes);
    if (!text || !std::all_of(text->cbegin(), text->cend(), isTextCharacter))
        return std::nullopt;
    text->replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text->replace(u'\r', u'\n');
    return text;
}

std::optional<QString> read(const QString& path, Problem* problem)
{
    const auto fail = [problem](Problem::Kind kind, const QString& reason = {}) {
        if (problem)
            *problem = Problem{kind, reason};
        return std::nullopt;
    };
    StoredFile::Problem readProblem;
    const std::optional<QByteArray> bytes = StoredFile::read(path, maximumSize, &readProblem);
    if (!bytes)
        return readProblem.kind == StoredFile::Problem::Kind::TooLarge
                   ? fail(Problem::Kind::TooLarge)
                   : fail(Problem::Kind::Unreadable, readProblem.reason);
    std::optional<QString> text = decode(*bytes);
    if (!text)
        return fail(Problem::Kind::NotText);
    return text;
}

} // namespace TextImport
