#pragma once

namespace vorlick {

// Connects FtpClient1 to the site or the user account selected in the site manager's tree, set up from the options
// window and the site's settings, reporting each step in the progress window; on success the remote pane lists
// the site's remote folder, the site manager and the progress window hide and Connect gives way to Disconnect;
// after a failure both stay up, the progress window with its message. Every failing step is passed over. With
// anything but a site or a user selected (the root, a setting, a password, a folder of sites, or nothing), there is
// nothing to connect to: a message says so and nothing changes.
void ConnectSite();

// Closes the connection, when one is open, says "Disconnected" and empties the remote history and pane.
void DisconnectSite();

} // namespace vorlick
