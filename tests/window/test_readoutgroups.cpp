// SPDX-License-Identifier: GPL-3.0-or-later
// The read-out groups skip their paint inside the frame, where the fields change: that is only
// right while the group draws nothing there, and only of use while the fields lie there.
#include "tests/support/Windows.h"
#include "window/Unit1.h"

#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include "platform/FramedGroup.h"
#include "window/Application.h"

class ReadoutGroupsTest : public QObject {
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

    void groups_data()
    {
        QTest::addColumn<QString>("name");
        for (const char* name : {"Marker1", "Marker2", "Status"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void groups()
    {
        QFETCH(QString, name);
        auto* group = form_->findChild<platform::FramedGroup*>(name);
        QVERIFY(group);
        const QRect blank = group->Blank();
        QVERIFY(!blank.isEmpty());

        // The group alone, frame and caption, over nothing.
        QImage picture(group->size(), QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        group->render(&picture, QPoint(), QRegion(), QWidget::RenderFlags());
        int drawnOutside = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                const bool drawn = qAlpha(picture.pixel(x, y)) != 0;
                if (blank.contains(x, y) && drawn)
                    QFAIL(qPrintable(QStringLiteral("the group draws at %1,%2 inside its blank").arg(x).arg(y)));
                drawnOutside += drawn ? 1 : 0;
            }
        QVERIFY(drawnOutside > 2 * (group->width() + group->height())); // frame line and caption

        const QList<QLineEdit*> fields = group->findChildren<QLineEdit*>();
        QCOMPARE(fields.size(), 3);
        for (const QLineEdit* field : fields)
            QVERIFY2(blank.contains(field->geometry()), qPrintable(field->objectName()));
    }

private:
    QTemporaryDir config_;
    std::unique_ptr<TForm1> form_;
};

QTEST_MAIN(ReadoutGroupsTest)
#include "test_readoutgroups.moc"
