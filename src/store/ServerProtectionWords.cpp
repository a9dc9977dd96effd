#include "ServerProtectionWords.h"

namespace {

// What makes libpq check that the certificate was signed by the plant's own
// authority and names the host coil.server names.
const QString kWhatToSet = QStringLiteral("请在 coil.server 中设置 sslmode=verify-full，并以 sslrootcert= "
                                          "指明签发服务器证书的根证书。");

} // namespace

ServerProtectionWords DescribeProtection(const ServerConnection::Protection& protection) {
    using Level = ServerConnection::Protection::Level;
    switch (protection.level) {
    case Level::Verified:
        return {QStringLiteral("服务器·已验证"),
                QStringLiteral("线盘目录在数据库服务器上，连接已加密（%1），服务器的身份已经验证%2。")
                    .arg(protection.encryption, protection.sslMode.isEmpty()
                                                    ? QString()
                                                    : QStringLiteral("（sslmode=%1）").arg(protection.sslMode))};
    case Level::Encrypted:
        // a certificate for another host passes: whoever poses as the server
        // gets the connection, encrypted all the same
        return {QStringLiteral("服务器·仅加密"),
                QStringLiteral("线盘目录在数据库服务器上，连接已加密（%1），但没有验证服务器的身份（sslmode=%2），"
                               "冒充服务器的主机也能得到这个连接。")
                        .arg(protection.encryption, protection.sslMode) +
                    kWhatToSet};
    case Level::LocalSocket:
        return {QStringLiteral("服务器·未加密"),
                QStringLiteral("线盘目录在本机的数据库服务器上，经本机的套接字连接，不经过网络。")};
    case Level::None:
        break;
    }
    return {QStringLiteral("服务器·未加密"),
            QStringLiteral("线盘目录在数据库服务器上，连接未加密，网络上的他人可以读取和篡改传送的数据。") +
                kWhatToSet};
}
