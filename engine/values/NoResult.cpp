// SPDX-License-Identifier: GPL-3.0-or-later
#include "NoResult.h"

#include <QCoreApplication>
#include <QHash>
#include <QMutex>
#include <QStringList>

#include <algorithm>

namespace
{

// Every name a reason has been about, by number; 0 is none. Reasons come from the engine's
// threads and are read on the main thread, so the table is shared and locked. It only grows,
// with the distinct words that ever failed a line.
class Details
{
public:
    std::uint32_t intern(const QString& detail)
    {
        if (detail.isEmpty())
            return 0;
        const QMutexLocker locker(&m_mutex);
        const auto found = m_ids.constFind(detail);
        if (found != m_ids.constEnd())
            return *found;
        m_texts.append(detail);
        const auto id = std::uint32_t(m_texts.size());
        m_ids.insert(detail, id);
        return id;
    }

    QString text(std::uint32_t id)
    {
        if (id == 0)
            return QString();
        const QMutexLocker locker(&m_mutex);
        return m_texts.value(qsizetype(id) - 1);
    }

private:
    QMutex m_mutex;
    QHash<QString, std::uint32_t> m_ids;
    QStringList m_texts;
};

Details& details()
{
    static Details table;
    return table;
}

// "a length", "an area": a quantity as the reasons name it, with its article.
QString quantityPhrase(QStringView described)
{
    if (described.startsWith(u'='))
        return QCoreApplication::translate("NoResultText", "a quantity in %1")
            .arg(described.sliced(1));
    struct Phrase {
        QStringView key;
        const char* text;
    };
    static constexpr Phrase kPhrases[] = {
        {u"length", QT_TRANSLATE_NOOP("NoResultText", "a length")},
        {u"mass", QT_TRANSLATE_NOOP("NoResultText", "a mass")},
        {u"duration", QT_TRANSLATE_NOOP("NoResultText", "a duration")},
        {u"temperature", QT_TRANSLATE_NOOP("NoResultText", "a temperature")},
        {u"temperature difference", QT_TRANSLATE_NOOP("NoResultText", "a temperature difference")},
        {u"angle", QT_TRANSLATE_NOOP("NoResultText", "an angle")},
        {u"data", QT_TRANSLATE_NOOP("NoResultText", "an amount of data")},
        {u"area", QT_TRANSLATE_NOOP("NoResultText", "an area")},
        {u"volume", QT_TRANSLATE_NOOP("NoResultText", "a volume")},
        {u"speed", QT_TRANSLATE_NOOP("NoResultText", "a speed")},
        {u"acceleration", QT_TRANSLATE_NOOP("NoResultText", "an acceleration")},
        {u"force", QT_TRANSLATE_NOOP("NoResultText", "a force")},
        {u"pressure", QT_TRANSLATE_NOOP("NoResultText", "a pressure")},
        {u"energy", QT_TRANSLATE_NOOP("NoResultText", "an energy")},
        {u"power", QT_TRANSLATE_NOOP("NoResultText", "a power")},
        {u"frequency", QT_TRANSLATE_NOOP("NoResultText", "a frequency")},
        {u"data rate", QT_TRANSLATE_NOOP("NoResultText", "a data rate")},
        {u"number", QT_TRANSLATE_NOOP("NoResultText", "a number")},
    };
    for (const Phrase& phrase : kPhrases) {
        if (phrase.key == described)
            return QCoreApplication::translate("NoResultText", phrase.text);
    }
    return described.toString();
}

} // namespace

namespace UnitPhrase
{

QString pair(const QString& first, const QString& second)
{
    return first + u'\t' + second;
}

} // namespace UnitPhrase

NoResult::NoResult(NoResultReason reason_, const QString& detail)
    : reason(reason_), detailId(details().intern(detail))
{
}

QString NoResult::detail() const
{
    return details().text(detailId);
}

