// SPDX-License-Identifier: GPL-3.0-or-later
#include "DateReader.h"

#include "CalendarArithmetic.h"
#include "EvaluationClock.h"
#include "IcuLocale.h"
#include "Iso8601.h"
#include "PerThreadLocaleCache.h"

#include <unicode/datefmt.h>
#include <unicode/dtfmtsym.h>
#include <unicode/dtptngen.h>
#include <unicode/smpdtfmt.h>

#include <array>
#include <memory>

using CalendarText::digitsAt;
using CalendarText::fromIcu;
using CalendarText::isAsciiDigit;
using CalendarText::skipSpaces;

struct DatePattern {
    enum class Kind : std::uint8_t { Day, MonthNumber, MonthName, Year, Weekday, Literal };
    struct Element {
        Kind kind;
        QString literal;
        bool operator==(const Element&) const = default;
    };
    QList<Element> elements;
    bool written = false;
    bool operator==(const DatePattern&) const = default;
};

struct DateFields {
    int year = 0;
    int month = 0;
    int day = 0;
    int weekday = 0;
};

namespace
{

using Pattern = DatePattern;
using Kind = Pattern::Kind;

// The day's words, by language: how many days from today each is.
struct DayWord {
    QLocale::Language language;
    const char16_t* word;
    int days;
};
constexpr std::array kDayWords{
    DayWord{QLocale::English, u"today", 0},      DayWord{QLocale::English, u"tomorrow", 1},
    DayWord{QLocale::English, u"yesterday", -1}, DayWord{QLocale::German, u"heute", 0},
    DayWord{QLocale::German, u"morgen", 1},      DayWord{QLocale::German, u"gestern", -1},
    DayWord{QLocale::German, u"übermorgen", 2},  DayWord{QLocale::German, u"vorgestern", -2},
    DayWord{QLocale::French, u"aujourd'hui", 0}, DayWord{QLocale::French, u"demain", 1},
    DayWord{QLocale::French, u"hier", -1},       DayWord{QLocale::French, u"après-demain", 2},
    DayWord{QLocale::French, u"avant-hier", -2},
};

// The words that make a weekday the next (+1) or the last (-1) one.
constexpr std::array kBeforeWeekday{
    DayWord{QLocale::English, u"next", 1},     DayWord{QLocale::English, u"last", -1},
    DayWord{QLocale::German, u"nächsten", 1},  DayWord{QLocale::German, u"nächster", 1},
    DayWord{QLocale::German, u"nächste", 1},   DayWord{QLocale::German, u"kommenden", 1},
    DayWord{QLocale::German, u"kommender", 1}, DayWord{QLocale::German, u"kommende", 1},
    DayWord{QLocale::German, u"letzten", -1},  DayWord{QLocale::German, u"letzter", -1},
    DayWord{QLocale::German, u"letzte", -1},   DayWord{QLocale::German, u"vorigen", -1},
    DayWord{QLocale::German, u"voriger", -1},  DayWord{QLocale::German, u"vorige", -1},
};
constexpr std::array kAfterWeekday{
    DayWord{QLocale::French, u"prochain", 1},
    DayWord{QLocale::French, u"dernier", -1},
};
constexpr std::array kNowWords{
    DayWord{QLocale::English, u"now", 0},
    DayWord{QLocale::German, u"jetzt", 0},
    DayWord{QLocale::French, u"maintenant", 0},
};

// The patterns a date is written in: the numeric one, then the written ones with and without
// the weekday, abbreviated and in full.
constexpr std::array kNumericSkeletons{"yMd"};
constexpr std::array kWrittenSkeletons{"yMMMd", "yMMMMd", "yMMMEd", "yMMMMEEEEd"};

// What a word that a date begins with can be; several at once ("March" is a month's name).
enum DateWordRole { NameOfMonthOrWeekday = 1, DayFromToday = 2, BeforeWeekday = 4 };

void addRole(CalendarText::WordTable<int>& firstWords, QStringView word, int role)
{
    firstWords.insert(word, firstWords.find(word).value_or(0) | role);
}

bool isLanguageWord(const DayWord& word, const QLocale& locale)
{
    return word.language == QLocale::English || word.language == locale.language();
}

template<std::size_t N, typename T>
void addWords(const std::array<DayWord, N>& words, const QLocale& locale,
              CalendarText::WordTable<T>& table, CalendarText::WordTable<int>* firstWords = nullptr,
              int role = 0)
{
    for (const DayWord& word : words) {
        if (!isLanguageWord(word, locale))
            continue;
        table.insert(QStringView(word.word), T(word.days));
        if (firstWords != nullptr)
            addRole(*firstWords, QStringView(word.word), role);
    }
}

icu::Locale gregorianLocale(const QLocale& locale)
{
    icu::Locale icuLocale = IcuLocale::fromQLocale(locale);
    UErrorCode status = U_ZERO_ERROR;
    icuLocale.setKeywordValue("calendar", "gregorian", status);
    return icuLocale;
}

// An ICU pattern as fields and literals; none for a pattern with a field Kalo does not read
// (an era, a numeric weekday).
std::optional<Pattern> compile(const QString& text)
{
    Pattern pattern;
    const auto addLiteral = [&pattern](QChar c) {
        if (pattern.elements.isEmpty() || pattern.elements.constLast().kind != Kind::Literal)
            pattern.elements.append({Kind::Literal, QString()});
        pattern.elements.last().literal += c;
    };
    for (qsizetype i = 0; i < text.size();) {
        const QChar c = text[i];
        if (c == u'\'') {
            qsizetype j = i + 1;
            if (j < text.size() && text[j] == u'\'') {
                addLiteral(u'\'');
                i = j + 1;
                continue;
            }
            while (j < text.size() && text[j] != u'\'')
                addLiteral(text[j++]);
            i = j + 1;
            continue;
        }
        if (!((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'))) {
            addLiteral(c);
            ++i;
            continue;
        }
        qsizetype count = 1;
        while (i + count < text.size() && text[i + count] == c)
            ++count;
        i += count;
        switch (c.unicode()) {
        case u'd':
            pattern.elements.append({Kind::Day, QString()});
            break;
        case u'M':
        case u'L':
            pattern.written = pattern.written || count >= 3;
            pattern.elements.append({count >= 3 ? Kind::MonthName : Kind::MonthNumber, QString()});
            break;
        case u'y':
        case u'u':
        case u'Y':
            pattern.elements.append({Kind::Year, QString()});
            break;
        case u'E':
        case u'c':
        case u'e':
            if (c != u'E' && count < 3)
                return std::nullopt;
            pattern.elements.append({Kind::Weekday, QString()});
            break;
        default:
            return std::nullopt;
        }
    }
    return pattern;
}

QString patternText(const icu::DateFormat* format)
{
    const auto* simple = dynamic_cast<const icu::SimpleDateFormat*>(format);
    if (simple == nullptr)
        return QString();
    icu::UnicodeString pattern;
    simple->toPattern(pattern);
    return fromIcu(pattern);
}

// A separator of a pattern at `position`: a space in it stands for any run of spaces, and
// then a comma or a dot beside it may be left out ("March 1 2027", "1 März 2027"); without a
// space every character is needed and no space is allowed ("1.3.2027"). Something must stand
// there.
std::optional<qsizetype> literalAt(QStringView literal, QStringView line, qsizetype position)
{
    const bool spaced =
        std::any_of(literal.begin(), literal.end(), [](QChar c) { return c.isSpace(); });
    qsizetype at = spaced ? skipSpaces(line, position) : position;
    for (const QChar c : literal) {
        if (c.isSpace())
            continue;
        const bool optional = spaced && (c == u',' || c == u'.');
        if (at < line.size() && line[at].toCaseFolded() == c.toCaseFolded())
            ++at;
        else if (!optional)
            return std::nullopt;
        if (spaced)
            at = skipSpaces(line, at);
    }
    if (at == position)
        return std::nullopt;
    return at;
}

// Whether what begins at `position` could be a date at all: a digit with a date's separator
// after its digits, or a letter. Most operands are neither, and go no further.
bool mayBeDate(QStringView line, qsizetype position)
{
    if (position >= line.size())
        return false;
    const QChar first = line[position];
    if (CalendarText::isWordLetter(first))
        return true;
    if (!isAsciiDigit(first))
        return false;
    qsizetype end = position + 1;
    while (end < line.size() && end - position < 4 && isAsciiDigit(line[end]))
        ++end;
    if (end >= line.size())
        return false;
    const QChar after = line[end];
    if (after == u'-' || after == u'/' || after == u'.')
        return true;
    const qsizetype word = skipSpaces(line, end);
    return word > end && word < line.size() && CalendarText::isWordLetter(line[word]);
}

// Two words of two tables with spaces between them ("next Monday", "lundi prochain").
template<typename First, typename Second> struct WordPair {
    First first;
    Second second;
    qsizetype length;
};

template<typename First, typename Second>
std::optional<WordPair<First, Second>> wordPairAt(const CalendarText::WordTable<First>& first,
                                                  const CalendarText::WordTable<Second>& second,
                                                  QStringView line, qsizetype position)
{
    const auto a = CalendarText::wordAt(first, line, position);
    if (!a)
        return std::nullopt;
    const qsizetype after = position + a->length;
    const qsizetype at = skipSpaces(line, after);
    const auto b = at > after ? CalendarText::wordAt(second, line, at) : std::nullopt;
    if (!b)
        return std::nullopt;
    return WordPair<First, Second>{a->meaning, b->meaning, at + b->length - position};
}

} // namespace

DateReader::DateReader(const QLocale& locale)
{
    _addNames(locale);
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    if (locale.language() != QLocale::English)
        _addNames(english);
    _addPatterns(locale, true);
    _addPatterns(locale, false);
    // English written dates in every locale: "March 1, 2027", "1 March 2027".
    _addPatterns(english, false);
    _addPatterns(QLocale(QLocale::English, QLocale::UnitedKingdom), false);

    addWords(kDayWords, locale, m_relativeDays, &m_firstWords, DayFromToday);
    addWords(kBeforeWeekday, locale, m_weekdayBefore, &m_firstWords, BeforeWeekday);
    addWords(kAfterWeekday, locale, m_weekdayAfter);
    addWords(kNowWords, locale, m_now);
}

DateReader::~DateReader() = default;

const DateReader& DateReader::forLocale(const QLocale& locale)
{
    return perThreadForLocale<DateReader>(locale);
}

void DateReader::_addNames(const QLocale& locale)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::DateFormatSymbols symbols(gregorianLocale(locale), status);
    if (U_FAILURE(status))
        return;
    const auto add = [this](CalendarText::WordTable<int>& table, const icu::UnicodeString& name,
                            int meaning) {
        const QString text = fromIcu(name);
        if (text.isEmpty())
            return;
        // Abbreviations are written without their dot too: "Jan", "sept".
        for (const QStringView variant :
             {QStringView(text),
              text.endsWith(u'.') ? QStringView(text).chopped(1) : QStringView()}) {
            if (variant.isEmpty())
                continue;
            table.insert(variant, meaning);
            addRole(m_firstWords, variant, NameOfMonthOrWeekday);
        }
    };
    for (const auto context :
         {icu::DateFormatSymbols::FORMAT, icu::DateFormatSymbols::STANDALONE}) {
        for (const auto width :
             {icu::DateFormatSymbols::WIDE, icu::DateFormatSymbols::ABBREVIATED}) {
            int32_t count = 0;
            const icu::UnicodeString* months = symbols.getMonths(count, context, width);
            for (int32_t i = 0; i < count && i < 12; ++i)
                add(m_months, months[i], i + 1);
            const icu::UnicodeString* weekdays = symbols.getWeekdays(count, context, width);
            // ICU counts from Sunday at 1; Qt from Monday at 1 to Sunday at 7.
            for (int32_t i = 1; i < count && i <= 7; ++i)
                add(m_weekdays, weekdays[i], i == 1 ? 7 : i - 1);
        }
    }
}

void DateReader::_addPatterns(const QLocale& locale, bool numeric)
{
    const icu::Locale icuLocale = gregorianLocale(locale);
    QStringList texts;
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(icuLocale, status));
    if (U_SUCCESS(status)) {
        const auto skeletons =
            numeric ? std::vector<const char*>(kNumericSkeletons.begin(), kNumericSkeletons.end())
                    : std::vector<const char*>(kWrittenSkeletons.begin(), kWrittenSkeletons.end());
        for (const char* skeleton : skeletons) {
            status = U_ZERO_ERROR;
            const icu::UnicodeString pattern =
                generator->getBestPattern(icu::UnicodeString(skeleton), status);
            if (U_SUCCESS(status))
                texts.append(fromIcu(pattern));
        }
    }
    const auto styles = numeric ? std::vector{icu::DateFormat::kShort}
                                : std::vector{icu::DateFormat::kMedium, icu::DateFormat::kLong,
                                              icu::DateFormat::kFull};
    for (const icu::DateFormat::EStyle style : styles) {
        std::unique_ptr<icu::DateFormat> format(
            icu::DateFormat::createDateInstance(style, icuLocale));
        texts.append(patternText(format.get()));
    }
    for (const QString& text : std::as_const(texts)) {
        std::optional<Pattern> pattern = compile(text);
        if (!pattern || pattern->elements.isEmpty() || pattern->written == numeric)
            continue;
        if (!m_patterns.contains(*pattern))
            m_patterns.append(std::move(*pattern));
    }
}

