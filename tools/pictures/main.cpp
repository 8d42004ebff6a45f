// Draws the pictures of the road tab and of the header block: one picture per road-element type of
// the catalogue (images/lst_voirie/<TYPE>.png), the backgrounds of the road tab
// (images/FondModifiable/), the main window background and the header-section pictures (sprites/).
// Usage: kelvo_pictures <data folder>   (reads <data folder>/Voirie.lst, writes beside it)
//
// Style: flat cross-section drawings on the window's warm greys; asphalt dark grey, kerbs light
// grey (granite speckled), pipes in the colours of the French warning meshes (brown for sewers,
// blue for drinking water, green for telecom, red for electricity and lighting, yellow for gas).

#include "base/error.h"
#include "calc/elementcatalogue.h"

#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>

#include <cmath>
#include <utility>
#include <cstdio>
#include <string>
#include <vector>

namespace {

const QColor kWindow(201, 198, 191);   // window and right panel
const QColor kPanel(206, 203, 196);    // title, profiles and palette panels
const QColor kFrame(150, 146, 138);
const QColor kInk(60, 60, 60);
const QColor kAsphalt(62, 66, 70);
const QColor kGravel(176, 154, 118);   // unbound base layers
const QColor kSoil(150, 118, 84);
const QColor kConcrete(200, 200, 194);
const QColor kGranite(168, 160, 156);
const QColor kPaver(170, 120, 100);
const QColor kWashed(214, 196, 160);   // béton désactivé
const QColor kStabilise(205, 170, 110);
// Accent colour for the title line of the frame, the active kerb tab and the icon fills.
const QColor kLime(151, 191, 9);

QColor networkColour(const QString& desi)
{
    static const std::pair<const char*, QColor> colours[] = {
        {"EP", QColor(139, 94, 52)},         {"EU", QColor(101, 67, 33)},    {"AEP", QColor(40, 100, 200)},
        {"TELECOM", QColor(40, 150, 60)},    {"RESEAU CABLE", QColor(90, 170, 120)},
        {"ECLAIRAGE", QColor(230, 110, 30)}, {"GAZ", QColor(230, 190, 20)},
    };
    // The first table entry whose text begins desi wins, in table order; a designation that
    // matches none of them, EDF among them, falls through to the red below.
    for (const auto& [prefix, colour] : colours)
        if (desi.startsWith(QLatin1String(prefix)))
            return colour;
    return QColor(205, 40, 40); // EDF
}

QFont font(int pixelSize, int weight = QFont::Normal)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(pixelSize);
    f.setWeight(static_cast<QFont::Weight>(weight));
    return f;
}

// Counts failed writes and a failed catalogue read; drawing goes on regardless, and main returns 1
// when the count is not zero.
int failures = 0;

void save(const QImage& image, const QString& path, const char* format = "PNG")
{
    // The target folder is created first, so main needs no folder set-up of its own.
    QDir().mkpath(QFileInfo(path).absolutePath());
    // The comparison is by content, so only the exact format "JPG" gets quality 90; every other
    // format keeps Qt's default (-1).
    if (!image.save(path, format, format == QByteArray("JPG") ? 90 : -1)) {
        std::fprintf(stderr, "kelvo_pictures: cannot write %s\n", qPrintable(path));
        ++failures;
        return;
    }
    std::printf("%s (%dx%d)\n", qPrintable(path), image.width(), image.height());
}

QImage canvas(int width, int height, QColor fill = Qt::transparent)
{
    // Premultiplied ARGB with a transparent default fill, so only drawn pixels are opaque.
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(fill);
    return image;
}

// Scattered dots of a texture, the same each run.
void speckle(QPainter& p, const QRectF& r, QColor colour, int count, quint32 seed, qreal size = 1.0)
{
    // The same seed gives the same dots, so pictures drawn again do not change; dot centres fall
    // within the rectangle's left and top edges plus its width and height.
    QRandomGenerator rng(seed);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    for (int i = 0; i < count; ++i) {
        const QPointF c(r.left() + rng.bounded(r.width()), r.top() + rng.bounded(r.height()));
        p.drawEllipse(c, size, size);
    }
}

