#pragma once

#include "platform/core/RoutineFailure.h"

#include <utility>

namespace vorlick::test {

// The number of the failure a step raises, 0 when it raises none.
template <class Step> int FailureOf(Step&& step) {
    try {
        std::forward<Step>(step)();
    } catch (const RoutineFailure& failure) {
        return failure.number();
    }
    return 0;
}

} // namespace vorlick::test
