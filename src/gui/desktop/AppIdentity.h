#pragma once

#include <QSettings>
#include <QString>

// Who the program says it is and who made it.
namespace AppIdentity {

// Application title: caption of the general error report.
inline const QString kTitle = QStringLiteral("电缆Kelvoro");

// The desktop entry's id (example.tolvane.ravlen.desktop). It is also the
// window's class (WM_CLASS, named by the entry's StartupWMClass) and its
// Wayland app id, so a dock shows the entry's name and icon for the window.
inline const QString kDesktopId = QStringLiteral("example.tolvane.ravlen");

// Caption of every notice and question.
inline const QString kNoticeCaption = QStringLiteral("Tolvane软件");

inline const QString kMakerName = QStringLiteral("Tolvane软件");
inline const QString kMakerAddress = QStringLiteral("www.tolvane.example");
inline const QString kMakerUrl = QStringLiteral("https://www.tolvane.example/");

inline const QString kWindowCaption = QStringLiteral("电缆Kelvoro程序 - ") + kMakerName + u' ' + kMakerAddress;

// Where each user's settings (the grid's column widths, the inputs of the
// last session) are kept: ~/.config/Tolvane/Ravlen.conf.
inline const QString kSettingsOrganization = QStringLiteral("Tolvane");
inline const QString kSettingsApplication = QStringLiteral("Ravlen");

inline QSettings UserSettings() {
    return QSettings(QSettings::UserScope, kSettingsOrganization, kSettingsApplication);
}

// The three status-bar panels: slogan, greeting with the web address, name and contact.
inline const QString kSlogan = QStringLiteral("选盘精准 · 装盘放心");
inline const QString kGreeting = QStringLiteral("欢迎访问 ") + kMakerAddress + QStringLiteral(" 获取更新与技术支持");
inline const QString kContact = QStringLiteral("Tolvane软件");

} // namespace AppIdentity
