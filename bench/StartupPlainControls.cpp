// A second baseline of the start-up benchmark: a Qt Widgets window with the main window's controls
// (labels in two fonts, a frame, step buttons, a link and three buttons with the style's standard
// icons) and none of the program. What it costs over the bare window is Qt's price of text and
// icons: fonts found and loaded, the icon theme searched.
#include "StartupReport.h"
#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget w;
    auto* top = new QVBoxLayout(&w);
    auto* code = new QLabel(QStringLiteral("SWQuelmor"), &w);
    QFont big = code->font();
    big.setPointSize(20);
    big.setBold(true);
    code->setFont(big);
    top->addWidget(code);
    top->addWidget(new QLabel(QStringLiteral("IEC61850 Client / EtherNet/IP - Converter"), &w));
    auto* frame = new QFrame(&w);
    frame->setFrameShape(QFrame::StyledPanel);
    auto* frameLayout = new QVBoxLayout(frame);
    QFont bold = w.font();
    bold.setBold(true);
    for (const char* text : {"Start", "No configuration open", "Open or create a configuration"}) {
        auto* label = new QLabel(QString::fromLatin1(text), frame);
        label->setFont(bold);
        frameLayout->addWidget(label);
    }
    top->addWidget(frame);
    auto* steps = new QGridLayout;
    for (int i = 0; i < 4; ++i) {
        auto* label = new QLabel(QStringLiteral("Step %1").arg(i + 1), &w);
        label->setFont(bold);
        steps->addWidget(label, i, 0);
        auto* button = new QPushButton(QStringLiteral("Configuration step"), &w);
        button->setMinimumSize(170, 36);
        button->setToolTip(QStringLiteral("What the step does"));
        steps->addWidget(button, i, 1);
    }
    auto* link = new QLabel(QStringLiteral("<a href=\"home\">www.example.invalid</a>"), &w);
    link->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    steps->addWidget(link, 3, 3);
    top->addLayout(steps);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    for (QStyle::StandardPixmap icon :
        {QStyle::SP_MessageBoxInformation, QStyle::SP_FileDialogDetailedView, QStyle::SP_DialogCloseButton}) {
        auto* b = new QPushButton(&w);
        b->setIcon(w.style()->standardIcon(icon));
        b->setIconSize(QSize(24, 24));
        b->setFixedSize(40, 40);
        bottom->addWidget(b);
    }
    top->addLayout(bottom);
    w.resize(620, 460);
    StartupReport::whenPainted(w, [] { QCoreApplication::quit(); });
    w.show();
    return app.exec();
}
