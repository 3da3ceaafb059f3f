// The options file mirtle.ini and the options window.
#include "app/core/ProgramFolder.h"
#include "app/core/Settings.h"
#include "platform/core/RoutineFailure.h"
#include "platform/gui/CheckBox.h"
#include "platform/gui/ComboBox.h"
#include "platform/gui/Label.h"
#include "platform/gui/ListView.h"
#include "platform/gui/OptionButtons.h"
#include "platform/gui/TextBox.h"
#include "sites/gui/OptionsFile.h"
#include "sites/gui/frmClient.h"
#include "sites/gui/frmOptions.h"
#include "sites/gui/frmSites.h"

#include "support/RaisedFailure.h"

#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace vorlick;
using vorlick::test::FailureOf;

namespace {

// Takes the options from the window into mirtle.ini and back, and checks the exact file text, the
// loaded controls and the failure a bad value raises. A test sets controls on frmOptions, calls
// SaveOptions or writes the file by hand, then reads the file or calls LoadOptions and looks at
// the controls again. The windows, SettingsPath, the program folder and the default locale are
// shared by the whole process, so init and cleanup set and reset them around each run. SaveOptions
// moves SettingsPath to mirtle.ini, which is why a ReadSetting after it sees the saved values.
QString ReadWhole(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Returns void because QVERIFY leaves with a bare return when the open fails. The file is closed
// on return, so the content is on disk before the caller reads it.
void WriteWhole(const QString& path, const QByteArray& content) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

// Gives the names in file order, repeats included. The multiline option lets ^ and $ match at each
// line: "[File]\nSite=x\n[Log]\n" gives File, Log.
QStringList SectionsOf(const QString& content) {
    QStringList sections;
    const QRegularExpression header(QStringLiteral("^\\[(.*)\\]$"), QRegularExpression::MultilineOption);
    for (const QRegularExpressionMatch& match : header.globalMatch(content)) {
        sections << match.captured(1);
    }
    return sections;
}

} // namespace

// Qt Test runs init and cleanup around each test function and each of its data rows. A slot ending
// in _data fills the table for the slot named without that ending, so the two must be renamed
// together.
class TestOptionsFile : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void freshFileFromTheWindow();
    void sectionOrderOfANewFile_data();
    void sectionOrderOfANewFile();
    void siteFilePathFromTheCaption_data();
    void siteFilePathFromTheCaption();
    void everyValueComesBack();
    void missingTransferSection_data();
    void missingTransferSection();
    void fontSizeInTheUsersLocale_data();
    void fontSizeInTheUsersLocale();
    void valueAControlCannotTake_data();
    void valueAControlCannotTake();
    void optionListsAppend();

private:
    std::unique_ptr<QTemporaryDir> folder_;
    // Usable only between init and cleanup, as folder_ is null outside them.
    QString optionsPath() const { return folder_->filePath(QStringLiteral("mirtle.ini")); }
};

void TestOptionsFile::init() {
    folder_ = std::make_unique<QTemporaryDir>();
    QVERIFY(folder_->isValid());
    SetProgramFolder(folder_->path());
    // Deliberately not mirtle.ini, so that a test can see SaveOptions move the path.
    SettingsPath = folder_->filePath(QStringLiteral("vorlick.ini"));
    frmSites::Default()->setCaption(QStringLiteral("Mirtle Site Manager - /home/ann/sites.dat"));
}

// Releasing the windows lets the next run begin with their starting values, such as the timeout of
// 60. The locale goes back to C because a comma locale left behind would change how later font
// sizes are written. The folder is deleted last, once no path points into it.
void TestOptionsFile::cleanup() {
    frmOptions::ReleaseDefault();
    frmSites::ReleaseDefault();
    frmClient::ReleaseDefault();
    SetProgramFolder(QString());
    SettingsPath.clear();
    QLocale::setDefault(QLocale::c());
    folder_.reset();
}

