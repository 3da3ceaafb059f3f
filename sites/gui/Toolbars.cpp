/*
 * Builds the toolbars of the client window and the site manager from constant tables. For each
 * window one table pairs picture keys with bitmap files and another lists the buttons in order;
 * BuildToolbar loads the pictures into the window's image list, attaches the list and then adds
 * the buttons. The key string is the link between them: a button finds its picture by having the
 * same key. Nothing is caught, so a failure, for instance on a picture, ends the whole build at
 * that row.
 */
#include "sites/gui/Toolbars.h"

#include "app/core/Paths.h"
#include "app/core/ProgramFolder.h"
#include "platform/gui/ImageList.h"
#include "platform/gui/Picture.h"
#include "platform/gui/Toolbar.h"
#include "sites/gui/frmClient.h"
#include "sites/gui/frmSites.h"

#include <span>

namespace vorlick {

namespace {

// The key is the name the picture gets in the image list, and the file is a bare name in the
// images folder. Both are read as Latin-1, so they must stay within that character set.
struct PictureRow {
    const char* key;
    const char* file;
};

// A row with no key is a separator.
struct ButtonRow {
    // Serves twice, as the button's own key and as the key of its picture, so changing it means
    // changing the picture row as well.
    const char* key;
    ButtonStyle style;
    const char* tip;
};

constexpr ButtonRow Separator{nullptr, SeparatorStyle, nullptr};

// Holds a picture for every key used in ClientButtons; a new button there needs a row here too.
// The order of these rows does not matter to the buttons, which look pictures up by key.
const PictureRow ClientPictures[] = {
    {"connect", "connect-up.bmp"},
    {"disconnect", "discnect-up.bmp"},
    {"site manager", "sitemanag-up.bmp"},
    {"configuration", "configure-up.bmp"},
    {"upload", "upload-up.bmp"},
    {"download", "dnload-up.bmp"},
    {"batch schedule", "batchsched-up.bmp"},
    {"add batch", "addbatch-up.bmp"},
    {"batch compare", "batch compare-up.bmp"},
    {"batch start", "batch start-up.bmp"},
    {"small", "ico-sml-up.bmp"},
    {"large", "ico-lge-up.bmp"},
    {"list", "ico-list-up.bmp"},
    {"details", "ico-det-up.bmp"},
    {"rename", "rename-up.bmp"},
    {"delete", "delete-up.bmp"},
    {"binary", "t-binary-up.bmp"},
    {"text", "t-asci1-up.bmp"},
    {"external", "ext transfer-up.bmp"},
    {"stop", "stop-up.bmp"},
};

// Rows are added from top to bottom, so this is the order on the toolbar. The GroupStyle rows form
// two sets, the four icon views and the two transfer types, with separators around each; keep a
// set's rows together when adding buttons.
const ButtonRow ClientButtons[] = {
    {"connect", PushStyle, "Connect"},
    {"disconnect", PushStyle, "Disconnect"},
    Separator,
    {"site manager", PushStyle, "Site Manager"},
    {"configuration", PushStyle, "Configure"},
    Separator,
    {"upload", PushStyle, "Upload"},
    {"download", PushStyle, "Download"},
    Separator,
    {"batch schedule", PushStyle, "Batch Schedule"},
    {"add batch", PushStyle, "Add batch"},
    {"batch compare", PushStyle, "Recurse batch"},
    {"batch start", CheckStyle, "Start/stop batch"},
    Separator,
    {"small", GroupStyle, "Small icons"},
    {"large", GroupStyle, "Large icons"},
    {"list", GroupStyle, "List"},
    {"details", GroupStyle, "Details"},
    Separator,
    {"rename", PushStyle, "Rename"},
    {"delete", PushStyle, "Delete"},
    Separator,
    {"binary", GroupStyle, "Binary transfer"},
    {"text", GroupStyle, "ASCII transfer"},
    Separator,
    {"external", CheckStyle, "External transfer"},
    {"stop", PushStyle, "Stop transfer"},
};

// These go into the site manager's own image list, so "connect" may appear here as well as in
// ClientPictures.
const PictureRow SitesPictures[] = {
    {"connect", "connect-up.bmp"},
    {"open", "open-up.bmp"},
    {"save", "save-up.bmp"},
    {"remove", "delete-up.bmp"},
    {"folder", "add folder-up.bmp"},
    {"host", "add host-up.bmp"},
    {"user", "add user-up.bmp"},
    {"password", "add psswrd-up.bmp"},
    {"local", "add local directory-up.bmp"},
    {"remote", "add remote directory-up.bmp"},
    {"port", "add portnum-up.bmp"},
    {"comment", "add comment-up.bmp"},
    {"anonemail", "add anonemail-up.bmp"},
    {"close", "close-up.bmp"},
};

// Every key here except the separators' null has its row in SitesPictures; "remove" uses the
// delete bitmap under its own key.
const ButtonRow SitesButtons[] = {
    Separator,
    {"connect", PushStyle, "Connect"},
    Separator,
    {"open", PushStyle, "Open"},
    {"save", PushStyle, "Save"},
    Separator,
    {"folder", PushStyle, "Add folder"},
    {"host", PushStyle, "Add host"},
    {"user", PushStyle, "Add user"},
    {"password", PushStyle, "Add password"},
    {"local", PushStyle, "Add local directory"},
    {"remote", PushStyle, "Add remote directory"},
    {"port", PushStyle, "Add port number"},
    {"comment", PushStyle, "Add comment"},
    {"anonemail", PushStyle, "Add anonymous email address"},
    Separator,
    {"remove", PushStyle, "Remove"},
    {"close", PushStyle, "Close site manager"},
};

// Each picture is read when its row is reached, so a failure leaves the rows before it in the list.
void LoadPictures(ImageList& list, std::span<const PictureRow> rows, const QString& folder) {
    for (const PictureRow& row : rows) {
        // The folder and file name are simply joined, so the folder must already end with a
        // separator.
        list.ListImages().Add(QLatin1String(row.key), LoadPicture(folder + QLatin1String(row.file)));
    }
}

void AddButtons(Toolbar& toolbar, std::span<const ButtonRow> rows) {
    for (const ButtonRow& row : rows) {
        if (row.key == nullptr) {
            // A separator gets an empty key, picture and tip, and the loop moves on before a tip
            // is set.
            toolbar.Buttons().Add(std::nullopt, QString(), QString(), SeparatorStyle, QString());
            continue;
        }
        // Every button's picture carries its own key.
        const QString key = QLatin1String(row.key);
        // The caption is left empty, so the tip set below is what names the button in words.
        ToolbarButton& button = toolbar.Buttons().Add(std::nullopt, key, QString(), row.style, key);
        button.setToolTipText(QLatin1String(row.tip));
        // Reads the tip back from the button, so it has to come after the tip is set.
        button.setDescription(button.ToolTipText());
    }
}

// The list is complete before it is attached, and attached before the first button names a picture.
void BuildToolbar(ImageList& list, Toolbar& toolbar, std::span<const PictureRow> pictures,
                  std::span<const ButtonRow> buttons, const QString& folder) {
    LoadPictures(list, pictures, folder);
    toolbar.setImageList(&list);
    AddButtons(toolbar, buttons);
}

} // namespace

// Ends with a separator, as LoadPictures needs, and starts from the program's folder, so the
// current folder has no effect on where the pictures are found.
QString PictureFolder() {
    return ProgramFolder() + LocalSeparator + QStringLiteral("images") + LocalSeparator;
}

// The client's toolbar is finished first, so a failure there leaves the site manager's untouched.
// Neither the image lists nor the toolbars are cleared, so a second run would go through all rows
// again on top of the first.
void BuildToolbars() {
    const QString folder = PictureFolder();
    frmClient* client = frmClient::Default();
    BuildToolbar(*client->imlToolbar, *client->Toolbar1, ClientPictures, ClientButtons, folder);
    frmSites* sites = frmSites::Default();
    BuildToolbar(*sites->imlToolbar, *sites->Toolbar1, SitesPictures, SitesButtons, folder);
}

} // namespace vorlick
