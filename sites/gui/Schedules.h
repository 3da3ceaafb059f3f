#pragma once

namespace vorlick {

// Fills the choice lists of frmSchedule: the numbers 1 to 99 in each number list, the occurrences, the ordinals and
// the weekdays, each list at its first entry ("Per Second" for the occurrence). A second run adds everything again.
void FillScheduleLists();

// Goes once through the schedules of frmSchedule's lvwSchedule at the clock's present moment: a schedule due within
// its period gets its next run moved on from now by its interval, the mark 5 and the upload of its file through
// frmClient's FtpClient1 (the file at the item's path, a bare name taken in the current folder, sent under its last
// part into the current remote folder); one whose next run lies outside its period gets the mark 6. Nothing is caught:
// an unreadable date, a count too large or a failed upload ends it at that schedule.
void RunSchedule();

} // namespace vorlick
