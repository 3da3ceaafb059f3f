// Draws the main window's pictures and writes them as PNG files into the folder given as the only argument
// (resources/main). Run it again after changing a drawing, then commit the files it wrote.
#include <QColor>
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QTransform>
#include <QtMath>

#include <cstdio>

namespace {

const QColor Face(0xC0, 0xC0, 0xC0);

// The sixteen colours the small button pictures are limited to.
QList<QRgb> ClassicPalette() {
    return {qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
            qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
            qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
            qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255)};
}

QImage Canvas(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Face);
    return image;
}

bool Save(const QImage& image, const QString& folder, const char* name, bool sixteenColours) {
    const QImage reduced = sixteenColours
                               ? image.convertToFormat(QImage::Format_Indexed8, ClassicPalette(), Qt::ThresholdDither)
                               : image.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither);
    const QString path = QDir(folder).filePath(QLatin1String(name) + QStringLiteral(".png"));
    if (!reduced.save(path, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

QPolygonF Octagon(QRectF box) {
    const double cut = box.width() * 0.29;
    return QPolygonF({QPointF(box.left() + cut, box.top()), QPointF(box.right() - cut, box.top()),
                      QPointF(box.right(), box.top() + cut), QPointF(box.right(), box.bottom() - cut),
                      QPointF(box.right() - cut, box.bottom()), QPointF(box.left() + cut, box.bottom()),
                      QPointF(box.left(), box.bottom() - cut), QPointF(box.left(), box.top() + cut)});
}

QImage Sign(const QColor& colour, const QString& word, int letterPixels) {
    QImage image = Canvas(20, 18);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, 1));
    p.setBrush(colour);
    p.drawPolygon(Octagon(QRectF(1.5, 0.5, 17, 17)));
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(letterPixels);
    font.setBold(true);
    // Letters this small stay legible in sixteen colours only when drawn without smoothing.
    font.setStyleStrategy(QFont::NoAntialias);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(1, 0, 19, 18), Qt::AlignCenter, word);
    return image;
}

// Four letters do not fit an 18-pixel sign in any font: STOP is set in hand-made 3-by-5 pixel letters.
QImage StopSign() {
    QImage image = Sign(QColor(255, 0, 0), QString(), 5);
    const char* letters[4][5] = {{"###", "#..", "###", "..#", "###"},
                                 {"###", ".#.", ".#.", ".#.", ".#."},
                                 {"###", "#.#", "#.#", "#.#", "###"},
                                 {"###", "#.#", "###", "#..", "#.."}};
    for (int letter = 0; letter < 4; ++letter) {
        for (int row = 0; row < 5; ++row) {
            for (int column = 0; column < 3; ++column) {
                if (letters[letter][row][column] == '#') {
                    image.setPixel(3 + letter * 4 + column, 7 + row, qRgb(255, 255, 255));
                }
            }
        }
    }
    return image;
}

QImage Bolt() {
    QImage image = Canvas(20, 18);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(128, 128, 0), 1));
    p.setBrush(QColor(255, 255, 0));
    p.drawPolygon(QPolygonF({QPointF(12, 0.5), QPointF(4, 10), QPointF(9, 10), QPointF(6, 17.5), QPointF(16, 7),
                             QPointF(11, 7), QPointF(14, 0.5)}));
    return image;
}

// A screwdriver and a hammer crossed, in the 12 pixels starting at `left`.
void Tools(QPainter& p, double left) {
    p.save();
    p.translate(left, 0);
    p.setRenderHint(QPainter::Antialiasing);
    // Screwdriver: red handle low left, grey shaft up to the right.
    p.setPen(QPen(QColor(128, 128, 128), 1.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(5, 11), QPointF(11, 2));
    p.setPen(QPen(QColor(128, 0, 0), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(2, 16), QPointF(5, 11));
    // Hammer: brown handle low right, dark head up left.
    p.setPen(QPen(QColor(128, 128, 0), 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(10, 16), QPointF(4, 5));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0));
    QTransform turn;
    turn.translate(4, 4.5);
    turn.rotate(-30);
    p.setTransform(turn, true);
    p.drawRect(QRectF(-4, -1.5, 8, 3.5));
    p.restore();
}

QImage ToolsWithTriangle(bool pointingLeft) {
    QImage image = Canvas(20, 18);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 0.8));
    if (pointingLeft) {
        p.setBrush(QColor(255, 0, 0));
        p.drawPolygon(QPolygonF({QPointF(0.5, 9), QPointF(7, 3), QPointF(7, 15)}));
        Tools(p, 8);
    } else {
        Tools(p, 0);
        p.setBrush(QColor(0, 255, 0));
        p.drawPolygon(QPolygonF({QPointF(19.5, 9), QPointF(13, 3), QPointF(13, 15)}));
    }
    return image;
}

