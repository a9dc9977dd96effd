#include "RavlenProgram.h"

#include "AppIdentity.h"
#include "RegionalSettings.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

void RavlenProgram::PrepareApplication() {
    QCoreApplication::setApplicationName(AppIdentity::kTitle);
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
