#include "ReelTicketReport.h"

#include "GeneralFormat.h"
#include "ReelFieldTexts.h"
#include "ReelMarks.h"
#include "WindingTexts.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QPrinter>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

namespace {

// The signs of a ticket, each explained on the page where it is used.
constexpr QChar kOverCapacitySign = u'^';
constexpr QChar kTareUnknownSign = u'#';

QString Metres(double m, QChar separator) {
    return FormatGeneral(m, separator) + Unit(ReelField::LengthNested);
}

QString Millimetres(double mm, QChar separator) {
    return FormatGeneral(mm, separator) + Unit(ReelField::Flange);
}

// A per cent to one decimal, e.g. "97.7%".
QString Percent(double value, QChar separator) {
    return FormatGeneral(std::round(value * 10) / 10, separator) + u'%';
}

QString Sign(QChar sign) {
    return QStringLiteral(" ") + sign;
}

QString SignOf(ReelMark mark) {
    for (const CellMark& cell : kCellMarks) {
        if (cell.mark == mark)
            return Sign(cell.sign);
    }
    return {};
}

QString LegendOf(ReelMark mark, const ReelTicket& ticket, QChar separator) {
    for (const CellMark& cell : kCellMarks) {
        if (cell.mark == mark)
            return MarkLegend(cell, ticket.kind.value_or(CableKind::SingleCoreArmoured),
                              BarrelText(ticket.MinimumBarrel().value_or(0), separator));
    }
    return {};
}

QString AskedText(bool asked) {
    return asked ? QStringLiteral("（选盘时已检查）") : QStringLiteral("（选盘时未检查）");
}

} // namespace

