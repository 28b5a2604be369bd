// SPDX-License-Identifier: GPL-3.0-or-later
// Incremental evaluation against full runs: random documents, thousands of random edits
// (typing, deleting, replacing, pasting, undoing), sometimes several before the engine hears of
// them and sometimes while a run is still going. After every settled edit each row the listener
// holds must equal a full evaluation of the text. The engine gets the text as one string, or in
// short pieces that every edit changes in place, as the editor hands it over.
#include "KaloEngine.h"
#include "Paragraph.h"
#include "ResultText.h"
#include "TestMain.h"

#include <QRandomGenerator>
#include <QtTest>

#include <vector>

namespace
{

// Holds one result per row the way the editor's result column does: sized to the document's
// paragraphs at every edit, delivered rows replace what it holds, new rows start empty.
class ResultColumn
{
public:
    struct Cell {
        bool delivered = false;
        Value value;
    };

    void listenTo(KaloEngine& engine)
    {
        QObject::connect(&engine, &KaloEngine::resultsCalculated, &engine,
                         [this](const QList<KaloEngineOperationLineResult>& batch) {
                             for (const KaloEngineOperationLineResult& result : batch) {
                                 if (result.row < qsizetype(cells.size()))
                                     cells[std::size_t(result.row)] = {true, result.value};
                                 ++deliveredRowCount;
                             }
                         });
    }

    // After each edit, as the column follows the paragraphs; returns the new row count.
    std::int64_t follow(const QString& text)
    {
        cells.resize(std::size_t(Paragraph::paragraphCount(text)));
        return std::int64_t(cells.size());
    }

