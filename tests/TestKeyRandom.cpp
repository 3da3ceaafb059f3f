// The one random generator of the batch tree's keys: its ranges, its two text forms, and draws that differ from one
// another however fast they come.
#include "sites/core/KeyRandom.h"

#include <QRegularExpression>
#include <QSet>
#include <QtTest>

using namespace vorlick;

class TestKeyRandom : public QObject {
    Q_OBJECT
private slots:
    void valuesStayBelowOne();
    void keyNumbersAreDigitsBelowTenThousand();
    void drawsInARowDiffer();
    void batchNumberText_data();
    void batchNumberText();
    void batchNumbersReadBackAsTheirValues();
    void seedRepeatsTheSequence();
};

void TestKeyRandom::valuesStayBelowOne() {
    float lowest = 1, highest = 0;
    for (int i = 0; i < 100000; ++i) {
        const float value = NextRandomValue();
        QVERIFY2(value >= 0.0f && value < 1.0f, qPrintable(QString::number(double(value), 'g', 17)));
        lowest = std::min(lowest, value);
        highest = std::max(highest, value);
    }
    // The whole range is used, not a corner of it.
    QVERIFY(lowest < 0.001f);
    QVERIFY(highest > 0.999f);
}

void TestKeyRandom::keyNumbersAreDigitsBelowTenThousand() {
    static const QRegularExpression digits(QStringLiteral("^(0|[1-9][0-9]{0,3})$"));
    // A fixed seed keeps the run repeatable; 300,000 draws from 10,000 numbers would miss one of them with a
    // chance of about 10^-9 for a generator that spreads its values evenly.
    SeedKeyRandom(19970115);
    QSet<QString> seen;
    for (int i = 0; i < 300000; ++i) {
        const QString text = NextKeyNumberText();
        QVERIFY2(digits.match(text).hasMatch(), qPrintable(text));
        seen.insert(text);
    }
    QCOMPARE(seen.size(), 10000);
}

void TestKeyRandom::drawsInARowDiffer() {
    // Drawn far faster than any clock ticks: a generator seeded again before each draw would give one number
    // many times over.
    SeedKeyRandom(20240611);
    QSet<QString> keys;
    QSet<QString> batchKeys;
    for (int i = 0; i < 1000; ++i) {
        keys.insert(NextKeyNumberText());
        batchKeys.insert(NextBatchNumberText());
    }
    QVERIFY2(keys.size() > 900, qPrintable(QString::number(keys.size())));
    QCOMPARE(batchKeys.size(), 1000);
}

void TestKeyRandom::batchNumberText_data() {
    QTest::addColumn<float>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("fifteen digits") << 0.705547511577606f << "0.705547511577606";
    QTest::newRow("exact half") << 0.5f << "0.5";
    QTest::newRow("zero") << 0.0f << "0";
    QTest::newRow("largest") << float(16777215) / float(1 << 24) << "0.999999940395355";
    QTest::newRow("small, exponent form") << float(256) / float(1 << 24) << "1.52587890625E-05";
    QTest::newRow("smallest") << 1.0f / float(1 << 24) << "5.96046447753906E-08";
}

void TestKeyRandom::batchNumberText() {
    QFETCH(float, value);
    QFETCH(QString, text);
    QCOMPARE(BatchNumberText(value), text);
}

void TestKeyRandom::batchNumbersReadBackAsTheirValues() {
    static const QRegularExpression form(
        QStringLiteral("^(0|0\\.0{0,3}[1-9][0-9]{0,14}|[1-9](\\.[0-9]{1,14})?E-0[5-8])$"));
    SeedKeyRandom(7);
    QList<float> values;
    for (int i = 0; i < 2000; ++i)
        values << NextRandomValue();
    SeedKeyRandom(7);
    for (const float value : std::as_const(values)) {
        const QString text = NextBatchNumberText();
        QVERIFY2(form.match(text).hasMatch(), qPrintable(text));
        // Fifteen significant digits bring the single-precision value back exactly.
        QCOMPARE(float(text.toDouble()), value);
    }
}

void TestKeyRandom::seedRepeatsTheSequence() {
    SeedKeyRandom(99);
    const QStringList first{NextKeyNumberText(), NextKeyNumberText(), NextBatchNumberText()};
    SeedKeyRandom(99);
    const QStringList again{NextKeyNumberText(), NextKeyNumberText(), NextBatchNumberText()};
    QCOMPARE(again, first);
    SeedKeyRandom(100);
    QVERIFY(QStringList({NextKeyNumberText(), NextKeyNumberText(), NextBatchNumberText()}) != first);
}

QTEST_GUILESS_MAIN(TestKeyRandom)
#include "TestKeyRandom.moc"
