#pragma once

#include <QString>
#include <QtGlobal>

namespace vorlick {

// The random numbers in the keys of the batch tree, all drawn from one generator that is seeded once, when it is
// first used. Seeding it again from the clock before each draw would give every draw within one tick of the clock
// the same number: a file's size and date keys, and the keys of equal names in sibling folders, would then meet
// every time instead of once in 10,000, and two batches made in one go would share a key.

// The next value from 0 up to but excluding 1, in single precision.
float NextRandomValue();

// The whole part of 10,000 times the next value, 0 to 9,999, as decimal digits without blanks: the number in the
// keys of the folder walks' size and date nodes.
QString NextKeyNumberText();

// The next value widened to double precision and written as numbers are written for the user, with at most 15
// significant digits and a point ("0.705547511577606"; a value under 0.0001 in the exponent form "1.52587890625E-05"):
// the number after a batch node's "R".
QString NextBatchNumberText();

// The text form of NextBatchNumberText for a given value.
QString BatchNumberText(float value);

// For tests: the generator starts its sequence again from this seed. The program never calls it.
void SeedKeyRandom(quint32 seed);

} // namespace vorlick
