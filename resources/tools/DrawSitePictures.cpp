// Draws the toolbar pictures of the client and site-manager windows and the frames of the client's animation, as
// bitmap files, into the folder given as the first argument (resources/beside/images, which the build copies into
// "images" beside the program), and the pictures of the batch tree and the schedule list into the folder given as
// the second (resources/sites, built into the program). Run resources/tools/make-pictures.sh after changing a
// drawing and commit the files.
//
// Every picture is drawn in the sixteen classic colours on the button face, without smoothing, so that the same
// code writes the same bytes on every machine: no font is used (letters are drawn from the small pixel font
// below), and the resolution stored in each file is fixed.
#include <QColor>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPolygonF>
#include <QTransform>
#include <QtMath>

#include <cmath>
#include <cstdio>
#include <functional>

namespace {

// The sixteen colours, by name.
const QColor Black(0, 0, 0);
const QColor Maroon(128, 0, 0);
const QColor Green(0, 128, 0);
const QColor Olive(128, 128, 0);
const QColor Navy(0, 0, 128);
const QColor Teal(0, 128, 128);
const QColor Grey(128, 128, 128);
const QColor Silver(192, 192, 192);
const QColor Red(255, 0, 0);
const QColor Lime(0, 255, 0);
const QColor Yellow(255, 255, 0);
const QColor Blue(0, 0, 255);
const QColor Aqua(0, 255, 255);
const QColor White(255, 255, 255);

const QColor& Face = Silver;

QList<QRgb> ClassicPalette() {
    return {qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
            qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
            qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
            qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255)};
}

constexpr int ToolbarSide = 16;
constexpr int FrameSide = 32;

using Drawing = std::function<void(QPainter&)>;

QImage Draw(int side, const Drawing& drawing) {
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Face);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    drawing(p);
    return image;
}

