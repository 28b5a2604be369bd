// SPDX-License-Identifier: GPL-3.0-or-later
// The document coming in and going out of the running application, on the offscreen platform
// with a private home: a text file imported, the document exported with its results, and an
// earlier version restored through its window; each replacement keeps the text it replaces
// and goes back with undo.
#include "AppDelegate.h"
#include "CalcDoc.h"
#include "CalculatorTextView.h"
#include "CalculatorView.h"
#include "DockModeController.h"
#include "GuiTestMain.h"
#include "KaloWidget.h"
#include "MainSingleController.h"
#include "PreferenceKeys.h"
#include "ResultViewController.h"
#include "SingleCalculatorStorage.h"
#include "SnapshotStore.h"
#include "StorageTestSupport.h"
#include "UserDefaults.h"
#include "VersionsWindow.h"

#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <memory>

using namespace StorageTestSupport;

namespace
{

const QString document = QStringLiteral("rent 1200\nfood 3*4");

// The texts of the earlier versions, newest first.
QStringList snapshotTexts(AppDelegate& delegate)
{
    QStringList texts;
    SnapshotStore* store = delegate.mainSingleController()->snapshots();
    for (const SnapshotStore::Snapshot& snapshot : store->snapshots())
        texts.append(store->read(snapshot).value_or(QString()));
    return texts;
}

} // namespace

class TestDocumentTransfer : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void importOfText_data();
    void importOfText();
    void importRefused_data();
    void importRefused();
    void exportForms_data();
    void exportForms();
    void exportThatCannotBeWrittenChangesNothing();
    void earlierVersionRestored();
    void fileDialogsOpenInTheLastFolder_data();
    void fileDialogsOpenInTheLastFolder();
    void leadingZeroWidthNoBreakSpaceSurvives();

private:
    // Kalo started in dock mode on `document`, numbers read and shown as in Germany.
    void start();
    CalculatorView* view() const { return m_delegate->dockController()->widget()->view(); }
    QString writeFile(const QString& name, const QByteArray& bytes)
    {
        const QString path = m_home->path(name);
        return writeAll(path, bytes) ? path : QString();
    }

    std::unique_ptr<KaloTest::TemporaryHome> m_home;
    std::unique_ptr<AppDelegate> m_delegate;
};

void TestDocumentTransfer::init()
{
    m_home = std::make_unique<KaloTest::TemporaryHome>();
    storeDocument(document, 2, 9);
}

void TestDocumentTransfer::cleanup()
{
    if (m_delegate)
        m_delegate->applicationWillTerminate();
    m_delegate.reset();
    m_home.reset();
}

void TestDocumentTransfer::start()
{
    auto defaults = std::make_unique<UserDefaults>();
    defaults->setObject(false, PreferenceKeys::firstRun);
    m_delegate = std::make_unique<AppDelegate>(std::move(defaults));
    m_delegate->applicationDidFinishLaunching();
    m_delegate->dockController()->widget()->setLocale(QLocale(QLocale::German, QLocale::Germany));
    QCOMPARE(view()->text(), document);
}

void TestDocumentTransfer::importOfText_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    const QString imported = QString::fromUtf16(u"Miete 1200 €\n3*4");
    QTest::newRow("UTF-8") << imported.toUtf8() << imported;
    QTest::newRow("UTF-8 with a byte-order mark") << "\xEF\xBB\xBF" + imported.toUtf8() << imported;
    QByteArray le("\xFF\xFE");
    QByteArray be("\xFE\xFF");
    for (const QChar c : imported) {
        le += char(c.unicode() & 0xff);
        le += char(c.unicode() >> 8);
        be += char(c.unicode() >> 8);
        be += char(c.unicode() & 0xff);
    }
    QTest::newRow("UTF-16 little-endian with a mark") << le << imported;
    QTest::newRow("UTF-16 big-endian with a mark") << be << imported;
    QTest::newRow("Windows line ends") << QByteArray("1\r\n2\r\n") << QStringLiteral("1\n2\n");
    QTest::newRow("old Mac line ends") << QByteArray("1\r2") << QStringLiteral("1\n2");
    // Nothing in it is markup.
    QTest::newRow("entities stay text")
        << QByteArray("&amp; <b>1</b>\t&#x31;") << QStringLiteral("&amp; <b>1</b>\t&#x31;");
    QTest::newRow("an empty file") << QByteArray() << QString();
    // After the mark, U+FEFF is a character of the text.
    const QString zeroWidthNoBreak(QChar(0xFEFF));
    QTest::newRow("UTF-8: a mark, then U+FEFF") << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF"
                                                              "1+1")
                                                << zeroWidthNoBreak + QStringLiteral("1+1");
    QTest::newRow("UTF-16: a mark, then U+FEFF") << QByteArray("\xFF\xFE\xFF\xFE"
                                                               "1\0",
                                                               6)
                                                 << zeroWidthNoBreak + u'1';
}