    std::vector<Cell> cells;
    qsizetype deliveredRowCount = 0;
};

// Brings the pieces from `before` to `after` with one replacement, as an editor's edit does.
void follow(DocumentText& pieces, const QString& before, const QString& after)
{
    qsizetype prefix = 0;
    while (prefix < before.size() && prefix < after.size() && before[prefix] == after[prefix])
        ++prefix;
    qsizetype suffix = 0;
    while (suffix < before.size() - prefix && suffix < after.size() - prefix &&
           before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
        ++suffix;
    pieces.replace(prefix, before.size() - prefix - suffix,
                   QStringView(after).sliced(prefix, after.size() - prefix - suffix));
}

QString describe(const Value& value)
{
    return value ? ResultText::rawForm(value) : u"-"_qs;
}

// Lets every run end and its queued hand-overs arrive.
void settle(KaloEngine& engine)
{
    engine.operationQueue()->waitForDone();
    QCoreApplication::sendPostedEvents();
}

// Lines of the kinds people write, over a few names so that lines depend on each other.
class LineGrammar
{
public:
    explicit LineGrammar(QRandomGenerator& random) : m_random(random) {}

    QString line()
    {
        // Now and then a pasted line of thousands of characters, so that runs also leave
        // checkpoints after much text in few rows.
        if (m_random.bounded(300) == 0)
            return longLine();
        switch (m_random.bounded(22)) {
        case 0:
        case 1:
            return QString(); // resets the total
        case 2:
            return name() + u" = "_qs + expression();
        case 3:
            return name() + u" = "_qs + name() + u" + 1"_qs;
        case 4:
            return u"total"_qs;
        case 5:
            return u"Sum: total * 2"_qs;
        case 6:
            return number() + u" + "_qs + QString::number(m_random.bounded(1, 50)) + u"%"_qs;
        case 7:
            return name() + u" * "_qs + QString::number(m_random.bounded(1, 50)) + u"%"_qs;
        case 8:
            return u"sqrt "_qs + number();
        case 9:
            return u"sum("_qs + number() + u"; "_qs + name() + u"; total)"_qs;
        case 10:
            return u"round("_qs + name() + u" / 3; 2)"_qs;
        case 11:
            return u"("_qs + name() + u" = "_qs + number() + u") * 2"_qs;
        case 12:
            return name() + u" = "_qs + number() + u"; "_qs + name() + u" = total"_qs;
        case 13:
            return u"total = "_qs + number();
        case 14:
            return u"Rent: "_qs + number() + u" 'monthly'"_qs;
        case 15:
            return u"   "_qs; // spaces: no reset
        case 16:
            return u"notes without numbers"_qs;
        case 17:
            return name() + u" - total"_qs;
        case 18:
            return u"abs("_qs + name() + u" - 100)"_qs;
        default:
            return expression();
        }
    }

    QString lines(int count)
    {
        QStringList list;
        for (int i = 0; i < count; ++i)
            list.append(line());
        return list.join(u'\n');
    }

    // A line break of any kind the engine knows, mostly line feeds.
    QString lineBreak()
    {
        switch (m_random.bounded(40)) {
        case 0:
            return u"\r\n"_qs;
        case 1:
            return u"\r"_qs;
        case 2:
            return QString(QChar(0x2028)); // a line, but no paragraph
        case 3:
            return QString(QChar(0x2029));
        default:
            return u"\n"_qs;
        }
    }

    // What one keystroke types.
    QString keystroke()
    {
        static const QString keys = u"0123456789+-*/^=%();: abtx\n"_qs;
        const QChar key = keys[m_random.bounded(int(keys.size()))];
        return key == u'\n' ? lineBreak() : QString(key);
    }

private:
    QString longLine()
    {
        QStringList terms;
        for (int i = m_random.bounded(500, 1000); i > 0; --i)
            terms.append(m_random.bounded(4) ? number() : name());
        return terms.join(u" + "_qs);
    }
    QString name()
    {
        static const QStringList names{u"a"_qs, u"b"_qs, u"B1"_qs, u"rate"_qs, u"x"_qs};
        return names[m_random.bounded(int(names.size()))];
    }
    QString number()
    {
        return QString::number(m_random.bounded(0, 1000)) + u'.' +
               QString::number(m_random.bounded(0, 10));
    }
    QString expression()
    {
        static const QStringList operators{u" + "_qs, u" - "_qs, u" * "_qs, u" / "_qs};
        QString text = m_random.bounded(2) ? number() : name();
        for (int i = m_random.bounded(3); i > 0; --i)
            text += operators[m_random.bounded(int(operators.size()))] +
                    (m_random.bounded(2) ? number() : name());
        return text;
    }

    QRandomGenerator& m_random;
};

// One random edit of the kinds an editor makes; the texts before it are kept for undo.
class Editor
{
public:
    Editor(QRandomGenerator& random, LineGrammar& grammar) : m_random(random), m_grammar(grammar) {}

    QString edit(const QString& text)
    {
        m_history.append(text);
        const auto size = int(text.size());
        const int at = m_random.bounded(size + 1);
        switch (m_random.bounded(10)) {
        case 0: // undo
            if (m_history.size() > 1) {
                m_history.removeLast();
                return m_history.takeLast();
            }
            return text;
        case 1: { // delete a stretch, possibly over several lines
            const int length = m_random.bounded(std::min(size - at, 60) + 1);
            return QString(text).remove(at, length);
        }
        case 2: { // replace a stretch
            const int length = m_random.bounded(std::min(size - at, 20) + 1);
            return QString(text).replace(at, length, m_grammar.keystroke() + m_grammar.keystroke());
        }
        case 3: // paste lines at the start of a line
            return QString(text).insert(lineStart(text, at),
                                        m_grammar.lines(1 + m_random.bounded(5)) +
                                            m_grammar.lineBreak());
        case 4: // paste anywhere
            return QString(text).insert(at, m_grammar.lines(1 + m_random.bounded(3)));
        case 5: // replace a whole line
        {
            const int start = lineStart(text, at);
            int end = start;
            while (end < size && text[end] != u'\n')
                ++end;
            return QString(text).replace(start, end - start, m_grammar.line());
        }
        case 6: // delete one character
            return at < size ? QString(text).remove(at, 1) : text.chopped(size > 0 ? 1 : 0);
        default: // type
            return QString(text).insert(at, m_grammar.keystroke());
        }
    }

private:
    static int lineStart(const QString& text, int at)
    {
        while (at > 0 && text[at - 1] != u'\n')
            --at;
        return at;
    }

    QRandomGenerator& m_random;
    LineGrammar& m_grammar;
    QStringList m_history;
};

} // namespace

class TestIncrementalEvaluation : public QObject
{
    Q_OBJECT
private slots:
    void randomEditsMatchFullRuns_data();
    void randomEditsMatchFullRuns();
};

void TestIncrementalEvaluation::randomEditsMatchFullRuns_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<int>("documents");
    QTest::addColumn<int>("minimumLines");
    QTest::addColumn<int>("maximumLines");
    QTest::addColumn<int>("editsPerDocument");
    // 0: the text as one string; else the length of the pieces it is held in.
    QTest::addColumn<int>("pieceLength");

