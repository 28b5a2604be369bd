// SPDX-License-Identifier: GPL-3.0-or-later
// Kalo's own help, on the offscreen platform: the page in each language Kalo speaks, the same
// sections in all of them, and which links the window follows.
#include "GuiTestMain.h"
#include "HelpWindow.h"
#include "KaloTranslations.h"

#include <QDir>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSet>
#include <QTest>
#include <QTextBrowser>

namespace
{

// The build defines the macro, and it has to be a string literal for QStringLiteral to accept it.
const QString helpDirectory = QStringLiteral(KALO_TEST_HELP_DIR);

// The path passed in is that of the English page. What comes back is the translated page beside
// it, or the same path when there is none for the language.
QString pageFor(const QString& localeName)
{
    return KaloTranslations::localizedResourcePath(helpDirectory + QStringLiteral("/Help.html"),
                                                   QLocale(localeName));
}

// Every address a page links to.
QSet<QString> linksOf(const QString& path)
{
    QFile file(path);
    // A page that cannot be read gives an empty set, which would equal another empty set. The test
    // that compares languages therefore checks the size first.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Takes what stands between the double quotes, so "#kalocalc" keeps its number sign.
    static const QRegularExpression href(QStringLiteral("href=\"([^\"]*)\""));
    // A set, so neither the order of the links nor a repeated one makes two pages differ.
    QSet<QString> links;
    for (const auto& match : href.globalMatch(QString::fromUtf8(file.readAll())))
        links << match.captured(1);
    return links;
}

} // namespace

class TestHelpWindow : public QObject
{
    Q_OBJECT
private slots:
    void showsThePageInTheLanguage_data();
    void showsThePageInTheLanguage();
    void everyLanguageHasTheSameSections();
    void linksWithinThePageMoveInIt();
    void followsOnlyWebLinks_data();
    void followsOnlyWebLinks();
    void missingPageIsSaid();
};

void TestHelpWindow::showsThePageInTheLanguage_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("heading");
    QTest::newRow("English") << "en_US"
                             << "Help.html"
                             << "Kalo Help";
    QTest::newRow("German") << "de_DE"
                            << "Help_de.html"
                            << "Kalo-Hilfe";
    QTest::newRow("French") << "fr_FR"
                            << "Help_fr.html"
                            << "Aide de Kalo";
    // With no Japanese page, the lookup falls back to the English one.
    QTest::newRow("a language Kalo does not speak") << "ja_JP"
                                                    << "Help.html"
                                                    << "Kalo Help";
}

void TestHelpWindow::showsThePageInTheLanguage()
{
    QFETCH(QString, locale);
    QFETCH(QString, file);
    QFETCH(QString, heading);
    const QString page = pageFor(locale);
    // Checked apart from the heading, so that a failure tells a wrong choice of file from wrong
    // content in it.
    QCOMPARE(QFileInfo(page).fileName(), file);

    HelpWindow window(page);
    window.showWindow();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(window.textView()->toPlainText().startsWith(heading));
    // The heading is expected twice: as the first text on the page and as its HTML title.
    QCOMPARE(window.textView()->documentTitle(), heading);
    // For a person to look at.
    window.grab().save(QDir::temp().filePath(QStringLiteral("kalo-help-%1.png").arg(locale)));
}

// A section added to one language only, or a link that names no section, shows here.
void TestHelpWindow::everyLanguageHasTheSameSections()
{
    const QSet<QString> english = linksOf(helpDirectory + QStringLiteral("/Help.html"));
    // Guards the comparisons below, which would also hold if no page could be read or the pattern
    // matched nothing.
    QVERIFY(english.size() >= 5);
    // The sets can be equal only because section names are not translated: all the pages use the
    // same anchors, whatever their headings say.
    for (const QString& translated :
         {QStringLiteral("Help_de.html"), QStringLiteral("Help_fr.html")})
        QCOMPARE(linksOf(helpDirectory + u'/' + translated), english);

    HelpWindow window(helpDirectory + QStringLiteral("/Help.html"));
    for (const QString& link : english) {
        QVERIFY2(link.startsWith(u'#'), qPrintable(link));
        const QString anchor = link.mid(1);
        // Searches the HTML that Qt writes back from the loaded document, so a section counts only
        // if Qt has read it as an anchor.
        QVERIFY2(window.textView()->document()->toHtml().contains(
                     QStringLiteral("name=\"%1\"").arg(anchor)),
                 qPrintable(anchor));
    }
}

void TestHelpWindow::linksWithinThePageMoveInIt()
{
    HelpWindow window(helpDirectory + QStringLiteral("/Help.html"));
    bool opened = false;
    // The assignment is also the return value, so the opener notes the call and reports success in
    // one step.
    window.setURLOpener([&opened](const QUrl&) { return opened = true; });
    window.showWindow();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Starting from the top makes any later value above 0 proof that the page has moved.
    QCOMPARE(window.textView()->verticalScrollBar()->value(), 0);

    // Emitting the browser's signal stands in for a click, with no need to find the link's place
    // on the page.
    emit window.textView()->anchorClicked(QUrl(QStringLiteral("#kalocalc")));
    QVERIFY(window.textView()->verticalScrollBar()->value() > 0);
    QVERIFY(!opened);
}

void TestHelpWindow::followsOnlyWebLinks_data()
{
    QTest::addColumn<QUrl>("link");
    QTest::addColumn<bool>("opened");
    // The one row that reaches the opener. The others are told apart by their scheme, so a new
    // scheme is to be refused unless the window is changed to follow it.
    QTest::newRow("a web page") << QUrl(QStringLiteral("https://example.org/kalo")) << true;
    QTest::newRow("a local file") << QUrl(QStringLiteral("file:///etc/passwd")) << false;
    QTest::newRow("mail") << QUrl(QStringLiteral("mailto:someone@example.org")) << false;
    QTest::newRow("a program's scheme") << QUrl(QStringLiteral("kalo2://run")) << false;
}

void TestHelpWindow::followsOnlyWebLinks()
{
    QFETCH(QUrl, link);
    QFETCH(bool, opened);
    HelpWindow window(helpDirectory + QStringLiteral("/Help.html"));
    QList<QUrl> opens;
    // Records the address and starts nothing, so no browser opens during the test.
    window.setURLOpener([&opens](const QUrl& url) {
        opens << url;
        return true;
    });
    // Has to come before the signal. Besides hiding the warning, Qt Test fails the row if it never
    // arrives, so a silent refusal is not enough.
    if (!opened)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Not following")));

    emit window.textView()->anchorClicked(link);
    // Comparing whole lists checks the address and also that it was opened exactly once, or not at
    // all.
    QCOMPARE(opens, opened ? QList<QUrl>{link} : QList<QUrl>());
    // The page stays: a link never replaces it.
    QVERIFY(window.textView()->toPlainText().startsWith(QStringLiteral("Kalo Help")));
}

void TestHelpWindow::missingPageIsSaid()
{
    const QString missing = helpDirectory + QStringLiteral("/Missing.html");
    // Set up before the window is made, because the constructor already reads the page. This form
    // matches the full text, path included.
    QTest::ignoreMessage(QtWarningMsg,
                         qPrintable(QStringLiteral("Can't read the help page ") + missing));
    HelpWindow window(missing);
    // The path must also stand in the window itself, since someone using the program does not see
    // the warning.
    QVERIFY(window.textView()->toPlainText().contains(missing));
}

KALO_TEST_MAIN(TestHelpWindow)
#include "tst_helpwindow.moc"
