#include "KeyPassphraseDialog.h"

#include "AppIdentity.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

std::optional<QByteArray> AskKeyPassphrase(const QString& keyFile, bool again) {
    QDialog dialog(QApplication::activeWindow());
    dialog.setObjectName(QStringLiteral("KeyPassphraseDialog"));
    dialog.setWindowTitle(AppIdentity::kNoticeCaption);
    auto* question = new QLabel(
        again ? QStringLiteral("口令不正确。请再次输入客户端密钥【%1】的口令：").arg(keyFile)
              : QStringLiteral("连接线盘目录的数据库服务器所用的客户端密钥【%1】已加密，请输入它的口令：").arg(keyFile),
        &dialog);
    question->setWordWrap(true);
    auto* field = new QLineEdit(&dialog);
    field->setObjectName(QStringLiteral("edPassphrase"));
    field->setEchoMode(QLineEdit::Password);
    auto* note = new QLabel(QStringLiteral("口令只用于这次连接，不会被保存。"), &dialog);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(question);
    layout->addWidget(field);
    layout->addWidget(note);
    layout->addWidget(buttons);
    dialog.setMinimumWidth(420);

    std::optional<QByteArray> passphrase;
    if (dialog.exec() == QDialog::Accepted)
        passphrase = field->text().toUtf8();
    field->clear();
    return passphrase;
}
