#pragma once

#include "WindingSection.h"

#include <QWidget>

// Draws the half cross-section of a wound reel to scale, as large as the
// widget allows: the flanges, the barrel, the margin line below the flange
// rims, and the cable's turns as circles of the cable's diameter, layer by
// layer. With more turns than a picture can show one by one, each layer is a
// band instead.
class WindingPicture : public QWidget {
    Q_OBJECT

public:
    // Beyond this many turns the layers are drawn as bands.
    static constexpr long long kMostCircles = 2000;

    explicit WindingPicture(QWidget* parent = nullptr);

    void SetSection(const WindingSection& section);
    // Nothing to draw (no calculation to go by).
    void Clear();
    bool HasSection() const { return m_hasSection; }
    bool DrawsBands() const { return m_hasSection && m_section.Turns() > kMostCircles; }

    // Where a point of the section (mm) is drawn, in the widget's pixels.
    QPointF ToPixels(QPointF mm) const;

    static QColor CableColor();
    static QColor OtherBandColor(); // every other band
    static QColor FlangeColor();
    static QColor BarrelColor();

    QSize sizeHint() const override { return {480, 360}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double FlangeThickness() const;

    WindingSection m_section;
    bool m_hasSection = false;
};