bool Save(const QImage& image, const QString& folder, const QString& name) {
    QImage reduced = image.convertToFormat(QImage::Format_Indexed8, ClassicPalette(), Qt::ThresholdDither);
    // The resolution is written into the file; fixing it keeps the bytes independent of the screen.
    reduced.setDotsPerMeterX(2835);
    reduced.setDotsPerMeterY(2835);
    const QString path = QDir(folder).filePath(name);
    if (!reduced.save(path, "BMP")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

// ---- Small pieces every picture is put together from ----

void Box(QPainter& p, int left, int top, int width, int height, const QColor& fill, const QColor& outline = Black) {
    p.fillRect(left, top, width, height, outline);
    p.fillRect(left + 1, top + 1, width - 2, height - 2, fill);
}

void Line(QPainter& p, int x1, int y1, int x2, int y2, const QColor& colour) {
    p.setPen(QPen(colour, 1));
    p.drawLine(x1, y1, x2, y2);
}

void Shape(QPainter& p, const QPolygonF& outline, const QColor& fill, const QColor& edge = Black) {
    p.setPen(QPen(edge, 1));
    p.setBrush(fill);
    p.drawPolygon(outline);
}

// A pixel font of three columns and five rows, for the few letters the pictures carry.
void Letter(QPainter& p, char letter, int left, int top, const QColor& colour) {
    struct Glyph {
        char letter;
        const char* rows[5];
    };
    static const Glyph glyphs[] = {
        {'0', {"###", "#.#", "#.#", "#.#", "###"}}, {'1', {".#.", "##.", ".#.", ".#.", "###"}},
        {'A', {".#.", "#.#", "###", "#.#", "#.#"}}, {'B', {"##.", "#.#", "##.", "#.#", "##."}},
        {'C', {".##", "#..", "#..", "#..", ".##"}}, {'a', {"...", ".##", "#.#", "#.#", ".##"}},
        {'b', {"#..", "##.", "#.#", "#.#", "##."}}, {'c', {"...", ".##", "#..", "#..", ".##"}},
    };
    for (const Glyph& glyph : glyphs) {
        if (glyph.letter != letter) {
            continue;
        }
        for (int row = 0; row < 5; ++row) {
            for (int column = 0; column < 3; ++column) {
                if (glyph.rows[row][column] == '#') {
                    p.fillRect(left + column, top + row, 1, 1, colour);
                }
            }
        }
    }
}

void Word(QPainter& p, const char* word, int left, int top, const QColor& colour) {
    for (int i = 0; word[i] != '\0'; ++i) {
        Letter(p, word[i], left + 4 * i, top, colour);
    }
}

// The mark of every "add" picture: a green plus in the lower right corner.
void PlusBadge(QPainter& p) {
    p.fillRect(12, 9, 3, 7, Black);
    p.fillRect(10, 11, 7, 3, Black);
    p.fillRect(13, 10, 1, 5, Lime);
    p.fillRect(11, 12, 5, 1, Lime);
}

// A closed folder with its tab, in the box given.
void Folder(QPainter& p, int left, int top, int width, int height, const QColor& colour = Yellow) {
    Box(p, left, top, width / 2, 3, colour);
    Box(p, left, top + 2, width, height - 2, colour);
}

// An open folder: its back and a front flap tilted away.
void OpenFolder(QPainter& p) {
    Box(p, 0, 3, 6, 3, Olive);
    Box(p, 0, 5, 12, 9, Olive);
    Shape(p, QPolygonF({QPointF(0, 13), QPointF(3, 8), QPointF(15, 8), QPointF(12, 13)}), Yellow);
}

// A sheet of paper with its corner folded and lines of text; `rows` says how many lines.
void Page(QPainter& p, int left, int top, int width, int height, int rows) {
    Shape(p,
          QPolygonF({QPointF(left, top), QPointF(left + width - 4, top), QPointF(left + width - 1, top + 3),
                     QPointF(left + width - 1, top + height - 1), QPointF(left, top + height - 1)}),
          White);
    Line(p, left + width - 4, top, left + width - 4, top + 3, Black);
    Line(p, left + width - 4, top + 3, left + width - 1, top + 3, Black);
    for (int row = 0; row < rows; ++row) {
        Line(p, left + 2, top + 5 + 2 * row, left + width - 3, top + 5 + 2 * row, Grey);
    }
}

// A computer screen on its foot.
void Monitor(QPainter& p, int left, int top, int width, int height) {
    Box(p, left, top, width, height, Teal);
    Line(p, left + 1, top + 1, left + width - 2, top + 1, Aqua);
    p.fillRect(left + width / 2 - 1, top + height, 2, 1, Black);
    Box(p, left + 1, top + height + 1, width - 2, 2, Grey);
}

// A thick arrow of the given colour pointing up (or down, mirrored) between the rows top and bottom.
void UpArrow(QPainter& p, int top, int bottom, bool down, const QColor& colour) {
    const int head = top + 5;
    QPolygonF arrow({QPointF(7.5, top), QPointF(13, head), QPointF(10, head), QPointF(10, bottom), QPointF(5, bottom),
                     QPointF(5, head), QPointF(2, head)});
    if (down) {
        arrow = QTransform(1, 0, 0, -1, 0, top + bottom).map(arrow);
    }
    Shape(p, arrow, colour);
}

// ---- The toolbar pictures ----

// The two halves of a plug, pushed together or pulled apart by `gap` pixels.
void Plug(QPainter& p, int gap) {
    const int shift = gap / 2;
    // Left half: cable, body and two pins.
    Line(p, 0, 8, 2 - shift, 8, Black);
    Box(p, 2 - shift, 5, 5, 7, Grey);
    p.fillRect(7 - shift, 6, 2, 1, Black);
    p.fillRect(7 - shift, 9, 2, 1, Black);
    // Right half: the socket the pins go into, and its cable.
    Box(p, 9 + shift, 4, 5, 9, Silver);
    p.fillRect(10 + shift, 5, 3, 7, Grey);
    Line(p, 14 + shift, 8, 15, 8, Black);
}

void Connect(QPainter& p) {
    Plug(p, 0);
    // Current flows: green lights on the socket.
    p.fillRect(11, 7, 1, 3, Lime);
}

void Disconnect(QPainter& p) {
    Plug(p, 4);
    // A red spark across the gap.
    Line(p, 7, 2, 8, 4, Red);
    Line(p, 8, 4, 7, 6, Red);
    Line(p, 8, 11, 7, 13, Red);
    Line(p, 7, 13, 8, 15, Red);
}

void SiteManager(QPainter& p) {
    // The site tree: a root with two sites below it.
    Line(p, 3, 5, 3, 12, Black);
    Line(p, 3, 7, 7, 7, Black);
    Line(p, 3, 12, 7, 12, Black);
    Box(p, 0, 0, 7, 6, Yellow);
    Monitor(p, 8, 4, 7, 4);
    Monitor(p, 8, 10, 7, 3);
}

void Configure(QPainter& p) {
    // A cog wheel.
    QPolygonF cog;
    const QPointF centre(7.5, 7.5);
    for (int i = 0; i < 32; ++i) {
        const double angle = qDegreesToRadians(i * 360.0 / 32);
        const double radius = (i / 2) % 2 == 0 ? 7.0 : 5.0;
        cog << centre + QPointF(radius * std::cos(angle), radius * std::sin(angle));
    }
    Shape(p, cog, Grey);
    p.setBrush(Silver);
    p.drawEllipse(centre, 2.5, 2.5);
}

void Upload(QPainter& p) {
    Box(p, 0, 0, 16, 3, Teal); // where it goes: the server
    UpArrow(p, 3, 15, false, Lime);
}

void Download(QPainter& p) {
    Box(p, 0, 13, 16, 3, Teal); // where it goes: this computer
    UpArrow(p, 0, 12, true, Lime);
}

void BatchList(QPainter& p) {
    Page(p, 0, 0, 11, 14, 4);
}

void BatchSchedule(QPainter& p) {
    BatchList(p);
    // A clock over the list's corner.
    p.setPen(QPen(Black, 1));
    p.setBrush(Yellow);
    p.drawEllipse(QRect(7, 7, 8, 8));
    Line(p, 11, 9, 11, 11, Black);
    Line(p, 11, 11, 13, 11, Black);
}

void AddBatch(QPainter& p) {
    BatchList(p);
    PlusBadge(p);
}

void RecurseBatch(QPainter& p) {
    BatchList(p);
    // An arrow turning down and in: the batch goes down into the folders.
    p.fillRect(7, 5, 3, 8, Black);
    p.fillRect(7, 10, 6, 3, Black);
    p.fillRect(8, 6, 1, 6, Blue);
    p.fillRect(8, 11, 5, 1, Blue);
    Shape(p, QPolygonF({QPointF(12, 8), QPointF(15, 11), QPointF(12, 14)}), Blue);
}

void StartBatch(QPainter& p) {
    BatchList(p);
    Shape(p, QPolygonF({QPointF(8, 7), QPointF(15, 11), QPointF(8, 15)}), Lime);
}

// One icon of the list views: a small framed square.
void ViewIcon(QPainter& p, int left, int top, int side) {
    Box(p, left, top, side, side, Aqua, Navy);
}

void SmallIcons(QPainter& p) {
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 2; ++column) {
            ViewIcon(p, 1 + 8 * column, 2 + 5 * row, 3);
            Line(p, 5 + 8 * column, 3 + 5 * row, 6 + 8 * column, 3 + 5 * row, Black);
        }
    }
}