// ---- road surfaces ----------------------------------------------------------------------------

// A strip of cross-section: the surfacing on top, the unbound base below.
QImage roadSurface(int type)
{
    const int w = 88, h = 22;
    QImage img = canvas(w, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Types up to 71 are road surfaces and higher ones are pavements. Types 60, 62, 64 and 72 are
    // heavy and get a 9 px surfacing over a deeper base, instead of 11 px.
    const bool road = type <= 71;
    const bool heavy = (type == 60 || type == 62 || type == 64 || type == 72);
    const qreal top = heavy ? 9 : 11;   // surfacing height out of 22
    QColor surface = kAsphalt;
    int material = 0;                   // 0 asphalt, 1 pavers, 2 washed concrete, 3 stabilised
    // Example: type 75 takes pavers and is a pavement with an 11 px surfacing; its joints start at
    // x 4 and then come every 11 px (4, 15, 26 … 81).
    if (type == 62 || type == 63 || type == 75)
        material = 1, surface = kPaver;
    else if (type == 64 || type == 65 || type == 74)
        material = 2, surface = kWashed;
    else if (type == 76)
        material = 3, surface = kStabilise;
    // base
    p.fillRect(QRectF(0, top, w, h - top), kGravel);
    // Seeds derive from the type, with offsets 100, 200 and 300 for the surfacing textures, so
    // each type keeps its own fixed pattern.
    speckle(p, QRectF(0, top, w, h - top), kGravel.darker(125), 90, type, 0.9);
    // surfacing
    p.fillRect(QRectF(0, 0, w, top), surface);
    if (material == 0)
        speckle(p, QRectF(0, 0, w, top), surface.lighter(135), 70, type + 100, 0.7);
    if (material == 1) {
        p.setPen(QPen(surface.darker(150), 1));
        for (qreal x = (type == 75 ? 4 : 0); x < w; x += 11)
            p.drawLine(QPointF(x, 0), QPointF(x, top));
    }
    if (material == 2)
        speckle(p, QRectF(0, 0, w, top), QColor(150, 130, 100), 60, type + 200, 1.1);
    if (material == 3)
        speckle(p, QRectF(0, 0, w, top), kStabilise.darker(120), 60, type + 300, 0.6);
    if (!road) {
        // pavements: a thin light line marks the walking surface
        p.setPen(QPen(QColor(255, 255, 255, 90), 1));
        p.drawLine(QPointF(0, 0.5), QPointF(w, 0.5));
    }
    // The outline comes last: first the line between surfacing and base, then a 1 px frame set at
    // half-pixel offsets.
    p.setPen(QPen(kInk, 1));
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(0, top), QPointF(w, top));
    p.drawRect(QRectF(0.5, 0.5, w - 1, h - 1));
    return img;
}

// ---- kerbs ------------------------------------------------------------------------------------

