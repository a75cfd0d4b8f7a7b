#pragma once
#include "base/gui/AppContext.h"
#include "platform/QtPlatform.h"
#include <QApplication>

// What the program runs on, made as its main() makes it once the QApplication exists: Qt's
// names of the program (its settings and data folders follow them), the system's services, the
// program's state and texts, and Qt's message boxes worded from the text table. The start-up
// benchmark makes the same.
class ProgramSetup {
public:
    ProgramSetup()
    {
        QApplication::setApplicationName(QStringLiteral("SWQuelmor"));
        QApplication::setOrganizationName(QStringLiteral("Tessav"));
        platform.setMessageBoxTexts([this] { return messageBoxTexts(texts); });
    }
    ProgramSetup(const ProgramSetup&) = delete;
    ProgramSetup& operator=(const ProgramSetup&) = delete;

    AppContext& context() { return appContext; }

private:
    QtPlatform platform;
    ProgramState state;
    TextTable texts;
    AppContext appContext{state, texts, platform.services()};
};
