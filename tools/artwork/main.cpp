// Draws the pictures of the application shell: the splash artwork, the product logo, the
// update form's banner, the about-box logo, the header logos of the two project kinds and the start-form buttons
// (normal and hover). Usage: kelvo_artwork <data folder>   (writes under <data folder>/images/)

#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cstdio>
#include <functional>

namespace {

const QColor kSlate(30, 54, 74);
const QColor kSlateLight(52, 86, 112);
const QColor kLime(151, 191, 9);
const QColor kAsphalt(72, 76, 80);
const QColor kKerb(190, 190, 184);
const QColor kGrass(118, 168, 58);
const QColor kSoil(150, 118, 84);
const QColor kCaption(60, 60, 60);

QFont font(int pixelSize, int weight = QFont::Normal)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(pixelSize);
    f.setWeight(static_cast<QFont::Weight>(weight));
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

bool save(const QImage& image, const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!image.save(path, "PNG")) {
        std::fprintf(stderr, "kelvo_artwork: cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s (%dx%d)\n", qPrintable(path), image.width(), image.height());
    return true;
}

QImage canvas(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// The product mark: a rounded slate square with a road running into the distance, a lime
// centre line and a kerb line.
void drawMark(QPainter& p, const QRectF& r)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const qreal radius = r.width() * 0.22;
    QLinearGradient background(r.topLeft(), r.bottomLeft());
    background.setColorAt(0, kSlateLight);
    background.setColorAt(1, kSlate);
    p.setPen(Qt::NoPen);
    p.setBrush(background);
    p.drawRoundedRect(r, radius, radius);

    QPainterPath clip;
    clip.addRoundedRect(r, radius, radius);
    p.setClipPath(clip);
    const qreal w = r.width(), h = r.height();
    const QPointF o = r.topLeft();
    // Road: a trapezoid from the bottom edge to the horizon.
    QPolygonF road;
    road << o + QPointF(w * 0.12, h) << o + QPointF(w * 0.88, h) << o + QPointF(w * 0.56, h * 0.34)
         << o + QPointF(w * 0.44, h * 0.34);
    p.setBrush(kAsphalt);
    p.drawPolygon(road);
    // Verges.
    p.setBrush(kGrass);
    QPolygonF left;
    left << o + QPointF(0, h) << o + QPointF(w * 0.12, h) << o + QPointF(w * 0.44, h * 0.34)
         << o + QPointF(0, h * 0.34);
    p.drawPolygon(left);
    QPolygonF right;
    right << o + QPointF(w, h) << o + QPointF(w * 0.88, h) << o + QPointF(w * 0.56, h * 0.34)
          << o + QPointF(w, h * 0.34);
    p.drawPolygon(right);
    // Centre line, dashes shrinking towards the horizon.
    p.setBrush(kLime);
    const qreal steps[] = {1.0, 0.82, 0.66, 0.53, 0.43};
    for (int i = 0; i + 1 < 5; i += 1) {
        if (i % 2)
            continue;
        const qreal y0 = h * (0.34 + 0.66 * steps[i]);
        const qreal y1 = h * (0.34 + 0.66 * steps[i + 1]);
        const qreal half0 = w * 0.035 * steps[i];
        const qreal half1 = w * 0.035 * steps[i + 1];
        QPolygonF dash;
        dash << o + QPointF(w / 2 - half0, y0) << o + QPointF(w / 2 + half0, y0) << o + QPointF(w / 2 + half1, y1)
             << o + QPointF(w / 2 - half1, y1);
        p.drawPolygon(dash);
    }
    // Sky and a lime sun.
    QLinearGradient sky(o, o + QPointF(0, h * 0.34));
    sky.setColorAt(0, kSlateLight);
    sky.setColorAt(1, QColor(92, 132, 160));
    p.setBrush(sky);
    p.drawRect(QRectF(o, QSizeF(w, h * 0.34)));
    p.setBrush(kLime);
    p.drawEllipse(QPointF(o.x() + w * 0.72, o.y() + h * 0.2), w * 0.08, w * 0.08);
    p.restore();
}

// "Kelvo" in slate and "VRD" in lime, baseline at `baseline`, starting at x, at most
// `pixelSize` high and `maxWidth` wide.
qreal drawWordmark(QPainter& p, qreal x, qreal baseline, int pixelSize, qreal maxWidth,
                   const QColor& kelvoColour = kSlate)
{
    p.save();
    p.setRenderHint(QPainter::TextAntialiasing);
    while (pixelSize > 8 &&
           QFontMetricsF(font(pixelSize, QFont::Bold)).horizontalAdvance(QStringLiteral("Kelvo VRD")) > maxWidth)
        --pixelSize;
    const QFont bold = font(pixelSize, QFont::Bold);
    p.setFont(bold);
    p.setPen(kelvoColour);
    p.drawText(QPointF(x, baseline), QStringLiteral("Kelvo"));
    const qreal kelvoWidth = QFontMetricsF(bold).horizontalAdvance(QStringLiteral("Kelvo "));
    p.setPen(kLime);
    p.drawText(QPointF(x + kelvoWidth, baseline), QStringLiteral("VRD"));
    const qreal end = x + kelvoWidth + QFontMetricsF(bold).horizontalAdvance(QStringLiteral("VRD"));
    p.restore();
    return end;
}

QImage productLogo()
{
    QImage image = canvas(249, 113);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    drawMark(p, QRectF(4, 22, 68, 68));
    drawWordmark(p, 82, 62, 34, 163);
    p.setFont(font(11));
    p.setPen(QColor(110, 110, 110));
    p.drawText(QRectF(83, 70, 164, 18), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Voirie et réseaux divers"));
    return image;
}

QImage aboutLogo()
{
    QImage image = canvas(206, 203);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The maker's emblem: a slate disc with a lime ring and the letter K.
    const QPointF centre(103, 86);
    p.setPen(Qt::NoPen);
    QRadialGradient disc(centre - QPointF(20, 20), 90);
    disc.setColorAt(0, kSlateLight);
    disc.setColorAt(1, kSlate);
    p.setBrush(disc);
    p.drawEllipse(centre, 72, 72);
    p.setPen(QPen(kLime, 6));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(centre.x() - 60, centre.y() - 60, 120, 120), 30 * 16, 300 * 16);
    p.setPen(Qt::white);
    p.setFont(font(78, QFont::Bold));
    p.drawText(QRectF(centre.x() - 72, centre.y() - 72, 144, 144), Qt::AlignCenter, QStringLiteral("K"));
    p.setPen(kSlate);
    p.setFont(font(26, QFont::Bold));
    p.drawText(QRectF(0, 166, 206, 34), Qt::AlignCenter, QStringLiteral("KELVO"));
    return image;
}

QImage headerLogo(const QString& kind)
{
    QImage image = canvas(240, 96);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    drawMark(p, QRectF(4, 14, 68, 68));
    drawWordmark(p, 82, 50, 30, 154);
    p.setFont(font(14, QFont::DemiBold));
    p.setPen(QColor(80, 80, 80));
    p.drawText(QPointF(84, 74), kind);
    return image;
}

// One of the four pictures of the start form, with its caption under the icon. The hover
// picture puts both on a grey rounded highlight.
QImage startButton(const QString& caption, const std::function<void(QPainter&, const QRectF&)>& icon, bool hover)
{
    QImage image = canvas(159, 177);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    if (hover) {
        p.setPen(QPen(QColor(170, 170, 168), 1));
        p.setBrush(QColor(206, 206, 204, 200));
        p.drawRoundedRect(QRectF(2.5, 2.5, 154, 172), 14, 14);
    }
    icon(p, QRectF(32, 14, 95, 95));
    p.setPen(kCaption);
    p.setFont(font(13, QFont::DemiBold));
    p.drawText(QRectF(8, 116, 143, 52), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, caption);
    return image;
}

// A lime disc with a white plus sign at the top-right corner: a new project.
void drawNewBadge(QPainter& p, const QRectF& r)
{
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(kLime);
    p.drawEllipse(QPointF(r.right() - 8, r.top() + 12), 12, 12);
    p.setPen(QPen(Qt::white, 3.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(r.right() - 8, r.top() + 5), QPointF(r.right() - 8, r.top() + 19));
    p.drawLine(QPointF(r.right() - 15, r.top() + 12), QPointF(r.right() - 1, r.top() + 12));
    p.restore();
}

void buildingIcon(QPainter& p, const QRectF& r)
{
    p.save();
    p.setPen(Qt::NoPen);
    // Ground.
    p.setBrush(kGrass);
    p.drawRoundedRect(QRectF(r.left(), r.bottom() - 10, r.width(), 10), 4, 4);
    // Two blocks.
    p.setBrush(kSlate);
    p.drawRect(QRectF(r.left() + 10, r.top() + 18, 44, r.height() - 28));
    p.setBrush(kSlateLight);
    p.drawRect(QRectF(r.left() + 54, r.top() + 40, 32, r.height() - 50));
    // Windows.
    p.setBrush(QColor(236, 244, 200));
    for (int row = 0; row < 5; ++row)
        for (int col = 0; col < 3; ++col)
            p.drawRect(QRectF(r.left() + 16 + col * 13, r.top() + 26 + row * 11, 7, 6));
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 2; ++col)
            p.drawRect(QRectF(r.left() + 60 + col * 12, r.top() + 48 + row * 11, 7, 6));
    // Roof accent.
    p.setBrush(kLime);
    p.drawRect(QRectF(r.left() + 10, r.top() + 14, 44, 4));
    p.restore();
    drawNewBadge(p, r);
}

void roadIcon(QPainter& p, const QRectF& r)
{
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(kGrass);
    p.drawRoundedRect(r.adjusted(0, 16, 0, 0), 10, 10);
    QPolygonF road;
    road << QPointF(r.left() + 8, r.bottom()) << QPointF(r.right() - 8, r.bottom())
         << QPointF(r.center().x() + 8, r.top() + 16) << QPointF(r.center().x() - 8, r.top() + 16);
    p.setBrush(kAsphalt);
    p.drawPolygon(road);
    // Kerbs.
    p.setPen(QPen(kKerb, 3));
    p.drawLine(road[0], road[3]);
    p.drawLine(road[1], road[2]);
    // Centre dashes.
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    const qreal cx = r.center().x();
    for (int i = 0; i < 4; ++i) {
        const qreal y = r.bottom() - 6 - i * 19;
        const qreal hw = 3.0 - i * 0.6;
        const qreal len = 11 - i * 2;
        p.drawRect(QRectF(cx - hw / 2, y - len, hw, len));
    }
    p.restore();
    drawNewBadge(p, r);
}

void openIcon(QPainter& p, const QRectF& r)
{
    p.save();
    p.setPen(Qt::NoPen);
    // Back of the folder with its tab.
    p.setBrush(QColor(214, 160, 48));
    QPainterPath back;
    back.addRoundedRect(QRectF(r.left() + 4, r.top() + 22, r.width() - 8, r.height() - 30), 6, 6);
    back.addRoundedRect(QRectF(r.left() + 4, r.top() + 14, 36, 16), 5, 5);
    p.drawPath(back.simplified());
    // A sheet: the project file.
    p.setBrush(Qt::white);
    p.setPen(QPen(QColor(180, 180, 180), 1));
    p.drawRect(QRectF(r.left() + 18, r.top() + 8, r.width() - 36, r.height() - 40));
    p.setPen(QPen(kSlateLight, 2));
    for (int i = 0; i < 4; ++i)
        p.drawLine(QPointF(r.left() + 26, r.top() + 20 + i * 9), QPointF(r.right() - 26, r.top() + 20 + i * 9));
    // Front of the folder, tilted open.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(240, 190, 70));
    QPolygonF front;
    front << QPointF(r.left() + 4, r.bottom() - 8) << QPointF(r.right() - 4, r.bottom() - 8)
          << QPointF(r.right() + 2, r.top() + 46) << QPointF(r.left() + 12, r.top() + 46);
    p.drawPolygon(front);
    p.restore();
}

void updateIcon(QPainter& p, const QRectF& r)
{
    p.save();
    const QPointF c = r.center();
    const qreal radius = r.width() * 0.38;
    p.setBrush(Qt::NoBrush);
    const auto arrowArc = [&](int startDeg, const QColor& colour) {
        p.setPen(QPen(colour, 9, Qt::SolidLine, Qt::FlatCap));
        p.drawArc(QRectF(c.x() - radius, c.y() - radius, 2 * radius, 2 * radius), startDeg * 16, 140 * 16);
        // Arrow head at the end of the arc (counter-clockwise end).
        const double end = qDegreesToRadians(double(startDeg + 140));
        const QPointF tip(c.x() + radius * std::cos(end), c.y() - radius * std::sin(end));
        const QPointF along(-std::sin(end), -std::cos(end)); // direction of travel
        const QPointF across(std::cos(end), -std::sin(end));
        QPolygonF head;
        head << tip + along * 12 << tip + across * 11 << tip - across * 11;
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawPolygon(head);
        p.setBrush(Qt::NoBrush);
    };
    arrowArc(20, kSlateLight);
    arrowArc(200, kLime);
    // A download arrow in the middle.
    p.setPen(Qt::NoPen);
    p.setBrush(kSlate);
    QPolygonF arrow;
    arrow << QPointF(c.x() - 6, c.y() - 18) << QPointF(c.x() + 6, c.y() - 18) << QPointF(c.x() + 6, c.y() + 2)
          << QPointF(c.x() + 15, c.y() + 2) << QPointF(c.x(), c.y() + 18) << QPointF(c.x() - 15, c.y() + 2)
          << QPointF(c.x() - 6, c.y() + 2);
    p.drawPolygon(arrow);
    p.restore();
}

// The banner across the top of the update form: the product's dark band with its mark and
// name, "Mise à jour" and the update arrows.
QImage updateBanner()
{
    QImage image(525, 121, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient band(0, 0, 0, 121);
    band.setColorAt(0, kSlateLight);
    band.setColorAt(1, kSlate);
    p.fillRect(image.rect(), band);
    p.fillRect(QRect(0, 117, 525, 4), kLime);
    drawMark(p, QRectF(22, 24, 64, 64));
    drawWordmark(p, 102, 62, 34, 260, Qt::white);
    p.setFont(font(15));
    p.setPen(QColor(205, 220, 230));
    p.drawText(QPointF(104, 88), QStringLiteral("Mise à jour du logiciel"));
    // The update arrows on a light disc at the right.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 235));
    p.drawEllipse(QRectF(414, 14, 92, 92));
    updateIcon(p, QRectF(420, 20, 80, 80));
    return image;
}

// The splash: a dark band with the product name, the place of the running progress line
// (32,102), the word "Version" left of the version label (99,142) and the operation text
// (33,170); under it a street cross-section: roadway, kerbs, pavements, verges, trees, a
// lamp post, and the networks in the ground.
QImage splash()
{
    QImage image(622, 379, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    QLinearGradient band(0, 0, 0, 200);
    band.setColorAt(0, kSlateLight);
    band.setColorAt(1, kSlate);
    p.fillRect(QRect(0, 0, 622, 200), band);

    drawMark(p, QRectF(32, 26, 60, 60));
    drawWordmark(p, 106, 68, 40, 400, Qt::white);
    p.setFont(font(13));
    p.setPen(QColor(205, 220, 230));
    p.drawText(QPointF(108, 90), QStringLiteral("Estimation des travaux de voirie et réseaux divers"));

    // "Version", its right edge just before the version label at x 99; the label is
    // Arial 15 pt there, about 24 pixels high.
    const QFont versionFont = font(19);
    p.setFont(versionFont);
    p.setPen(QColor(205, 220, 230));
    const QString version = QStringLiteral("Version");
    const qreal width = QFontMetricsF(versionFont).horizontalAdvance(version);
    p.drawText(QPointF(93 - width, 161), version);

    // The street, seen in section.
    const int ground = 300;
    QLinearGradient sky(0, 200, 0, ground);
    sky.setColorAt(0, QColor(232, 241, 247));
    sky.setColorAt(1, QColor(250, 252, 253));
    p.fillRect(QRect(0, 200, 622, ground - 200), sky);

    QLinearGradient soil(0, ground, 0, 379);
    soil.setColorAt(0, kSoil);
    soil.setColorAt(1, QColor(120, 92, 64));
    p.fillRect(QRect(0, ground, 622, 379 - ground), soil);

    p.setPen(Qt::NoPen);
    // Verges, pavements, kerbs, roadway (symmetric about x 311).
    p.setBrush(kGrass);
    p.drawRect(QRect(0, ground - 6, 90, 10));
    p.drawRect(QRect(532, ground - 6, 90, 10));
    p.setBrush(QColor(205, 200, 190));
    p.drawRect(QRect(90, ground - 6, 80, 8));
    p.drawRect(QRect(452, ground - 6, 80, 8));
    p.setBrush(kKerb);
    p.drawRect(QRect(166, ground - 8, 8, 14));
    p.drawRect(QRect(448, ground - 8, 8, 14));
    p.setBrush(kAsphalt);
    p.drawRect(QRect(174, ground - 2, 274, 8));
    p.setBrush(QColor(170, 160, 140)); // road base
    p.drawRect(QRect(174, ground + 6, 274, 12));
    p.setBrush(Qt::white);
    p.drawRect(QRect(309, ground - 3, 4, 2));

    // Trees on the verges.
    const auto tree = [&](qreal x, qreal scale) {
        p.setBrush(QColor(110, 84, 60));
        p.drawRect(QRectF(x - 3 * scale, ground - 6 - 34 * scale, 6 * scale, 34 * scale));
        p.setBrush(kGrass.darker(115));
        p.drawEllipse(QPointF(x, ground - 6 - 46 * scale), 22 * scale, 22 * scale);
        p.setBrush(kGrass);
        p.drawEllipse(QPointF(x - 8 * scale, ground - 6 - 52 * scale), 14 * scale, 14 * scale);
    };
    tree(40, 1.0);
    tree(580, 1.1);
    tree(72, 0.7);

    // A lamp post over the pavement.
    p.setBrush(kSlate);
    p.drawRect(QRect(132, ground - 86, 4, 80));
    p.drawRect(QRect(132, ground - 86, 30, 4));
    p.setBrush(kLime);
    p.drawEllipse(QPointF(160, ground - 80), 6, 4);

    // A car on the roadway.
    p.setBrush(QColor(206, 92, 60));
    p.drawRoundedRect(QRectF(350, ground - 22, 66, 16), 5, 5);
    p.drawRoundedRect(QRectF(362, ground - 34, 38, 16), 6, 6);
    p.setBrush(QColor(200, 225, 240));
    p.drawRoundedRect(QRectF(367, ground - 31, 13, 10), 2, 2);
    p.drawRoundedRect(QRectF(383, ground - 31, 13, 10), 2, 2);
    p.setBrush(QColor(40, 40, 40));
    p.drawEllipse(QPointF(364, ground - 6), 6, 6);
    p.drawEllipse(QPointF(402, ground - 6), 6, 6);

    // Networks in the ground: storm drain, foul sewer, drinking water, dry networks.
    const auto pipe = [&](qreal x, qreal y, qreal r, const QColor& colour) {
        p.setBrush(colour.darker(130));
        p.drawEllipse(QPointF(x, y), r + 2, r + 2);
        p.setBrush(colour);
        p.drawEllipse(QPointF(x, y), r, r);
        p.setBrush(QColor(40, 30, 20, 90));
        p.drawEllipse(QPointF(x, y), r * 0.55, r * 0.55);
    };
    pipe(262, 350, 14, QColor(120, 130, 140)); // storm water
    pipe(360, 356, 11, QColor(170, 110, 60));  // foul sewer
    pipe(128, 334, 6, QColor(40, 110, 200));   // drinking water
    pipe(492, 330, 5, QColor(230, 200, 40));   // gas
    pipe(508, 330, 5, QColor(90, 190, 90));    // telecom
    pipe(476, 330, 5, QColor(220, 60, 50));    // power
    return image;
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: kelvo_artwork <data folder>\n");
        return 2;
    }
    const QString images = QDir(QString::fromLocal8Bit(argv[1])).filePath(QStringLiteral("images")) + QLatin1Char('/');

    bool ok = save(splash(), images + QStringLiteral("splash.png"));
    ok = save(productLogo(), images + QStringLiteral("logo.png")) && ok;
    ok = save(updateBanner(), images + QStringLiteral("bandeau_maj.png")) && ok;
    ok = save(aboutLogo(), images + QStringLiteral("logo_about.png")) && ok;
    ok = save(headerLogo(QStringLiteral("Voirie")), images + QStringLiteral("logoKelvoCompletVoirie.png")) && ok;
    ok = save(headerLogo(QStringLiteral("Bâtiment")), images + QStringLiteral("logoKelvoCompletBatiment.png")) && ok;

    struct Button {
        const char* file;
        QString caption;
        void (*icon)(QPainter&, const QRectF&);
    };
    const Button buttons[] = {
        {"nouveau_batiment", QStringLiteral("Nouveau projet bâtiment"), buildingIcon},
        {"nouveau_voirie", QStringLiteral("Nouveau projet voirie"), roadIcon},
        {"ouvrir", QStringLiteral("Ouvrir un projet existant"), openIcon},
        {"mise_a_jour", QStringLiteral("Rechercher les mises à jour"), updateIcon},
    };
    for (const Button& button : buttons) {
        const QString base = images + QStringLiteral("start/") + QLatin1String(button.file);
        ok = save(startButton(button.caption, button.icon, false), base + QStringLiteral(".png")) && ok;
        ok = save(startButton(button.caption, button.icon, true), base + QStringLiteral("_survol.png")) && ok;
    }
    return ok ? 0 : 1;
}