QImage kerb(const QString& code, bool granite)
{
    const int w = 21, h = 19;
    QImage img = canvas(w, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The last character is read as the variant, so grow is 0, 1.5 or 3 px for variants 1, 2 and
    // 3. Codes starting with C keep two letters as the group and other codes keep one, so "T2"
    // gives group T and a grow of 1.5.
    const int variant = code.back().digitValue();       // 1, 2, 3: a slightly bigger section
    const QString group = code.startsWith('C') ? code.left(2) : code.left(1);
    const qreal grow = (variant - 1) * 1.5;
    QPainterPath shape;
    // Every shape is drawn from its base at y 18 and closed there; grow raises the top, and it
    // also widens the T and P sections.
    if (group == "T") {           // upright kerb with a batter on the road side
        shape.moveTo(5 - grow / 2, 18);
        shape.lineTo(5 - grow / 2, 7 - grow);
        shape.lineTo(9, 3 - grow);
        shape.lineTo(15 + grow / 2, 3 - grow);
        shape.lineTo(15 + grow / 2, 18);
    } else if (group == "A") {    // island kerb: rounded top
        shape.moveTo(4, 18);
        shape.lineTo(4, 9 - grow);
        shape.quadTo(10.5, 1 - grow, 17, 9 - grow);
        shape.lineTo(17, 18);
    } else if (group == "P") {    // low edging
        shape.addRect(QRectF(7 - grow / 2, 10 - grow, 7 + grow, 8 + grow));
    } else if (group == "I") {    // mountable kerb: long sloping face
        shape.moveTo(2, 18);
        shape.lineTo(2, 15);
        shape.lineTo(13, 7 - grow);
        shape.lineTo(19, 7 - grow);
        shape.lineTo(19, 18);
    } else if (group == "CS") {   // single channel: a slab with a shallow dip
        shape.moveTo(1, 18);
        shape.lineTo(1, 11 - grow);
        shape.lineTo(10.5, 13);
        shape.lineTo(20, 11 - grow);
        shape.lineTo(20, 18);
    } else {                      // CC: double-slope channel, a deeper V
        // Any group not matched above gets this deeper V profile, whatever its letters.
        shape.moveTo(1, 18);
        shape.lineTo(1, 9 - grow);
        shape.lineTo(10.5, 14);
        shape.lineTo(20, 9 - grow);
        shape.lineTo(20, 18);
    }
    shape.closeSubpath();
    const QColor fill = granite ? kGranite : kConcrete;
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawPath(shape);
    // The speckles are clipped to the kerb shape between save and restore, so the outline drawn
    // afterwards is not clipped.
    p.save();
    p.setClipPath(shape);
    if (granite) {
        // The first seed comes from the code length and the variant, so two codes with the same
        // length and variant share the same dark granite dots.
        speckle(p, QRectF(0, 0, w, h), QColor(90, 84, 84), 40, code.size() * 31 + variant, 0.6);
        speckle(p, QRectF(0, 0, w, h), QColor(210, 180, 176), 25, variant * 7 + 3, 0.6);
    } else {
        speckle(p, QRectF(0, 0, w, h), fill.darker(115), 18, variant * 5 + 1, 0.5);
    }
    p.restore();
    p.setPen(QPen(kInk, 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(shape);
    return img;
}

// ---- networks ---------------------------------------------------------------------------------

const QColor kSand(226, 210, 170);
const QColor kBore(250, 248, 240);

// A pipe or duct seen in section: a ring in the network's colour around a pale bore.
void pipeSection(QPainter& p, QPointF c, qreal radius, qreal wall, QColor colour, bool shaded)
{
    // The gradient centre is moved up and left to make a highlight. The pale bore drawn afterwards
    // covers the inside of the ring and leaves a wall of width `wall`.
    if (shaded) {
        QRadialGradient g(c - QPointF(radius / 2.5, radius / 2.5), radius * 1.25);
        g.setColorAt(0, colour.lighter(150));
        g.setColorAt(1, colour);
        p.setBrush(g);
    } else {
        p.setBrush(colour);
    }
    p.setPen(QPen(colour.darker(150), shaded ? 1.0 : 0.8));
    p.drawEllipse(c, radius, radius);
    p.setBrush(kBore);
    p.setPen(Qt::NoPen);
    p.drawEllipse(c, radius - wall, radius - wall);
}

// A pipe seen in section in its bedding sand, sized by its diameter within the kind's picture.
QImage pipe(const QString& desi, int diameter)
{
    // The defaults fit the largest pipes; EU and AEP pictures are shorter and have their own
    // largest diameter and smallest pixel size.
    int w = 42, h = 42, maxDiameter = 1200, minPx = 10;
    if (desi.startsWith("EU"))
        h = 24, maxDiameter = 315, minPx = 12;
    else if (desi.startsWith("AEP"))
        h = 16, maxDiameter = 200, minPx = 8;
    QImage img = canvas(w, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(kSand);
    p.drawRoundedRect(QRectF(2, 1, w - 4, h - 2), 3, 3);
    // The drawn size grows with the square root of the diameter, from minPx at 0 up to h - 4 at
    // maxDiameter. Example with the defaults: diameter 300 gives 10 + 28 × 0.5 = 24 px, with a
    // wall of max(1.5, 24/9), about 2.7 px.
    const qreal d = minPx + (h - 4 - minPx) * std::sqrt(qreal(diameter) / maxDiameter);
    pipeSection(p, QPointF(w / 2.0, h / 2.0), d / 2, std::max<qreal>(1.5, d / 9), networkColour(desi), true);
    return img;
}

// Dry networks: a band of ducts in the network's colour.
QImage ducts(const QString& desi)
{
    const int w = 32, h = 12;
    QImage img = canvas(w, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(kSand);
    p.drawRoundedRect(QRectF(0.5, 0.5, w - 1, h - 1), 2, 2);
    // GAZ gets one duct, EDF two, and any other dry network three.
    const int n = desi == "GAZ" ? 1 : desi == "EDF" ? 2 : 3;
    // Ducts sit 9.5 px apart around the centre: with three ducts in the 32 px picture they fall at
    // x 6.5, 16 and 25.5.
    for (int i = 0; i < n; ++i)
        pipeSection(p, QPointF(w / 2.0 + (i - (n - 1) / 2.0) * 9.5, h / 2.0), 4.2, 2.0, networkColour(desi), false);
    return img;
}

// ---- backgrounds ------------------------------------------------------------------------------

void panelFill(QPainter& p, const QRectF& r, QColor base, qreal radius = 0)
{
    // The top is lighter and the bottom darker than the base colour; a radius of 0 keeps the
    // corners square.
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, base.lighter(106));
    g.setColorAt(1, base.darker(104));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    if (radius > 0)
        p.drawRoundedRect(r, radius, radius);
    else
        p.drawRect(r);
}

// A faint drafting grid.
void grid(QPainter& p, const QRectF& r, int step, QColor colour)
{
    // Lines start one step in from the edges and stop before the far edge, so none falls on the
    // border.
    p.setPen(QPen(colour, 1));
    for (qreal x = r.left() + step; x < r.right(); x += step)
        p.drawLine(QPointF(x, r.top()), QPointF(x, r.bottom()));
    for (qreal y = r.top() + step; y < r.bottom(); y += step)
        p.drawLine(QPointF(r.left(), y), QPointF(r.right(), y));
}

QImage plainPanel(int w, int h, QColor base, bool border)
{
    // The canvas is filled with the base first, so the picture is opaque before the gradient goes
    // on.
    QImage img = canvas(w, h, base);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    panelFill(p, QRectF(0, 0, w, h), base);
    if (border) {
        p.setPen(QPen(kFrame, 1));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(0.5, 0.5, w - 1, h - 1), 4, 4);
    }
    return img;
}

QImage frame(int w, int h)
{
    QImage img = canvas(w, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // shadow, then the card
    for (int i = 6; i > 0; --i) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 6));
        // Six translucent rectangles, each inset one pixel more and shifted down 2 px, overlap
        // most toward the middle, so the shadow grows darker inward.
        p.drawRoundedRect(QRectF(i, i + 2, w - 2 * i, h - 2 * i), 10, 10);
    }
    // The card is 10 px smaller than the picture, which leaves room to the right and below for the
    // shadow.
    panelFill(p, QRectF(4, 3, w - 10, h - 10), kPanel, 9);
    p.setPen(QPen(kFrame, 1.2));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(4.5, 3.5, w - 11, h - 11), 9, 9);
    // lime accent under the title area
    p.setPen(QPen(kLime, 3));
    // The accent line is fixed at y 128 whatever the height of the frame.
    p.drawLine(QPointF(30, 128), QPointF(w - 40, 128));
    return img;
}

