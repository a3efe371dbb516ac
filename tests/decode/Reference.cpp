// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/decode/Reference.h"

#include "interchange/VcdExport.h"

#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtDebug>

namespace testdecode {

// Writes a capture to a VCD file, lets sigrok-cli decode it and turns the printed lines into
// ranges and texts a test can compare with its own decode. ReferenceDecode looks the program up
// through ReferenceProgram, so a test that wants to skip without sigrok-cli asks ReferenceProgram
// first. A file that can't be written or a run that fails gives nullopt; a run that prints no
// annotation gives an empty vector.
QString ReferenceProgram()
{
    return QStandardPaths::findExecutable(QStringLiteral("sigrok-cli"));
}

std::optional<std::vector<ReferenceAnnotation>> ReferenceDecode(const capture::SampleArray& samples, int rateIndex,
                                                                const QString& decoder, const QString& annotations,
                                                                int downsample)
{
    // Removes the directory with the VCD on every return, so sigrok-cli has to be done with the
    // file before then.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("capture.vcd"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(interchange::WriteVcd(samples, 0, rateIndex, QDateTime::currentDateTime())) < 0)
        return std::nullopt;
    // Flushes the buffered bytes; sigrok-cli opens the file by its path and would otherwise read a
    // short one.
    file.close();

    QStringList arguments{QStringLiteral("-i"),
                          path,
                          QStringLiteral("-P"),
                          decoder,
                          QStringLiteral("-A"),
                          annotations,
                          QStringLiteral("--protocol-decoder-samplenum")};
    if (downsample > 0)
        arguments << QStringLiteral("-I") << QStringLiteral("vcd:downsample=%1").arg(downsample);
    QProcess process;
    process.start(ReferenceProgram(), arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        qWarning().noquote() << "sigrok-cli failed:" << process.readAllStandardError();
        return std::nullopt;
    }
    // "100-190 uart-1: 'G' ..." : the sample range, the instance, then the texts.
    static const QRegularExpression line(QStringLiteral("^(\\d+)-(\\d+) [^:]+: (.*)$"));
    std::vector<ReferenceAnnotation> found;
    for (const QString& text : QString::fromUtf8(process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts)) {
        // The instance ends at the first colon, so "4-9 i2c-1: Data read: 3C" keeps "Data read:
        // 3C" as its text.
        const QRegularExpressionMatch match = line.match(text);
        if (match.hasMatch())
            found.push_back({match.captured(1).toLongLong(), match.captured(2).toLongLong(), match.captured(3)});
    }
    return found;
}

} // namespace testdecode