std::optional<qsizetype> DateReader::_match(const DatePattern& pattern, QStringView line,
                                            qsizetype position, DateFields& fields) const
{
    qsizetype at = position;
    for (const Pattern::Element& element : pattern.elements) {
        switch (element.kind) {
        case Kind::Day:
        case Kind::MonthNumber: {
            const auto digits = digitsAt(line, at, 1, 2);
            if (!digits)
                return std::nullopt;
            (element.kind == Kind::Day ? fields.day : fields.month) = digits->value;
            at += digits->length;
            break;
        }
        case Kind::Year: {
            const auto digits = digitsAt(line, at, 4, 4);
            if (!digits)
                return std::nullopt;
            fields.year = digits->value;
            at += digits->length;
            break;
        }
        case Kind::MonthName:
        case Kind::Weekday: {
            const bool month = element.kind == Kind::MonthName;
            const auto word = CalendarText::wordAt(month ? m_months : m_weekdays, line, at);
            if (!word)
                return std::nullopt;
            (month ? fields.month : fields.weekday) = word->meaning;
            at += word->length;
            break;
        }
        case Kind::Literal: {
            const std::optional<qsizetype> end = literalAt(element.literal, line, at);
            if (!end)
                return std::nullopt;
            at = *end;
            break;
        }
        }
    }
    if (!CalendarText::mayEndAt(line, at))
        return std::nullopt;
    return at;
}