void TestOptionsFile::freshFileFromTheWindow() {
    WriteWhole(SettingsPath, "[Options]\nHost=ftp.example.org\n");
    frmOptions* options = frmOptions::Default();
    options->optMode->setValue(0, true);
    options->optDblClick->setValue(1, true);
    options->lblFont->Font().setSize(10);
    options->lblFont->Font().setBold(true);

    SaveOptions();

    QCOMPARE(SettingsPath, optionsPath());
    // Compared as a whole, so a key added or moved in SaveOptions needs a change here too. An
    // option group is stored as the index of its selected button. The values not set above, such
    // as Send=4, are the window's starting values.
    QCOMPARE(ReadWhole(optionsPath()), QStringLiteral("[File]\nSite=/home/ann/sites.dat\n"
                                                      "[Transfer]\nMode=0\nSend=4\nReceive=4\n"
                                                      "[Action]\nDouble Click=1\nOverwrite=0\nDelete=0\nRetry=0\n"
                                                      "[Login]\nTimeout=60\nRetry=3\nDelay=5\nEmail=\n"
                                                      "[Log]\nFile=\nServer=0\nTransfer=0\nAction=0\nError=0\n"
                                                      "[Font]\nName=Liberation Sans\nBold=True\nItalic=False\n"
                                                      "Size=10\n"));
    // Every later read and write goes to the options file, not to the program's settings.
    QCOMPARE(ReadSetting(QStringLiteral("Options"), QStringLiteral("Host")), QString());
    // Tested for equality, so one group or other bit fails. Qt repeats the owner's bits as User
    // when the process runs as the owner, hence four flags for mode 0600.
    QVERIFY(QFile::permissions(optionsPath()) ==
            (QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser));
}

// A section appears when its first key is written, and the rows fit a save that walks both option
// groups together by index. With mode 2 and double click 1, [Action] is written at index 1 and
// [Transfer] at index 2; at equal indexes [Transfer] comes first. A group without a selection
// writes nothing there, so its section comes later with its other keys: [Transfer] after [Login],
// [Action] after [Log].
void TestOptionsFile::sectionOrderOfANewFile_data() {
    QTest::addColumn<int>("mode"); // -1 none selected
    QTest::addColumn<int>("doubleClick");
    QTest::addColumn<QStringList>("sections");
    QTest::newRow("transfer type first") << 0 << 1 << QStringList{"File", "Transfer", "Action", "Login", "Log", "Font"};
    QTest::newRow("double-click first") << 2 << 1 << QStringList{"File", "Action", "Transfer", "Login", "Log", "Font"};
    QTest::newRow("equal indexes") << 1 << 1 << QStringList{"File", "Transfer", "Action", "Login", "Log", "Font"};
    QTest::newRow("no transfer type") << -1 << 0 << QStringList{"File", "Action", "Login", "Transfer", "Log", "Font"};
    QTest::newRow("neither") << -1 << -1 << QStringList{"File", "Login", "Transfer", "Log", "Action", "Font"};
}

void TestOptionsFile::sectionOrderOfANewFile() {
    QFETCH(int, mode);
    QFETCH(int, doubleClick);
    QFETCH(QStringList, sections);
    frmOptions* options = frmOptions::Default();
    // Without clearing both groups, a row with -1 would still save the button selected at the
    // start.
    options->optMode->setValue(2, false);
    options->optDblClick->setValue(0, false);
    if (mode >= 0) {
        options->optMode->setValue(mode, true);
    }
    if (doubleClick >= 0) {
        options->optDblClick->setValue(doubleClick, true);
    }
    SaveOptions();
    const QString content = ReadWhole(optionsPath());
    QCOMPARE(SectionsOf(content), sections);
    // The section exists even with no button selected, so the key itself is looked for: it must be
    // absent, not empty.
    QCOMPARE(content.contains(QStringLiteral("Mode=")), mode >= 0);
    QCOMPARE(content.contains(QStringLiteral("Double Click=")), doubleClick >= 0);
}

// The results fit a cut starting two characters past the first dash, with positions counted from 1
// and 0 for no dash. Later dashes stay in the path. "Sites" has no dash, so the cut starts at
// character 2 and leaves "ites".
void TestOptionsFile::siteFilePathFromTheCaption_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("site");
    QTest::newRow("a path holding a dash") << "Mirtle Site Manager - /srv/ftp-sites/my-list.dat"
                                           << "/srv/ftp-sites/my-list.dat";
    QTest::newRow("no path") << "Mirtle Site Manager - "
                             << "";
    QTest::newRow("no dash") << "Sites"
                             << "ites";
    QTest::newRow("ends with its dash") << "Sites -"
                                        << "";
    QTest::newRow("empty caption") << ""
                                   << "";
}

void TestOptionsFile::siteFilePathFromTheCaption() {
    QFETCH(QString, caption);
    QFETCH(QString, site);
    frmSites::Default()->setCaption(caption);
    SaveOptions();
    QCOMPARE(ReadSetting(QStringLiteral("File"), QStringLiteral("Site")), site);
}