void LargeIcons(QPainter& p) {
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 2; ++column) {
            ViewIcon(p, 1 + 8 * column, 1 + 8 * row, 6);
            Line(p, 1 + 8 * column, 7 + 8 * row, 6 + 8 * column, 7 + 8 * row, Black);
        }
    }
}

void ListView(QPainter& p) {
    for (int row = 0; row < 4; ++row) {
        ViewIcon(p, 1, 1 + 4 * row, 3);
        Line(p, 5, 2 + 4 * row, 14, 2 + 4 * row, Black);
    }
}

void Details(QPainter& p) {
    Box(p, 0, 1, 16, 3, Grey);
    for (int row = 0; row < 4; ++row) {
        const int y = 6 + 3 * row;
        ViewIcon(p, 1, y - 1, 3);
        Line(p, 5, y, 8, y, Black);
        Line(p, 10, y, 11, y, Black);
        Line(p, 13, y, 14, y, Black);
    }
}

void Rename(QPainter& p) {
    // A name being typed: letters in a box and the text cursor.
    Box(p, 0, 4, 16, 9, White);
    Word(p, "ab", 2, 6, Black);
    Line(p, 11, 3, 11, 13, Navy);
    Line(p, 10, 2, 12, 2, Navy);
    Line(p, 10, 14, 12, 14, Navy);
}