std::optional<DateRead> DateReader::_readPatternAt(QStringView line, qsizetype position) const
{
    std::optional<DateRead> best;
    for (const Pattern& pattern : m_patterns) {
        DateFields fields;
        const std::optional<qsizetype> end = _match(pattern, line, position, fields);
        if (!end)
            continue;
        DateRead read;
        read.form = pattern.written ? DateForm::Written : DateForm::Numeric;
        read.length = *end - position;
        read.value = QDate(fields.year, fields.month, fields.day);
        const QString written = line.sliced(position, read.length).toString();
        if (!CalendarArithmetic::isInCalendar(read.value))
            read.problem = DateProblem(DateProblemKind::NoSuchDate, written);
        else if (fields.weekday != 0 && fields.weekday != read.value.dayOfWeek())
            read.problem = DateProblem(DateProblemKind::WrongWeekday, written);
        // The longest reading; of two as long, one that is a date.
        const bool better = !best || read.length > best->length ||
                            (read.length == best->length && read.hasValue() && !best->hasValue());
        if (better)
            best = std::move(read);
    }
    return best;
}

std::optional<DateRead> DateReader::_readWordsAt(QStringView line, qsizetype position,
                                                 EvaluationClock& clock) const
{
    DateRead read;
    if (const auto day = CalendarText::wordAt(m_relativeDays, line, position)) {
        read.form = DateForm::RelativeDay;
        read.length = day->length;
        read.value = clock.today().addDays(day->meaning);
        return read;
    }
    // next Monday, nächsten Montag; lundi prochain.
    int direction = 0;
    int weekday = 0;
    qsizetype length = 0;
    if (const auto before = wordPairAt(m_weekdayBefore, m_weekdays, line, position)) {
        direction = before->first;
        weekday = before->second;
        length = before->length;
    } else if (const auto after = wordPairAt(m_weekdays, m_weekdayAfter, line, position)) {
        weekday = after->first;
        direction = after->second;
        length = after->length;
    } else {
        return std::nullopt;
    }
    const QDate today = clock.today();
    // Strictly after, or strictly before, today: next Monday on a Monday is a week on.
    int days = (weekday - today.dayOfWeek() + 7) % 7;
    if (direction > 0)
        days = days == 0 ? 7 : days;
    else
        days = days == 0 ? -7 : days - 7;
    read.form = DateForm::Weekday;
    read.length = length;
    read.value = today.addDays(days);
    return read;
}

