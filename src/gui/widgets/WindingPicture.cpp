#include "WindingPicture.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kMargin = 12; // px around the drawing

const QColor kMarginLine(0xD0, 0x30, 0x30);
const QColor kAxis(0x80, 0x80, 0x80);
const QColor kCableEdge(0x6B, 0x3A, 0x12);
const QColor kOtherBand(0xE0, 0x9A, 0x50);
// Bands thinner than this are not told apart: the layers show as one.
constexpr double kThinnestBand = 2;

} // namespace

WindingPicture::WindingPicture(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
}

QColor WindingPicture::CableColor() {
    return {0xC8, 0x75, 0x33}; // copper
}

QColor WindingPicture::FlangeColor() {
    return {0x55, 0x60, 0x6B};
}

QColor WindingPicture::OtherBandColor() {
    return kOtherBand;
}

QColor WindingPicture::BarrelColor() {
    return {0xB8, 0xBF, 0xC6};
}

void WindingPicture::SetSection(const WindingSection& section) {
    m_section = section;
    m_hasSection = true;
    update();
}

void WindingPicture::Clear() {
    m_hasSection = false;
    update();
}

// The flanges' thickness is no value of the catalogue; they are drawn as
// plates a twentieth of the barrel width thick.
double WindingPicture::FlangeThickness() const {
    return std::max(m_section.width, 1.0) / 20;
}

QPointF WindingPicture::ToPixels(QPointF mm) const {
    const double t = FlangeThickness();
    const double left = -t;
    const double worldWidth = std::max(m_section.width, 0.0) + 2 * t;
    const double worldHeight = std::max({m_section.flangeRadius, m_section.barrelRadius, 1e-9});
    const double availableWidth = std::max(1, width() - 2 * kMargin);
    const double availableHeight = std::max(1, height() - 2 * kMargin);
    const double scale = std::min(availableWidth / worldWidth, availableHeight / worldHeight);
    // centred across, the reel's axis at the bottom
    const double x0 = kMargin + (availableWidth - worldWidth * scale) / 2;
    const double yAxis = height() - kMargin - (availableHeight - worldHeight * scale) / 2;
    return {x0 + (mm.x() - left) * scale, yAxis - mm.y() * scale};
}

void WindingPicture::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    if (!m_hasSection || !(m_section.width > 0) || !(m_section.flangeRadius > 0))
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const WindingSection& s = m_section;
    const double t = FlangeThickness();
    auto rect = [&](double x1, double y1, double x2, double y2) {
        return QRectF(ToPixels({x1, y2}), ToPixels({x2, y1})).normalized();
    };

    // barrel, flanges, axis
    painter.fillRect(rect(0, 0, s.width, std::max(s.barrelRadius, 0.0)), BarrelColor());
    painter.fillRect(rect(-t, 0, 0, s.flangeRadius), FlangeColor());
    painter.fillRect(rect(s.width, 0, s.width + t, s.flangeRadius), FlangeColor());
    painter.setPen(QPen(kAxis, 1, Qt::DashDotLine));
    painter.drawLine(ToPixels({-t, 0}), ToPixels({s.width + t, 0}));

    // the turns
    const double d = s.cableDiameter;
    if (DrawsBands()) {
        // the wound cable as one area first: layers far thinner than a
        // pixel each (tens of thousands of them) would leave it blank
        const double left = s.firstCentreX - d / 2;
        const double right =
            s.firstCentreX + (s.turnsPerLayer - 1) * d + (s.nested && s.layers > 1 ? d / 2 : 0) + d / 2;
        const double bottom = s.firstCentreY - d / 2;
        const double top = s.Centre(s.layers - 1, 0).y() + d / 2;
        painter.fillRect(rect(left, bottom, right, top), CableColor());
        const double bandPixels = ToPixels({0, 0}).y() - ToPixels({0, s.layerPitch}).y();
        if (bandPixels >= kThinnestBand) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(kOtherBand);
            for (int layer = 1; layer < s.layers; layer += 2) {
                const QPointF first = s.Centre(layer, 0);
                const QPointF last = s.Centre(layer, s.turnsPerLayer - 1);
                painter.drawRect(rect(first.x() - d / 2, first.y() - s.layerPitch / 2, last.x() + d / 2,
                                      first.y() + s.layerPitch / 2));
            }
        }
    } else {
        const double radius = (ToPixels({d, 0}).x() - ToPixels({0, 0}).x()) / 2;
        painter.setPen(radius >= 3 ? QPen(kCableEdge, 1) : QPen(Qt::NoPen));
        painter.setBrush(CableColor());
        for (int layer = 0; layer < s.layers; ++layer) {
            for (int turn = 0; turn < s.turnsPerLayer; ++turn)
                painter.drawEllipse(ToPixels(s.Centre(layer, turn)), radius, radius);
        }
    }

    // the margin line under the flange rims, over everything
    painter.setPen(QPen(kMarginLine, 1.5, Qt::DashLine));
    painter.drawLine(ToPixels({0, s.marginRadius}), ToPixels({s.width, s.marginRadius}));
}
