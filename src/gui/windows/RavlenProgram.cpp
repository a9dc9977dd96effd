#include "RavlenProgram.h"

#include "AppIdentity.h"
#include "RegionalSettings.h"

#include <QGuiApplication>
#include <QLibraryInfo>
#include <QTranslator>

void RavlenProgram::PrepareApplication() {
    // Qt names the window class after the application; the class and the
    // desktop file name both tie the window to its desktop entry.
    QCoreApplication::setApplicationName(AppIdentity::kDesktopId);
    QGuiApplication::setDesktopFileName(AppIdentity::kDesktopId);
    RegionalSettings::ReadFromSystem();
    // The program speaks Chinese in every locale, and so do Qt's own file
    // and print dialogs and their messages (Debian's qt6-translations-l10n;
    // without it they stay in English).
    auto* qtChinese = new QTranslator(QCoreApplication::instance());
    if (qtChinese->load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qtChinese);
    else
        delete qtChinese;
}
