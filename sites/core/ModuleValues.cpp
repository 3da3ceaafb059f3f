/*
 * Gives the shared variables their storage and starting values: both history guards begin armed,
 * everything else at zero or off.
 */
#include "sites/core/ModuleValues.h"

namespace vorlick {

int ActivePane = 0;
bool BatchMode = false;
bool DeleteMode = false;
int SendBufferBytes = 0;
int ReceiveBufferBytes = 0;
int SiteFtpError = 0;
int SelectedCount = 0;
bool LocalHistoryArmed = true;
bool RemoteHistoryArmed = true;
int RenameState = 0;
qint64 DownloadTotal = 0;
qint64 BytesTransferred = 0;

} // namespace vorlick
