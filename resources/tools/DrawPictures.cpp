// Draws the pictures of the splash, About and hidden windows into resources/windows/.
// Usage: vorlick_draw_pictures <output folder>. Everything is drawn from code, so the same build gives the same
// pictures; run resources/tools/make-pictures.sh after changing a drawing and commit the results.

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTextStream>

#include <cmath>

namespace {

QString OutputFolder;

// The splash and About pictures are 256-colour bitmaps, the program icon has 16 colours.
void Save(const QImage& image, const QString& name, int colours) {
    QImage out = image.convertToFormat(QImage::Format_RGB32);
    if (colours > 0) {
        out = out.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither);
        if (out.colorCount() > colours) {
            out = out.convertToFormat(QImage::Format_Indexed8, Qt::DiffuseDither);
        }
    }
    const QString path = QDir(OutputFolder).filePath(name);
    if (!out.save(path, "PNG")) {
        QTextStream(stderr) << "cannot write " << path << "\n";
        std::exit(1);
    }
}

QImage BlackImage(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::black);
    return image;
}

QImage BlackImage(QSize size) {
    return BlackImage(size.width(), size.height());
}

// The emblem: a small brass cannon on a wheel, its mouth up and to the left, whose shots arc out to the lower
// left. Its state: dark (the background), at rest with the fuse lit, or firing with a flash.
enum class CannonState { Dark, Resting, Firing };

const QPointF Mouth(150, 168);
constexpr double BarrelDegrees = 25.0; // the barrel rises this much toward its mouth
constexpr double BarrelLength = 112;

void DrawWheelAndCarriage(QPainter& p) {
    // Carriage: a wooden wedge under the barrel.
    QPainterPath carriage;
    carriage.moveTo(178, 214);
    carriage.lineTo(262, 200);
    carriage.lineTo(268, 236);
    carriage.lineTo(196, 240);
    carriage.closeSubpath();
    QLinearGradient wood(180, 200, 180, 240);
    wood.setColorAt(0, QColor(140, 82, 40));
    wood.setColorAt(1, QColor(70, 38, 18));
    p.setPen(QPen(QColor(40, 20, 8), 1.5));
    p.setBrush(wood);
    p.drawPath(carriage);

    const QPointF hub(222, 226);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(60, 34, 14), 6));
    p.drawEllipse(hub, 21, 21);
    p.setPen(QPen(QColor(176, 120, 62), 3.5));
    p.drawEllipse(hub, 21, 21);
    p.setPen(QPen(QColor(150, 100, 50), 2.5));
    for (int spoke = 0; spoke < 8; ++spoke) {
        const double angle = spoke * M_PI / 4 + 0.2;
        p.drawLine(hub, hub + QPointF(19 * std::cos(angle), 19 * std::sin(angle)));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(210, 170, 90));
    p.drawEllipse(hub, 4, 4);
}

