// SPDX-License-Identifier: GPL-3.0-or-later
// Editor latency on the generated documents (bench/generate_documents.py), for the calculator
// and for a bare editor of the same kind: the same Qt text widget, window, wrap width, insets,
// character and paragraph formats, without the calculator.
//
//   bench_editor calculator|bare|plain|opening LINES
//   bench_editor calculator|plain line BYTES
//   bench_editor calculator|plain paste BYTES
//
// "plain" is QPlainTextEdit holding the same text in the same font and wrap width: the measure
// for a layout whose cost does not grow with the document. Prints one JSON object: the load
// (text set to first paint), keystrokes at the end, in the middle and at the start (key event
// through layout and the paint of the visible area), and for the calculator the time from the
// keystroke until every visible row shows its new result. "opening" is the calculator opening the
// text as the application opens a stored document (in slices). Each keystroke is timed after the
// previous one's results are in; figures are medians. "line" is one line of BYTES characters, a
// minified JSON dump, with the same figures; "paste" pastes BYTES of log lines into an empty
// editor and times the paste through its first paint. The documents' folder comes from
// KALO_BENCH_DOCUMENTS; runs on the offscreen platform.
#include "BenchDocuments.h"
#include "CalculatorTextView.h"
#include "CalculatorView.h"
#include "EditorFonts.h"
#include "KaloWidget.h"
#include "KaloWidgetDocumentEditor.h"
#include "ResultViewController.h"
#include "TextFormatter.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFrame>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace
{

constexpr QSize kWindow(800, 600);
constexpr double kInset = 24;
constexpr double kResultPane = 162;
// Keystrokes timed per position; a million-line document waits for a whole run after each, so
// it gets fewer.
int keystrokeCount(qsizetype characters)
{
    return characters > 10'000'000 ? 3 : 15;
}

QString document(int lines)
{
    QString text = BenchDocuments::mixed(lines);
    if (text.endsWith(u'\n'))
        text.chop(1);
    return text;
}

// One line as a minified JSON dump pasted whole: numbers, names, quotes, signs and slashes.
QString longLine(qsizetype bytes)
{
    QString line = QStringLiteral("[");
    for (int i = 0; line.size() < bytes; ++i)
        line += QStringLiteral("{\"id\":%1,\"price\":%2.%3,\"qty\":-%4,\"sku\":\"AB-%1/x\"},")
                    .arg(i)
                    .arg(i % 997)
                    .arg(i % 100, 2, 10, QChar(u'0'))
                    .arg(i % 13);
    line.truncate(bytes - 1);
    return line + u']';
}

// Lines of a program's log, as pasted from a terminal.
QString logLines(qsizetype bytes)
{
    QString text;
    for (int i = 0; text.size() < bytes; ++i)
        text += QStringLiteral("2024-05-01 14:%1:%2.%3 INFO [worker-%4] GET /api/items/%5 200 "
                               "took %6 ms, 1834 bytes\n")
                    .arg(i / 60 % 60, 2, 10, QChar(u'0'))
                    .arg(i % 60, 2, 10, QChar(u'0'))
                    .arg(i % 1000, 3, 10, QChar(u'0'))
                    .arg(i % 8)
                    .arg(i)
                    .arg(i % 97);
    text.truncate(bytes);
    return text;
}

double milliseconds(qint64 nanoseconds)
{
    return double(nanoseconds) / 1e6;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

// Counts the rows of the latest text as they reach the widget; the engine hands on no other.
class RowCounter
{
public:
    explicit RowCounter(KaloEngine* engine) : m_engine(engine)
    {
        QObject::connect(engine, &KaloEngine::resultsCalculated,
                         [this](const QList<KaloEngineOperationLineResult>& rows) {
                             if (m_engine->modId() != m_run) {
                                 m_run = m_engine->modId();
                                 m_rows = 0;
                             }
                             m_rows = std::max(m_rows, rows.constLast().row + 1);
                         });
    }
    // Rows of the latest text delivered so far.
    std::int32_t deliveredRows() const { return m_engine->modId() == m_run ? m_rows : 0; }

private:
    KaloEngine* m_engine;
    std::uint32_t m_run = 0;
    std::int32_t m_rows = 0;
};

void keyClick(QWidget* target, QChar character)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_1, Qt::NoModifier, QString(character));
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_1, Qt::NoModifier, QString(character));
    QApplication::sendEvent(target, &press);
    QApplication::sendEvent(target, &release);
}

