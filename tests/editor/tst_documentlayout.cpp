// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's document layout: block and line positions as Qt's own document layout gives
// them, after loading, measuring and any series of edits; only what is seen is laid out; the
// styling it lays over blocks never widens the edit the document reports next; a paint beside
// the text draws none of it, and a view painted in parts looks as painted whole.
#include "CalculatorDocumentLayout.h"
#include "EditorTestSupport.h"
#include "GuiTestMain.h"
#include "KaloPalette.h"
#include "TextFormatter.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextFrame>
#include <QTextLayout>

#include <climits>
#include <memory>

using namespace EditorTestSupport;

namespace
{

constexpr double kWidth = 320;
constexpr double kMargin = 24;

// The editor's styling: its font, paragraph spacing, and character formats.
const TextFormatter& formatter()
{
    static const TextFormatter formatter = [] {
        TextFormatter f;
        f.setParagraphSpacingK(0.5f);
        f.setFont(EditorFonts::namedFont(QStringLiteral("Helvetica"), 18));
        return f;
    }();
    return formatter;
}

void setUp(QTextDocument& document, const QString& text)
{
    document.setDefaultFont(formatter().font());
    QTextFrameFormat frame = document.rootFrame()->frameFormat();
    frame.setMargin(kMargin);
    document.rootFrame()->setFrameFormat(frame);
    document.setTextWidth(kWidth);
    QTextCursor cursor(&document);
    cursor.setBlockFormat(formatter().paragraphStyle());
    cursor.insertText(text);
}

// A document laid out by the editor's layout.
struct OurDocument {
    explicit OurDocument(const QString& text)
    {
        layout = new CalculatorDocumentLayout(&document);
        layout->setFormatBlock(
            [](const QTextBlock& block) { return formatter().formatRangesForBlock(block); });
        layout->setExtraCharacterSpacing(formatter().operationKern());
        document.setDocumentLayout(layout);
        setUp(document, text);
    }
    QTextDocument document;
    CalculatorDocumentLayout* layout = nullptr;
};

// The same text laid out by Qt's own document layout, styled the same way.
std::unique_ptr<QTextDocument> qtDocument(const QString& text)
{
    auto document = std::make_unique<QTextDocument>();
    setUp(*document, text);
    formatter().formatAttributedString(document.get(), 0, document->characterCount());
    return document;
}

double lastBaseline(const QTextBlock& block)
{
    const QTextLayout* layout = block.layout();
    const QTextLine line = layout->lineAt(layout->lineCount() - 1);
    return layout->position().y() + line.y() + line.ascent();
}

// Every block where Qt's layout puts it: its rectangle, its lines, its last baseline, and the
// document's size.
void compareWithQtLayout(QTextDocument& ours)
{
    const std::unique_ptr<QTextDocument> theirs = qtDocument(ours.toPlainText());
    QCOMPARE(ours.blockCount(), theirs->blockCount());
    QAbstractTextDocumentLayout* ourLayout = ours.documentLayout();
    QAbstractTextDocumentLayout* theirLayout = theirs->documentLayout();
    for (QTextBlock a = ours.firstBlock(), b = theirs->firstBlock(); a.isValid();
         a = a.next(), b = b.next()) {
        const QRectF ourRect = ourLayout->blockBoundingRect(a);
        const QRectF theirRect = theirLayout->blockBoundingRect(b);
        const QByteArray where = "block " + QByteArray::number(a.blockNumber());
        QVERIFY2(ourRect == theirRect, where + ": " + QByteArray::number(ourRect.top()) + " " +
                                           QByteArray::number(ourRect.height()) + " vs " +
                                           QByteArray::number(theirRect.top()) + " " +
                                           QByteArray::number(theirRect.height()));
        QCOMPARE(a.layout()->lineCount(), b.layout()->lineCount());
        QVERIFY2(lastBaseline(a) == lastBaseline(b), where);
        const QTextLine last = a.layout()->lineAt(a.layout()->lineCount() - 1);
        const QTextLine theirLast = b.layout()->lineAt(b.layout()->lineCount() - 1);
        QVERIFY2(last.cursorToX(a.length() - 1) == theirLast.cursorToX(b.length() - 1), where);
    }
    QCOMPARE(ourLayout->documentSize().height(), theirLayout->documentSize().height());
}

QString longLine()
{
    return QStringLiteral("rent 1200 + heating 80 + water 25 + internet 40 + phone 20 + "
                          "insurance 31.50 + gym 29.90");
}

// A paint device that keeps count of the characters painted as text, wherever they land.
class TextCountingDevice final : public QPaintDevice
{
public:
    int characters() const { return m_engine.characters; }
    QPaintEngine* paintEngine() const override { return &m_engine; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return 800;
        case PdmHeight:
            return 2000;
        case PdmWidthMM:
            return 212;
        case PdmHeightMM:
            return 529;
        case PdmNumColors:
            return INT_MAX;
        case PdmDepth:
            return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        }
        return 0;
    }

private:
    struct Engine final : QPaintEngine {
        Engine() : QPaintEngine(AllFeatures) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawTextItem(const QPointF&, const QTextItem& item) override
        {
            characters += int(item.text().size());
        }
        Type type() const override { return User; }
        int characters = 0;
    };
    mutable Engine m_engine;
};

