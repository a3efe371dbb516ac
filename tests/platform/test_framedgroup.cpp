// SPDX-License-Identifier: GPL-3.0-or-later
// A group's blank is kept between paints: it must follow every change that moves the frame or
// the caption, as a group made afresh in that state would have it.
#include "platform/FramedGroup.h"

#include <QApplication>
#include <QTest>

#include <functional>

namespace {

// Checks that a FramedGroup which has already worked out its blank gives the right one after a
// change. State holds the settings that matter, Apply puts them on a group, and FreshBlank reads
// the blank of a new group in the same state, which serves as the expected value. The test asks
// for the blank once before the change, so that an old one could be kept.
const QString Sheet = QStringLiteral("QGroupBox { border: 1px solid palette(mid); margin-top: %1px; }");

struct State {
    QSize size{193, 49};
    QString title = QStringLiteral("Marker1");
    int pixelSize = 11;
    int marginTop = 6;
};

void Apply(platform::FramedGroup& group, const State& state)
{
    group.resize(state.size);
    group.setTitle(state.title);
    // Starts from the group's own font, so only the pixel size changes.
    QFont font = group.font();
    font.setPixelSize(state.pixelSize);
    group.setFont(font);
    group.setStyleSheet(Sheet.arg(state.marginTop));
}

QRect FreshBlank(const State& state)
{
    platform::FramedGroup group(QString(), nullptr);
    Apply(group, state);
    return group.Blank();
}

} // namespace

Q_DECLARE_METATYPE(std::function<void(State&)>)

class FramedGroupTest : public QObject {
    Q_OBJECT

private slots:
    void blankFollowsChanges_data()
    {
        // Each row changes a single member of State, so a failure names the setting that was not
        // followed.
        QTest::addColumn<std::function<void(State&)>>("change");
        QTest::newRow("wider and taller") << std::function<void(State&)>([](State& s) { s.size = {260, 80}; });
        QTest::newRow("no caption") << std::function<void(State&)>([](State& s) { s.title.clear(); });
        QTest::newRow("larger caption font") << std::function<void(State&)>([](State& s) { s.pixelSize = 20; });
        QTest::newRow("frame set lower") << std::function<void(State&)>([](State& s) { s.marginTop = 16; });
    }
    void blankFollowsChanges()
    {
        QFETCH(std::function<void(State&)>, change);
        State state;
        platform::FramedGroup group(QString(), nullptr);
        Apply(group, state);
        const QRect before = group.Blank();
        QCOMPARE(before, FreshBlank(state));
        change(state);
        Apply(group, state);
        QCOMPARE(group.Blank(), FreshBlank(state));
        // Makes sure the change really moves the blank; if it did not, the comparison above would
        // pass with the old one as well.
        QVERIFY(group.Blank() != before);
    }
};

QTEST_MAIN(FramedGroupTest)
#include "test_framedgroup.moc"