// What the event loop does after a keystroke up to its paint: the queued calls (the result
// column's placement) and then the paint of the visible area. Work posted below the paint's
// priority (the calculator starting its engine) comes after.
template<typename Edit> [[gnu::noinline]] void paintNow(Edit* edit)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    edit->viewport()->repaint();
}

template<typename Edit> double typeRightAway(Edit* edit, const QElapsedTimer& clock)
{
    // One turn of the event loop, as the window would take before the key arrives.
    QCoreApplication::processEvents();
    keyClick(edit, u'1');
    paintNow(edit);
    return milliseconds(clock.nsecsElapsed());
}

// Where a timed keystroke goes: at the end of the text, in its middle, at its start.
enum Place { End, Middle, Start };
constexpr Place kPlaces[] = {End, Middle, Start};
constexpr const char* kPlaceNames[] = {"end", "middle", "start"};

int positionAt(Place place, int length)
{
    return place == End ? length : place == Middle ? length / 2 : 0;
}

struct Figures {
    double loadMs = 0;
    // Per place: the keystroke through its paint, and for the calculator until every visible
    // row shows its new result.
    double keystrokeMs[3] = {};
    double resultsMs[3] = {};
    // From setting the text until a keystroke typed right after the first paint is painted.
    double typingMs = 0;
    // The application's own opening of a stored document, a slice per turn of the event loop:
    // to the first paint, to a keystroke typed right after it painted, to the whole text in.
    double openingPaintMs = 0;
    double openingTypingMs = 0;
    double openingLoadedMs = 0;
};

template<typename Edit> void placeCursor(Edit* edit, int position)
{
    QTextCursor cursor = edit->textCursor();
    cursor.setPosition(position);
    edit->setTextCursor(cursor);
    edit->ensureCursorVisible();
    paintNow(edit);
}

// Keystrokes at each place of an editor without the calculator, through their paint.
template<typename Edit> void timeKeystrokes(Edit* edit, const QString& text, Figures& figures)
{
    QElapsedTimer clock;
    for (const Place place : kPlaces) {
        std::vector<double> keystrokes;
        for (int i = 0, n = keystrokeCount(text.size()); i < n; ++i) {
            placeCursor(edit, positionAt(place, edit->document()->characterCount() - 1));
            QCoreApplication::processEvents();
            clock.start();
            keyClick(edit, u'1');
            paintNow(edit);
            keystrokes.push_back(milliseconds(clock.nsecsElapsed()));
        }
        figures.keystrokeMs[place] = median(keystrokes);
    }
}

// The calculator as the dock window shows it, on screen and focused.
KaloWidget* showCalculator(QWidget& window)
{
    window.resize(kWindow);
    auto* widget = new KaloWidget(&window);
    CalculatorView* view = widget->view();
    widget->setLocale(QLocale(QStringLiteral("en_US")));
    view->setTextContainerInset(QSizeF(kInset, kInset));
    view->setResultRightOffset(20);
    view->setParagraphSpacingK(0.5f);
    view->setFont(EditorFonts::namedFont(QStringLiteral("Helvetica"), 18));
    view->setMaximumFractionDigits(2);
    widget->setGeometry(QRect(QPoint(0, 0), kWindow));
    window.show();
    QCoreApplication::processEvents();
    view->setResultPaneWidth(kResultPane);
    view->calcTextView()->setFocus();
    return widget;
}