void TestDocumentTransfer::importOfText()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    start();
    const QString path = writeFile(QStringLiteral("imported.txt"), bytes);
    QCOMPARE(m_delegate->importFile(path), QString());
    QCOMPARE(view()->text(), text);
    QCOMPARE(snapshotTexts(*m_delegate).constFirst(), document);

    // The import goes back whole.
    view()->calcTextView()->undo();
    QCOMPARE(view()->text(), document);
}

void TestDocumentTransfer::importRefused_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    QTest::newRow("a picture") << QStringLiteral("picture.png")
                               << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)
                               << QStringLiteral("is not a text file");
    QTest::newRow("Latin-1") << QStringLiteral("latin1.txt")
                             << QByteArray("Gr\xf6\xdf"
                                           "e 12")
                             << QStringLiteral("is not a text file");
    QTest::newRow("UTF-16 without a mark")
        << QStringLiteral("utf16.txt") << QByteArray("1\0+\0001\0", 6)
        << QStringLiteral("is not a text file");
    // Half of a surrogate pair stands for no character.
    QTest::newRow("UTF-16 little-endian with an unpaired high surrogate")
        << QStringLiteral("high.txt")
        << QByteArray("\xFF\xFE"
                      "1\0\x00\xD8"
                      "2\0",
                      8)
        << QStringLiteral("is not a text file");
    QTest::newRow("UTF-16 big-endian ending in a high surrogate")
        << QStringLiteral("end.txt")
        << QByteArray("\xFE\xFF\0"
                      "1\xD8\x00",
                      6)
        << QStringLiteral("is not a text file");
    QTest::newRow("UTF-16 with a low surrogate first")
        << QStringLiteral("low.txt") << QByteArray("\xFF\xFE\x00\xDC\x00\xD8", 6)
        << QStringLiteral("is not a text file");
    QTest::newRow("UTF-8 encoding a surrogate")
        << QStringLiteral("cesu.txt") << QByteArray("1 \xED\xA0\x80 2")
        << QStringLiteral("is not a text file");
    QTest::newRow("UTF-8 overlong") << QStringLiteral("overlong.txt") << QByteArray("\xC0\xAF")
                                    << QStringLiteral("is not a text file");
    QTest::newRow("UTF-8 cut short") << QStringLiteral("cut.txt") << QByteArray("12 \xE2\x82")
                                     << QStringLiteral("is not a text file");
    QTest::newRow("UTF-8 beyond U+10FFFF")
        << QStringLiteral("beyond.txt") << QByteArray("\xF4\x90\x80\x80")
        << QStringLiteral("is not a text file");
    QTest::newRow("over 10 MB") << QStringLiteral("large.txt")
                                << QByteArray("1+1\n").repeated(2'500'001)
                                << QStringLiteral("is larger than 10 MB");
    QTest::newRow("missing") << QStringLiteral("missing.txt") << QByteArray()
                             << QStringLiteral("could not be read: No such file or directory");
    QTest::newRow("a folder") << QStringLiteral("folder.txt") << QByteArray()
                              << QStringLiteral("could not be read: Is a directory");
    QTest::newRow("not permitted") << QStringLiteral("secret.txt") << QByteArray("1")
                                   << QStringLiteral("could not be read: Permission denied");
}

void TestDocumentTransfer::importRefused()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    const QString path = m_home->path(name);
    if (name == u"folder.txt")
        QVERIFY(QDir().mkpath(path));
    else if (name != u"missing.txt")
        QVERIFY(writeAll(path, bytes));
    if (name == u"secret.txt") {
        QFile::setPermissions(path, QFileDevice::WriteOwner);
        if (QFile(path).open(QIODevice::ReadOnly))
            QSKIP("Permission bits do not hold for this user");
    }
    start();
    const QStringList before = snapshotTexts(*m_delegate);

    const QString error = m_delegate->importFile(path);
    QVERIFY2(error.contains(path) && error.contains(message), qPrintable(error));
    QCOMPARE(view()->text(), document);
    QCOMPARE(snapshotTexts(*m_delegate), before);
}