void DrawBarrel(QPainter& p, CannonState state) {
    p.save();
    // Firing pushes the barrel back along its axis.
    const double recoil = state == CannonState::Firing ? 6 : 0;
    const double rad = BarrelDegrees * M_PI / 180;
    p.translate(Mouth + QPointF(recoil * std::cos(rad), recoil * std::sin(rad)));
    p.rotate(BarrelDegrees);
    // In the rotated frame the barrel runs from x = 0 (mouth) to x = BarrelLength (breech).
    QLinearGradient brass(0, -16, 0, 16);
    const bool lit = state != CannonState::Dark;
    brass.setColorAt(0, lit ? QColor(255, 236, 160) : QColor(214, 180, 96));
    brass.setColorAt(0.35, lit ? QColor(226, 170, 52) : QColor(178, 128, 40));
    brass.setColorAt(1, QColor(92, 58, 14));
    QPainterPath barrel;
    barrel.moveTo(0, -11);
    barrel.lineTo(BarrelLength - 16, -16);
    barrel.quadTo(BarrelLength + 6, -16, BarrelLength + 6, 0);
    barrel.quadTo(BarrelLength + 6, 16, BarrelLength - 16, 16);
    barrel.lineTo(0, 11);
    barrel.closeSubpath();
    p.setPen(QPen(QColor(70, 44, 10), 1.2));
    p.setBrush(brass);
    p.drawPath(barrel);
    // Rings and the muzzle lip.
    p.setPen(QPen(QColor(120, 80, 20), 2));
    p.drawLine(QPointF(30, -12.5), QPointF(30, 12.5));
    p.drawLine(QPointF(72, -14.5), QPointF(72, 14.5));
    p.setBrush(brass);
    p.drawRoundedRect(QRectF(-4, -14, 9, 28), 3, 3);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(20, 12, 4));
    p.drawEllipse(QPointF(-2, 0), 3, 8);

    // The fuse at the breech: a glowing spark when lit.
    const QPointF fuse(BarrelLength - 8, -16);
    p.setPen(QPen(QColor(60, 40, 20), 2));
    p.drawLine(fuse, fuse + QPointF(-3, -7));
    if (lit) {
        QRadialGradient spark(fuse + QPointF(-3, -9), 6);
        spark.setColorAt(0, QColor(255, 255, 220));
        spark.setColorAt(0.4, QColor(255, 190, 40));
        spark.setColorAt(1, QColor(255, 60, 0, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(spark);
        p.drawEllipse(fuse + QPointF(-3, -9), 6, 6);
    }
    p.restore();
}

void DrawFlash(QPainter& p) {
    // A starburst just off the mouth, fading to black well inside the picture's edges.
    const double rad = BarrelDegrees * M_PI / 180;
    const QPointF centre = Mouth - QPointF(8 * std::cos(rad), 8 * std::sin(rad));
    QPainterPath star;
    constexpr int points = 14;
    for (int i = 0; i < points * 2; ++i) {
        const double angle = i * M_PI / points + 0.1;
        const double radius = (i % 2 == 0) ? (i % 4 == 0 ? 21 : 16) : 7;
        const QPointF point = centre + QPointF(radius * std::cos(angle), radius * std::sin(angle));
        i == 0 ? star.moveTo(point) : star.lineTo(point);
    }
    star.closeSubpath();
    QRadialGradient glow(centre, 22);
    glow.setColorAt(0, QColor(255, 255, 255));
    glow.setColorAt(0.3, QColor(255, 246, 150));
    glow.setColorAt(0.7, QColor(255, 150, 20));
    glow.setColorAt(1, QColor(200, 40, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawPath(star);
    // Smoke puffs beside the flash.
    p.setBrush(QColor(150, 150, 150, 110));
    p.drawEllipse(centre + QPointF(10, -10), 6, 5);
    p.drawEllipse(centre + QPointF(-4, 14), 5, 4);
}

QImage Scene(CannonState state) {
    QImage image = BlackImage(280, 320);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    // The program's name, lettered above the emblem.
    QFont title(QStringLiteral("Liberation Sans"), 1);
    title.setPixelSize(46);
    title.setBold(true);
    title.setLetterSpacing(QFont::AbsoluteSpacing, 2);
    QPainterPath name;
    name.addText(0, 0, title, QStringLiteral("VORLICK"));
    const QRectF box = name.boundingRect();
    name.translate(140 - box.center().x(), 58 - box.bottom());
    QLinearGradient gold(0, 12, 0, 58);
    gold.setColorAt(0, QColor(255, 240, 150));
    gold.setColorAt(0.5, QColor(240, 170, 30));
    gold.setColorAt(1, QColor(170, 70, 10));
    p.setPen(QPen(QColor(255, 120, 0), 1));
    p.setBrush(gold);
    p.drawPath(name);
    QFont small(QStringLiteral("Liberation Sans"), 1);
    small.setPixelSize(11);
    p.setFont(small);
    p.setPen(QColor(200, 200, 200));
    p.drawText(QRectF(0, 62, 280, 16), Qt::AlignHCenter, QStringLiteral("keeps your file current"));

    // A faint trail where the shots fly, so the arc reads even between frames.
    p.setPen(QPen(QColor(60, 30, 10), 1, Qt::DotLine));
    p.setBrush(Qt::NoBrush);
    // A smooth curve through the shots' centres (Catmull-Rom turned into cubic pieces).
    const QPointF through[] = {{146, 152}, {141, 122}, {104, 109}, {70, 120}, {55, 143},
                               {44, 163},  {40, 187},  {39, 219},  {38, 246}};
    constexpr int count = sizeof(through) / sizeof(through[0]);
    QPainterPath arc;
    arc.moveTo(through[0]);
    for (int i = 0; i + 1 < count; ++i) {
        const QPointF before = through[i == 0 ? 0 : i - 1];
        const QPointF after = through[i + 2 < count ? i + 2 : count - 1];
        arc.cubicTo(through[i] + (through[i + 1] - before) / 6, through[i + 1] - (after - through[i]) / 6,
                    through[i + 1]);
    }
    p.drawPath(arc);

    DrawWheelAndCarriage(p);
    DrawBarrel(p, state);
    if (state == CannonState::Firing) {
        DrawFlash(p);
    }

    // The logo strip.
    const QRectF strip(12, 262, 256, 44);
    QLinearGradient band(strip.topLeft(), strip.bottomLeft());
    band.setColorAt(0, QColor(30, 60, 140));
    band.setColorAt(1, QColor(8, 18, 60));
    p.setPen(QPen(QColor(120, 160, 255), 1.5));
    p.setBrush(band);
    p.drawRoundedRect(strip, 8, 8);
    QFont stripFont(QStringLiteral("Liberation Sans"), 1);
    stripFont.setPixelSize(15);
    stripFont.setBold(true);
    p.setFont(stripFont);
    p.setPen(QColor(230, 236, 255));
    p.drawText(strip.adjusted(0, 4, 0, -18), Qt::AlignCenter, QStringLiteral("UPLOAD  \u2022  RENAME  \u2022  REPEAT"));
    stripFont.setPixelSize(10);
    stripFont.setBold(false);
    p.setFont(stripFont);
    p.setPen(QColor(160, 180, 230));
    p.drawText(strip.adjusted(0, 24, 0, -2), Qt::AlignCenter, QStringLiteral("version 1.1"));
    return image;
}

// One shot of the arc: a glowing ball with its tail pointing back along the path it came.
QImage Shot(QSize size, double headingDegrees, int index) {
    QImage image = BlackImage(size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(size.width() / 2.0, size.height() / 2.0);
    const double rad = headingDegrees * M_PI / 180;
    const QPointF ahead(std::cos(rad), std::sin(rad));
    const double reach = std::min(size.width(), size.height()) / 2.0;
    const double ballRadius = reach * 0.55;
    const QPointF head = centre + ahead * (size.width() / 2.0 - ballRadius - 1) * std::abs(std::cos(rad)) +
                         QPointF(0, ahead.y() * (size.height() / 2.0 - ballRadius - 1));
    // Tail: a tapering streak behind the ball, cooler the further back.
    for (int i = 10; i >= 1; --i) {
        const double back = i * 1.6;
        const QPointF at = head - ahead * back;
        const int fade = 255 - i * 20;
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(fade, fade / 3, 0, 200 - i * 14));
        p.drawEllipse(at, ballRadius * (1 - i * 0.07), ballRadius * (1 - i * 0.07));
    }
    QRadialGradient ball(head, ballRadius + 2);
    const int warm = 200 + (index * 8) % 55;
    ball.setColorAt(0, QColor(255, 255, 230));
    ball.setColorAt(0.45, QColor(255, warm, 60));
    ball.setColorAt(1, QColor(220, 60, 0, 0));
    p.setBrush(ball);
    p.drawEllipse(head, ballRadius + 2, ballRadius + 2);
    return image;
}

QImage Crop(const QImage& scene, QRect rect) {
    return scene.copy(rect);
}

QImage AboutLogo() {
    // The emblem in small: the cannon's scene scaled down, on a framed dark tile.
    const QImage firing = Scene(CannonState::Firing).copy(QRect(110, 130, 170, 125));
    QImage image(64, 50, QImage::Format_RGB32);
    image.fill(QColor(10, 16, 40));
    QPainter p(&image);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setRenderHint(QPainter::Antialiasing);
    p.drawImage(QRectF(10, 8, 54, 40), firing);
    // Three shots on their way out to the left.
    for (int i = 0; i < 3; ++i) {
        QRadialGradient ball(QPointF(8 + i * 6, 10 + i * i * 4), 3.5);
        ball.setColorAt(0, QColor(255, 255, 220));
        ball.setColorAt(1, QColor(255, 120, 0, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(ball);
        p.drawEllipse(QPointF(8 + i * 6, 10 + i * i * 4), 3.5, 3.5);
    }
    p.setPen(QPen(QColor(240, 180, 40), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(0.5, 0.5, 63, 49));
    return image;
}

// The first moving picture of the hidden window: a ringed planet with its moon, in full colour.
QImage Planet() {
    QImage image = BlackImage(191, 197);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < 60; ++i) { // a sprinkle of stars, the same on every run
        const int x = (i * 73) % 191;
        const int y = (i * 151 + 17) % 197;
        p.setPen(QColor(200, 200, 255, 80 + (i * 37) % 170));
        p.drawPoint(x, y);
    }
    const QPointF centre(95, 100);
    QRadialGradient body(centre - QPointF(25, 25), 90);
    body.setColorAt(0, QColor(120, 220, 255));
    body.setColorAt(0.5, QColor(40, 90, 200));
    body.setColorAt(1, QColor(10, 10, 60));
    p.setPen(Qt::NoPen);
    p.setBrush(body);
    p.drawEllipse(centre, 58, 58);
    p.save();
    p.translate(centre);
    p.rotate(-18);
    QLinearGradient rings(-90, 0, 90, 0);
    rings.setColorAt(0, QColor(255, 120, 40, 40));
    rings.setColorAt(0.5, QColor(255, 220, 120, 230));
    rings.setColorAt(1, QColor(255, 120, 40, 40));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QBrush(rings), 7));
    p.drawArc(QRectF(-90, -22, 180, 44), 180 * 16, 180 * 16); // front half of the ring, over the planet
    p.restore();
    QRadialGradient moon(QPointF(160, 35), 14);
    moon.setColorAt(0, QColor(255, 255, 255));
    moon.setColorAt(1, QColor(150, 150, 170));
    p.setPen(Qt::NoPen);
    p.setBrush(moon);
    p.drawEllipse(QPointF(160, 35), 12, 12);
    return image;
}

// The second moving picture: the office cat, sitting, in 256 colours.
QImage Cat() {
    QImage image = BlackImage(131, 171);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor fur(230, 130, 40);
    const QColor dark(150, 70, 20);
    p.setPen(QPen(dark, 2));
    p.setBrush(fur);
    // Tail, body, head, ears.
    QPainterPath tail;
    tail.moveTo(95, 140);
    tail.cubicTo(130, 140, 128, 95, 112, 90);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(fur, 9, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(tail);
    p.setPen(QPen(dark, 2));
    p.setBrush(fur);
    p.drawEllipse(QRectF(28, 75, 76, 80));
    p.drawEllipse(QRectF(33, 22, 64, 58));
    QPolygonF leftEar{QPointF(38, 40), QPointF(44, 8), QPointF(62, 28)};
    QPolygonF rightEar{QPointF(92, 40), QPointF(86, 8), QPointF(68, 28)};
    p.drawPolygon(leftEar);
    p.drawPolygon(rightEar);
    // Stripes.
    p.setPen(QPen(dark, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(58, 26), QPointF(60, 36));
    p.drawLine(QPointF(65, 24), QPointF(65, 35));
    p.drawLine(QPointF(72, 26), QPointF(70, 36));
    p.drawArc(QRectF(36, 95, 30, 30), 90 * 16, 90 * 16);
    p.drawArc(QRectF(66, 95, 30, 30), 0, 90 * 16);
    // Face.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(120, 220, 80));
    p.drawEllipse(QPointF(52, 48), 6, 7);
    p.drawEllipse(QPointF(78, 48), 6, 7);
    p.setBrush(Qt::black);
    p.drawEllipse(QPointF(52, 48), 2, 6);
    p.drawEllipse(QPointF(78, 48), 2, 6);
    p.setBrush(QColor(255, 150, 170));
    p.drawPolygon(QPolygonF{QPointF(61, 58), QPointF(69, 58), QPointF(65, 63)});
    p.setPen(QPen(QColor(250, 240, 220), 1));
    for (int side : {-1, 1}) {
        for (int whisker = -1; whisker <= 1; ++whisker) {
            p.drawLine(QPointF(65 + side * 8, 62), QPointF(65 + side * 34, 58 + whisker * 5));
        }
    }
    // Paws.
    p.setPen(QPen(dark, 2));
    p.setBrush(QColor(250, 230, 200));
    p.drawEllipse(QRectF(42, 145, 18, 11));
    p.drawEllipse(QRectF(72, 145, 18, 11));
    return image;
}

} // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen"); // a drawing tool: it needs fonts, not a screen
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        QTextStream(stderr) << "usage: vorlick_draw_pictures <output folder>\n";
        return 2;
    }
    OutputFolder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(OutputFolder);

    const QImage dark = Scene(CannonState::Dark);
    Save(dark.copy(0, 0, 280, 320), QStringLiteral("splash_background.png"), 256);
    Save(Crop(Scene(CannonState::Resting), QRect(120, 138, 141, 84)), QStringLiteral("splash_bullet7.png"), 256);
    Save(Crop(Scene(CannonState::Firing), QRect(121, 144, 152, 83)), QStringLiteral("splash_bullet8.png"), 256);

    // The arc's shots, at their sizes, each heading along the arc where it stands.
    struct ShotSpec {
        int width, height;
        double heading;
    };
    const ShotSpec shots[] = {{34, 25, 200}, {32, 24, 180}, {29, 18, 150}, {31, 17, 120},
                              {31, 21, 105}, {30, 22, 95},  {29, 26, 90}};
    for (int i = 0; i < 7; ++i) {
        Save(Shot(QSize(shots[i].width, shots[i].height), shots[i].heading, i),
             QStringLiteral("splash_bullet%1.png").arg(i), 256);
    }

    Save(AboutLogo(), QStringLiteral("about_logo.png"), 256);
    Save(Planet(), QStringLiteral("egg_move.png"), 0);
    Save(Cat(), QStringLiteral("egg_move2.png"), 256);
    return 0;
}
