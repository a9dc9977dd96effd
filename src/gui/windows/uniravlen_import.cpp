// The main window's reel import: a plant's reel list, kept in a spreadsheet
// and saved as CSV, taken into the catalogue.

#include "uniravlen.h"

#include "DesktopDialogs.h"
#include "Notices.h"
#include "ReelFieldTexts.h"
#include "ReelImport.h"
#include "ReelValueRules.h"
#include "SpreadsheetCsv.h"
#include "uniData.h"

#include <QFile>
#include <QFileInfo>

namespace {

// What a plant's spreadsheet may call a reel's value besides its caption,
// separated by '|'. A header naming one of these reads as that value.
struct OtherNames {
    ReelField field;
    const char16_t* names;
};

constexpr OtherNames kOtherNames[] = {
    {ReelField::Name, u"规格|线盘名称|名称"},
    {ReelField::Flange, u"盘径|侧板直径|外径"},
    {ReelField::Barrel, u"筒径|内径|筒体直径"},
    {ReelField::Width, u"内宽|筒宽|宽度"},
    {ReelField::Margin, u"余量"},
    {ReelField::Coefficient, u"系数"},
    {ReelField::Tare, u"皮重|自重"},
    {ReelField::RatedLoad, u"载重|承重"},
    {ReelField::Stock, u"库存数量|数量"},
};

// The units a header may give a value in, as the editor shows it or spelt
// out in Chinese.
QStringList UnitsOf(ReelField field) {
    const QString unit = Unit(field);
    if (unit == QLatin1String("mm"))
        return {unit, QStringLiteral("毫米")};
    if (unit == QLatin1String("kg"))
        return {unit, QStringLiteral("公斤"), QStringLiteral("千克")};
    return unit.isEmpty() ? QStringList() : QStringList{unit};
}

// Every value the user keeps, under its caption and other names.
QList<ReelSheetColumn> ReelSheetColumns() {
    QList<ReelSheetColumn> columns;
    for (const ReelValueRule& rule : kReelValueRules) {
        QStringList names{Caption(rule.field)};
        for (const OtherNames& other : kOtherNames) {
            if (other.field == rule.field)
                names << QString::fromUtf16(other.names).split(u'|');
        }
        columns << ReelSheetColumn{rule.field, names, UnitsOf(rule.field)};
    }
    return columns;
}

// How many of a file's faults, and of the names the catalogue has already,
// a notice lists.
constexpr int kProblemsShown = 10;
constexpr int kNamesShown = 10;

QString NameList(const QStringList& names) {
    QString list = names.mid(0, kNamesShown).join(u'、');
    if (names.size() > kNamesShown)
        list += QStringLiteral(" 等");
    return list;
}

} // namespace

void TfrmRavlen::ImportReels() {
    const QString folder = DesktopDialogs::StartFolder(m_exportFolder);
    const QString path = DesktopDialogs::AskOpenFileName(this, QStringLiteral("从CSV导入线盘"), folder,
                                                         QStringLiteral("CSV 文件 (*.csv *.txt);;所有文件 (*)"));
    if (path.isEmpty())
        return;
    m_exportFolder = QFileInfo(path).absolutePath();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        Notices::MessageNotice(QStringLiteral("无法读取文件【") + path + QStringLiteral("】！\r") + file.errorString());
        return;
    }
    const QByteArray bytes = file.readAll();
    const QString name = QFileInfo(path).fileName();

    ReelImport import(m_data.Store(), ReelSheetColumns());
    bool read = false;
    Notices::RunAction([&] { read = import.Read(bytes); });
    if (!read) {
        if (!import.Problems().isEmpty()) {
            QString problems = SheetProblemsText(import.Problems(), kProblemsShown);
            problems.replace(u'\n', u'\r');
            Notices::MessageNotice(QStringLiteral("文件【%1】有错误，没有导入任何线盘！\r").arg(name) + problems);
        }
        return;
    }

    const QStringList known = import.KnownNames();
    bool update = false;
    if (!known.isEmpty()) {
        update = Notices::AskYesNo(QStringLiteral("线盘目录中已有 %1 个同名线盘：%2。\r是否用文件中的数据更新这些线盘？"
                                                  "选“否”则跳过它们，保持原样。")
                                       .arg(known.size())
                                       .arg(NameList(known)));
    }
    QString plan = QStringLiteral("从文件【%1】新增 %2 个线盘").arg(name).arg(import.NewCount());
    if (!known.isEmpty())
        plan += (update ? QStringLiteral("，更新 %1 个") : QStringLiteral("，跳过 %1 个同名线盘")).arg(known.size());
    if (!Notices::AskYesNo(plan + QStringLiteral("。\r是否导入？")))
        return;

    std::optional<ReelImport::Outcome> stored;
    Notices::RunAction([&] {
        stored = import.Store(update);
        LoadReelGrid();
    });
    if (!stored)
        return; // nothing was stored, and the user has been told why
    QString done = QStringLiteral("已从文件【%1】新增 %2 个线盘").arg(name).arg(stored->added);
    if (stored->updated > 0)
        done += QStringLiteral("，更新 %1 个").arg(stored->updated);
    if (stored->skipped > 0)
        done += QStringLiteral("，跳过 %1 个同名线盘").arg(stored->skipped);
    done += u'。';
    if (stored->gone > 0)
        done += QStringLiteral("\r其中 %1 个同名线盘已被其他用户删除，未能更新。").arg(stored->gone);
    Notices::MessageNotice(done);
}
