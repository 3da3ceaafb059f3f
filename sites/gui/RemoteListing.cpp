#include "sites/gui/RemoteListing.h"

#include "platform/core/RoutineFailure.h"
#include "platform/ftp/FtpControl.h"
#include "platform/gui/ListBox.h"
#include "sites/core/ListingParser.h"
#include "sites/core/ModuleValues.h"
#include "sites/core/RemotePaths.h"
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
    for (ListBox* list :
         {client->RemoteDirList, client->RemoteDirListSize, client->remoteDirListDate, client->RemoteDirListKind,
          client->RemoteFileList, client->RemoteFileListSize, client->RemoteFileListDate})
        list->Clear();

    // The entries go into the lists in one step per list at the end, or wherever a failure ends the listing, so
    // that the lists always hold what was read so far.
    struct Table {
        ListBox* names;
        ListBox* sizes;
        ListBox* dates;
        ListBox* kinds; // none for the files, which are never links
        QStringList nameTexts = {}, sizeTexts = {}, dateTexts = {}, kindTexts = {};
        ~Table() {
            names->AddItems(nameTexts);
            sizes->AddItems(sizeTexts);
            dates->AddItems(dateTexts);
            if (kinds)
                kinds->AddItems(kindTexts);
        }
    };
    Table folders{client->RemoteDirList, client->RemoteDirListSize, client->remoteDirListDate,
                  client->RemoteDirListKind};
    Table files{client->RemoteFileList, client->RemoteFileListSize, client->RemoteFileListDate, nullptr};
    auto take = [&](const QString& line) {
        std::optional<ListingEntry> entry = ParseListingLine(line);
        if (!entry)
            return;
        Table& table = entry->folder ? folders : files;
        table.nameTexts << std::move(entry->name);
        table.sizeTexts << std::move(entry->size);
        table.dateTexts << std::move(entry->date);
        table.kindTexts << QString(QLatin1Char(entry->kind));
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

QString ConfirmRemoteFolder(const QString& expected) {
    const QString current = frmClient::Default()->FtpClient1->RemoteDir();
    if (!SameRemoteFolder(current, expected))
        RaiseFailure(Failure::PathNotFound, QStringLiteral("The server is not in the folder %1").arg(expected));
    return current;
}

QString ReadConfirmedListing(const QString& folder) {
    ReadRemoteListing(folder);
    return ConfirmRemoteFolder(folder);
}

} // namespace vorlick
