// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

// A text file read to become the document: UTF-8, with or without a byte-order mark, or UTF-16
// with one. Line ends of any platform become line feeds; every other character is kept as it
// stands, a U+FEFF after the byte-order mark included. Anything else is refused whole (bytes
// that are not valid UTF-8, UTF-16 with a surrogate out of its pair), so that an import never
// brings half a file, a replacement character or a binary's bytes into the document.
namespace TextImport
{

// Bytes; a notepad document is far smaller.
inline constexpr qint64 maximumSize = 10'000'000;

struct Problem {
    enum class Kind {
        // Missing, not a regular file, not permitted, an error while reading.
        Unreadable,
        TooLarge,
        // Not UTF-8 or marked UTF-16, or holding control characters no text holds.
        NotText,
    };
    Kind kind = Kind::Unreadable;
    // The system's reason for an unreadable file.
    QString reason;
};

std::optional<QString> read(const QString& path, Problem* problem = nullptr);
// The same for bytes already read.
std::optional<QString> decode(const QByteArray& bytes);

} // namespace TextImport
