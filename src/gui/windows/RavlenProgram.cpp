#include "RavlenProgram.h"

#include "AppIdentity.h"
#include "CatalogueLocation.h"
#include "RegionalSettings.h"
#include "SystemLog.h"

#include <QGuiApplication>
#include <QLibraryInfo>
#include <QTextStream>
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

bool RavlenProgram::Start() {
    SystemLog::SetCatalogue(CatalogueLocation::In(exeDir).Described());
    return frmRavlen.FormShow();
}

int RavlenProgram::PrintVersion(const QString& exeDir) {
    const CatalogueLocation catalogue = CatalogueLocation::In(exeDir);
    QTextStream out(stdout);
    out << "Ravlen " << RAVLEN_VERSION << '\n' << QStringLiteral("线盘目录：") << catalogue.Described() << '\n';
    if (!catalogue.problem.isEmpty()) {
        QString problem = catalogue.problem;
        out << QStringLiteral("无法启动：") << problem.replace(u'\r', QStringLiteral(" / ")) << '\n';
        return 1;
    }
    return 0;
}
