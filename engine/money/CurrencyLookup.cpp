// SPDX-License-Identifier: GPL-3.0-or-later
#include "CurrencyLookup.h"

#include "Currency.h"
#include "IcuCurrency.h"
#include "IcuLocale.h"
#include "PerThreadLocaleCache.h"

#include <QMutex>

#include <unicode/plurrule.h>
#include <unicode/strenum.h>
#include <unicode/ucurr.h>
#include <unicode/uloc.h>

#include <algorithm>
#include <array>
#include <bitset>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace CurrencyLookupDetail
{

// A name, case-folded, its blanks one space each.
struct Phrase {
    std::u16string folded;
    // What it names: a currency; or a symbol it is read as (the bare "dollars" is read as "$"
    // is); or, where ICU gives several currencies this very name, those.
    CurrencyCode code;
    std::u16string alias;
    std::vector<CurrencyCode> candidates;
};

// The phrases that begin with one word, longest first.
struct FirstWord {
    std::u16string word;
    std::vector<Phrase> phrases;
};

struct Names {
    std::vector<FirstWord> words; // sorted by word
    std::size_t longestWord = 0;
    // Codes that are also words, read in capitals only.
    std::bitset<CurrencyCode::kCount + 1> capitalsOnly;
};

struct Symbol {
    std::u16string text;
    CurrencyCode code;
    std::vector<CurrencyCode> candidates;
};

struct Symbols {
    // Sorted by first unit, then longest first, so that the first symbol that matches is the
    // longest.
    std::vector<Symbol> entries;

    const Symbol* find(std::u16string_view text) const
    {
        for (const Symbol& symbol : entries) {
            if (symbol.text == text)
                return &symbol;
        }
        return nullptr;
    }
};

} // namespace CurrencyLookupDetail

using namespace CurrencyLookupDetail;

namespace
{

// The words people use for a currency without its country, in the three languages: each is
// read as the symbol after it is, or as the currency itself.
struct BareWord {
    const char16_t* word;
    const char16_t* symbol;
    CurrencyCode code;
};
constexpr std::array kBareWords{
    BareWord{u"dollar", u"$", {}},
    BareWord{u"dollars", u"$", {}},
    BareWord{u"yen", nullptr, CurrencyCode::of("JPY")},
    BareWord{u"yens", nullptr, CurrencyCode::of("JPY")},
    BareWord{u"yuan", nullptr, CurrencyCode::of("CNY")},
    BareWord{u"yuans", nullptr, CurrencyCode::of("CNY")},
    BareWord{u"renminbi", nullptr, CurrencyCode::of("CNY")},
    BareWord{u"rupee", u"₹", {}},
    BareWord{u"rupees", u"₹", {}},
    BareWord{u"rupie", u"₹", {}},
    BareWord{u"rupien", u"₹", {}},
    BareWord{u"roupie", u"₹", {}},
    BareWord{u"roupies", u"₹", {}},
    BareWord{u"krone", u"kr", {}},
    BareWord{u"kronen", u"kr", {}},
    BareWord{u"kroner", u"kr", {}},
    BareWord{u"krona", u"kr", {}},
    BareWord{u"kronor", u"kr", {}},
    BareWord{u"couronne", u"kr", {}},
    BareWord{u"couronnes", u"kr", {}},
    BareWord{u"franken", nullptr, CurrencyCode::of("CHF")},
};

// Codes that are words in English, German or French ("all", "cup", "top", "try", "mad",
// "dem", "sit", "ils", "mur", "kgs" for kilograms): a code in capitals only.
constexpr std::array kCodesThatAreWords{
    CurrencyCode::of("ALL"), CurrencyCode::of("AMD"), CurrencyCode::of("ARS"),
    CurrencyCode::of("BAM"), CurrencyCode::of("BOB"), CurrencyCode::of("CAD"),
    CurrencyCode::of("COP"), CurrencyCode::of("CUP"), CurrencyCode::of("DEM"),
    CurrencyCode::of("EEK"), CurrencyCode::of("ESP"), CurrencyCode::of("GEL"),
    CurrencyCode::of("ILS"), CurrencyCode::of("KGS"), CurrencyCode::of("LTL"),
    CurrencyCode::of("LVL"), CurrencyCode::of("MAD"), CurrencyCode::of("MOP"),
    CurrencyCode::of("MUR"), CurrencyCode::of("NAD"), CurrencyCode::of("PEN"),
    CurrencyCode::of("PHP"), CurrencyCode::of("RON"), CurrencyCode::of("RUB"),
    CurrencyCode::of("SIT"), CurrencyCode::of("SOS"), CurrencyCode::of("TOP"),
    CurrencyCode::of("TRY"), CurrencyCode::of("ZAR"),
};

// Symbols that are more often something else: kilometres typed in capitals.
constexpr std::array kNotSymbols{u"KM"};

// The languages whose currency names Kalo reads.
constexpr std::array kNameLanguages{"en", "de", "fr"};

char16_t folded(QChar c)
{
    return c.toCaseFolded().unicode();
}

bool isWordCharacter(QChar c)
{
    return c.isLetter() || c.isMark();
}

// Whether the text goes on with the word that ends at `at`.
bool continuesWord(QStringView text, qsizetype at)
{
    return at < text.size() && isWordCharacter(text[at]);
}

std::u16string toU16(const QString& text)
{
    return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()), size_t(text.size()));
}

