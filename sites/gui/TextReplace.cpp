#include "sites/gui/TextReplace.h"

#include "platform/core/RoutineFailure.h"
#include "platform/gui/MousePointer.h"
#include "sites/gui/ScreenUtilities.h"

namespace vorlick {

namespace {

// The result is built in one pass: replacing each match inside the text would move all the text after it, once per
// match. The search goes on in the original text right after each match, which is where it would go on after the
// inserted replacement, so a replacement is never searched.
QString ReplaceEach(const QString& text, const QString& find, const QString& replacement,
                    Qt::CaseSensitivity sensitivity) {
    qsizetype at = text.indexOf(find, 0, sensitivity);
    if (at < 0)
        return text;
    const QStringView source(text);
    QString result;
    result.reserve(text.size());
    qsizetype from = 0;
    for (; at >= 0; at = text.indexOf(find, from, sensitivity)) {
        result.append(source.sliced(from, at - from));
        result.append(replacement);
        from = at + find.size();
    }
    result.append(source.sliced(from));
    return result;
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
