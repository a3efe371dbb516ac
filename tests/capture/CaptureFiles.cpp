/*
 * Supplies the store and load tests with sample data, the expected bytes of a sampling file, plain
 * file access and a ready window. Pattern makes a capture, Layout turns it into file bytes, and
 * WriteFile and ReadFile move such bytes to and from disk. Failures come back as false, an empty
 * result or a null window, so the calling test has to check them.
 */
#include "tests/capture/CaptureFiles.h"

#include "tests/support/PromptAnswer.h"
#include "window/Unit1.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace testsupport {

capture::SampleArray Pattern(int seed)
{
    capture::SampleArray samples{};
    // Only the low eight bits are kept, so seeds that are equal modulo 256, such as 1 and 257,
    // give the same samples.
    for (int i = 0; i < capture::SampleCount; ++i)
        samples[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>((i * seed) ^ (i >> 3));
    return samples;
}

QByteArray Layout(std::uint8_t rate, std::uint8_t high, std::uint8_t low, const capture::SampleArray& samples)
{
    QByteArray bytes;
    for (std::uint8_t byte : {rate, high, low})
        bytes.append(static_cast<char>(byte));
    // The three header bytes come first, so sample i stands at byte 3 + i.
    bytes.append(reinterpret_cast<const char*>(samples.data()), capture::SampleCount);
    return bytes;
}

bool WriteFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size();
}

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened and an empty file give the same result.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList Entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

std::unique_ptr<TForm1> OpenWindow()
{
    // Arranged before the form is constructed, so the answer is in place by the time a prompt can
    // appear.
    AcceptPrompt(QStringLiteral("COM99:19200,N,8,1"));
    auto form = std::make_unique<TForm1>();
    form->show();
    if (!QTest::qWaitForWindowExposed(form.get()))
        return nullptr;
    return form;
}

} // namespace testsupport
