#pragma once

#include <QString>

namespace vorlick::ListEntries {

// What the list and combo boxes share about their entries, indexed from 0.

// Raises SubscriptOutOfRange unless the index names an entry, or is -1 ("none") where that is allowed.
void CheckIndex(int index, int count, bool noneAllowed);

// The index of the first entry equal to `text`, letters compared without regard to case; -1 when none is.
template <class TextAt> int FindExact(int count, TextAt textAt, const QString& text) {
    for (int i = 0; i < count; ++i) {
        if (textAt(i).compare(text, Qt::CaseInsensitive) == 0) {
            return i;
        }
    }
    return -1;
}

} // namespace vorlick::ListEntries
