// Photographs the splash at a few frames, the About box and the hidden window, headless, into PNG files, so the
// scenes can be looked at without a screen. Usage: vorlick_screenshots <output folder>.

#include "platform/gui/ImageControl.h"
#include "windows/Splash.h"
#include "windows/frmAbout.h"
#include "windows/frmEasterEgg.h"

#include <QApplication>
#include <QDir>
#include <QTextStream>
#include <QTimer>

using namespace vorlick;

namespace {

QString OutputFolder;

void Save(QWidget* window, const QString& name) {
    const QString path = QDir(OutputFolder).filePath(name);
    if (!window->grab().save(path, "PNG")) {
        QTextStream(stderr) << "cannot write " << path << "\n";
        std::exit(1);
    }
}

} // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    OutputFolder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screenshots");
    QDir().mkpath(OutputFolder);

    // Splash: driven tick by tick, photographed after the ticks that set frames 0, 2, 4, 9, 12 and 17.
    Splash::ShowMainWindow = [] {};
    Splash* splash = Splash::DefaultInstance();
    splash->Timer1->stop();
    splash->show();
    for (int frame = 0; frame <= 17; ++frame) {
        splash->Timer1_Timer();
        if (frame == 0 || frame == 2 || frame == 4 || frame == 9 || frame == 12 || frame == 17) {
            Save(splash, QStringLiteral("splash_frame%1.png").arg(frame, 2, 10, QLatin1Char('0')));
        }
    }
    splash->close();

    frmAbout* about = frmAbout::DefaultInstance(nullptr, {[] { return QStringLiteral("workstation-7.example.org"); },
                                                          [] { return QStringLiteral("192.168.10.27"); }});
    about->show();
    Save(about, QStringLiteral("about.png"));

    // The hidden window after its growth and a few hundred frames of its orbit.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        frmEasterEgg* egg = frmEasterEgg::HasDefaultInstance() ? frmEasterEgg::DefaultInstance() : nullptr;
        if (egg != nullptr && egg->orbitFrames() >= 400) {
            Save(egg, QStringLiteral("hidden_window.png"));
            egg->imgMove_Click();
        }
    });
    poll.start(5);
    frmEasterEgg::ShowModal(about);
    about->close();
    return 0;
}