QImage schemaBackground(int w, int h)
{
    QImage img = canvas(w, h, QColor(236, 234, 228));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal ground = 44;    // finished level: under the road row (pictures at top 23, 20 high)
    QLinearGradient sky(0, 0, 0, ground);
    sky.setColorAt(0, QColor(242, 242, 238));
    sky.setColorAt(1, QColor(228, 226, 218));
    p.fillRect(QRectF(0, 0, w, ground), sky);
    QLinearGradient soil(0, ground, 0, h);
    soil.setColorAt(0, QColor(196, 172, 136));
    soil.setColorAt(1, QColor(168, 136, 100));
    p.fillRect(QRectF(0, ground, w, h - ground), soil);
    speckle(p, QRectF(0, ground + 2, w, h - ground - 2), kSoil.darker(115), 900, 7, 0.9);
    p.setPen(QPen(QColor(140, 110, 80, 120), 1, Qt::DashLine));
    // Dashed strata every 60 px, starting 70 px below ground; at a height of 265 they fall at 114,
    // 174 and 234.
    for (qreal y = ground + 70; y < h; y += 60)
        p.drawLine(QPointF(0, y), QPointF(w, y));
    p.setPen(QPen(kInk, 1.5));
    p.drawLine(QPointF(0, ground), QPointF(w, ground));
    // The grid covers only the part above ground.
    grid(p, QRectF(0, 0, w, ground), 25, QColor(0, 0, 0, 12));
    return img;
}

