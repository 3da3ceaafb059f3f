// The local pane's date and time texts under the locales people run the program in. Each locale gets a process of
// its own, this program started again with the locale in its environment as a user's session would set it, since
// the system locale is read once per process.
#include "sites/core/DateText.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTextStream>
#include <QtTest>

#include <locale.h>

using namespace vorlick;

namespace {

const char* const PrintOption = "--print-date-texts";

// The moments every locale writes, in this order.
const QList<QDateTime> Moments{
    QDateTime(QDate(2024, 3, 21), QTime(12, 30, 15)), QDateTime(QDate(2024, 3, 21), QTime(21, 5, 9)),
    QDateTime(QDate(2024, 3, 22), QTime(0, 0, 0)),
    QDateTime(QDate(2024, 3, 22), QTime(0, 0, 0, 400)), // within the first second: still midnight
};

// The child's side: the system locale's name, then one text per moment.
int PrintDateTexts(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    out.setEncoding(QStringConverter::Utf8);
    out << QLocale::system().name() << '\n';
    for (const QDateTime& moment : Moments) {
        out << DateTimeText(moment) << '\n';
    }
    return 0;
}

bool LocaleInstalled(const QString& name) {
    locale_t installed = newlocale(LC_ALL_MASK, name.toLatin1().constData(), static_cast<locale_t>(nullptr));
    if (installed == static_cast<locale_t>(nullptr)) {
        return false;
    }
    freelocale(installed);
    return true;
}

} // namespace

class TestDateText : public QObject {
    Q_OBJECT
private slots:
    void underRealLocales_data();
    void underRealLocales();
};

void TestDateText::underRealLocales_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QStringList>("texts"); // noon, evening, midnight, a part second after midnight
    // The time has its seconds and the locale's clock; no zone, and none of the brackets or blanks that set it off.
    QTest::newRow("en_US") << "en_US" << QStringList{"3/21/24 12:30:15 PM", "3/21/24 9:05:09 PM", "3/22/24", "3/22/24"};
    QTest::newRow("de_DE") << "de_DE" << QStringList{"21.03.24 12:30:15", "21.03.24 21:05:09", "22.03.24", "22.03.24"};
    QTest::newRow("es_ES") << "es_ES" << QStringList{"21/3/24 12:30:15", "21/3/24 21:05:09", "22/3/24", "22/3/24"};
    QTest::newRow("ca_ES") << "ca_ES" << QStringList{"21/3/24 12:30:15", "21/3/24 21:05:09", "22/3/24", "22/3/24"};
    QTest::newRow("fr_FR") << "fr_FR"
                           << QStringList{"21/03/2024 12:30:15", "21/03/2024 21:05:09", "22/03/2024", "22/03/2024"};
    QTest::newRow("ja_JP") << "ja_JP"
                           << QStringList{QStringLiteral("2024/03/21 12時30分15秒"),
                                          QStringLiteral("2024/03/21 21時05分09秒"), "2024/03/22", "2024/03/22"};
}

void TestDateText::underRealLocales() {
    QFETCH(QString, locale);
    QFETCH(QStringList, texts);
    const QString full = locale + QStringLiteral(".UTF-8");
    if (!LocaleInstalled(full)) {
        const QByteArray why = (full + " is not installed; scripts/setup.sh generates it").toUtf8();
        // A machine that runs the suite for the record must not pass by leaving a locale out.
        if (qEnvironmentVariable("CI") == u"true") {
            QFAIL(why.constData());
        }
        QSKIP(why.constData());
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString& name : environment.keys()) {
        if (name.startsWith(u"LC_") || name == u"LANG" || name == u"LANGUAGE") {
            environment.remove(name);
        }
    }
    environment.insert(QStringLiteral("LANG"), full);
    QProcess child;
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), {QLatin1String(PrintOption)});
    QVERIFY2(child.waitForFinished(30000), "the child did not finish");
    QCOMPARE(child.exitCode(), 0);
    QStringList lines = QString::fromUtf8(child.readAllStandardOutput()).split(u'\n');
    QCOMPARE(lines.takeLast(), QString());
    QCOMPARE(lines.takeFirst(), locale); // the child really ran under the locale
    QCOMPARE(lines, texts);
}

int main(int argc, char* argv[]) {
    if (argc == 2 && qstrcmp(argv[1], PrintOption) == 0) {
        return PrintDateTexts(argc, argv);
    }
    QCoreApplication app(argc, argv);
    TestDateText test;
    return QTest::qExec(&test, argc, argv);
}

#include "TestDateText.moc"
