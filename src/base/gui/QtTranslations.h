#pragma once
#include <QString>
#include <QTranslator>

// Qt's own texts (the file dialogs' "Look in", "File name", "Save", the text fields' context
// menu) in the language of the program's texts, as Qt programs load them: qtbase_<locale>.qm from
// the program folder's "translations" folder (the portable folder ships it), else from Qt's.
class QtTranslations {
public:
    explicit QtTranslations(QString programFolder);
    ~QtTranslations();
    QtTranslations(const QtTranslations&) = delete;
    QtTranslations& operator=(const QtTranslations&) = delete;

    // Uses the translations of the language `languageName` names (a language file's name, in the
    // language itself or in English: "Italiano", "Italian"); English, and a name no locale
    // has, go back to Qt's own English. True when translations are installed.
    bool use(const QString& languageName);

    // The locale a language file's name stands for; QLocale::C when none does.
    static QLocale localeOf(const QString& languageName);

private:
    QString folder;
    QTranslator translator;
    bool installed = false;
};