// The widget's region painted into an image of the widget's size, where it stands.
void render(QWidget* widget, QImage& image, const QRect& region)
{
    widget->render(&image, region.topLeft(), QRegion(region));
}

} // namespace

class TestDocumentLayout : public QObject
{
    Q_OBJECT
private slots:

    void placesBlocksAsQtDoes_data();
    void placesBlocksAsQtDoes();
    void measuringCorrectsEstimates();
    void editsKeepEveryBlockInPlace();

    void largeDocumentLaysOutOnlyWhatIsSeen();
    void stylingOnScreenWidensNoEdit();

    void paintBesideTheTextDrawsNone_data();
    void paintBesideTheTextDrawsNone();
    void paintInPartsLooksAsAWhole_data();
    void paintInPartsLooksAsAWhole();
};

void TestDocumentLayout::placesBlocksAsQtDoes_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("one line") << QStringLiteral("1+1");
    QTest::newRow("empty document") << QString();
    QTest::newRow("short lines and empty ones")
        << QStringLiteral("1+1\n\nprice: 5kg * 3\n\n\nx = 2 / 3\ntotal\n");
    QTest::newRow("wrapped lines") << longLine() + u'\n' + longLine() + longLine() +
                                          QStringLiteral("\n1\n") + QString(200, u'9');
    QTest::newRow("operators shown as symbols") << QStringLiteral("3 × 4 − 2 ÷ 7\n12 * 3 - 4 / 5");
    QTest::newRow("right to left") << QStringLiteral("שכר דירה 1200 + 80\n1+1\nمرحبا 5");
    QTest::newRow("characters from another font")
        << QStringLiteral("咖啡 4.50 + 茶 3\n😀 2+2\n") + QStringLiteral("数").repeated(40);
    QTest::newRow("tabs") << QStringLiteral("a\tb\t1+1\n\t\t\t\t\t\t\t\t\t\t\t\t2");
}

void TestDocumentLayout::placesBlocksAsQtDoes()
{
    QFETCH(QString, text);
    OurDocument ours(text);
    ours.layout->measureAll();
    compareWithQtLayout(ours.document);
}

void TestDocumentLayout::measuringCorrectsEstimates()
{
    // Estimated at one line each; the wrapped lines further down are found in the background.
    QStringList lines;
    for (int i = 0; i < 3000; ++i)
        lines.append(i % 97 == 50 ? longLine() : QStringLiteral("%1 + %2").arg(i).arg(i * 3));
    OurDocument ours(lines.join(u'\n'));
    const double estimated = ours.layout->documentSize().height();
    QVERIFY(ours.layout->isMeasuring());
    QSignalSpy sizes(ours.layout, &QAbstractTextDocumentLayout::documentSizeChanged);
    QTRY_VERIFY_WITH_TIMEOUT(!ours.layout->isMeasuring(), 20000);
    QVERIFY(ours.layout->documentSize().height() > estimated);
    QVERIFY(!sizes.isEmpty());
    QCOMPARE(sizes.last().first().toSizeF(), ours.layout->documentSize());
    compareWithQtLayout(ours.document);
}

void TestDocumentLayout::editsKeepEveryBlockInPlace()
{
    // Random edits, small and large, with undo and redo among them: afterwards every block is
    // where Qt's layout puts the same text.
    QRandomGenerator random(19);
    const QStringList pieces{QStringLiteral("1"),     QStringLiteral("\n"),
                             QStringLiteral("+ 2kg"), longLine(),
                             QStringLiteral("\n\n"),  QStringLiteral("x = 4\n5 * x\n"),
                             QStringLiteral("咖啡"),  QStringLiteral("12\n").repeated(60)};
    QStringList lines;
    for (int i = 0; i < 200; ++i)
        lines.append(i % 13 == 0 ? longLine() : QStringLiteral("%1 * 2").arg(i));
    OurDocument ours(lines.join(u'\n'));
    for (int round = 0; round < 40; ++round) {
        for (int edit = 0; edit < 10; ++edit) {
            QTextCursor cursor(&ours.document);
            const int length = ours.document.characterCount() - 1;
            const int at = int(random.bounded(length + 1));
            cursor.setPosition(at);
            switch (random.bounded(4)) {
            case 0:
            case 1:
                cursor.insertText(pieces[random.bounded(int(pieces.size()))]);
                break;
            case 2:
                cursor.setPosition(std::min(length, at + int(random.bounded(300))),
                                   QTextCursor::KeepAnchor);
                cursor.removeSelectedText();
                break;
            default:
                if (random.bounded(2) == 0)
                    ours.document.undo();
                else
                    ours.document.redo();
            }
        }
        ours.layout->measureAll();
        compareWithQtLayout(ours.document);
        if (QTest::currentTestFailed())
            QFAIL(qPrintable(QStringLiteral("after round %1").arg(round)));
    }
}