// An open yellow folder under a curved arrow; `wide` opens the folder further and lets the arrow reach further.
QImage FolderUnderArrow(bool wide) {
    QImage image = Canvas(20, 18);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Folder back with its tab.
    p.setPen(QPen(QColor(128, 128, 0), 1));
    p.setBrush(QColor(128, 128, 0));
    p.drawPolygon(QPolygonF({QPointF(1.5, 8.5), QPointF(4, 8.5), QPointF(5, 7.5), QPointF(9, 7.5), QPointF(9, 9),
                             QPointF(16.5, 9), QPointF(16.5, 16.5), QPointF(1.5, 16.5)}));
    // Open front flap, tilted further for the wide picture.
    const double lift = wide ? 4.5 : 2.5;
    p.setPen(QPen(Qt::black, 0.8));
    p.setBrush(QColor(255, 255, 0));
    p.drawPolygon(QPolygonF(
        {QPointF(1.5, 16.5), QPointF(4.5, 11.5 - lift + 2.5), QPointF(19.0, 11.5 - lift + 2.5), QPointF(16.5, 16.5)}));
    // Curved arrow from the upper left, over the folder, into it.
    const double reach = wide ? 16.5 : 13.5;
    QPainterPath arc;
    arc.moveTo(2.5, 7);
    arc.cubicTo(3.5, 0.5, reach - 2, 0.5, reach, 5);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0, 0, 128), 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(arc);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 128));
    p.drawPolygon(QPolygonF({QPointF(reach - 3, 4.5), QPointF(reach + 2.5, 4), QPointF(reach, 8.5)}));
    return image;
}

enum class EmblemState { AtRest, InMotion, Flash };