void TestOptionsFile::everyValueComesBack() {
    frmOptions* options = frmOptions::Default();
    options->optMode->setValue(1, true);
    options->optDblClick->setValue(2, true);
    const QList<ComboBox*> combos{options->cmbTimeout, options->cmbRetry, options->cmbDelay, options->cmbSend,
                                  options->cmbReceive};
    // The texts 11 to 15 all differ, so two swapped keys would show.
    for (int i = 0; i < combos.size(); ++i) {
        combos[i]->setText(QString::number(11 + i));
    }
    options->txtEmail->setText(QStringLiteral("ann@example.org"));
    options->txtLog->setText(QStringLiteral("/var/log/mirtle transfers.log"));
    const QList<CheckBox*> checks{options->chkServer,    options->chkTransfer, options->chkAction, options->chkError,
                                  options->chkOverwrite, options->chkDelete,   options->chkRetry};
    for (int i = 0; i < checks.size(); ++i) {
        // Gives 0, 1, 2, 0, 1, 2, 0 in list order. The check after the load uses the same formula,
        // so both lists must keep the same order.
        checks[i]->setValue(i % 3); // greyed ones included
    }
    // Only the caption gets the new name, yet the fonts must have it after the load: the caption
    // is what is saved as Name.
    options->lblFont->setCaption(QStringLiteral("Liberation Serif"));
    options->lblFont->Font().setItalic(true);
    options->lblFont->Font().setBold(false);
    options->lblFont->Font().setSize(12.5);
    // 12.5 comes back whole only if it is written with a point.
    QLocale::setDefault(QLocale::c());
    SaveOptions();

    frmOptions::ReleaseDefault(); // a fresh window with its starting values
    LoadOptions();
    // Pointers taken before ReleaseDefault belong to the old window, so the window and its
    // controls are fetched again.
    options = frmOptions::Default();
    QVERIFY(!options->optMode->Value(0) && options->optMode->Value(1) && !options->optMode->Value(2));
    QVERIFY(options->optDblClick->Value(2));
    const QList<ComboBox*> loaded{options->cmbTimeout, options->cmbRetry, options->cmbDelay, options->cmbSend,
                                  options->cmbReceive};
    for (int i = 0; i < loaded.size(); ++i) {
        QCOMPARE(loaded[i]->Text(), QString::number(11 + i));
    }
    QCOMPARE(options->txtEmail->Text(), QStringLiteral("ann@example.org"));
    QCOMPARE(options->txtLog->Text(), QStringLiteral("/var/log/mirtle transfers.log"));
    const QList<CheckBox*> loadedChecks{options->chkServer, options->chkTransfer,  options->chkAction,
                                        options->chkError,  options->chkOverwrite, options->chkDelete,
                                        options->chkRetry};
    for (int i = 0; i < loadedChecks.size(); ++i) {
        QCOMPARE(loadedChecks[i]->Value(), i % 3);
    }
    QCOMPARE(options->lblFont->Caption(), QStringLiteral("Liberation Serif"));
    frmClient* client = frmClient::Default();
    for (QWidget* control : QList<QWidget*>{options->lblFont, client->ListView1, client->ListView2}) {
        const ControlFont font(control);
        QCOMPARE(font.Name(), QStringLiteral("Liberation Serif"));
        QVERIFY(font.Italic());
        QVERIFY(!font.Bold());
        QCOMPARE(font.Size(), 12.5);
    }
}

void TestOptionsFile::missingTransferSection_data() {
    QTest::addColumn<QByteArray>("action");
    QTest::addColumn<int>("doubleClick");
    QTest::newRow("double-click given") << QByteArray("[Action]\nDouble Click=2\n") << 2;
    QTest::newRow("double-click missing too") << QByteArray() << 0;
}

void TestOptionsFile::missingTransferSection() {
    QFETCH(QByteArray, action);
    QFETCH(int, doubleClick);
    SettingsPath = optionsPath();
    // [Font] is complete because an empty Name or Italic would end the load with a failure, as
    // valueAControlCannotTake shows.
    WriteWhole(optionsPath(), action + "[Log]\nServer=1\n[Font]\nName=Liberation Mono\nBold=False\nItalic=True\n"
                                       "Size=9\n");
    frmOptions* options = frmOptions::Default();
    // Button 1 is neither of the expected results, 2 and 0, so a load that left the group alone
    // would fail.
    options->optDblClick->setValue(1, true);
    LoadOptions();
    QVERIFY(options->optMode->Value(0));
    QVERIFY(!options->optMode->Value(2));
    QVERIFY(options->optDblClick->Value(doubleClick));
    QCOMPARE(options->cmbTimeout->Text(), QString()); // a missing key reads as empty
    QCOMPARE(options->chkServer->Value(), 1);
    QCOMPARE(options->chkRetry->Value(), 0);
    QCOMPARE(frmClient::Default()->ListView2->Font().Name(), QStringLiteral("Liberation Mono"));
}

