// SPDX-License-Identifier: GPL-3.0-or-later
// The window shows the icon the menu shows: the PNGs installed beside the menu entry.
#include "tests/support/PromptAnswer.h"
#include "window/Pictures.h"
#include "window/Unit1.h"

#include <QApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

class WindowIconTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void sameAsInstalled_data();
    void sameAsInstalled();
    void decodedAheadAlike();

private:
    QTemporaryDir config_;
    TForm1* form_ = nullptr;
};

void WindowIconTest::initTestCase()
{
    qputenv("XDG_CONFIG_HOME", config_.path().toLocal8Bit());
    testsupport::AcceptPrompt(QStringLiteral("COM99:19200,N,8,1"));
    form_ = new TForm1;
}

void WindowIconTest::cleanupTestCase()
{
    delete form_;
}

void WindowIconTest::sameAsInstalled_data()
{
    QTest::addColumn<int>("side");
    QTest::newRow("48") << 48;
    QTest::newRow("128") << 128;
}

void WindowIconTest::sameAsInstalled()
{
    QFETCH(int, side);
    const QString installed = QStringLiteral(QUELVARIN_ICON_DIR "/%1/quelvarin.png").arg(side);
    const QImage expected = QImage(installed).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QVERIFY2(!expected.isNull(), qPrintable(installed));
    QCOMPARE(expected.size(), QSize(side, side));

    const QIcon icon = form_->windowIcon();
    QVERIFY(icon.availableSizes().contains(QSize(side, side)));
    const QImage shown = icon.pixmap(QSize(side, side)).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QCOMPARE(shown.size(), expected.size());
    QVERIFY(shown == expected);
    // The picture itself: the screen is black inside its silver frame, the corners are clear.
    QCOMPARE(qAlpha(shown.pixel(0, 0)), 0);
    QCOMPARE(shown.pixel(side / 2, side / 2), qRgb(0, 0, 0));
    QCOMPARE(shown.pixel(side / 2, side / 24), qRgb(0xC0, 0xC0, 0xC0));
}

// The program decodes the icon on a thread while it builds the window; the window shows the same.
void WindowIconTest::decodedAheadAlike()
{
    window::DecodeWindowIconAhead();
    const QIcon ahead = window::WindowIcon();
    const QIcon loaded = window::WindowIcon();
    QCOMPARE(ahead.availableSizes(), (QList<QSize>{{48, 48}, {128, 128}}));
    QCOMPARE(ahead.availableSizes(), loaded.availableSizes());
    for (const QSize size : loaded.availableSizes())
        QVERIFY(ahead.pixmap(size).toImage() == loaded.pixmap(size).toImage());
}

QTEST_MAIN(WindowIconTest)
#include "test_windowicon.moc"
