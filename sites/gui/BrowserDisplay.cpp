/*
 * Runs two link conversations with a browser through one text box, the second built from the
 * answer to the first.
 */
#include "sites/gui/BrowserDisplay.h"

#include "platform/core/Pump.h"
#include "platform/core/RoutineFailure.h"
#include "platform/gui/TextBox.h"
#include "sites/gui/frmClient.h"

namespace vorlick {

bool ShowInBrowser(const QString& application, const QString& file) {
    TextBox* conversation = frmClient::Default()->txtDDE;
    // The old link is ended before the topic and item change. A failure in this set-up is not
    // passed over but reaches the caller.
    conversation->setLinkMode(TextBox::LinkNone);
    conversation->setText(QString());
    conversation->setLinkTopic(application + QStringLiteral("|WWW_ShowFile"));
    conversation->setLinkItem(file + QStringLiteral(",text/html,") + QString::number(-1) + u',');

    if (!PassOver([&] { conversation->setLinkMode(TextBox::LinkManual); })) {
        return false;
    }
    PassOver([&] { conversation->LinkRequest(); });
    Pump();

    // The browser answers with its window's number; its first character's code is what identifies it.
    QString window;
    PassOver([&] {
        const QString answer = conversation->Text();
        if (!answer.isEmpty()) {
            window = QString::number(answer.at(0).unicode());
        }
    });
    PassOver([&] { conversation->setLinkMode(TextBox::LinkNone); });
    PassOver([&] { conversation->setLinkTopic(application + QStringLiteral("|WWW_Activate")); });
    // An answer starting with "A" gives "65,0"; without an answer the window is empty and the item
    // is ",0".
    PassOver([&] { conversation->setLinkItem(window + QStringLiteral(",0")); });
    PassOver([&] { conversation->setLinkMode(TextBox::LinkManual); });
    PassOver([&] { conversation->LinkRequest(); });
    return true;
}

} // namespace vorlick