// The emblem: a small field cannon on a wooden carriage. In motion it recoils, its wheel turned and smoke at
// the muzzle; with the flash a bright burst leaves the muzzle.
void DrawEmblem(QPainter& p, EmblemState state, bool flat = false) {
    p.setRenderHint(QPainter::Antialiasing, !flat);
    const bool moving = state != EmblemState::AtRest;
    const double recoil = moving ? -5 : 0;

    // Ground.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(96, 128, 64));
    p.drawRect(QRectF(0, 56, 91, 10));
    p.setBrush(QColor(72, 100, 48));
    p.drawRect(QRectF(0, 56, 91, 1.5));

    if (moving) {
        // Dust thrown up behind the wheel by the recoil.
        p.setBrush(QColor(176, 160, 128));
        p.drawEllipse(QRectF(2, 48, 12, 8));
        p.drawEllipse(QRectF(8, 51, 10, 6));
        // Speed strokes.
        p.setPen(QPen(QColor(96, 96, 96), 1.2, Qt::SolidLine, Qt::RoundCap));
        for (int i = 0; i < 3; ++i) {
            p.drawLine(QPointF(44 + recoil, 30 + 4 * i), QPointF(54 + recoil, 30 + 4 * i));
        }
        p.setPen(Qt::NoPen);
    }

    p.save();
    p.translate(recoil, 0);
    // Carriage trail running down to the ground at the left.
    p.setBrush(QColor(128, 72, 24));
    p.setPen(QPen(QColor(72, 40, 8), 1));
    p.drawPolygon(QPolygonF({QPointF(14, 55), QPointF(20, 55), QPointF(44, 38), QPointF(40, 33)}));

    // Barrel, raised towards the upper right.
    p.save();
    p.translate(40, 35);
    p.rotate(-18);
    QLinearGradient metal(0, -6, 0, 6);
    metal.setColorAt(0, QColor(160, 160, 176));
    metal.setColorAt(0.5, QColor(64, 64, 80));
    metal.setColorAt(1, QColor(24, 24, 32));
    if (flat) {
        p.setBrush(QColor(0, 0, 0));
    } else {
        p.setBrush(metal);
    }
    p.setPen(QPen(QColor(16, 16, 24), 1));
    QPainterPath barrel;
    barrel.moveTo(-8, -6);
    barrel.lineTo(34, -4);
    barrel.lineTo(34, 4);
    barrel.lineTo(-8, 6);
    barrel.arcTo(QRectF(-14, -6, 12, 12), 270, -180);
    p.drawPath(barrel);
    p.drawRect(QRectF(32, -5, 4, 10)); // muzzle ring
    p.restore();

    // Spoked wheel.
    const QPointF hub(40, 44);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(72, 40, 8), 3));
    p.drawEllipse(hub, 11, 11);
    p.setPen(QPen(QColor(128, 72, 24), 1.6));
    const double turn = moving ? 22.5 : 0;
    for (int spoke = 0; spoke < 8; ++spoke) {
        const double angle = qDegreesToRadians(turn + spoke * 45.0);
        p.drawLine(hub, hub + QPointF(10 * std::cos(angle), 10 * std::sin(angle)));
    }
    p.setBrush(QColor(40, 40, 40));
    p.setPen(Qt::NoPen);
    p.drawEllipse(hub, 2.5, 2.5);
    p.restore();

    // Where the muzzle is: the barrel's end, turned by the raise.
    const double raise = qDegreesToRadians(-18.0);
    const QPointF muzzle(40 + recoil + 36 * std::cos(raise), 35 + 36 * std::sin(raise));
    if (moving) {
        p.setBrush(QColor(224, 224, 224, 220));
        p.drawEllipse(QRectF(muzzle.x() + 1, muzzle.y() - 6, 9, 8));
        p.drawEllipse(QRectF(muzzle.x() + 6, muzzle.y() - 11, 8, 7));
    }
    if (state == EmblemState::Flash) {
        QRadialGradient glow(muzzle + QPointF(6, -2), 14);
        glow.setColorAt(0, QColor(255, 255, 255));
        glow.setColorAt(0.35, QColor(255, 255, 96));
        glow.setColorAt(0.75, QColor(255, 128, 0, 200));
        glow.setColorAt(1, QColor(255, 64, 0, 0));
        if (flat) {
            p.setBrush(QColor(255, 255, 0));
        } else {
            p.setBrush(glow);
        }
        QPolygonF burst;
        const QPointF centre = muzzle + QPointF(6, -2);
        for (int ray = 0; ray < 16; ++ray) {
            const double angle = qDegreesToRadians(ray * 22.5);
            const double length = ray % 2 == 0 ? 14 : 6;
            burst << centre + QPointF(length * std::cos(angle), length * std::sin(angle));
        }
        p.drawPolygon(burst);
    }
}

QImage Emblem(EmblemState state) {
    QImage image = Canvas(91, 66);
    QPainter p(&image);
    // Sky above the ground.
    QLinearGradient sky(0, 0, 0, 56);
    sky.setColorAt(0, QColor(96, 144, 208));
    sky.setColorAt(1, QColor(200, 224, 240));
    p.fillRect(QRect(0, 0, 91, 56), sky);
    DrawEmblem(p, state);
    return image;
}

QImage ProgramIcon() {
    // The cannon firing, drawn in flat colours at a scale that fits it into 32 pixels.
    QImage icon = Canvas(32, 32);
    QPainter p(&icon);
    p.fillRect(icon.rect(), QColor(0, 255, 255));
    p.scale(32.0 / 80.0, 32.0 / 80.0);
    p.translate(-2, 8);
    DrawEmblem(p, EmblemState::Flash, true);
    return icon;
}

} // namespace

int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder to write the pictures into>\n", argv[0]);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);
    bool written = true;
    written &= Save(Emblem(EmblemState::AtRest), folder, "emblem_rest", false);
    written &= Save(Emblem(EmblemState::InMotion), folder, "emblem_motion", false);
    written &= Save(Emblem(EmblemState::Flash), folder, "emblem_flash", false);
    written &= Save(Sign(QColor(0, 128, 0), QStringLiteral("GO"), 8), folder, "go", true);
    written &= Save(StopSign(), folder, "stop", true);
    written &= Save(Bolt(), folder, "bolt", true);
    written &= Save(ToolsWithTriangle(true), folder, "tools_left", true);
    written &= Save(ToolsWithTriangle(false), folder, "tools_right", true);
    written &= Save(FolderUnderArrow(false), folder, "folder_arrow", true);
    written &= Save(FolderUnderArrow(true), folder, "folder_arrow_wide", true);
    written &= Save(ProgramIcon(), folder, "vorlick32", true);
    return written ? 0 : 1;
}