void Cross(QPainter& p, int left, int top, int side, const QColor& colour) {
    for (int i = 0; i < side; ++i) {
        p.fillRect(left + i, top + i, 2, 1, colour);
        p.fillRect(left + side - 1 - i, top + i, 2, 1, colour);
    }
}

void Delete(QPainter& p) {
    Cross(p, 2, 2, 12, Red);
}

void Binary(QPainter& p) {
    Page(p, 1, 0, 14, 16, 0);
    Word(p, "01", 4, 3, Navy);
    Word(p, "10", 4, 9, Navy);
}

void Ascii(QPainter& p) {
    Page(p, 1, 0, 14, 16, 0);
    Word(p, "AB", 4, 3, Navy);
    Word(p, "ab", 4, 9, Navy);
}

void ExternalTransfer(QPainter& p) {
    // Handed to another program: an arrow out of the window.
    Box(p, 0, 2, 10, 12, White);
    p.fillRect(1, 3, 8, 2, Navy);
    Shape(p,
          QPolygonF({QPointF(4, 7), QPointF(10, 7), QPointF(10, 4), QPointF(15, 8.5), QPointF(10, 13), QPointF(10, 10),
                     QPointF(4, 10)}),
          Lime);
}

QPolygonF Octagon(double left, double top, double side) {
    const double cut = side * 0.3;
    return QPolygonF({QPointF(left + cut, top), QPointF(left + side - cut, top), QPointF(left + side, top + cut),
                      QPointF(left + side, top + side - cut), QPointF(left + side - cut, top + side),
                      QPointF(left + cut, top + side), QPointF(left, top + side - cut), QPointF(left, top + cut)});
}

void Stop(QPainter& p) {
    Shape(p, Octagon(0, 0, 15), Red, Maroon);
    p.setPen(QPen(White, 1));
    p.setBrush(Qt::NoBrush);
    p.drawPolygon(Octagon(2, 2, 11));
    p.fillRect(4, 7, 8, 2, White);
}

void Open(QPainter& p) {
    OpenFolder(p);
}

void FloppyDisk(QPainter& p) {
    // A floppy disk.
    Box(p, 0, 0, 16, 16, Navy);
    Box(p, 3, 1, 10, 6, White);
    Line(p, 5, 3, 10, 3, Grey);
    Line(p, 5, 5, 10, 5, Grey);
    Box(p, 4, 10, 8, 6, Silver);
    p.fillRect(9, 11, 2, 4, Navy);
}

void AddFolder(QPainter& p) {
    Folder(p, 0, 1, 12, 10);
    PlusBadge(p);
}

void AddHost(QPainter& p) {
    Monitor(p, 0, 0, 12, 8);
    PlusBadge(p);
}

void AddUser(QPainter& p) {
    // A person: head and shoulders.
    p.setPen(QPen(Black, 1));
    p.setBrush(Yellow);
    p.drawEllipse(QRect(3, 0, 5, 5));
    Shape(p, QPolygonF({QPointF(0, 14), QPointF(1, 8), QPointF(3, 6), QPointF(8, 6), QPointF(10, 8), QPointF(11, 14)}),
          Blue);
    PlusBadge(p);
}

void AddPassword(QPainter& p) {
    // A key: ring, shaft and bit.
    p.setPen(QPen(Black, 1));
    p.setBrush(Yellow);
    p.drawEllipse(QRect(0, 0, 6, 6));
    p.setBrush(Face);
    p.drawEllipse(QRect(2, 2, 2, 2));
    Shape(p, QPolygonF({QPointF(5, 4), QPointF(11, 10), QPointF(10, 11), QPointF(4, 5)}), Yellow);
    Line(p, 8, 9, 7, 10, Black);
    Line(p, 9, 10, 8, 11, Black);
    PlusBadge(p);
}

void AddLocalDirectory(QPainter& p) {
    Folder(p, 0, 3, 12, 9);
    // This computer's folder: a small screen on it.
    Box(p, 3, 6, 6, 4, Teal);
    p.fillRect(5, 10, 2, 1, Black);
    PlusBadge(p);
}

