#include "sites/gui/RemoteListing.h"

#include "platform/ftp/FtpControl.h"
#include "platform/gui/ListBox.h"
#include "sites/core/ListingParser.h"
#include "sites/core/ModuleValues.h"
#include "sites/gui/frmClient.h"

namespace vorlick {

namespace {

// The most bytes one read of the listing may return; a longer line comes in several reads.
constexpr int ListingReadBytes = 512;

} // namespace

void ReadRemoteListing(const QString& folder) {
    frmClient* client = frmClient::Default();
    FtpControl& ftp = *client->FtpClient1;
    ftp.ChangeDirectory(folder);
    ftp.FileList(QString(), true);
    for (ListBox* list : {client->RemoteDirList, client->RemoteDirListSize, client->remoteDirListDate,
                          client->RemoteFileList, client->RemoteFileListSize, client->RemoteFileListDate})
        list->Clear();

    auto take = [client](const QString& line) {
        const std::optional<ListingEntry> entry = ParseListingLine(line);
        if (!entry)
            return;
        if (entry->folder) {
            client->RemoteDirList->AddItem(entry->name);
            client->RemoteDirListSize->AddItem(entry->size);
            client->remoteDirListDate->AddItem(entry->date);
        } else {
            client->RemoteFileList->AddItem(entry->name);
            client->RemoteFileListSize->AddItem(entry->size);
            client->RemoteFileListDate->AddItem(entry->date);
        }
    };
    ListingLineJoiner lines;
    for (;;) {
        ftp.setRecvLen(ListingReadBytes);
        const QString piece = ftp.RecvData();
        if (ftp.RecvLen() == 0)
            break;
        if (const std::optional<QString> line = lines.addPiece(piece))
            take(*line);
    }
    if (const std::optional<QString> line = lines.finish())
        take(*line);

    ftp.CloseFile();
    ftp.setSendLen(SendBufferBytes);
    ftp.setRecvLen(ReceiveBufferBytes);
}

} // namespace vorlick
