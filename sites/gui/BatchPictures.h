#pragma once

#include <QIcon>
#include <QList>

namespace vorlick {

// The picture list of the batch tree tvwAdd and of the schedule list lvwSchedule, which share their numbers: the
// batch tree's folder (1), file (2), size (3) and date (4) nodes, and the schedule marks "has run" (5) and "next run
// outside its period" (6). The pictures are those resources/tools/DrawSitePictures.cpp draws, built into the
// program.
QList<QIcon> BatchPictures();

} // namespace vorlick
