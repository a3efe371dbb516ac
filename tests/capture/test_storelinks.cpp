// SPDX-License-Identifier: GPL-3.0-or-later
// Storing through symbolic links: a link another user planted in a shared folder with the sticky
// bit is never written through, a dangling link never creates its target, and links the rule
// allows still lead to their target.
#include "capture/FileStore.h"
#include "tests/capture/Unprivileged.h"
#include "tests/support/CaptureFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using testsupport::Entries;
using testsupport::Outcome;
using testsupport::ReadFile;
using testsupport::WriteFile;

// The id of nobody on common Linux systems. It has to be the user PlantLinkAsOther plants as, or
// the row with the planter's own folder would not have one owner for both.
constexpr uid_t NobodyId = 65534;
// What config holds before the store; finding it unchanged shows that a refused store wrote
// nothing through the link.
const QByteArray Secret = QByteArrayLiteral("root only\n");
// Compared whole, so a store that fails with another message fails its row too.
const QString Denied = QStringLiteral("Dateizugriff verweigert.");

} // namespace

// Builds a small folder tree for each row, plants a link in it, stores through a name and checks
// what changed. The tree has a closed folder with the file config, a shared folder with the
// planted link, and own.dat, a link to that link. The row picks the link's owner, the shared
// folder's mode and owner, and the target. Folder listings taken before the store are compared
// with those after it, so even a refused store must leave no trace.
class StoreLinksTest : public QObject {
    Q_OBJECT

private slots:
    void linkRule_data();
    void linkRule();
};

void StoreLinksTest::linkRule_data()
{
    // Who makes shared/capture.dat a link ("other" is nobody, root stores), the shared folder's
    // kind, where the link leads (in the folder only root may enter), the name stored to, and the
    // outcome.
    QTest::addColumn<QString>("planter");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("leadsTo");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("followed");
    const QString link = QStringLiteral("shared/capture.dat");
    QTest::newRow("other's link to a file, sticky") << "other"
                                                    << "sticky"
                                                    << "config" << link << false;
    QTest::newRow("other's dangling link, sticky") << "other"
                                                   << "sticky"
                                                   << "new.dat" << link << false;
    // Here the link stands in the middle of the stored path, so checking the last name alone would
    // let x.dat into the closed folder.
    QTest::newRow("other's link to a folder, sticky") << "other"
                                                      << "sticky"
                                                      << "" << QStringLiteral("shared/capture.dat/x.dat") << false;
    // The first link, own.dat, belongs to the storing user and the second to nobody, so the rule
    // has to hold at each step of the chain.
    QTest::newRow("own link to other's, sticky") << "other"
                                                 << "sticky"
                                                 << "config"
                                                 << "own.dat" << false;
    QTest::newRow("own link to a file, sticky") << "self"
                                                << "sticky"
                                                << "config" << link << true;
    // Ownership would allow this link; it is refused because its target does not exist.
    QTest::newRow("own dangling link, sticky") << "self"
                                               << "sticky"
                                               << "new.dat" << link << false;
    QTest::newRow("own dangling link, private") << "self"
                                                << "private"
                                                << "new.dat" << link << false;
    QTest::newRow("other's link, open without sticky") << "other"
                                                       << "open"
                                                       << "config" << link << true;
    // Link and folder have the same owner, which the rule accepts even with the sticky bit set.
    QTest::newRow("other's link, sticky folder of its own") << "other"
                                                            << "sticky, planter's"
                                                            << "config" << link << true;
}

void StoreLinksTest::linkRule()
{
    QFETCH(QString, planter);
    QFETCH(QString, folder);
    QFETCH(QString, leadsTo);
    QFETCH(QString, stored);
    QFETCH(bool, followed);
    // Rows with the planter "self" run for any user.
    if (planter == u"other" && !testsupport::RunningAsRoot())
        QSKIP("another user's link needs the tests to run as root");

    QTemporaryDir base;
    QVERIFY(base.isValid());
    // A QTemporaryDir is private to its owner; the planter has to pass through it to reach shared.
    QVERIFY(QFile::setPermissions(base.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                   QFile::ReadOther | QFile::ExeOther));
    testsupport::MakeReachable(base.path());
    const QString closed = base.filePath(QStringLiteral("closed"));
    const QString shared = base.filePath(QStringLiteral("shared"));
    QVERIFY(QDir().mkdir(closed));
    QVERIFY(QDir().mkdir(shared));
    QVERIFY(QFile::setPermissions(closed, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const QString config = closed + QStringLiteral("/config");
    QVERIFY(WriteFile(config, Secret));
    const QByteArray sharedName = QFile::encodeName(shared);
    // Set with chmod because Qt's file permissions have no sticky bit. Both sticky kinds take the
    // last value, 01777.
    QCOMPARE(::chmod(sharedName.constData(), folder == u"private" ? 0700 : folder == u"open" ? 0777 : 01777), 0);
    if (folder == u"sticky, planter's")
        QCOMPARE(::chown(sharedName.constData(), NobodyId, NobodyId), 0);

    const QString target = leadsTo.isEmpty() ? closed : closed + u'/' + leadsTo;
    const QString link = shared + QStringLiteral("/capture.dat");
    QVERIFY(planter == u"other" ? testsupport::PlantLinkAsOther(target, link) : QFile::link(target, link));
    QVERIFY(QFile::link(link, base.filePath(QStringLiteral("own.dat"))));
    // Equal listings afterwards rule out a created new.dat or x.dat and a temporary file left
    // behind.
    const QStringList closedBefore = Entries(closed);
    const QStringList sharedBefore = Entries(shared);

    const QByteArray content(2003, 'N');
    const QString outcome = Outcome(capture::StoreFile(base.filePath(stored), content));
    QCOMPARE(outcome, followed ? QStringLiteral("ok") : Denied);
    // Each row that is followed leads to config, so the new content must be there; in the others
    // it keeps its old text.
    QCOMPARE(ReadFile(config), followed ? content : Secret);
    QCOMPARE(Entries(closed), closedBefore);
    QCOMPARE(Entries(shared), sharedBefore);
    // A store that replaced the link by a plain file would keep the same names, and is caught
    // here.
    QCOMPARE(QFileInfo(link).symLinkTarget(), target);
}

QTEST_GUILESS_MAIN(StoreLinksTest)
#include "test_storelinks.moc"
