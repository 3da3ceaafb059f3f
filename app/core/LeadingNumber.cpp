#include "app/core/LeadingNumber.h"

#include <QByteArrayView>

#include <cmath>
#include <string>

namespace vorlick {

namespace {

// Blanks, tabs and line feeds never end a number: "1 2" is twelve.
std::string WithoutBlanks(QStringView value) {
    std::string out;
    out.reserve(value.size());
    for (QChar c : value) {
        if (c == u' ' || c == u'\t' || c == u'\n') {
            continue;
        }
        // Anything outside ASCII cannot continue a number; a marker keeps it from joining its neighbours.
        out.push_back(c.unicode() < 128 ? static_cast<char>(c.unicode()) : '\x7f');
    }
    return out;
}

double RadixNumber(const std::string& text, size_t pos, int radix) {
    double result = 0;
    for (; pos < text.size(); ++pos) {
        const char c = text[pos];
        int digit = -1;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        } else if (c >= 'A' && c <= 'F') {
            digit = c - 'A' + 10;
        }
        if (digit < 0 || digit >= radix) {
            break;
        }
        result = result * radix + digit;
    }
    return result;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

double LeadingNumber(QStringView value) {
    const std::string text = WithoutBlanks(value);
    if (text.size() >= 2 && text[0] == '&') {
        const char prefix = text[1];
        if (prefix == 'H' || prefix == 'h') {
            return RadixNumber(text, 2, 16);
        }
        if (prefix == 'O' || prefix == 'o') {
            return RadixNumber(text, 2, 8);
        }
        return 0;
    }

    // Take the longest prefix that forms sign, digits, one point and an exponent with at least one digit.
    size_t pos = 0;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        ++pos;
    }
    size_t digits = 0;
    while (pos < text.size() && IsDigit(text[pos])) {
        ++pos;
        ++digits;
    }
    if (pos < text.size() && text[pos] == '.') {
        ++pos;
        while (pos < text.size() && IsDigit(text[pos])) {
            ++pos;
            ++digits;
        }
    }
    if (digits == 0) {
        return 0;
    }
    size_t end = pos;
    if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
        size_t exp = pos + 1;
        if (exp < text.size() && (text[exp] == '+' || text[exp] == '-')) {
            ++exp;
        }
        if (exp < text.size() && IsDigit(text[exp])) {
            while (exp < text.size() && IsDigit(text[exp])) {
                ++exp;
            }
            end = exp;
        }
    }
    // The byte conversion ignores the locale: a comma is never the decimal point here.
    const double number = QByteArrayView(text.data(), qsizetype(end)).toDouble();
    // An exponent too large for a double is no usable number.
    return std::isfinite(number) ? number : 0;
}

QString NumberText(double number) {
    if (number == 0) {
        return QStringLiteral("0"); // also for -0
    }
    return QString::number(number, 'g', 15);
}

double RoundHalfEven(double number) {
    return std::nearbyint(number);
}

} // namespace vorlick
