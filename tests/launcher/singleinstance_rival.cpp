// SPDX-License-Identifier: GPL-3.0-or-later
// A Kalo stand-in for the tests: claims the instance as Kalo does and reports on stdout
// ("owner" or "other", then "activated" and "released"). A launch hands on the tokens of its
// environment; "activated" is followed by those it was handed, as " activation-token=..." and
// " desktop-startup-id=...". Commands on stdin: "release", "quit",
// and "end": quit as Kalo does, letting go of the name first and of the lock only after a
// second of "saving", which ends with "saved" in the file rival-document of the runtime
// directory.
#include "ActivationToken.h"
#include "SingleInstance.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QThread>

#include <cstdio>
#include <unistd.h>

namespace
{

void say(const char* line)
{
    std::printf("%s\n", line);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    SingleInstance instance;
    instance.setActivateRequested([](const ActivationToken& token) {
        QByteArray line = "activated";
        const QVariantMap data = token.platformData();
        for (auto it = data.cbegin(); it != data.cend(); ++it)
            line += ' ' + it.key().toUtf8() + '=' + it.value().toString().toUtf8();
        say(line.constData());
    });
    if (!instance.claim(ActivationToken::fromEnvironment())) {
        say("other");
        return 0;
    }
    say("owner");

    QByteArray pending;
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buffer[256];
        const ssize_t count = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (count <= 0) {
            QCoreApplication::quit();
            return;
        }
        pending.append(buffer, count);
        for (qsizetype end; (end = pending.indexOf('\n')) >= 0; pending.remove(0, end + 1)) {
            const QByteArray command = pending.left(end);
            if (command == "release") {
                instance.release();
                say("released");
            } else if (command == "end") {
                instance.releaseName();
                say("ending");
                QThread::msleep(1000);
                QFile document(
                    QDir(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation))
                        .filePath(QStringLiteral("rival-document")));
                if (document.open(QIODevice::WriteOnly))
                    document.write("saved");
                document.close();
                instance.release();
                QCoreApplication::quit();
            } else if (command == "quit") {
                QCoreApplication::quit();
            }
        }
    });
    return application.exec();
}
