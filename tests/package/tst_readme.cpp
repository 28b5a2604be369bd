// SPDX-License-Identifier: GPL-3.0-or-later
// What the README and kalo(1) promise about the two scripts holds: every program the README
// places under build/release or build/test is one that the script builds, at that place.
#include "TestMain.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>

namespace
{

QString read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The targets a script hands to setup.sh.
QStringList targetsOf(const QString& script)
{
    static const QRegularExpression setup(QStringLiteral("setup\\.sh\" (release|test)([^|)]*)"));
    const QRegularExpressionMatch match = setup.match(script);
    return match.captured(2).split(u' ', Qt::SkipEmptyParts);
}

} // namespace

class TestReadme : public QObject
{
    Q_OBJECT
private slots:
    void programsTheReadmePlacesAreBuiltThere();
    void manPageNamesWhatEachVariableMoves();
};

void TestReadme::programsTheReadmePlacesAreBuiltThere()
{
    const QString readme = read(QStringLiteral(KALO_SOURCE_DIR "/README.md"));
    const QStringList runTargets = targetsOf(read(QStringLiteral(KALO_SOURCE_DIR "/run.sh")));
    QVERIFY(runTargets.contains(QStringLiteral("kalo")));
    static const QRegularExpression placed(QStringLiteral("`build/release/([\\w/.-]+)`"));
    int places = 0;
    for (const QRegularExpressionMatch& match : placed.globalMatch(readme)) {
        const QString relative = match.captured(1);
        // A program, not a folder to build into.
        if (!relative.contains(u'/'))
            continue;
        ++places;
        const QString program = QFileInfo(relative).fileName();
        // ./run.sh builds it (test.sh builds everything), and the build puts it there.
        QVERIFY2(runTargets.contains(program),
                 qPrintable(program + QStringLiteral(" is not built by run.sh")));
        QVERIFY2(QFileInfo(QStringLiteral(KALO_BUILD_DIR "/") + relative).isExecutable(),
                 qPrintable(relative));
    }
    QVERIFY(places > 0);
}

// The XDG variables move the files under them, and only those.
void TestReadme::manPageNamesWhatEachVariableMoves()
{
    const QString page = read(QStringLiteral(KALO_SOURCE_DIR "/resources/kalo.1"));
    QVERIFY(page.contains(QStringLiteral(
        ".B XDG_DATA_HOME\nmoves the first two,\n.B XDG_CONFIG_HOME\nthe settings.")));
    // The first two are the data folder's, the settings the config folder's.
    const qsizetype files = page.indexOf(QStringLiteral(".SH FILES"));
    const QStringList entries = page.mid(files).split(QStringLiteral(".TP\n"), Qt::SkipEmptyParts);
    QVERIFY(entries.value(1).startsWith(QStringLiteral(".I ~/.local/share/")));
    QVERIFY(entries.value(2).startsWith(QStringLiteral(".I ~/.local/share/")));
    QVERIFY(entries.value(3).startsWith(QStringLiteral(".I ~/.config/")));
}

KALO_TEST_GUILESS_MAIN(TestReadme)
#include "tst_readme.moc"