void TestDocumentTransfer::exportForms_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("exported");
    QTest::newRow("copy form") << QStringLiteral("kalo.txt")
                               << QStringLiteral("Miete 1200\t= 1.200\n"
                                                 "say \"hi\",\tthen; go\n"
                                                 "2,5 * 2\t= 5\n"
                                                 "\n"
                                                 "1/8\t= 0,12\n"
                                                 "10^6\t= 1.000.000\n"
                                                 "10^6 + 1/8\t= 1.000.000,12\n");
    QTest::newRow("CSV") << QStringLiteral("kalo.CSV")
                         << QStringLiteral("line,result,unit\r\n"
                                           "Miete 1200,1200,\r\n"
                                           "\"say \"\"hi\"\",\tthen; go\",,\r\n"
                                           "\"2,5 * 2\",5,\r\n"
                                           ",,\r\n"
                                           "1/8,0.125,\r\n"
                                           "10^6,1000000,\r\n"
                                           "10^6 + 1/8,1000000.125,\r\n");
}

void TestDocumentTransfer::exportForms()
{
    QFETCH(QString, name);
    QFETCH(QString, exported);
    start();
    view()->setText(
        QStringLiteral("Miete 1200\nsay \"hi\",\tthen; go\n2,5 * 2\n\n1/8\n10^6\n10^6 + 1/8"));
    const QString path = m_home->path(name);
    QCOMPARE(m_delegate->exportFile(path), QString());
    QCOMPARE(QString::fromUtf8(readAll(path)), exported);
}

