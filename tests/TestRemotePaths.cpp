// Remote paths as the transfers, walks and deletes join and compare them, and the link entries of a listing.
#include "sites/core/RemotePaths.h"

#include <QtTest>

using namespace vorlick;

class TestRemotePaths : public QObject {
    Q_OBJECT
private slots:
    void join_data();
    void join();
    void sameFolder_data();
    void sameFolder();
    void linkName_data();
    void linkName();
};

// Exactly one slash must stand between path and name, whether or not the path already ends in one.
void TestRemotePaths::join_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("joined");
    QTest::newRow("root") << "/"
                          << "sub"
                          << "/sub";
    QTest::newRow("below the root") << "/a/b"
                                    << "sub"
                                    << "/a/b/sub";
    QTest::newRow("trailing slash") << "/a/"
                                    << "sub"
                                    << "/a/sub";
    // An empty path counts as the root, so the result is still absolute.
    QTest::newRow("empty path") << ""
                                << "sub"
                                << "/sub";
}

void TestRemotePaths::join() {
    QFETCH(QString, path);
    QFETCH(QString, name);
    QFETCH(QString, joined);
    QCOMPARE(JoinRemotePath(path, name), joined);
}

void TestRemotePaths::sameFolder_data() {
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<bool>("same");
    QTest::newRow("equal") << "/a/b"
                           << "/a/b" << true;
    // Runs of slashes count as one and a slash at the end is ignored, but the root keeps its own:
    // "/" and "//" are the same folder.
    QTest::newRow("root's double slash") << "//top"
                                         << "/top" << true;
    QTest::newRow("runs of slashes") << "/a//b///c"
                                     << "/a/b/c" << true;
    QTest::newRow("trailing slash") << "/a/"
                                    << "/a" << true;
    QTest::newRow("root") << "/"
                          << "//" << true;
    QTest::newRow("other folder") << "/a/b"
                                  << "/a" << false;
    // Paths are compared as text, without working out "." or "..". The answer is then "different"
    // even where a server might lead both to one folder, so a caller cannot take a path with such
    // steps for the folder it expects.
    QTest::newRow("parent step is not resolved") << "/a/../evil"
                                                 << "/evil" << false;
    QTest::newRow("dot is not resolved") << "/a/."
                                         << "/a" << false;
    QTest::newRow("letter case counts") << "/A"
                                        << "/a" << false;
    // An empty path means that the folder is unknown. It matches nothing, not even another empty
    // path, although the texts are equal.
    QTest::newRow("nothing known") << ""
                                   << "" << false;
    QTest::newRow("server said nothing") << ""
                                         << "/a" << false;
}

void TestRemotePaths::sameFolder() {
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(bool, same);
    QCOMPARE(SameRemoteFolder(first, second), same);
}

void TestRemotePaths::linkName_data() {
    QTest::addColumn<QString>("listed");
    QTest::addColumn<QString>("link");
    QTest::newRow("absolute target") << "docs -> /srv/docs"
                                     << "docs";
    QTest::newRow("relative target") << "up -> .."
                                     << "up";
    // The link a to "b -> c", or the link "a -> b" to c: no single name, and what is removed as "a" may be the file
    // a beside it.
    QTest::newRow("two arrows") << "a -> b -> c"
                                << "";
    QTest::newRow("three arrows") << "a -> b -> c -> d"
                                  << "";
    // A link whose listing shows no target is its whole text.
    QTest::newRow("no arrow") << "docs"
                              << "docs";
    QTest::newRow("arrow without blanks") << "a->b"
                                          << "a->b";
}

void TestRemotePaths::linkName() {
    QFETCH(QString, listed);
    QFETCH(QString, link);
    QCOMPARE(RemoteLinkName(listed), link);
}

QTEST_GUILESS_MAIN(TestRemotePaths)
#include "TestRemotePaths.moc"