// The name as it is compared: case-folded, every run of blanks one space, none at the ends.
std::u16string foldedPhrase(const QString& name)
{
    std::u16string result;
    bool blank = false;
    for (const QChar c : name) {
        if (c.isSpace()) {
            blank = !result.empty();
            continue;
        }
        if (blank)
            result.push_back(u' ');
        blank = false;
        result.push_back(folded(c));
    }
    return result;
}

std::u16string firstWordOf(std::u16string_view phrase)
{
    std::size_t end = 0;
    while (end < phrase.size() && isWordCharacter(QChar(phrase[end])))
        ++end;
    return std::u16string(phrase.substr(0, end));
}

// How many units of the text the phrase takes; 0 where it does not match. A space of the
// phrase takes a run of blanks. Their first `same` units are known to match.
qsizetype matchPhrase(std::u16string_view phrase, QStringView text, qsizetype same)
{
    qsizetype at = same;
    for (const char16_t unit : phrase.substr(std::size_t(same))) {
        if (unit == u' ') {
            if (at >= text.size() || !text[at].isSpace())
                return 0;
            while (at < text.size() && text[at].isSpace())
                ++at;
            continue;
        }
        if (at >= text.size() || folded(text[at]) != unit)
            return 0;
        ++at;
    }
    return at;
}

// The plural categories the language has ("one" and "other" in English, "many" too in
// French): ICU names a currency in each.
std::vector<std::string> pluralCategories(const char* language)
{
    std::vector<std::string> categories;
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<icu::PluralRules> rules(
        icu::PluralRules::forLocale(icu::Locale(language), status));
    if (U_FAILURE(status) || !rules)
        return {"one", "other"};
    const std::unique_ptr<icu::StringEnumeration> keywords(rules->getKeywords(status));
    const char* keyword = nullptr;
    while (U_SUCCESS(status) && keywords && (keyword = keywords->next(nullptr, status)) != nullptr)
        categories.emplace_back(keyword);
    return categories;
}