void AddRemoteDirectory(QPainter& p) {
    Folder(p, 0, 3, 12, 9);
    // The server's folder: a globe on it.
    p.setPen(QPen(Navy, 1));
    p.setBrush(Aqua);
    p.drawEllipse(QRect(3, 5, 6, 6));
    Line(p, 6, 5, 6, 11, Navy);
    Line(p, 3, 8, 9, 8, Navy);
    PlusBadge(p);
}

void AddPortNumber(QPainter& p) {
    // A number sign.
    p.fillRect(3, 1, 2, 11, Navy);
    p.fillRect(7, 1, 2, 11, Navy);
    p.fillRect(0, 4, 12, 2, Navy);
    p.fillRect(0, 8, 12, 2, Navy);
    PlusBadge(p);
}

void AddComment(QPainter& p) {
    // A speech bubble.
    Shape(p,
          QPolygonF({QPointF(0, 0), QPointF(12, 0), QPointF(12, 8), QPointF(5, 8), QPointF(2, 11), QPointF(2, 8),
                     QPointF(0, 8)}),
          White);
    Line(p, 2, 3, 10, 3, Grey);
    Line(p, 2, 5, 8, 5, Grey);
    PlusBadge(p);
}

void AddAnonymousEmail(QPainter& p) {
    // An envelope.
    Box(p, 0, 1, 13, 9, White);
    Line(p, 0, 1, 6, 6, Black);
    Line(p, 12, 1, 6, 6, Black);
    PlusBadge(p);
}

void Close(QPainter& p) {
    // The window with its close box.
    Box(p, 0, 1, 16, 14, White);
    p.fillRect(1, 2, 14, 3, Navy);
    Box(p, 10, 2, 4, 3, Silver);
    Line(p, 11, 3, 12, 3, Black);
    Cross(p, 4, 7, 6, Red);
}

// ---- The pictures of the batch tree's nodes and the schedule list's marks ----

void BatchFolder(QPainter& p) {
    Folder(p, 1, 2, 14, 12);
}

void BatchFile(QPainter& p) {
    Page(p, 2, 0, 12, 16, 5);
}

void FileSize(QPainter& p) {
    // A ruler, its marks long and short.
    Box(p, 0, 4, 16, 8, Yellow);
    for (int x = 2; x < 15; x += 2) {
        Line(p, x, 5, x, x % 4 == 0 ? 9 : 7, Black);
    }
}

void FileDate(QPainter& p) {
    // A calendar leaf: its red head with the two rings, and the days in rows.
    Box(p, 1, 2, 14, 14, White);
    p.fillRect(2, 3, 12, 3, Red);
    p.fillRect(4, 1, 1, 3, Black);
    p.fillRect(11, 1, 1, 3, Black);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 5; ++column) {
            p.fillRect(3 + 2 * column, 8 + 2 * row, 1, 1, Navy);
        }
    }
}

void ScheduleRan(QPainter& p) {
    // A tick: the schedule has run.
    Shape(p, QPolygonF({QPointF(1, 8), QPointF(4, 8), QPointF(6, 11), QPointF(12, 2), QPointF(15, 2), QPointF(6, 15)}),
          Lime, Green);
}

void ScheduleOutOfPeriod(QPainter& p) {
    // A clock struck through: its next run lies outside the time it may run in.
    p.setPen(QPen(Black, 1));
    p.setBrush(White);
    p.drawEllipse(QRect(1, 1, 13, 13));
    Line(p, 7, 3, 7, 7, Black);
    Line(p, 7, 7, 3, 7, Black);
    for (int i = 0; i < 13; ++i) {
        p.fillRect(14 - i, 1 + i, 2, 1, Red);
    }
}

// ---- The animation: a mallet swung down onto a post and up again ----

