#pragma once

#include <QPointer>

namespace vorlick {

// The one default instance of a window class: created on first use, gone after ReleaseDefault (or when something
// else deletes it), after which the next use creates a fresh one.
template <class Window> class DefaultInstance {
public:
    static Window* Default() {
        if (instance().isNull()) {
            instance() = new Window();
        }
        return instance().data();
    }
    static bool HasDefault() { return !instance().isNull(); }
    static void ReleaseDefault() { delete instance().data(); }

private:
    static QPointer<Window>& instance() {
        static QPointer<Window> one;
        return one;
    }
};

} // namespace vorlick
