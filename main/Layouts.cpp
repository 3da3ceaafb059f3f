// The two layouts of the main window and the Config button that switches between them.
#include "main/Twips.h"
#include "main/frmVorlick.h"
#include "platform/gui/ThreeDButton.h"
#include "platform/gui/ThreeDLabel.h"

#include <QAction>
#include <QMenuBar>

namespace vorlick {

namespace {

// The layouts give the window's outer size, which on the platform they were made for counted a four-pixel
// border on each side and, at the top, the border, the title bar and the menu bar. The client area below our
// own menu bar gets what is left, so the expanded layout shows its stored client area whatever frame the window
// manager draws.
constexpr int SideBordersTwips = 2 * 4 * TwipsPerPixel;
constexpr int TitleMenuAndBordersTwips = 690;

const QString ExpandedConfigCaption = QStringLiteral("        Config ");
const QString CompactConfigCaption = QStringLiteral("        Config");

void ExchangePictures(ThreeDButton* button) {
    button->setPictureDown(button->PictureHeld());
    button->setPictureHeld(button->PictureUp());
    button->setPictureUp(button->PictureDown());
}

} // namespace

int frmVorlick::menuBarHeight() const {
    return menuWidget() != nullptr ? menuWidget()->sizeHint().height() : 0;
}

void frmVorlick::setWindowSizeTwips(int widthTwips, int heightTwips) {
    const int clientWidth = PixelsFromTwips(widthTwips - SideBordersTwips);
    const int clientHeight = PixelsFromTwips(heightTwips - TitleMenuAndBordersTwips);
    // resize keeps the top-left corner where it is.
    resize(qMax(clientWidth, 1), qMax(clientHeight, 1) + menuBarHeight());
}

QSize frmVorlick::WindowSizeTwips() const {
    return QSize(width() * TwipsPerPixel + SideBordersTwips,
                 (height() - menuBarHeight()) * TwipsPerPixel + TitleMenuAndBordersTwips);
}

void frmVorlick::cmdConfig_Click() {
    // The caption's trailing blank is the only record of the layout in force.
    if (cmdConfig->Caption() == CompactConfigCaption) {
        setWindowSizeTwips(6045, 4185);
        lblStatus->setWidth(388);
        lblStatus->setHeight(28);
        cmdConfig->setCaption(ExpandedConfigCaption);
        ExchangePictures(cmdConfig);
        mnuConfig->setChecked(true);
    } else {
        setWindowSizeTwips(1935, 4500);
        lblStatus->setWidth(117);
        lblStatus->setHeight(50);
        lblStatus->setLeft(2);
        cmdConfig->setCaption(CompactConfigCaption);
        ExchangePictures(cmdConfig);
        mnuConfig->setChecked(false);
    }
}

} // namespace vorlick