Figures runCalculator(const QString& text)
{
    Figures figures;
    QWidget window;
    KaloWidget* widget = showCalculator(window);
    // Connected after the widget's own connection: counts rows once they are shown.
    RowCounter counter(widget->engine());
    CalculatorView* view = widget->view();
    CalculatorTextView* edit = view->calcTextView();

    QElapsedTimer clock;
    clock.start();
    view->setText(text);
    view->setCursorLocation(0);
    paintNow(edit);
    figures.loadMs = milliseconds(clock.nsecsElapsed());
    figures.typingMs = typeRightAway(edit, clock);

    const auto waitForVisibleResults = [&](std::uint32_t runBefore) {
        // Every row in sight, and only the results of the run that the keystroke started.
        const std::int64_t lastVisible = view->resultViewController()->shownRows().last();
        while (widget->engine()->modId() == runBefore || counter.deliveredRows() <= lastVisible)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        edit->viewport()->repaint();
    };
    const auto waitForWholeRun = [&] {
        QCoreApplication::processEvents(); // the calculation starts after the paint
        const std::int32_t rows = std::int32_t(view->resultViewController()->resultsCount());
        while (counter.deliveredRows() < rows)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    };
    waitForWholeRun();

    for (const Place place : kPlaces) {
        std::vector<double> keystrokes;
        std::vector<double> results;
        for (int i = 0, n = keystrokeCount(text.size()); i < n; ++i) {
            placeCursor(edit, positionAt(place, int(view->text().size())));
            QCoreApplication::processEvents();
            const std::uint32_t runBefore = widget->engine()->modId();
            clock.restart();
            keyClick(edit, u'1');
            paintNow(edit);
            keystrokes.push_back(milliseconds(clock.nsecsElapsed()));
            waitForVisibleResults(runBefore);
            results.push_back(milliseconds(clock.nsecsElapsed()));
            waitForWholeRun();
        }
        figures.keystrokeMs[place] = median(keystrokes);
        figures.resultsMs[place] = median(results);
    }
    return figures;
}

// The calculator opening the text as the application opens a stored document.
void runOpening(const QString& text, Figures& figures)
{
    QWidget window;
    KaloWidget* widget = showCalculator(window);
    KaloWidgetDocumentEditor editor(*widget);
    CalculatorTextView* edit = widget->view()->calcTextView();

    QElapsedTimer clock;
    clock.start();
    editor.setText(text);
    editor.setCursorLocation(0);
    paintNow(edit);
    figures.openingPaintMs = milliseconds(clock.nsecsElapsed());
    figures.openingTypingMs = typeRightAway(edit, clock);
    while (editor.isLoading())
        QCoreApplication::processEvents();
    figures.openingLoadedMs = milliseconds(clock.nsecsElapsed());
}

// The same widget and formats without the calculator: the text goes in with its character
// formats as stored formats, and typing is the text edit's own.
Figures runBare(const QString& text)
{
    Figures figures;
    QWidget window;
    window.resize(kWindow);
    QTextEdit edit(&window);
    edit.setGeometry(QRect(QPoint(0, 0), kWindow));
    edit.setFrameShape(QFrame::NoFrame);
    edit.setAcceptRichText(false);
    edit.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edit.setLineWrapMode(QTextEdit::FixedPixelWidth);
    edit.setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    window.show();
    QCoreApplication::processEvents();
    edit.setLineWrapColumnOrWidth(int(edit.viewport()->width() - kResultPane));
    QTextDocument* document = edit.document();
    TextFormatter formatter;
    formatter.setParagraphSpacingK(0.5f);
    formatter.setFont(EditorFonts::namedFont(QStringLiteral("Helvetica"), 18));
    document->setDefaultFont(formatter.font());
    QTextFrameFormat frame = document->rootFrame()->frameFormat();
    frame.setMargin(kInset);
    document->rootFrame()->setFrameFormat(frame);
    edit.setFocus();

    QElapsedTimer clock;
    clock.start();
    document->setUndoRedoEnabled(false);
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    cursor.setBlockFormat(formatter.paragraphStyle());
    const QStringList lines = text.split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            cursor.insertBlock();
        for (const QTextLayout::FormatRange& range : formatter.formatRangesForParagraph(lines[i]))
            cursor.insertText(lines[i].mid(range.start, range.length), range.format);
    }
    cursor.endEditBlock();
    document->setUndoRedoEnabled(true);
    placeCursor(&edit, 0);
    figures.loadMs = milliseconds(clock.nsecsElapsed());
    timeKeystrokes(&edit, text, figures);
    return figures;
}