QImage kerbPalette(int w, int h, bool granite)
{
    QImage img = plainPanel(w, h, kPanel, false);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // the two material tabs: concrete at 0 (81 wide), granite at 80 (73 wide), 25 high
    const QRectF beton(0, 0, 81, 25), granit(80, 0, 73, 25);
    // Each tab carries its rectangle, its label and whether it is active; the active tab is light,
    // with a bold label and a lime underline.
    for (auto [r, label, active] : {std::tuple{beton, QStringLiteral("Béton"), !granite},
                                    std::tuple{granit, QStringLiteral("Granit"), granite}}) {
        p.setPen(QPen(kFrame, 1));
        p.setBrush(active ? QColor(250, 249, 245) : kWindow.darker(104));
        // The rectangle runs 4 px below the tab, so its lower corners hide under the separator
        // that is drawn afterwards at 25.5.
        p.drawRoundedRect(r.adjusted(1, 1, -1, 4), 4, 4);
        p.setPen(active ? kInk : kInk.lighter(160));
        p.setFont(font(12, active ? QFont::Bold : QFont::Normal));
        p.drawText(r, Qt::AlignCenter, label);
        if (active) {
            p.setPen(QPen(kLime, 3));
            p.drawLine(QPointF(r.left() + 8, r.bottom() - 2), QPointF(r.right() - 8, r.bottom() - 2));
        }
    }
    p.setPen(QPen(kFrame, 1));
    p.drawLine(QPointF(0, 25.5), QPointF(w, 25.5));
    // the six group boxes: T / A, P / I, CS / CC
    const QRectF boxes[] = {{0, 23, 80, 81}, {80, 23, 80, 81}, {0, 120, 80, 89},
                            {80, 120, 80, 89}, {0, 224, 80, 65}, {80, 224, 80, 65}};
    p.setBrush(QColor(255, 255, 255, 40));
    p.setPen(QPen(QColor(0, 0, 0, 30), 1));
    // Each box is inset 3 px at the sides, 5 px at the top and 3 px at the bottom.
    for (const QRectF& r : boxes)
        p.drawRoundedRect(r.adjusted(3, 5, -3, -3), 4, 4);
    return img;
}

