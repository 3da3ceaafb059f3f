#pragma once

namespace vorlick {

// Fills the choice lists of frmSchedule: the numbers 1 to 99 in each number list, the occurrences, the ordinals and
// the weekdays, each list at its first entry ("Per Second" for the occurrence). A second run adds everything again.
void FillScheduleLists();

} // namespace vorlick
