#include "ChoiceNotices.h"

#include <iterator>

namespace {

using Refusal = ReelChoice::Refusal;

struct RefusalNotice {
    Refusal refusal;
    const char16_t* text; // the two lines of the notice, split by a carriage return
};

// One row for each reason a selection gives: the reels that hold the length
// exist and fail a check only where the check is named.
constexpr RefusalNotice kNotices[] = {
    {Refusal::NothingHolds, u"没有找到合适的电缆盘装载此电缆！\r请更新线盘参数或者增加新的线盘。"},
    {Refusal::BendingRule, u"没有满足弯曲半径要求的电缆盘可以装载此电缆！\r请选择其他电缆类型或者增加新的线盘。"},
    {Refusal::RatedLoad, u"没有额定载重足够的电缆盘可以装载此电缆！\r请减少电缆长度或者增加新的线盘。"},
    {Refusal::RatingUnknown,
     u"能装下此电缆的线盘额定载重未知！\r请在线盘参数中录入额定载重，或者取消“选盘时检查额定载重”。"},
    {Refusal::NoStock, u"能装下此电缆的线盘都没有库存！\r请在线盘参数中录入库存，或者取消“选盘时只选有库存的线盘”。"},
    {Refusal::Several, u"能装下此电缆的线盘都不满足所选的检查要求（%1）！\r请取消其中一项检查，或者增加新的线盘。"},
};

// The checks of a refusal that names several, as the user ticked them.
struct CheckName {
    ReelCheck check;
    const char16_t* name;
};

constexpr CheckName kCheckNames[] = {
    {ReelCheck::BendingRule, u"弯曲半径"},
    {ReelCheck::RatedLoad, u"额定载重"},
    {ReelCheck::RatingKnown, u"额定载重未知"},
    {ReelCheck::InStock, u"库存"},
};

} // namespace

QString NoReelNotice(const ReelChoice& choice) {
    for (const RefusalNotice& notice : kNotices) {
        if (notice.refusal != choice.refusal)
            continue;
        QString text = QString::fromUtf16(notice.text);
        if (choice.refusal == Refusal::Several) {
            QStringList names;
            for (const CheckName& check : kCheckNames) {
                if (choice.failed.Contains(check.check))
                    names << QString::fromUtf16(check.name);
            }
            text = text.arg(names.join(u'、'));
        }
        return text;
    }
    return QString::fromUtf16(kNotices[0].text);
}
