#include "sites/core/KeyRandom.h"

#include <QRandomGenerator>

#include <cmath>

namespace vorlick {

namespace {

QRandomGenerator& generator() {
    static QRandomGenerator seededOnce(QRandomGenerator::system()->generate());
    return seededOnce;
}

} // namespace

float NextRandomValue() {
    // 24 bits are all a float's mantissa holds, so every value is exact and the largest is 1 - 2^-24, never 1.
    return float(generator().generate() >> 8) / float(1 << 24);
}

QString NextKeyNumberText() {
    return QString::number(int(std::floor(10000.0 * double(NextRandomValue()))));
}

QString NextBatchNumberText() {
    return BatchNumberText(NextRandomValue());
}

QString BatchNumberText(float value) {
    return QString::number(double(value), 'G', 15);
}

void SeedKeyRandom(quint32 seed) {
    generator().seed(seed);
}

} // namespace vorlick
