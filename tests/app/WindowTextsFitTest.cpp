#include "app/ProgramRun.h"
#include "base/Constants.h"
#include "base/TextNumbers.h"
#include "options/core/MakerWebSite.h"
#include "support/WindowChecks.h"
#include "base/gui/WindowFit.h"
#include <QTabWidget>
#include <cmath>
#include <functional>

namespace {

// A language whose every text is the English one and half as long again: what a translation
// may need.
QByteArray paddedLanguageFile()
{
    QByteArray file = "\xEF\xBB\xBF";
    for (int i = 0; i < TextTable::size; ++i) {
        const QString english = TextTable::builtinText(i);
        if (english == QLatin1String(" "))
            continue;
        const QString padded = english + QString(qsizetype(std::ceil(double(english.size()) / 2)), u'x');
        file += QStringLiteral("STR%1 = \u00B6%2\u00B6\n").arg(i, 4, 10, QChar(u'0')).arg(padded).toUtf8();
    }
    return file;
}

// Shows each window of the program in turn (the main window, the windows it owns), each page
// of each page control, and hands it to `look`; a failure names the window and the page.
void lookAtEveryPage(ProgramRun& run, const std::function<void(QWidget*)>& look)
{
    QList<QWidget*> windows{run.mainWindow.get()};
    for (QDialog* dialog : run.mainWindow->findChildren<QDialog*>())
        windows << dialog;
    EXPECT_GE(windows.size(), 9); // main, New, Open and its name dialog, About, options, communication, access, update
    for (QWidget* window : windows) {
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window)) << window->objectName().toStdString();
        QList<std::pair<QTabWidget*, int>> pages{{nullptr, 0}};
        for (QTabWidget* tabs : window->findChildren<QTabWidget*>())
            for (int i = 0; i < tabs->count(); ++i)
                pages.push_back({tabs, i});
        for (const auto& [tabs, page] : pages) {
            SCOPED_TRACE(window->objectName().toStdString() + (tabs ? " page " + std::to_string(page) : std::string()));
            if (tabs)
                tabs->setCurrentIndex(page);
            QCoreApplication::processEvents();
            look(window);
        }
        if (window != run.mainWindow.get())
            window->hide();
    }
}

} // namespace

TEST(WindowTexts, ATranslationHalfAsLongAgainFitsInEveryWindow)
{
    ProgramRun run;
    run.activateConfiguration("Plant");
    writeTestFile(run.state.languageFolder + "/Padded.lng", paddedLanguageFile());
    // The switch as the options window makes it: the windows exist already in English.
    ASSERT_TRUE(run.texts.readLanguageFile(run.state.languageFolder + "/Padded.lng"));
    run.mainWindow->retranslateAllWindows();
    ASSERT_TRUE(run.texts[Text::MainWindow].startsWith("Beginxxx"));

    lookAtEveryPage(run, [](QWidget* window) { EXPECT_EQ(unseenParts(window), QStringList()); });
}

TEST(WindowTexts, InEnglishEveryWindowIsSeenWhole)
{
    ProgramRun run;
    run.activateConfiguration("Plant");
    lookAtEveryPage(run, [](QWidget* window) { EXPECT_EQ(unseenParts(window), QStringList()); });
}

// A control whose caption or hint is written in the code stays English in every language.
TEST(WindowTexts, EveryCaptionAndHintComesFromTheTextTable)
{
    ProgramRun run;
    run.activateConfiguration("Plant");
    markTexts(run.texts);
    run.mainWindow->retranslateAllWindows();
    const QStringList ownNames{SoftwareCode, SoftwareDescription, mainWindowTitle(),
        QStringLiteral("<a href=\"home\">%1</a>").arg(MakerWebHost), QStringLiteral("Plant")};
    lookAtEveryPage(run, [&](QWidget* window) {
        // The About window names the program in fixed English texts, whatever the language.
        if (window->objectName() != QLatin1String("TFAbout")) {
            EXPECT_EQ(textsNotFromTheTable(window, ownNames), QStringList());
        }
    });
}

// On a 1366x768 screen with a 40 px desktop panel, every window, frame included, lies in the
// free area and shows all of its controls; a size kept from an earlier showing (or made for a
// larger screen) is kept only where it fits, and a window placed past the panel moves above it.
TEST(WindowTexts, EveryWindowFitsTheFreeAreaOfASmallScreen)
{
    ProgramRun run;
    run.activateConfiguration("Plant");
    const QRect freeArea(0, 0, 1366, 768 - 40);
    lookAtEveryPage(run, [&](QWidget* window) {
        fitWindowInto(window, freeArea);
        QCoreApplication::processEvents();
        const QRect frame(window->frameGeometry().topLeft(), window->size() + frameExtent(window));
        EXPECT_TRUE(freeArea.contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
        EXPECT_LE(window->minimumSizeHint().height() + frameExtent(window).height(), freeArea.height());
        EXPECT_EQ(unseenParts(window), QStringList());
    });

    QDialog* access = run.mainWindow->findChild<QDialog*>("TFIEC_61850_Access");
    ASSERT_TRUE(access);
    const struct {
        const char* name;
        QSize kept;
        QPoint at;
        bool keepsSize;
    } cases[] = {
        {"larger than the area", {1360, 900}, {0, 0}, false},
        {"past the panel", {900, 600}, {300, 700}, true},
        {"fits", {900, 600}, {10, 10}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        access->resize(c.kept);
        access->move(c.at);
        fitWindowInto(access, freeArea);
        const QRect frame(access->frameGeometry().topLeft(), access->size() + frameExtent(access));
        EXPECT_TRUE(freeArea.contains(frame)) << frame.y() << " " << frame.height();
        EXPECT_EQ(access->size() == c.kept, c.keepsSize);
    }
}