// QPlainTextEdit with the text as plain text: no formats, no paragraph spacing, its own
// lazy layout.
// The result column's room, as a margin beside the text.
struct ColumnedEdit : QPlainTextEdit {
    using QPlainTextEdit::QPlainTextEdit;
    using QPlainTextEdit::setViewportMargins;
};

// QPlainTextEdit in the calculator's font, wrap width and margins, on screen and focused.
ColumnedEdit* showPlain(QWidget& window)
{
    window.resize(kWindow);
    auto* edit = new ColumnedEdit(&window);
    edit->setGeometry(QRect(QPoint(0, 0), kWindow));
    edit->setFrameShape(QFrame::NoFrame);
    edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edit->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    edit->setViewportMargins(0, 0, int(kResultPane), 0);
    edit->document()->setDefaultFont(EditorFonts::namedFont(QStringLiteral("Helvetica"), 18));
    edit->document()->setDocumentMargin(kInset);
    window.show();
    QCoreApplication::processEvents();
    edit->setFocus();
    return edit;
}

Figures runPlain(const QString& text)
{
    Figures figures;
    QWidget window;
    ColumnedEdit* edit = showPlain(window);

    QElapsedTimer clock;
    clock.start();
    edit->setPlainText(text);
    placeCursor(edit, 0);
    figures.loadMs = milliseconds(clock.nsecsElapsed());
    figures.typingMs = typeRightAway(edit, clock);
    timeKeystrokes(edit, text, figures);
    return figures;
}

// The text pasted into an empty editor, through the paint that follows: what the paste holds
// the main thread for.
template<typename Edit> double timePaste(Edit* edit, const QString& text)
{
    QApplication::clipboard()->setText(text);
    QCoreApplication::processEvents();
    QElapsedTimer clock;
    clock.start();
    edit->paste();
    paintNow(edit);
    return milliseconds(clock.nsecsElapsed());
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    if (argc != 3 && argc != 4)
        qFatal("usage: bench_editor calculator|bare|plain|opening LINES, or "
               "calculator|plain line|paste BYTES");
    const QString kind = QString::fromLocal8Bit(argv[1]);
    const QString shape = QString::fromLocal8Bit(argv[2]);
    if (argc == 4 && shape == u"paste") {
        const QString text = logLines(QString::fromLocal8Bit(argv[3]).toInt());
        QWidget window;
        const double pasteMs =
            kind == u"plain" ? timePaste(showPlain(window), text)
                             : timePaste(showCalculator(window)->view()->calcTextView(), text);
        std::printf("{\"paste_ms\": %.3f}\n", pasteMs);
        return 0;
    }
    const QString text = argc == 4 && shape == u"line"
                             ? longLine(QString::fromLocal8Bit(argv[3]).toInt())
                             : document(shape.toInt());
    Figures figures;
    if (kind == u"bare")
        figures = runBare(text);
    else if (kind == u"plain")
        figures = runPlain(text);
    else if (kind == u"opening")
        runOpening(text, figures);
    else
        figures = runCalculator(text);
    std::printf("{\"load_ms\": %.3f, \"typing_ms\": %.3f, \"opening_paint_ms\": %.3f, "
                "\"opening_typing_ms\": %.3f, \"opening_loaded_ms\": %.3f",
                figures.loadMs, figures.typingMs, figures.openingPaintMs, figures.openingTypingMs,
                figures.openingLoadedMs);
    for (const Place place : kPlaces)
        std::printf(", \"keystroke_%s_ms\": %.3f, \"results_%s_ms\": %.3f", kPlaceNames[place],
                    figures.keystrokeMs[place], kPlaceNames[place], figures.resultsMs[place]);
    std::printf("}\n");
    return 0;
}
