// SPDX-License-Identifier: GPL-3.0-or-later
// The trigger mask beyond the field: the byte an acquisition sends, Start during an edit, and loading.
#include "tests/window/MaskFieldWindow.h"

#include "capture/SamplingFile.h"
#include "link/PortDevice.h"
#include "platform/MaskEdit.h"
#include "sim/Device.h"
#include "tests/support/PromptAnswer.h"
#include "tests/support/Wait.h"
#include "window/Application.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

class TriggerMaskLinkTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void acquisitionSendsTheMaskKept_data();
    void acquisitionSendsTheMaskKept();
    void startRunsTheFieldsChecks_data();
    void startRunsTheFieldsChecks();
    void loadingLeavesTheMaskAlone();

private:
    void OpenWindow(const QString& portText);
    // A window connected to the device through the link folder's COM6.
    void OpenWindowOn(const sim::Device& device);
    // Presses Start and waits for the request; the mask byte the device received.
    int AcquireMask(sim::Device& device);
    // Before the device goes, so the line is never seen lost.
    void CloseWindowAndPort();

    QTemporaryDir config_;
    std::unique_ptr<testwindow::MaskFieldWindow> window_;
    TForm1* form_ = nullptr;
};

void TriggerMaskLinkTest::initTestCase()
{
    window::SetUpApplication();
    qputenv("XDG_CONFIG_HOME", config_.path().toLocal8Bit());
}

void TriggerMaskLinkTest::init()
{
    OpenWindow(QStringLiteral("COM99:19200,N,8,1"));
}

void TriggerMaskLinkTest::cleanup()
{
    form_ = nullptr;
    window_.reset();
}

void TriggerMaskLinkTest::OpenWindow(const QString& portText)
{
    cleanup();
    window_ = std::make_unique<testwindow::MaskFieldWindow>(portText);
    form_ = &window_->Form();
    QVERIFY(QTest::qWaitForWindowActive(form_));
}

void TriggerMaskLinkTest::OpenWindowOn(const sim::Device& device)
{
    QVERIFY(device.IsOpen());
    const QString link = devlink::PortLinkFolder() + QStringLiteral("/COM6");
    QVERIFY(QDir().mkpath(devlink::PortLinkFolder()));
    QFile::remove(link);
    QVERIFY(QFile::link(device.SlavePath(), link));
    OpenWindow(QStringLiteral("COM6:19200,N,8,1"));
    QVERIFY(form_->Startsampling->isEnabled());
}

// The window owns its port, so the port closes with it.
void TriggerMaskLinkTest::CloseWindowAndPort()
{
    cleanup();
}

int TriggerMaskLinkTest::AcquireMask(sim::Device& device)
{
    const int before = int(device.Received().size());
    QTest::mouseClick(form_->Startsampling, Qt::LeftButton);
    if (!device.WaitForReceived(before + 2, 5000))
        return -1;
    if (!testsupport::WaitFor([this] { return !form_->RunInProgress(); }, 5000))
        return -2;
    return std::uint8_t(device.Received().at(before + 1));
}

void TriggerMaskLinkTest::acquisitionSendsTheMaskKept_data()
{
    QTest::addColumn<QString>("earlier");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("sent");

    QTest::newRow("eight ones") << "00000000"
                                << "11111111" << 255;
    QTest::newRow("channel 7 only") << "00000000"
                                    << "10000000" << 0x80;
    QTest::newRow("a wrong digit goes back") << "10100101"
                                             << "3" << 0xA5;
}

void TriggerMaskLinkTest::acquisitionSendsTheMaskKept()
{
    QFETCH(QString, earlier);
    QFETCH(QString, typed);
    QFETCH(int, sent);

    sim::Device device;
    const auto closeFirst = qScopeGuard([this] { CloseWindowAndPort(); });
    OpenWindowOn(device);
    form_->TriggerMask->setText(earlier);
    window_->EnterField();
    window_->Type(typed);
    window_->LeaveField();
    QCOMPARE(AcquireMask(device), sent);
}

