/*
 * Makes pt_BR the default QLocale and installs Qt's qtbase translation for it, parented to the
 * application so it lives as long as the app.
 */
#include "frames/Portuguese.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace sigfis::gui {

bool installPortuguese(QCoreApplication& app)
{
    const QLocale portuguese(QLocale::Portuguese, QLocale::Brazil);
    QLocale::setDefault(portuguese);
    auto* translator = new QTranslator(&app);
    if (!translator->load(portuguese, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        // A translator that failed to load is freed here, since nothing was installed.
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

} // namespace sigfis::gui