TicketText TicketTextOf(const ReelTicket& ticket, QChar separator) {
    TicketText text;
    text.title = QStringLiteral("线盘标签");
    const QString none = QStringLiteral("—");
    const std::optional<bool> passesBending = ticket.PassesBendingRule();
    const bool bendingFails = passesBending && !*passesBending;
    const ReelTicket::Load load = ticket.LoadOutcome();

    // the reel
    text.facts.push_back({Caption(ReelField::Name), ticket.reel});
    if (ticket.key != 0)
        text.facts.push_back({QStringLiteral("线盘编号"), QString::number(ticket.key)});
    const ReelDimensions& d = ticket.dimensions;
    text.facts.push_back({Caption(ReelField::Flange), Millimetres(d.flange, separator)});
    text.facts.push_back(
        {Caption(ReelField::Barrel),
         Millimetres(d.barrel, separator) + (bendingFails ? SignOf(ReelMark::TooSmallBarrel) : QString())});
    text.facts.push_back({Caption(ReelField::Width), Millimetres(d.width, separator)});

    // the cable
    text.facts.push_back({QStringLiteral("电缆型号"), ticket.cable.isEmpty() ? none : ticket.cable});
    text.facts.push_back({QStringLiteral("电缆外径"), Millimetres(ticket.cableDiameter, separator)});
    text.facts.push_back({QStringLiteral("电缆类型"), ticket.kind ? CableKindCaption(*ticket.kind) : none});
    text.facts.push_back(
        {QStringLiteral("电缆单重"),
         ticket.cableKgPerKm ? FormatGeneral(*ticket.cableKgPerKm, separator) + QStringLiteral("kg/km") : none});

    // the lengths
    text.facts.push_back({QStringLiteral("绕法"), WindingCaption(ticket.winding)});
    text.facts.push_back({QStringLiteral("装盘长度"), Metres(ticket.capacity, separator)});
    text.facts.push_back({QStringLiteral("电缆总长"), Metres(ticket.TotalMetres(), separator)});
    text.facts.push_back({QStringLiteral("装满率"), Percent(ticket.FillPercent(), separator) +
                                                        (ticket.OverCapacity() ? Sign(kOverCapacitySign) : QString())});

    // the weights
    text.facts.push_back(
        {Caption(ReelField::Tare), ticket.tare ? Kilograms(*ticket.tare, separator) : UnknownTareText()});
    const std::optional<long double> cableKg = ticket.CableKg();
    text.facts.push_back({QStringLiteral("电缆重量"), cableKg ? Kilograms(*cableKg, separator) : none});
    QString gross = none;
    if (const std::optional<long double> kg = ticket.GrossKg()) {
        gross = Kilograms(*kg, separator);
        if (!ticket.tare)
            gross += Sign(kTareUnknownSign);
        if (load == ReelTicket::Load::Overloaded)
            gross += SignOf(ReelMark::Overloaded);
        else if (load == ReelTicket::Load::RatingUnknown)
            gross += SignOf(ReelMark::RatingUnknown);
    }
    text.facts.push_back({QStringLiteral("毛重"), gross});
    text.facts.push_back({Caption(ReelField::RatedLoad),
                          ticket.ratedLoad ? Kilograms(*ticket.ratedLoad, separator) : RatingUnknownText()});
    if (ticket.date.isValid())
        text.facts.push_back({QStringLiteral("日期"), ticket.date.toString(Qt::ISODate)});

    // the pieces
    text.pieceHeader = {QStringLiteral("序号"), QStringLiteral("订单号"), QStringLiteral("长度")};
    for (std::size_t i = 0; i < ticket.pieces.size(); ++i) {
        const ReelTicket::Piece& piece = ticket.pieces[i];
        text.pieces.push_back(
            {QString::number(i + 1), piece.order.isEmpty() ? none : piece.order, Metres(piece.metres, separator)});
    }

    // the checks, passed or not, asked for or not
    if (passesBending) {
        const QString minimum = BarrelText(*ticket.MinimumBarrel(), separator);
        text.checks.push_back(
            {QStringLiteral("弯曲半径"),
             (bendingFails ? QStringLiteral("不合格 ") : QStringLiteral("合格 ")) +
                 BarrelRuleText(BarrelText(d.barrel, separator), !bendingFails, *ticket.kind, minimum) +
                 AskedText(ticket.bendingChecked)});
    } else {
        text.checks.push_back(
            {QStringLiteral("弯曲半径"), QStringLiteral("无法检查 电缆类型未知") + AskedText(ticket.bendingChecked)});
    }
    QString loadWords;
    switch (load) {
    case ReelTicket::Load::Unweighed:
        loadWords = QStringLiteral("未称重（未录入电缆单重）");
        break;
    case ReelTicket::Load::Carried:
        loadWords = QStringLiteral("合格 电缆重量不超过") + Caption(ReelField::RatedLoad);
        break;
    case ReelTicket::Load::Overloaded:
        loadWords = QStringLiteral("不合格 电缆重量超过") + Caption(ReelField::RatedLoad);
        break;
    case ReelTicket::Load::RatingUnknown:
        loadWords = QStringLiteral("无法检查 ") + RatingUnknownText();
        break;
    }
    text.checks.push_back({Caption(ReelField::RatedLoad), loadWords + AskedText(ticket.loadChecked)});
    if (ticket.stockChecked || ticket.stock) {
        QString stockWords = QStringLiteral("库存未知");
        if (ticket.stock)
            stockWords = *ticket.stock > 0
                             ? QStringLiteral("有库存（%1盘）").arg(FormatGeneral(*ticket.stock, separator))
                             : QStringLiteral("无库存");
        text.checks.push_back({Caption(ReelField::Stock), stockWords + AskedText(ticket.stockChecked)});
    }

    // a line for every sign on the page
    if (bendingFails)
        text.legend << LegendOf(ReelMark::TooSmallBarrel, ticket, separator);
    if (ticket.OverCapacity())
        text.legend << kOverCapacitySign + QStringLiteral(" 电缆总长超过此线盘的装盘长度");
    if (ticket.GrossKg() && !ticket.tare)
        text.legend << kTareUnknownSign + QStringLiteral(" ") + UnknownTareText() +
                           QStringLiteral("：毛重只计电缆重量");
    if (load == ReelTicket::Load::Overloaded)
        text.legend << kCellMarks[1].sign + QStringLiteral(" 电缆重量超过") + Caption(ReelField::RatedLoad);
    if (load == ReelTicket::Load::RatingUnknown)
        text.legend << LegendOf(ReelMark::RatingUnknown, ticket, separator);
    return text;
}