void TestDocumentTransfer::exportThatCannotBeWrittenChangesNothing()
{
    start();
    const QString folder = m_home->path(QStringLiteral("locked"));
    QVERIFY(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/kalo.txt");
    QVERIFY(writeAll(path, "kept"));
    const ReadOnlyDirectory locked(folder);
    if (!locked.holds())
        QSKIP("The folder cannot be made read-only here");
    const QString error = m_delegate->exportFile(path);
    QVERIFY2(error.contains(path) && error.contains(QStringLiteral("could not be written")),
             qPrintable(error));
    QCOMPARE(readAll(path), QByteArray("kept"));
}

void TestDocumentTransfer::earlierVersionRestored()
{
    start();
    // Everything typed over: the text it replaces is kept.
    view()->calcTextView()->selectAll();
    QTest::keyClicks(view()->calcTextView(), QStringLiteral("oops"));
    QCOMPARE(view()->text(), QStringLiteral("oops"));
    QCOMPARE(snapshotTexts(*m_delegate), QStringList{document});
    // A damaged version is counted, not listed.
    SnapshotStore* store = m_delegate->mainSingleController()->snapshots();
    const QString damaged =
        store->directory() + u'/' +
        SnapshotStore::fileNameForTime(store->snapshots().constFirst().time.addSecs(-3600));
    QVERIFY(writeAll(damaged, "\xff\xfe\xfd"));

    m_delegate->earlierVersionsClicked();
    VersionsWindow* window = m_delegate->versionsWindow();
    QVERIFY(window && window->isVisible());
    QCOMPARE(window->list()->topLevelItemCount(), 1);
    const QTreeWidgetItem* item = window->list()->topLevelItem(0);
    QCOMPARE(item->text(1), QStringLiteral("2"));
    QCOMPARE(item->text(2), QStringLiteral("rent 1200"));
    QVERIFY(window->statusLabel()->text().contains(QStringLiteral("could not be read")));
    // The selected version with its results, read-only.
    CalculatorView* preview = window->preview()->view();
    QCOMPARE(preview->text(), document);
    QVERIFY(!preview->isEditable());
    QTRY_COMPARE(preview->resultViewController()->stringResultsArray(),
                 QStringList({QStringLiteral("1.200"), QStringLiteral("12")}));
    window->grab().save(QDir::temp().filePath(QStringLiteral("kalo-versions-window.png")));

    QTest::mouseClick(window->restoreButton(), Qt::LeftButton);
    QCOMPARE(view()->text(), document);
    QVERIFY(!window->isVisible());
    QCOMPARE(snapshotTexts(*m_delegate).mid(0, 2), QStringList({QStringLiteral("oops"), document}));
    // Ctrl+Z takes the restore back.
    view()->calcTextView()->setFocus();
    QTest::keyClick(view()->calcTextView(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(view()->text(), QStringLiteral("oops"));
}

void TestDocumentTransfer::fileDialogsOpenInTheLastFolder_data()
{
    QTest::addColumn<bool>("import");
    QTest::newRow("import") << true;
    QTest::newRow("export") << false;
}

// The home folder first (never the folder Kalo was started in), then the folder of the file
// last chosen, in either dialog; a folder gone since gives the home folder again.
void TestDocumentTransfer::fileDialogsOpenInTheLastFolder()
{
    QFETCH(bool, import);
    start();
    const auto open = [&] {
        if (import)
            m_delegate->importClicked();
        else
            m_delegate->exportClicked();
        return m_delegate->fileDialog();
    };
    QFileDialog* dialog = open();
    QVERIFY(dialog);
    QTRY_VERIFY(dialog->isVisible());
    QCOMPARE(dialog->directory().absolutePath(), QDir::homePath());
    // Asked again while it is open: the same dialog.
    if (import)
        m_delegate->exportClicked();
    else
        m_delegate->importClicked();
    QCOMPARE(m_delegate->fileDialog(), dialog);

    const QString folder = m_home->path(QStringLiteral("papers"));
    QVERIFY(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/kept.txt");
    if (import)
        QVERIFY(writeAll(path, "imported 2*3"));
    dialog->selectFile(path);
    static_cast<QDialog*>(dialog)->accept();
    QTRY_VERIFY(!m_delegate->fileDialog());
    if (import)
        QCOMPARE(view()->text(), QStringLiteral("imported 2*3"));
    else
        QCOMPARE(readAll(path), QByteArray("rent 1200\t= 1.200\nfood 3*4\t= 12\n"));
    QCOMPARE(m_delegate->fileDialogFolder(), folder);

    // The other dialog opens there too.
    import = !import;
    dialog = open();
    QVERIFY(dialog);
    QTRY_VERIFY(dialog->isVisible());
    QCOMPARE(dialog->directory().absolutePath(), folder);
    dialog->reject();
    QTRY_VERIFY(!m_delegate->fileDialog());

    QVERIFY(QDir(folder).removeRecursively());
    QCOMPARE(m_delegate->fileDialogFolder(), QDir::homePath());
}

// A document that begins with U+FEFF, as one pasted from a file that began with a byte-order
// mark: the character is the user's text, through a save and the next start, the earlier
// versions, an export and its import.
void TestDocumentTransfer::leadingZeroWidthNoBreakSpaceSurvives()
{
    start();
    const QString text = QChar(0xFEFF) + QStringLiteral("rent 1200\n") + QChar(0xFEFF) + u'3';
    view()->setText(text);
    QCOMPARE(view()->text(), text);

    const QString exported = m_home->path(QStringLiteral("exported.txt"));
    QCOMPARE(m_delegate->exportFile(exported), QString());
    QCOMPARE(readAll(exported), QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF"
                                           "rent 1200\t= 1.200\n\xEF\xBB\xBF"
                                           "3\t= 3\n"));

    m_delegate->applicationWillTerminate();
    m_delegate.reset();
    auto defaults = std::make_unique<UserDefaults>();
    defaults->setObject(false, PreferenceKeys::firstRun);
    m_delegate = std::make_unique<AppDelegate>(std::move(defaults));
    m_delegate->applicationDidFinishLaunching();
    QCOMPARE(view()->text(), text);
    QCOMPARE(snapshotTexts(*m_delegate).constFirst(), text);

    QCOMPARE(m_delegate->importFile(exported), QString());
    QCOMPARE(view()->text(), QChar(0xFEFF) + QStringLiteral("rent 1200\t= 1.200\n") +
                                 QChar(0xFEFF) + QStringLiteral("3\t= 3\n"));
}

KALO_TEST_MAIN(TestDocumentTransfer)
#include "tst_documenttransfer.moc"