    // Short documents exercise the edges; long ones span many checkpoints.
    QTest::newRow("short documents") << 20261216u << 60 << 0 << 40 << 50 << 0;
    QTest::newRow("documents past many checkpoints") << 7u << 6 << 600 << 2500 << 200 << 0;
    QTest::newRow("short documents in pieces") << 31u << 60 << 0 << 40 << 50 << 16;
    QTest::newRow("long documents in pieces") << 8u << 4 << 600 << 2500 << 200 << 512;
}

void TestIncrementalEvaluation::randomEditsMatchFullRuns()
{
    QFETCH(quint32, seed);
    QFETCH(int, documents);
    QFETCH(int, minimumLines);
    QFETCH(int, maximumLines);
    QFETCH(int, editsPerDocument);
    QFETCH(int, pieceLength);

    QRandomGenerator random(seed);
    LineGrammar grammar(random);
    const QLocale english(u"en_US"_qs);
    KaloEngine incremental;
    incremental.setLocale(english);
    ResultColumn column;
    column.listenTo(incremental);
    KaloEngine full;
    full.setLocale(english);
    ResultColumn reference;
    reference.listenTo(full);

    int checkedEdits = 0;
    for (int document = 0; document < documents; ++document) {
        Editor editor(random, grammar);
        QString text = grammar.lines(random.bounded(minimumLines, maximumLines + 1));
        DocumentText pieces(text, pieceLength);
        // Hands the text over as one string or as the pieces that followed every edit.
        const auto calculate = [&] {
            if (pieceLength == 0) {
                incremental.calculate(text);
                return;
            }
            follow(pieces, pieces.toString(), text);
            incremental.calculate(pieces);
        };
        for (int edit = 0; edit <= editsPerDocument; ++edit) {
            // Several edits may reach the engine as one, as keystrokes typed in one go do.
            std::int64_t keptRows = column.follow(text);
            for (int more = random.bounded(4) == 0 ? random.bounded(1, 4) : 0; more > 0; --more) {
                text = editor.edit(text);
                keptRows = std::min(keptRows, column.follow(text));
            }
            incremental.forgetResultsFrom(std::int32_t(keptRows));
            calculate();
            // Sometimes the next edit comes while the run is still going.
            if (random.bounded(5) == 0 && edit < editsPerDocument) {
                QCoreApplication::sendPostedEvents();
                text = editor.edit(text);
                continue;
            }
            settle(incremental);

            reference.follow(text);
            full.forgetResultsFrom(0);
            full.calculate(text);
            settle(full);

            QCOMPARE(column.cells.size(), reference.cells.size());
            for (std::size_t row = 0; row < column.cells.size(); ++row) {
                QVERIFY2(reference.cells[row].delivered, "the full run reports every row");
                if (!column.cells[row].delivered ||
                    column.cells[row].value != reference.cells[row].value)
                    QFAIL(qPrintable(QStringLiteral("row %1 of %2 is %3, a full run gives %4 "
                                                    "(document %5, edit %6)")
                                         .arg(row)
                                         .arg(column.cells.size())
                                         .arg(column.cells[row].delivered
                                                  ? describe(column.cells[row].value)
                                                  : u"missing"_qs,
                                              describe(reference.cells[row].value))
                                         .arg(document)
                                         .arg(edit)));
            }
            ++checkedEdits;
            text = editor.edit(text);
        }
    }
    // Incremental runs deliver far fewer rows than full ones.
    QVERIFY(column.deliveredRowCount < reference.deliveredRowCount);
    QVERIFY(checkedEdits > documents * editsPerDocument / 2);
}

KALO_TEST_GUILESS_MAIN(TestIncrementalEvaluation)
#include "tst_incrementalevaluation.moc"