std::optional<DateRead> DateReader::readDateAt(QStringView line, qsizetype position,
                                               EvaluationClock& clock) const
{
    if (!mayBeDate(line, position) || !CalendarText::mayBeginAt(line, position))
        return std::nullopt;
    if (isAsciiDigit(line[position])) {
        if (std::optional<CalendarRead<QDate>> iso = Iso8601::readDateAt(line, position)) {
            DateRead read;
            static_cast<CalendarRead<QDate>&>(read) = std::move(*iso);
            read.form = DateForm::Iso;
            return read;
        }
        return _readPatternAt(line, position);
    }
    const auto first = CalendarText::wordAt(m_firstWords, line, position);
    if (!first)
        return std::nullopt;
    // A written date may begin with the month's or the weekday's name (March 1, 2027).
    if (first->meaning & NameOfMonthOrWeekday) {
        if (std::optional<DateRead> written = _readPatternAt(line, position))
            return written;
    }
    return _readWordsAt(line, position, clock);
}

std::optional<CalendarRead<QDateTime>>
DateReader::readMomentAt(QStringView line, qsizetype position, EvaluationClock& clock) const
{
    if (position >= line.size() || !CalendarText::mayBeginAt(line, position))
        return std::nullopt;
    if (isAsciiDigit(line[position]))
        return Iso8601::readMomentAt(line, position, clock.userZone());
    const auto now = CalendarText::wordAt(m_now, line, position);
    if (!now)
        return std::nullopt;
    CalendarRead<QDateTime> read;
    read.value = clock.now();
    read.length = now->length;
    return read;
}
