#include "base/gui/QtTranslations.h"
#include "base/Files.h"
#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>

QtTranslations::QtTranslations(QString programFolder)
    : folder(std::move(programFolder))
{
}

QtTranslations::~QtTranslations()
{
    if (installed)
        QCoreApplication::removeTranslator(&translator);
}

QLocale QtTranslations::localeOf(const QString& languageName)
{
    const QString name = languageName.trimmed();
    if (name.isEmpty())
        return QLocale::c();
    for (const QLocale& locale : QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory)) {
        if (locale.language() == QLocale::C)
            continue;
        if (locale.nativeLanguageName().compare(name, Qt::CaseInsensitive) == 0
            || QLocale::languageToString(locale.language()).compare(name, Qt::CaseInsensitive) == 0)
            // The language's main locale, not the first territory that happens to match.
            return QLocale(locale.language());
    }
    return QLocale::c();
}

bool QtTranslations::use(const QString& languageName)
{
    if (installed) {
        QCoreApplication::removeTranslator(&translator);
        installed = false;
    }
    const QLocale locale = localeOf(languageName);
    if (locale.language() == QLocale::C || locale.language() == QLocale::English)
        return false;
    for (const QString& dir :
        {joinPath(folder, QStringLiteral("translations")), QLibraryInfo::path(QLibraryInfo::TranslationsPath)})
        if (translator.load(locale, QStringLiteral("qtbase"), QStringLiteral("_"), dir)) {
            installed = QCoreApplication::installTranslator(&translator);
            return installed;
        }
    return false;
}
