#include "AccessWords.h"

#include <QStringList>

namespace {

const QString kInMemory =
    QStringLiteral("可以查看线盘、计算装盘长度和选择电缆盘，计算的结果只在本程序中显示，不保存。");

} // namespace

AccessWords DescribeAccess(const CatalogueAccess& access) {
    using Limit = CatalogueAccess::Limit;
    switch (access.limit) {
    case Limit::None:
        return {};
    case Limit::ReadOnlyFile:
        return {QStringLiteral("只读·线盘文件"), QString(access.reason).replace(u'\r', u'\n') + u'\n' + kInMemory};
    case Limit::Standby:
        return {QStringLiteral("只读·备用服务器"),
                QStringLiteral("线盘目录所在的数据库服务器是只读的备用服务器（hot standby）。") + kInMemory +
                    QStringLiteral("新增、编辑和删除线盘请在连接主服务器的程序中进行。")};
    case Limit::ReadOnlySessions:
        return {QStringLiteral("只读·只读会话"),
                QStringLiteral("数据库服务器把登录名 %1 的会话设为只读（default_transaction_read_only）。")
                        .arg(access.who) +
                    kInMemory};
    case Limit::Rights:
        break;
    }
    if (access.ReadOnly())
        return {QStringLiteral("只读·没有写入权限"),
                QStringLiteral("登录名 %1 只能读取线盘目录，没有写入的权限。").arg(access.who) + kInMemory +
                    QStringLiteral("需要修改线盘时，请数据库管理员把这个登录名加入线盘目录的工程师角色。")};
    QStringList missing;
    if (!access.storesFigures)
        missing << QStringLiteral("保存计算结果");
    if (!access.addsReels)
        missing << QStringLiteral("新增线盘");
    if (!access.changesReels)
        missing << QStringLiteral("修改线盘");
    if (!access.deletesReels)
        missing << QStringLiteral("删除线盘");
    if (!access.keepsCables)
        missing << QStringLiteral("修改电缆库");
    QString why = QStringLiteral("登录名 %1 没有%2的权限。").arg(access.who, missing.join(u'、'));
    if (!access.storesFigures)
        why += QStringLiteral("计算的结果只在本程序中显示，不保存。");
    return {QStringLiteral("部分只读·权限不足"), why};
}
