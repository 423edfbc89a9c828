/*
 * Gives the application its name, its Korean default locale and Qt's own Korean texts.
 */
#include "platform/App.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

using namespace Qt::StringLiterals;

namespace platform {

void setUpApplication(QApplication &app)
{
    QApplication::setApplicationName(u"movan"_s);
    QLocale::setDefault(QLocale(QLocale::Korean, QLocale::SouthKorea));
    // Owned by app, so an installed translator lives as long as it; one that fails to load is
    // deleted at once.
    auto *translator = new QTranslator(&app);
    if (translator->load(QLocale(QLocale::Korean), u"qtbase"_s, u"_"_s,
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(translator);
    else
        delete translator;
}

} // namespace platform