Names buildNames()
{
    std::map<std::u16string, std::set<CurrencyCode>> named;
    std::map<std::string, std::vector<std::string>> categoriesOf;
    for (const char* language : kNameLanguages)
        categoriesOf[language] = pluralCategories(language);
    for (const CurrencyCode code : Currency::all()) {
        const std::u16string codeText = foldedPhrase(code.text());
        const auto add = [&](const QString& name) {
            std::u16string phrase = foldedPhrase(name);
            // ICU falls back to the code where it has no name.
            if (!phrase.empty() && phrase != codeText && !firstWordOf(phrase).empty())
                named[std::move(phrase)].insert(code);
        };
        for (const char* language : kNameLanguages) {
            add(IcuCurrency::name(code, language, UCURR_LONG_NAME));
            for (const std::string& category : categoriesOf[language])
                add(IcuCurrency::pluralName(code, language, category.c_str()));
        }
    }

    std::map<std::u16string, std::vector<Phrase>> byFirstWord;
    for (auto& [phrase, codes] : named) {
        Phrase entry;
        entry.folded = phrase;
        if (codes.size() == 1)
            entry.code = *codes.begin();
        else
            entry.candidates.assign(codes.begin(), codes.end());
        byFirstWord[firstWordOf(phrase)].push_back(std::move(entry));
    }
    for (const BareWord& bare : kBareWords) {
        std::vector<Phrase>& phrases = byFirstWord[bare.word];
        // ICU's own name of the word wins.
        if (std::any_of(phrases.begin(), phrases.end(),
                        [&](const Phrase& p) { return p.folded == bare.word; }))
            continue;
        Phrase entry;
        entry.folded = bare.word;
        if (bare.code.isValid())
            entry.code = bare.code;
        else
            entry.alias = bare.symbol;
        phrases.push_back(std::move(entry));
    }

    Names names;
    for (auto& [word, phrases] : byFirstWord) {
        std::sort(phrases.begin(), phrases.end(), [](const Phrase& a, const Phrase& b) {
            return a.folded.size() != b.folded.size() ? a.folded.size() > b.folded.size()
                                                      : a.folded < b.folded;
        });
        names.longestWord = std::max(names.longestWord, word.size());
        names.words.push_back({word, std::move(phrases)});
    }
    for (const CurrencyCode code : kCodesThatAreWords)
        names.capitalsOnly.set(code.packed());
    return names;
}

std::shared_ptr<const Names> sharedNames()
{
    static const std::shared_ptr<const Names> names = std::make_shared<const Names>(buildNames());
    return names;
}

// A symbol as it is typed: without the marks of writing direction and the zero-width spaces
// that some locales write around it (or as all of it, which no one types).
QString typedSymbol(CurrencyCode code, const char* locale, UCurrNameStyle style)
{
    QString symbol = IcuCurrency::name(code, locale, style);
    symbol.removeIf([](QChar c) { return c.category() == QChar::Other_Format; });
    return symbol;
}

// The symbols each currency has in the locales of the countries that use it: "kr" for SEK in
// Sweden, "zł" for PLN in Poland.
const std::map<CurrencyCode, std::set<QString>>& nativeSymbols()
{
    static const std::map<CurrencyCode, std::set<QString>> natives = [] {
        std::map<CurrencyCode, std::set<QString>> result;
        for (const char* const* country = uloc_getISOCountries(); *country; ++country) {
            const QByteArray undetermined = QByteArray("und_") + *country;
            char likely[ULOC_FULLNAME_CAPACITY] = {};
            UErrorCode status = U_ZERO_ERROR;
            uloc_addLikelySubtags(undetermined.constData(), likely, sizeof likely, &status);
            if (U_FAILURE(status))
                continue;
            UChar units[4] = {};
            status = U_ZERO_ERROR;
            if (ucurr_forLocale(likely, units, 4, &status) != 3 || U_FAILURE(status))
                continue;
            const std::optional<CurrencyCode> code =
                CurrencyCode::fromText(QStringView(reinterpret_cast<const QChar*>(units), 3));
            if (!code || !Currency::isKnown(*code))
                continue;
            for (const UCurrNameStyle style : {UCURR_SYMBOL_NAME, UCURR_NARROW_SYMBOL_NAME}) {
                const QString symbol = typedSymbol(*code, likely, style);
                if (!symbol.isEmpty())
                    result[*code].insert(symbol);
            }
        }
        return result;
    }();
    return natives;
}

// Whether `written`, as a symbol table has it, is the text the user typed: "kr." is also "kr".
bool writes(const QString& written, const QString& typed)
{
    return written == typed || (written.endsWith(u'.') && written.chopped(1) == typed);
}

