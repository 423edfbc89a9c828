#include "forms/App.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

using namespace Qt::StringLiterals;

namespace forms {

void setUpApplication(QApplication &app)
{
    QApplication::setApplicationName(u"movan"_s);
    // The windows are Korean whatever the desktop's language; dates and times stay in the
    // system's own forms.
    auto *translator = new QTranslator(&app);
    if (translator->load(QLocale(QLocale::Korean), u"qtbase"_s, u"_"_s,
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(translator);
    else
        delete translator;
}

} // namespace forms
