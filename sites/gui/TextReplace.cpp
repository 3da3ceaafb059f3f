/*
 * Replaces text with one shared loop, ReplaceEach, behind two entry points: one returns a new
 * string, the other changes the caller's string and chooses case sensitivity by mode. A scope
 * object handles the pointer, so it is restored on every way out.
 */
#include "sites/gui/TextReplace.h"

#include "platform/core/RoutineFailure.h"
#include "platform/gui/MousePointer.h"
#include "sites/gui/ScreenUtilities.h"

namespace vorlick {

namespace {

QString ReplaceEach(QString text, const QString& find, const QString& replacement, Qt::CaseSensitivity sensitivity) {
    qsizetype from = 0;
    for (qsizetype at = text.indexOf(find, from, sensitivity); at >= 0; at = text.indexOf(find, from, sensitivity)) {
        text.replace(at, find.size(), replacement);
        // Skips the inserted text, or the loop might not end: replacing "a" by "aa" in "aa" moves
        // from to 2, then 4, and stops with "aaaa".
        from = at + replacement.size();
    }
    return text;
}

// Shows the hourglass while it lives and then puts back the pointer it found.
class HourglassWhileWorking {
public:
    // noted_ is initialised before the body runs, so it holds the earlier pointer, not the
    // hourglass.
    HourglassWhileWorking() : noted_(Screen::MousePointer()) { HourglassPointer(); }
    ~HourglassWhileWorking() {
        PassOver([this] { Screen::setMousePointer(noted_); });
    }
    HourglassWhileWorking(const HourglassWhileWorking&) = delete;
    HourglassWhileWorking& operator=(const HourglassWhileWorking&) = delete;

private:
    int noted_;
};

} // namespace

QString ReplaceText(const QString& text, const QString& find, const QString& replacement) {
    const HourglassWhileWorking hourglass;
    // An empty string is found at every position, so ReplaceEach would never finish.
    if (find.isEmpty()) {
        return text;
    }
    return ReplaceEach(text, find, replacement, Qt::CaseInsensitive);
}

void ReplaceInPlace(QString& text, const QString& find, const QString& replacement, short& compareMode) {
    if (find.isEmpty()) {
        return;
    }
    const HourglassWhileWorking hourglass;
    if (compareMode == -1) {
        compareMode = 1;
    }
    if (compareMode != 0 && compareMode != 1) {
        return; // the search cannot run with that mode; the text stays as it was
    }
    text = ReplaceEach(text, find, replacement, compareMode == 0 ? Qt::CaseSensitive : Qt::CaseInsensitive);
}

} // namespace vorlick
