// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The generated documents (bench/generate_documents.py) that every benchmark reads, from the
// folder that KALO_BENCH_DOCUMENTS names.
#include <QFile>
#include <QString>

#include <cstdlib>

namespace BenchDocuments
{

inline QString mixed(int lines)
{
    const char* folder = std::getenv("KALO_BENCH_DOCUMENTS");
    QFile file(QString::fromLocal8Bit(folder ? folder : ".") +
               QStringLiteral("/mixed-%1.txt").arg(lines));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s; run bench/run", qPrintable(file.fileName()));
    return QString::fromUtf8(file.readAll());
}

} // namespace BenchDocuments