void TestDocumentLayout::largeDocumentLaysOutOnlyWhatIsSeen()
{
    DockCalculator calculator(QSize(520, 420));
    QStringList lines;
    for (int i = 0; i < 20000; ++i)
        lines.append(i % 50 == 7 ? longLine() : QStringLiteral("%1 + %2 * 3").arg(i).arg(i % 7));
    calculator.view()->setText(lines.join(u'\n'));
    calculator.view()->setCursorLocation(0);
    QCoreApplication::processEvents();
    calculator.textView()->viewport()->grab().save(QStringLiteral("documentlayout-top.png"));

    QTextDocument* document = calculator.view()->calcTextStorage();
    const auto laidOutBlocks = [&] {
        int count = 0;
        for (QTextBlock block = document->firstBlock(); block.isValid(); block = block.next())
            count += block.layout()->lineCount() > 0 ? 1 : 0;
        return count;
    };
    QVERIFY2(laidOutBlocks() < 40, QByteArray::number(laidOutBlocks()));

    // Anywhere at once: the rows in sight are laid out and their results on their baselines.
    QScrollBar* bar = calculator.textView()->verticalScrollBar();
    bar->setValue(bar->maximum() * 3 / 4);
    QCoreApplication::processEvents();
    const QList<std::int64_t> rows = calculator.results()->shownRows();
    QVERIFY(rows.first() > 12000 && rows.last() < 18000);
    for (const std::int64_t row : rows) {
        const QTextBlock block = document->findBlockByNumber(int(row));
        QVERIFY(block.layout()->lineCount() > 0);
        QCOMPARE(calculator.results()->baselineY(row), lastBaseline(block));
    }
    calculator.textView()->viewport()->grab().save(QStringLiteral("documentlayout-scrolled.png"));

    // A keystroke lays out its own line, not the ones after it.
    auto* layout = qobject_cast<CalculatorDocumentLayout*>(document->documentLayout());
    QVERIFY(layout);
    QTRY_VERIFY_WITH_TIMEOUT(!layout->isMeasuring(), 20000);
    QCoreApplication::processEvents();
    // The wrapped lines above, measured meanwhile, moved nothing on screen.
    QCOMPARE(calculator.results()->shownRows().first(), rows.first());
    const int before = laidOutBlocks();
    QTextCursor cursor = calculator.textView()->cursorForPosition(QPoint(10, 10));
    calculator.textView()->setTextCursor(cursor);
    type(calculator.textView(), QStringLiteral("5\n"));
    QCoreApplication::processEvents();
    QVERIFY2(laidOutBlocks() <= before + 2, QByteArray::number(laidOutBlocks() - before));
}

void TestDocumentLayout::stylingOnScreenWidensNoEdit()
{
    // Lines styled as they are first drawn must not make the next keystroke look like an edit
    // of all of them: the cursor goes where the typed text ends.
    DockCalculator calculator;
    QStringList lines;
    for (int i = 0; i < 3000; ++i)
        lines.append(QStringLiteral("%1 kg + %2").arg(i).arg(i));
    calculator.view()->setText(lines.join(u'\n'));
    QScrollBar* bar = calculator.textView()->verticalScrollBar();
    bar->setValue(bar->maximum() / 2);
    QCoreApplication::processEvents();
    const QTextCursor hit = calculator.textView()->cursorForPosition(QPoint(40, 40));
    calculator.textView()->setTextCursor(hit);
    bar->setValue(bar->value() + 30);
    QCoreApplication::processEvents();

    QSignalSpy changes(calculator.view()->calcTextStorage(), &QTextDocument::contentsChange);
    const int at = calculator.view()->cursorLocation();
    type(calculator.textView(), QStringLiteral("7"));
    QCOMPARE(changes.size(), 1);
    QCOMPARE(changes.first().at(0).toInt(), at);
    QCOMPARE(changes.first().at(1).toInt(), 0);
    QCOMPARE(changes.first().at(2).toInt(), 1);
    QCoreApplication::processEvents();
    QCOMPARE(calculator.view()->cursorLocation(), at + 1);
}