// The mallet at `raise` degrees above the level; at 0 it strikes.
QImage Thumper(double raise, bool strike) {
    return Draw(FrameSide, [raise, strike](QPainter& p) {
        // Ground and the post it strikes.
        p.fillRect(0, 29, 32, 3, Green);
        Box(p, 17, 24, 10, 6, Grey);
        Line(p, 18, 25, 25, 25, White);
        p.save();
        // The handle pivots at its lower left end.
        p.translate(3.5, 21.5);
        p.rotate(-raise);
        Box(p, 0, -1, 19, 3, Olive, Maroon);
        // The head, across the handle's end: its lower face meets the post at the strike.
        Box(p, 15, -7, 9, 9, Maroon);
        p.fillRect(16, -6, 2, 7, Red);
        p.restore();
        if (strike) {
            // The thump: yellow strokes out from where head meets post.
            const QColor spark = Yellow;
            Line(p, 15, 22, 12, 19, spark);
            Line(p, 29, 22, 31, 19, spark);
            Line(p, 14, 25, 11, 25, spark);
            Line(p, 29, 25, 31, 25, spark);
        }
    });
}

} // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen"); // a drawing tool: it needs no screen
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <folder for the toolbar pictures> <folder for the window pictures>\n", argv[0]);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const QString windowFolder = QString::fromLocal8Bit(argv[2]);
    QDir().mkpath(folder);
    QDir().mkpath(windowFolder);

    struct Picture {
        const char* file;
        void (*drawing)(QPainter&);
    };
    // The file names are those the toolbars load, blanks and short forms included.
    const Picture pictures[] = {
        {"connect-up.bmp", Connect},
        {"discnect-up.bmp", Disconnect},
        {"sitemanag-up.bmp", SiteManager},
        {"configure-up.bmp", Configure},
        {"upload-up.bmp", Upload},
        {"dnload-up.bmp", Download},
        {"batchsched-up.bmp", BatchSchedule},
        {"addbatch-up.bmp", AddBatch},
        {"batch compare-up.bmp", RecurseBatch},
        {"batch start-up.bmp", StartBatch},
        {"ico-sml-up.bmp", SmallIcons},
        {"ico-lge-up.bmp", LargeIcons},
        {"ico-list-up.bmp", ListView},
        {"ico-det-up.bmp", Details},
        {"rename-up.bmp", Rename},
        {"delete-up.bmp", Delete},
        {"t-binary-up.bmp", Binary},
        {"t-asci1-up.bmp", Ascii},
        {"ext transfer-up.bmp", ExternalTransfer},
        {"stop-up.bmp", Stop},
        {"open-up.bmp", Open},
        {"save-up.bmp", FloppyDisk},
        {"add folder-up.bmp", AddFolder},
        {"add host-up.bmp", AddHost},
        {"add user-up.bmp", AddUser},
        {"add psswrd-up.bmp", AddPassword},
        {"add local directory-up.bmp", AddLocalDirectory},
        {"add remote directory-up.bmp", AddRemoteDirectory},
        {"add portnum-up.bmp", AddPortNumber},
        {"add comment-up.bmp", AddComment},
        {"add anonemail-up.bmp", AddAnonymousEmail},
        {"close-up.bmp", Close},
    };
    bool written = true;
    for (const Picture& picture : pictures) {
        written &= Save(Draw(ToolbarSide, picture.drawing), folder, QLatin1String(picture.file));
    }
    written &= Save(Thumper(50, false), folder, QStringLiteral("thumper1.bmp"));
    written &= Save(Thumper(32, false), folder, QStringLiteral("thumper2.bmp"));
    written &= Save(Thumper(15, false), folder, QStringLiteral("thumper3.bmp"));
    written &= Save(Thumper(0, true), folder, QStringLiteral("thumper4.bmp"));
    // One picture list serves the batch tree and the schedule list, in the order of their picture numbers: the
    // batch tree's folder, file, size and date nodes at 1 to 4, the schedule marks "ran" and "outside its period"
    // at 5 and 6.
    const Picture windowPictures[] = {
        {"batch_folder.bmp", BatchFolder}, {"batch_file.bmp", BatchFile},
        {"batch_size.bmp", FileSize},      {"batch_date.bmp", FileDate},
        {"schedule_ran.bmp", ScheduleRan}, {"schedule_out_of_period.bmp", ScheduleOutOfPeriod},
    };
    for (const Picture& picture : windowPictures) {
        written &= Save(Draw(ToolbarSide, picture.drawing), windowFolder, QLatin1String(picture.file));
    }
    return written ? 0 : 1;
}