void SetTicketPage(QPrinter& printer, const TicketPage& page) {
    const bool label = page.widthMm < 200;
    printer.setPageSize(QPageSize(QSizeF(page.widthMm, page.heightMm), QPageSize::Millimeter,
                                  QString::fromUtf16(page.caption), QPageSize::ExactMatch));
    printer.setPageOrientation(QPageLayout::Portrait);
    const double margin = label ? 3 : 12;
    printer.setPageMargins(QMarginsF(margin, margin, margin, margin), QPageLayout::Millimeter);
}

namespace {

QString Html(const TicketText& text) {
    auto cell = [](const QString& s, const char* attributes = "") {
        return QStringLiteral("<td %1>%2</td>").arg(QString::fromLatin1(attributes), s.toHtmlEscaped());
    };
    QString html = QStringLiteral("<h2>") + text.title.toHtmlEscaped() + QStringLiteral("</h2>");
    html += QStringLiteral("<table cellspacing=0 cellpadding=2 width=100%>");
    for (const auto& [caption, value] : text.facts)
        html += QStringLiteral("<tr>") + cell(caption + u':', "width=35%") + cell(value, "style='font-weight:bold'") +
                QStringLiteral("</tr>");
    html += QStringLiteral("</table><p></p><table border=1 cellspacing=0 cellpadding=2 width=100%><tr>");
    for (const QString& header : text.pieceHeader)
        html += QStringLiteral("<th>") + header.toHtmlEscaped() + QStringLiteral("</th>");
    html += QStringLiteral("</tr>");
    for (const QStringList& piece : text.pieces) {
        html += QStringLiteral("<tr>");
        for (int col = 0; col < piece.size(); ++col)
            html += cell(piece[col], col == 1 ? "" : "align=right");
        html += QStringLiteral("</tr>");
    }
    html += QStringLiteral("</table><p><b>检查</b></p><table cellspacing=0 cellpadding=2 width=100%>");
    for (const auto& [caption, value] : text.checks)
        html += QStringLiteral("<tr>") + cell(caption + u':', "width=35%") + cell(value) + QStringLiteral("</tr>");
    html += QStringLiteral("</table>");
    if (!text.legend.isEmpty()) {
        html += QStringLiteral("<p><b>标记说明</b></p>");
        for (const QString& line : text.legend)
            html += QStringLiteral("<p>") + line.toHtmlEscaped() + QStringLiteral("</p>");
    }
    return html;
}

} // namespace

int PrintReelTicket(const ReelTicket& ticket, QPrinter& printer, QChar separator) {
    // laid out in the pixels of a 96 dpi screen, then scaled to the printer
    const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution());
    const double toDevice = printer.resolution() / 96.0;
    const double width = page.width() / toDevice;
    const double height = page.height() / toDevice;

    QTextDocument document;
    QFont font = document.defaultFont();
    font.setPixelSize(13);
    document.setDefaultFont(font);
    document.setDocumentMargin(0);
    document.setHtml(Html(TicketTextOf(ticket, separator)));
    document.setTextWidth(width);
    // too long for the page: smaller, and laid out again over the wider page that makes
    double scale = 1;
    for (int round = 0; round < 4 && document.size().height() * scale > height; ++round) {
        scale = std::min(scale, height / document.size().height());
        document.setTextWidth(width / scale);
    }

    QPainter painter;
    if (!painter.begin(&printer))
        return 0;
    painter.scale(toDevice * scale, toDevice * scale);
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette.setColor(QPalette::Text, Qt::black);
    document.documentLayout()->draw(&painter, context);
    return 1;
}