void TestDocumentLayout::paintBesideTheTextDrawsNone_data()
{
    // The page is kWidth wide, its text kMargin in from either side.
    QTest::addColumn<QRectF>("clip");
    QTest::addColumn<bool>("wrapped");
    QTest::addColumn<bool>("drawsText");
    QTest::newRow("right of the page") << QRectF(kWidth + 10, 0, 200, 2000) << true << false;
    QTest::newRow("in the left margin") << QRectF(0, 0, 8, 2000) << true << false;
    QTest::newRow("across the text's right edge")
        << QRectF(kWidth - kMargin - 6, 0, 200, 2000) << true << true;
    QTest::newRow("right of the page, a line unwrapped past it")
        << QRectF(kWidth + 10, 0, 200, 2000) << false << true;
}

void TestDocumentLayout::paintBesideTheTextDrawsNone()
{
    // Text the paint cannot show is neither shaped nor drawn: the column of results is painted
    // apart from the text after every keystroke.
    QFETCH(QRectF, clip);
    QFETCH(bool, wrapped);
    QFETCH(bool, drawsText);
    OurDocument ours(QStringLiteral("1+1\n") + longLine() + QStringLiteral("\n12 kg * 3"));
    if (!wrapped) {
        QTextOption option = ours.document.defaultTextOption();
        option.setWrapMode(QTextOption::NoWrap);
        ours.document.setDefaultTextOption(option);
    }
    TextCountingDevice device;
    QPainter painter(&device);
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = clip;
    ours.layout->draw(&painter, context);
    painter.end();
    QCOMPARE(device.characters() > 0, drawsText);
}

void TestDocumentLayout::paintInPartsLooksAsAWhole_data()
{
    QTest::addColumn<QString>("shown");
    QTest::newRow("lines and the cursor") << QString();
    QTest::newRow("a selection over line ends") << QStringLiteral("selection");
    QTest::newRow("find highlights") << QStringLiteral("highlights");
    QTest::newRow("the cursor's line highlighted across") << QStringLiteral("line");
    QTest::newRow("dark appearance") << QStringLiteral("dark");
}

void TestDocumentLayout::paintInPartsLooksAsAWhole()
{
    // Painted in two parts, split where the text ends, at the page's edge or in the column,
    // the view shows what one paint of all of it shows.
    QFETCH(QString, shown);
    DockCalculator calculator;
    KaloPalette dark(KaloPalette::Dark);
    if (shown == u"dark")
        calculator.view()->setKaloPalette(&dark);
    calculator.view()->setText(QStringLiteral("12 kg * 3\n") + longLine() +
                               QStringLiteral("\n\nx = 4 / 7\n5 * x\nrent - 20"));
    calculator.settle();
    CalculatorTextView* textView = calculator.textView();
    QTextDocument* document = calculator.view()->calcTextStorage();
    QTextCursor cursor(document);
    cursor.setPosition(document->findBlockByNumber(2).position() - 1);
    if (shown == u"selection")
        cursor.setPosition(4, QTextCursor::KeepAnchor);
    textView->setTextCursor(cursor);
    QList<QTextEdit::ExtraSelection> extras;
    if (shown == u"highlights") {
        QTextCharFormat format;
        format.setBackground(QColor(255, 230, 120));
        for (const int at : {0, 20, 80}) {
            QTextEdit::ExtraSelection extra{QTextCursor(document), format};
            extra.cursor.setPosition(at);
            extra.cursor.setPosition(at + 5, QTextCursor::KeepAnchor);
            extras.append(extra);
        }
    } else if (shown == u"line") {
        QTextCharFormat format;
        format.setBackground(QColor(200, 220, 255));
        format.setProperty(QTextFormat::FullWidthSelection, true);
        extras.append({textView->textCursor(), format});
    }
    textView->setExtraSelections(extras);
    QCoreApplication::processEvents();

    QWidget* viewport = textView->viewport();
    QImage whole(viewport->size(), QImage::Format_ARGB32_Premultiplied);
    whole.fill(Qt::transparent);
    render(viewport, whole, viewport->rect());
    const int page = textView->lineWrapColumnOrWidth();
    const int textEnd = page - int(calculator.view()->textContainerInset().width());
    for (const int split : {textEnd, textEnd + 3, page, page + 30}) {
        QImage parts(viewport->size(), QImage::Format_ARGB32_Premultiplied);
        parts.fill(Qt::transparent);
        const QRect left(0, 0, split, viewport->height());
        render(viewport, parts, left);
        render(viewport, parts, QRect(split, 0, viewport->width() - split, viewport->height()));
        QVERIFY2(parts == whole, qPrintable(QStringLiteral("split at %1").arg(split)));
    }
}

KALO_TEST_MAIN(TestDocumentLayout)
#include "tst_documentlayout.moc"
