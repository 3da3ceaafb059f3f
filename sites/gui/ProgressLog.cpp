/*
 * Reports progress in two default windows: a label that each message overwrites and a log list
 * that keeps growing.
 */
#include "sites/gui/ProgressLog.h"

#include "platform/gui/Label.h"
#include "platform/gui/ListView.h"
#include "sites/gui/frmClient.h"
#include "sites/gui/frmProgress.h"

namespace vorlick {

void SetProgressText(const QString& text) {
    Label* label = frmProgress::Default()->Label1;
    label->setCaption(text);
    label->Refresh();
}

void AddLogLine(const QString& line) {
    ListItemCollection log = frmClient::Default()->ListView4->ListItems();
    log.Add().setText(line);
    // Positions count from 1, so Count() is the line just added.
    log.Item(log.Count()).EnsureVisible();
}

} // namespace vorlick