QImage halfPanel(int w, int h, bool right)
{
    QImage img = canvas(w, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The gradient is brightest at one outer edge and fades toward the opposite edge, where the
    // separator line is drawn: the right edge for the left half and the left edge for the right
    // half.
    QLinearGradient g(right ? QPointF(w, 0) : QPointF(0, 0), right ? QPointF(0, 0) : QPointF(w, 0));
    g.setColorAt(0, QColor(255, 255, 255, 70));
    g.setColorAt(1, QColor(255, 255, 255, 10));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRoundedRect(QRectF(2, 2, w - 4, h - 4), 4, 4);
    p.setPen(QPen(QColor(0, 0, 0, 40), 1));
    const qreal x = right ? 0.5 : w - 0.5;
    p.drawLine(QPointF(x, 6), QPointF(x, h - 6));
    return img;
}

// ---- header sprites ---------------------------------------------------------------------------

void drawIcon(QPainter& p, int which, const QRectF& r)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(r.topLeft());
    // The icon is drawn in a 48-unit square scaled to r, so the same coordinates serve the 48 px
    // and 72 px sprites; save and restore hand the painter back with its transform unchanged.
    p.scale(r.width() / 48.0, r.height() / 48.0);
    // badge
    QLinearGradient g(0, 0, 0, 48);
    g.setColorAt(0, QColor(52, 86, 112));
    g.setColorAt(1, QColor(30, 54, 74));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRoundedRect(QRectF(2, 2, 44, 44), 10, 10);
    p.setPen(QPen(Qt::white, 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    // Values 1 to 4 each have their own drawing; any other value, 5 among them, draws the speech
    // bubble.
    switch (which) {
    case 1: // project title: a document
        p.drawRoundedRect(QRectF(14, 10, 20, 28), 2, 2);
        p.drawLine(QPointF(18, 18), QPointF(30, 18));
        p.drawLine(QPointF(18, 24), QPointF(30, 24));
        p.drawLine(QPointF(18, 30), QPointF(26, 30));
        break;
    case 2: // phase: a flag on a pole
        p.drawLine(QPointF(15, 38), QPointF(15, 10));
        p.setBrush(kLime);
        p.setPen(Qt::NoPen);
        // The pen is removed before the filled shape, so it gets no white outline, while the pole
        // drawn before it keeps the white pen.
        p.drawPolygon(QPolygonF({QPointF(16, 11), QPointF(34, 16), QPointF(16, 22)}));
        break;
    case 3: { // terrain: a slope with contour
        QPainterPath hill;
        hill.moveTo(8, 36);
        hill.cubicTo(18, 16, 26, 14, 40, 24);
        hill.lineTo(40, 36);
        hill.closeSubpath();
        p.setBrush(kLime);
        p.setPen(Qt::NoPen);
        p.drawPath(hill);
        p.setPen(QPen(Qt::white, 2, Qt::DashLine));
        p.drawLine(QPointF(8, 38), QPointF(40, 38));
        break;
    }
    case 4: // dwellings: a house
        p.drawPolyline(QPolygonF({QPointF(10, 24), QPointF(24, 11), QPointF(38, 24)}));
        p.drawRect(QRectF(14, 23, 20, 15));
        p.setBrush(kLime);
        p.setPen(Qt::NoPen);
        p.drawRect(QRectF(21, 29, 6, 9));
        break;
    default: // comments: a speech bubble
        p.drawRoundedRect(QRectF(10, 12, 28, 18), 5, 5);
        p.drawPolyline(QPolygonF({QPointF(18, 30), QPointF(16, 37), QPointF(24, 30)}));
        p.drawLine(QPointF(16, 19), QPointF(32, 19));
        p.drawLine(QPointF(16, 24), QPointF(28, 24));
        break;
    }
    p.restore();
}

QImage sprite(int which, int size)
{
    QImage img = canvas(size, size);
    QPainter p(&img);
    drawIcon(p, which, QRectF(0, 0, size, size));
    return img;
}

QImage windowBackground(int w, int h)
{
    QImage img = canvas(w, h, kWindow);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, h);
    g.setColorAt(0, kWindow.lighter(104));
    g.setColorAt(1, kWindow.darker(104));
    p.fillRect(QRectF(0, 0, w, h), g);
    grid(p, QRectF(0, 0, w, h), 40, QColor(255, 255, 255, 28));
    // faint contour lines of a site plan
    p.setPen(QPen(QColor(120, 110, 95, 40), 1.5));
    p.setBrush(Qt::NoBrush);
    // Seven curves 38 px apart, starting at 55% of the height, with control points that shift with
    // i; at a height of 800 they start at 440 and end at 668, and they run from x -20 to w + 20 so
    // their ends lie off the picture.
    for (int i = 0; i < 7; ++i) {
        QPainterPath c;
        const qreal y = h * 0.55 + i * 38;
        c.moveTo(-20, y);
        c.cubicTo(w * 0.3, y - 120 + i * 8, w * 0.6, y + 90 - i * 6, w + 20, y - 40);
        p.drawPath(c);
    }
    return img;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: kelvo_pictures <data folder>\n");
        return 2;
    }
    const QString data = QString::fromLocal8Bit(argv[1]);
    const QString lst = data + "/images/lst_voirie/";
    const QString fond = data + "/images/FondModifiable/";

    std::vector<kelvo::TypFamRow> catalogue;
    try {
        // A catalogue that cannot be read counts as one failure, but the backgrounds and sprites
        // are still drawn.
        catalogue = kelvo::readElementCatalogue(std::string(argv[1]) + "/Voirie.lst");
    } catch (const kelvo::Error& e) {
        std::fprintf(stderr, "kelvo_pictures: %s\n", e.what());
        ++failures;
    }
    for (const kelvo::TypFamRow& row : catalogue) {
        const QString type = QString::fromStdString(row.TYPE);
        const QString desi = QString::fromStdString(row.DESI);
        const QString path = lst + type + ".png";
        // TYPE drops its first character to give the number, so V60 draws roadSurface(60). A kerb
        // takes the first word of its designation as its code and is granite when the designation
        // ends in Granit. Other rows are pipes when a diameter is given and ducts otherwise; a
        // diameter that is not a number reads as 0 and draws the smallest pipe.
        if (row.FAMI == "Voirie")
            save(roadSurface(type.mid(1).toInt()), path);
        else if (row.FAMI == "Bordure")
            save(kerb(desi.section(' ', 0, 0), desi.endsWith("Granit")), path);
        else if (!row.DIAM.empty())
            save(pipe(desi, QString::fromStdString(row.DIAM).toInt()), path);
        else
            save(ducts(desi), path);
    }

    save(frame(1099, 594), fond + "cadre-projet.png");
    {
        QImage img = windowBackground(1400, 800);
        save(img, fond + "background_principal.png");
    }
    save(plainPanel(400, 110, kPanel, true), fond + "EnteteOperation.png");
    save(plainPanel(260, 420, kPanel, true), fond + "profifActif.png");
    save(schemaBackground(778, 265), fond + "BgSbSchema.png");
    save(plainPanel(170, 560, kPanel.darker(103), false), fond + "FondMenuElementTypeVoirieReseau.png");
    save(plainPanel(161, 500, QColor(232, 230, 224), true), fond + "FondVoirie.png");
    save(kerbPalette(161, 503, false), fond + "fondBordureBeton.png");
    save(kerbPalette(161, 503, true), fond + "fondBordureGranite.png");
    save(halfPanel(80, 81, false), fond + "fondPanTAPICSCCGauche.png");
    save(halfPanel(80, 81, true), fond + "fondPanTAPICSCCDroit.png");
    // The same drawing as FondVoirie, written under another name.
    save(plainPanel(161, 500, QColor(232, 230, 224), true), fond + "fondReseau.png");

    // Converted to an opaque format before being written as JPEG, which has no alpha channel.
    save(windowBackground(1600, 1000).convertToFormat(QImage::Format_RGB32), data + "/sprites/background.jpg",
         "JPG");
    // Each of the five icons is written at 48 px as spr<i>_1 and at 72 px as spr<i>_2.
    for (int i = 1; i <= 5; ++i) {
        save(sprite(i, 48), data + QString("/sprites/spr%1_1.png").arg(i));
        save(sprite(i, 72), data + QString("/sprites/spr%1_2.png").arg(i));
    }
    // Exits with 1 if any picture failed to write or the catalogue could not be read.
    return failures == 0 ? 0 : 1;
}