void TestOptionsFile::fontSizeInTheUsersLocale_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<double>("size");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<double>("loaded");
    QTest::newRow("point") << QLocale(QLocale::English, QLocale::UnitedStates) << 10.5 << "10.5" << 10.5;
    // Written with the user's comma, read with the point only: the decimals are lost, as they always were.
    QTest::newRow("comma") << QLocale(QLocale::German, QLocale::Germany) << 10.5 << "10,5" << 10.0;
    QTest::newRow("whole size") << QLocale(QLocale::German, QLocale::Germany) << 10.0 << "10" << 10.0;
}

void TestOptionsFile::fontSizeInTheUsersLocale() {
    QFETCH(QLocale, locale);
    QFETCH(double, size);
    QFETCH(QString, stored);
    QFETCH(double, loaded);
    // In force for the save and the load alike, so the loss in the comma row comes from a read
    // that ignores the locale: "10,5" counts only up to the comma.
    QLocale::setDefault(locale);
    frmOptions::Default()->lblFont->Font().setSize(size);
    SaveOptions();
    QCOMPARE(ReadSetting(QStringLiteral("Font"), QStringLiteral("Size")), stored);
    LoadOptions();
    QCOMPARE(frmOptions::Default()->lblFont->Font().Size(), loaded);
    QCOMPARE(frmClient::Default()->ListView1->Font().Size(), loaded);
}

// Each row spoils one key of a good file. A failing load does not undo what it has already set:
// Mode and Double Click fail before the email is read, the [Log] and [Font] keys after it.
void TestOptionsFile::valueAControlCannotTake_data() {
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("failure");
    QTest::addColumn<bool>("emailLoaded"); // whether the step before the failing one ran
    QTest::newRow("transfer type 3") << "Transfer"
                                     << "Mode"
                                     << "3" << Failure::SubscriptOutOfRange << false;
    QTest::newRow("transfer type -1") << "Transfer"
                                      << "Mode"
                                      << "-1" << Failure::SubscriptOutOfRange << false;
    QTest::newRow("check value 5") << "Log"
                                   << "Error"
                                   << "5" << Failure::InvalidCall << true;
    QTest::newRow("bold neither True nor False") << "Font"
                                                 << "Bold"
                                                 << "yes" << Failure::TypeMismatch << true;
    QTest::newRow("italic empty") << "Font"
                                  << "Italic"
                                  << "" << Failure::TypeMismatch << true;
    QTest::newRow("size 0") << "Font"
                            << "Size"
                            << "0" << Failure::InvalidCall << true;
    QTest::newRow("no font name") << "Font"
                                  << "Name"
                                  << "" << Failure::InvalidCall << true;
    // 1e30 can be read as a number but fits no integer, so it overflows before it can be tried as
    // an index.
    QTest::newRow("a number no index can be") << "Action"
                                              << "Double Click"
                                              << "1e30" << Failure::Overflow << false;
}

void TestOptionsFile::valueAControlCannotTake() {
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(int, failure);
    QFETCH(bool, emailLoaded);
    frmOptions::Default()->txtEmail->setText(QStringLiteral("ann@example.org"));
    SaveOptions();
    WriteSetting(section, key, value);
    frmOptions::Default()->txtEmail->setText(QStringLiteral("changed"));
    QCOMPARE(FailureOf([] { LoadOptions(); }), failure);
    QCOMPARE(frmOptions::Default()->txtEmail->Text(),
             emailLoaded ? QStringLiteral("ann@example.org") : QStringLiteral("changed"));
}

// Filling does not clear a list first. After two calls each list holds 64 entries, with "32" at
// index 31 followed by "1" at index 32.
void TestOptionsFile::optionListsAppend() {
    FillOptionLists();
    FillOptionLists();
    frmOptions* options = frmOptions::Default();
    QStringList expected;
    for (int round = 0; round < 2; ++round) {
        for (int number = 1; number <= 32; ++number) {
            expected << QString::number(number);
        }
    }
    for (ComboBox* list : {options->cmbTimeout, options->cmbRetry, options->cmbDelay, options->cmbSend,
                           options->cmbReceive, options->cmbIndexLimit, options->cmbTimes}) {
        QStringList entries;
        for (int i = 0; i < list->ListCount(); ++i) {
            entries << list->List(i);
        }
        QCOMPARE(entries, expected);
        // Filling selects nothing. The text 60 checked below is not among the entries, so it
        // cannot come from a selection.
        QCOMPARE(list->ListIndex(), -1);
    }
    QCOMPARE(options->cmbTimeout->Text(), QStringLiteral("60")); // the texts stay as they were
}

// Makes the QApplication that the windows need. The .moc include supplies the generated code for a
// Q_OBJECT class declared in a source file.
QTEST_MAIN(TestOptionsFile)
#include "TestOptionsFile.moc"