bool isTypedSymbol(const QString& text)
{
    if (text.isEmpty())
        return false;
    // A single Latin letter is a variable or a unit as often as money.
    if (text.size() == 1 && text[0].unicode() < 0x80 && text[0].isLetter())
        return false;
    // The codes are read as codes.
    if (const std::optional<CurrencyCode> code = CurrencyCode::fromText(text);
        code && Currency::isKnown(*code))
        return false;
    return std::none_of(kNotSymbols.begin(), kNotSymbols.end(),
                        [&](const char16_t* excluded) { return text == QStringView(excluded); });
}

// How each currency is written in the places that decide what a symbol means.
struct WrittenForms {
    CurrencyCode code;
    QString localSymbol; // in the user's locale
    QString localNarrow; // the same, narrow
    QString englishSymbol;
    std::vector<QString> others; // narrow, in German and French, in its own countries
};

std::vector<CurrencyCode> currenciesWriting(const std::vector<WrittenForms>& forms,
                                            const QString& typed, QString WrittenForms::*field)
{
    std::vector<CurrencyCode> found;
    for (const WrittenForms& form : forms) {
        if (writes(form.*field, typed))
            found.push_back(form.code);
    }
    return found;
}

Symbols buildSymbols(const QLocale& locale)
{
    const QByteArray localeName = IcuLocale::fromQLocale(locale).getName();
    const CurrencyCode own = Currency::ofLocale(locale);
    std::vector<WrittenForms> forms;
    std::set<QString> texts;
    const auto collect = [&texts](const QString& written) {
        if (written.isEmpty())
            return;
        texts.insert(written);
        if (written.endsWith(u'.'))
            texts.insert(written.chopped(1));
    };
    for (const CurrencyCode code : Currency::all()) {
        WrittenForms form;
        form.code = code;
        form.localSymbol = typedSymbol(code, localeName.constData(), UCURR_SYMBOL_NAME);
        form.localNarrow = typedSymbol(code, localeName.constData(), UCURR_NARROW_SYMBOL_NAME);
        form.englishSymbol = typedSymbol(code, "en", UCURR_SYMBOL_NAME);
        form.others.push_back(typedSymbol(code, "", UCURR_NARROW_SYMBOL_NAME));
        form.others.push_back(typedSymbol(code, "de", UCURR_SYMBOL_NAME));
        form.others.push_back(typedSymbol(code, "fr", UCURR_SYMBOL_NAME));
        if (const auto natives = nativeSymbols().find(code); natives != nativeSymbols().end())
            form.others.insert(form.others.end(), natives->second.begin(), natives->second.end());
        collect(form.localSymbol);
        collect(form.localNarrow);
        collect(form.englishSymbol);
        for (const QString& other : form.others)
            collect(other);
        forms.push_back(std::move(form));
    }

    Symbols symbols;
    for (const QString& text : texts) {
        if (!isTypedSymbol(text))
            continue;
        Symbol symbol;
        symbol.text = toU16(text);
        const auto ownForm = std::find_if(forms.begin(), forms.end(),
                                          [own](const auto& f) { return f.code == own; });
        if (ownForm != forms.end() &&
            (writes(ownForm->localSymbol, text) || writes(ownForm->localNarrow, text))) {
            symbol.code = own;
        } else if (const auto local = currenciesWriting(forms, text, &WrittenForms::localSymbol);
                   local.size() == 1) {
            symbol.code = local.front();
        } else if (const auto english =
                       currenciesWriting(forms, text, &WrittenForms::englishSymbol);
                   english.size() == 1) {
            symbol.code = english.front();
        } else {
            for (const WrittenForms& form : forms) {
                const bool any =
                    writes(form.localSymbol, text) || writes(form.localNarrow, text) ||
                    writes(form.englishSymbol, text) ||
                    std::any_of(form.others.begin(), form.others.end(),
                                [&](const QString& other) { return writes(other, text); });
                if (any)
                    symbol.candidates.push_back(form.code);
            }
            if (symbol.candidates.size() == 1) {
                symbol.code = symbol.candidates.front();
                symbol.candidates.clear();
            }
        }
        symbols.entries.push_back(std::move(symbol));
    }
    std::sort(symbols.entries.begin(), symbols.entries.end(), [](const Symbol& a, const Symbol& b) {
        if (a.text.front() != b.text.front())
            return a.text.front() < b.text.front();
        if (a.text.size() != b.text.size())
            return a.text.size() > b.text.size();
        return a.text < b.text;
    });
    return symbols;
}

