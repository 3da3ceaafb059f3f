/*
 * Lets an index from 0 to count - 1 pass; in an empty list only a permitted -1 does.
 */
#include "platform/gui/ListEntries.h"

#include "platform/core/RoutineFailure.h"

namespace vorlick::ListEntries {

void CheckIndex(int index, int count, bool noneAllowed) {
    if ((index == -1 && noneAllowed) || (index >= 0 && index < count)) {
        return;
    }
    RaiseFailure(Failure::SubscriptOutOfRange, QStringLiteral("There is no list entry %1.").arg(index));
}

} // namespace vorlick::ListEntries
