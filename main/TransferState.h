#pragma once

#include <QtGlobal>

namespace vorlick {

// The values of the main window's TransferState.
enum TransferStateValue : qint16 {
    StateIdle = 0,        // no cycle runs
    StateConnecting = 1,  // connecting and logging in
    StateWaiting = 2,     // connected, waiting for the next check
    StateSending = 3,     // a later upload runs, to the temporary name
    StateDeleting = 4,    // the old remote file is being deleted
    StateRenaming = 5,    // the temporary file is being renamed to the final name
    StateChangingDir = 6, // changing to the remote directory after the login
    StateClosing = 7,     // Stop or closing quits the connection
    StateFirstUpload = 8, // the first upload after a connect, straight to the final name
};

} // namespace vorlick