// Each locale's symbols are made once for the process: the engine's threads share them.
std::shared_ptr<const Symbols> sharedSymbols(const QLocale& locale)
{
    static QMutex mutex;
    static std::map<QString, std::shared_ptr<const Symbols>> byLocale;
    const QString key = locale.bcp47Name() + u'/' + locale.name();
    const QMutexLocker locker(&mutex);
    std::shared_ptr<const Symbols>& symbols = byLocale[key];
    if (!symbols)
        symbols = std::make_shared<const Symbols>(buildSymbols(locale));
    return symbols;
}

std::optional<CurrencyMatch> matchOf(const Symbol& symbol, qsizetype length)
{
    return CurrencyMatch{symbol.code, length, symbol.candidates};
}

} // namespace

CurrencyLookup::CurrencyLookup(const QLocale& locale)
    : m_names(sharedNames()), m_symbols(sharedSymbols(locale))
{
}

CurrencyLookup::~CurrencyLookup() = default;

const CurrencyLookup& CurrencyLookup::forLocale(const QLocale& locale)
{
    return perThreadForLocale<CurrencyLookup>(locale);
}

std::optional<CurrencyMatch> CurrencyLookup::match(QStringView text) const
{
    if (text.isEmpty())
        return std::nullopt;
    std::optional<CurrencyMatch> best;
    const auto offer = [&best](std::optional<CurrencyMatch> found) {
        if (found && (!best || found->length > best->length))
            best = found;
    };

    if (isWordCharacter(text[0])) {
        qsizetype word = 1;
        while (word < text.size() && isWordCharacter(text[word]))
            ++word;
        if (word == 3) {
            const std::optional<CurrencyCode> code = CurrencyCode::fromText(text.first(3));
            const bool inCapitals =
                std::all_of(text.begin(), text.begin() + 3, [](QChar c) { return c.isUpper(); });
            if (code && Currency::isKnown(*code) &&
                (inCapitals || !m_names->capitalsOnly.test(code->packed())))
                offer(CurrencyMatch{*code, 3, {}});
        }
        std::array<char16_t, 64> buffer{};
        if (std::size_t(word) <= std::min(m_names->longestWord, buffer.size())) {
            for (qsizetype i = 0; i < word; ++i)
                buffer[std::size_t(i)] = folded(text[i]);
            const std::u16string_view key(buffer.data(), std::size_t(word));
            const auto found = std::lower_bound(
                m_names->words.begin(), m_names->words.end(), key,
                [](const FirstWord& entry, std::u16string_view k) { return entry.word < k; });
            if (found != m_names->words.end() && found->word == key) {
                for (const Phrase& phrase : found->phrases) {
                    const qsizetype length = matchPhrase(phrase.folded, text, word);
                    if (length == 0 || continuesWord(text, length))
                        continue;
                    if (!phrase.alias.empty()) {
                        if (const Symbol* symbol = m_symbols->find(phrase.alias))
                            offer(matchOf(*symbol, length));
                    } else {
                        offer(CurrencyMatch{phrase.code, length, phrase.candidates});
                    }
                    break;
                }
            }
        }
    }

    const char16_t first = text[0].unicode();
    const auto& entries = m_symbols->entries;
    auto symbol = std::lower_bound(
        entries.begin(), entries.end(), first,
        [](const Symbol& entry, char16_t unit) { return entry.text.front() < unit; });
    for (; symbol != entries.end() && symbol->text.front() == first; ++symbol) {
        const QStringView written(reinterpret_cast<const QChar*>(symbol->text.data()),
                                  qsizetype(symbol->text.size()));
        if (!text.startsWith(written))
            continue;
        if (isWordCharacter(written.back()) && continuesWord(text, written.size()))
            continue;
        offer(matchOf(*symbol, written.size()));
        break;
    }
    return best;
}