namespace NoResultText
{

QString message(const NoResult& noResult)
{
    const QString detail = noResult.detail();
    switch (noResult.reason) {
    case NoResultReason::None:
    case NoResultReason::Cancelled:
        return QString();
    case NoResultReason::DivisionByZero:
        return QCoreApplication::translate("NoResultText", "division by zero");
    case NoResultReason::OutsideDomain:
        return QCoreApplication::translate("NoResultText", "outside the domain of %1").arg(detail);
    case NoResultReason::Undefined:
        return QCoreApplication::translate("NoResultText", "%1 is undefined at this angle")
            .arg(detail);
    case NoResultReason::BeyondRange:
        return QCoreApplication::translate("NoResultText", "beyond the range of numbers");
    case NoResultReason::TwoNumbers:
        return QCoreApplication::translate("NoResultText",
                                           "two numbers with no operator between them");
    case NoResultReason::UnknownFunction:
        return QCoreApplication::translate("NoResultText", "unknown function %1").arg(detail);
    case NoResultReason::UnknownName:
        return QCoreApplication::translate("NoResultText", "unknown name %1").arg(detail);
    case NoResultReason::NoValue:
        return QCoreApplication::translate("NoResultText", "%1 has no value").arg(detail);
    case NoResultReason::NeedsArgument:
        return QCoreApplication::translate("NoResultText", "%1 needs a value to work on")
            .arg(detail);
    case NoResultReason::Incomplete:
        return QCoreApplication::translate("NoResultText",
                                           "incomplete: a number or a name is missing");
    case NoResultReason::UnclosedParenthesis:
        return QCoreApplication::translate("NoResultText", "a parenthesis is not closed");
    case NoResultReason::UnopenedParenthesis:
        return QCoreApplication::translate("NoResultText",
                                           "a closing parenthesis has no opening one");
    case NoResultReason::TooDeep:
        return QCoreApplication::translate("NoResultText", "parentheses nested too deeply");
    case NoResultReason::NotWhole:
        return QCoreApplication::translate("NoResultText", "%1 needs a whole number").arg(detail);
    case NoResultReason::AmbiguousFactorial:
        return QCoreApplication::translate(
            "NoResultText", "“!!” is ambiguous: write (n!)! for a factorial of a factorial");
    case NoResultReason::NeedsPercentage:
        return QCoreApplication::translate("NoResultText", "“%1” needs a percentage before it")
            .arg(detail);
    case NoResultReason::UnitsDoNotAdd:
    case NoResultReason::UnitsDoNotConvert: {
        const qsizetype tab = detail.indexOf(u'\t');
        const QString first =
            quantityPhrase(QStringView(detail).first(std::max<qsizetype>(tab, 0)));
        const QString second = quantityPhrase(QStringView(detail).sliced(tab + 1));
        return noResult.reason == NoResultReason::UnitsDoNotAdd
                   ? QCoreApplication::translate("NoResultText", "%1 and %2 do not add")
                         .arg(first, second)
                   : QCoreApplication::translate("NoResultText", "%1 does not convert to %2")
                         .arg(first, second);
    }
    case NoResultReason::NoUnitToConvert:
        return QCoreApplication::translate("NoResultText",
                                           "a number without a unit does not convert to %1")
            .arg(detail);
    case NoResultReason::NeedsPlainNumber:
        return QCoreApplication::translate("NoResultText", "%1 takes a number without a unit")
            .arg(detail);
    case NoResultReason::UnitPowerNotWhole:
        return QCoreApplication::translate("NoResultText",
                                           "a quantity is raised only to whole powers");
    case NoResultReason::UnitRoot:
        return QCoreApplication::translate("NoResultText", "the root of %1 is no unit").arg(detail);
    case NoResultReason::UnitTooComplex:
        return QCoreApplication::translate("NoResultText", "the unit has too many parts");
    }
    return QString();
}

} // namespace NoResultText
