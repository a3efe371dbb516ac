// SPDX-License-Identifier: GPL-3.0-or-later
// The read-out fields paint the window background under their rounded panels themselves, so
// nothing beneath them repaints when they change: that is only right while the window shows
// just that background where they lie.
#include "tests/support/Windows.h"
#include "window/Unit1.h"

#include <QImage>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include "window/Application.h"

// Hides the read-out fields of a disconnected window, takes a picture of what the window draws
// without them, and compares each pixel in their areas with the background colour. One pixel of
// another colour fails the test and is named with its place and both colours.
class ReadoutBackdropTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        window::SetUpApplication();
        qputenv("XDG_CONFIG_HOME", config_.path().toLocal8Bit());
        form_ = testsupport::OpenDisconnectedWindow();
        QVERIFY(form_);
    }
    void cleanupTestCase() { form_.reset(); }

    void onlyBackgroundBeneath()
    {
        const QList<QLineEdit*> fields{form_->C1Time, form_->C1Byte,  form_->C1Chr,     form_->C2Time,
                                       form_->C2Byte, form_->C2Chr,   form_->DeltaTime, form_->Freq,
                                       form_->TPos,   form_->SRStart, form_->SREnd};
        for (QLineEdit* field : fields) {
            // With this attribute Qt does not paint the parents beneath before the field, so the
            // field has to fill its whole area itself.
            QVERIFY2(field->testAttribute(Qt::WA_OpaquePaintEvent), qPrintable(field->objectName()));
            field->hide();
        }
        // In RGB32 each pixel reads with an alpha of 255, just as QColor::rgb() gives it, so the
        // two values can be compared directly.
        const QImage window = form_->grab().toImage().convertToFormat(QImage::Format_RGB32);
        for (QLineEdit* field : fields)
            field->show();
        for (const QLineEdit* field : fields) {
            // Mapped up to the form, because a field's own position is relative to its parent.
            const QRect area(field->mapTo(form_.get(), QPoint()), field->size());
            const QRgb background = field->palette().color(QPalette::Window).rgb();
            // bottom() is the last row inside: a top of 10 and a height of 20 give rows 10 to 29,
            // hence the <=.
            for (int y = area.top(); y <= area.bottom(); ++y)
                for (int x = area.left(); x <= area.right(); ++x)
                    if (window.pixel(x, y) != background)
                        QFAIL(qPrintable(QStringLiteral("%1: %2 at %3,%4, not the background %5")
                                             .arg(field->objectName())
                                             .arg(window.pixel(x, y), 8, 16)
                                             .arg(x)
                                             .arg(y)
                                             .arg(background, 8, 16)));
        }
    }

private:
    QTemporaryDir config_;
    std::unique_ptr<TForm1> form_;
};

QTEST_MAIN(ReadoutBackdropTest)
#include "test_readoutbackdrop.moc"
