#pragma once

#include <QString>

namespace vorlick {

// The number a value starts with, read the way the stored settings and server listings were always read:
// blanks, tabs and line feeds are skipped wherever they stand, then an optional sign, digits, one decimal point
// and an exponent, or the prefixes &H (hexadecimal) and &O (octal). A value that does not start with a number
// gives 0; so does one whose number cannot be represented.
double LeadingNumber(QStringView value);

// The shortest decimal text of a number, without a leading blank: 5 gives "5", 2.5 gives "2.5".
QString NumberText(double number);

// Rounding as the original arithmetic did it: halves go to the even neighbour (2.5 gives 2, 3.5 gives 4).
double RoundHalfEven(double number);

} // namespace vorlick
