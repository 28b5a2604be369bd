// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringView>

#include <compare>
#include <cstdint>
#include <optional>

// An ISO 4217 code, three letters, packed into sixteen bits: a value of money carries one, and
// a value is copied at every step of an evaluation. Says nothing about whether Kalo knows the
// currency (Currency::isKnown does).
class CurrencyCode
{
public:
    // No currency.
    constexpr CurrencyCode() = default;

    // Three ASCII letters in any case, nothing else; "eur" is EUR.
    static constexpr std::optional<CurrencyCode> fromText(QStringView text)
    {
        if (text.size() != 3)
            return std::nullopt;
        int packed = 0;
        for (const QChar c : text) {
            const char16_t unit = c.unicode();
            int letter = -1;
            if (unit >= u'A' && unit <= u'Z')
                letter = unit - u'A';
            else if (unit >= u'a' && unit <= u'z')
                letter = unit - u'a';
            if (letter < 0)
                return std::nullopt;
            packed = packed * 26 + letter;
        }
        return CurrencyCode(std::uint16_t(packed + 1));
    }
    // For codes written in the source: CurrencyCode::of("EUR").
    static constexpr CurrencyCode of(const char (&code)[4])
    {
        return CurrencyCode(
            std::uint16_t(((code[0] - 'A') * 26 + (code[1] - 'A')) * 26 + (code[2] - 'A') + 1));
    }
    // Back from packed(); none for 0 and for what no code packs to.
    static constexpr CurrencyCode fromPacked(std::uint16_t packed)
    {
        return packed <= kCount ? CurrencyCode(packed) : CurrencyCode();
    }

    constexpr bool isValid() const { return m_packed != 0; }
    constexpr std::uint16_t packed() const { return m_packed; }
    // "EUR"; empty for none.
    QString text() const
    {
        if (!isValid())
            return QString();
        const int index = m_packed - 1;
        const char16_t letters[3] = {char16_t(u'A' + index / 676), char16_t(u'A' + index / 26 % 26),
                                     char16_t(u'A' + index % 26)};
        return QString(reinterpret_cast<const QChar*>(letters), 3);
    }

    constexpr auto operator<=>(const CurrencyCode&) const = default;

    // How many codes there are: 26³.
    static constexpr int kCount = 26 * 26 * 26;

private:
    constexpr explicit CurrencyCode(std::uint16_t packed) : m_packed(packed) {}

    std::uint16_t m_packed = 0;
};