void TriggerMaskLinkTest::startRunsTheFieldsChecks_data()
{
    // Typed over 00000000 from the first position, then positions cleared with Delete; what Start
    // then shows and what the field holds after it; no box: the request goes out with that byte.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("deletes");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("maskAfter");
    QTest::addColumn<int>("sent");
    const QString invalid = QStringLiteral("Ungültiger Eingabewert. Benutzen Sie die ESC-Taste, um die Änderungen "
                                           "rückgängig zu machen.");
    QTest::newRow("empty positions") << "21" << 2 << "21__0000" << invalid << "21__0000" << -1;
    QTest::newRow("not binary") << "21" << 0 << "21000000"
                                << "kein Binärwert!"
                                << "00000000" << -1;
    QTest::newRow("binary") << "1001" << 0 << "10010000" << QString() << "10010000" << 0x90;
}

// Start takes no focus, so it runs the checks that leaving the field would: a mask that fails
// them sends nothing and the focus stays in the field.
void TriggerMaskLinkTest::startRunsTheFieldsChecks()
{
    QFETCH(QString, typed);
    QFETCH(int, deletes);
    QFETCH(QString, shown);
    QFETCH(QString, message);
    QFETCH(QString, maskAfter);
    QFETCH(int, sent);
    sim::Device device;
    const auto closeFirst = qScopeGuard([this] { CloseWindowAndPort(); });
    OpenWindowOn(device);
    window_->EnterField();
    window_->Type(typed);
    for (int i = 0; i < deletes; ++i) {
        window_->Key(Qt::Key_Delete);
        window_->Key(Qt::Key_Right);
    }
    QCOMPARE(form_->TriggerMask->displayText(), shown);

    if (sent >= 0) {
        QCOMPARE(AcquireMask(device), sent);
        QVERIFY(window_->Boxes().isEmpty());
    } else {
        QTest::mouseClick(form_->Startsampling, Qt::LeftButton);
        QVERIFY(testsupport::WaitFor([this] { return !window_->Boxes().isEmpty(); }));
        QCOMPARE(window_->Boxes().constFirst().text, message);
        QVERIFY(!form_->RunInProgress());
        testsupport::SettleEvents();
        QVERIFY(device.Received().isEmpty());
        QCOMPARE(window_->Boxes().size(), 1);
    }
    QTRY_VERIFY(form_->TriggerMask->hasFocus());
    QCOMPARE(form_->TriggerMask->displayText(), maskAfter);
    QCOMPARE(window_->Exited().count(), 0);
    if (sent >= 0)
        return;
    // The refused Start left nothing behind: the next one sends the mended mask first.
    window_->Key(Qt::Key_Home);
    window_->Type(QStringLiteral("01100000"));
    QCOMPARE(AcquireMask(device), 0x60);
    QCOMPARE(device.Received().size(), 2);
}

void TriggerMaskLinkTest::loadingLeavesTheMaskAlone()
{
    window_->EnterField();
    window_->Type(QStringLiteral("10010011"));
    window_->LeaveField();

    capture::SampleArray samples{};
    samples.fill(0x5A);
    const capture::SamplingFileBytes bytes = capture::EncodeSamplingFile(3, 700, samples);
    const QString path = config_.filePath(QStringLiteral("capture.dat"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(capture::ToByteArray(bytes)), qint64(bytes.size()));
    file.close();

    testsupport::OnNextModal([path](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        auto* name = dialog ? dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
        if (!name) {
            modal->close();
            return;
        }
        name->setText(path);                     // typed into the name field, then OK
        static_cast<QDialog*>(dialog)->accept(); // QFileDialog hides its own accept()
    });
    QTest::mouseClick(form_->BtnLoad, Qt::LeftButton);
    QCOMPARE(form_->Capture.TriggerPos(), 700); // the file was loaded
    QCOMPARE(form_->Capture.Samples()[0], std::uint8_t(0x5A));
    QCOMPARE(form_->TriggerMask->displayText(), QStringLiteral("10010011"));
    QCOMPARE(form_->SavedTriggerMask, QStringLiteral("00000000"));
    QVERIFY(window_->Boxes().isEmpty());
}

QTEST_MAIN(TriggerMaskLinkTest)
#include "test_triggermask_link.moc"
