/*
 * Rejects a server's name in any refused form before FtpLocalName converts it, so the conversion
 * receives only a non-empty single path part that is no dot entry.
 */
#include "sites/core/LocalName.h"

#include "platform/core/RoutineFailure.h"
#include "platform/ftp/FtpErrors.h"
#include "platform/ftp/FtpNames.h"

namespace vorlick {

QString LocalNameOf(const QString& remoteName) {
    if (remoteName.isEmpty() || remoteName == QLatin1String(".") || remoteName == QLatin1String("..") ||
        remoteName.contains(QLatin1Char('/')) || remoteName.contains(QChar(u'\0')))
        RaiseFailure(int(FtpError::LocalNameRefused), ftpErrorText(FtpError::LocalNameRefused));
    return FtpLocalName(remoteName);
}

} // namespace vorlick
