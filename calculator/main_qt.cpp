// Brindale: matches the forage in store against what a herd eats over a winter. The program's
// start on the Qt implementation: the one file of the program that knows Qt.
#include "calculator/Form1.h"
#include "calculator/state/state_file.h"
#include "base/messages.h"
#include "toolkit/error_box.h"
#include "toolkit/main_window.h"
#include "toolkit/session_end.h"
#include "toolkit/single_instance.h"
#include "toolkit/qt/control_widget.h"
#include "toolkit/qt/face_choice.h"
#include "toolkit/qt/picture_widget.h"
#include "toolkit/qt/process_start.h"
#include "toolkit/qt/widgets.h"

#include <QApplication>
#include <QIcon>
#include <QPixmap>

#include <cstdio>
#include <cstdlib>

namespace {

// A display that is named but cannot be reached ends Qt's start-up with advice about
// reinstalling; say what the user can act on instead.
bool startingTheDesktop = false;
QtMessageHandler qtMessages = nullptr;

void explainAFailedStart(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtFatalMsg && startingTheDesktop) {
        const auto value = [](const char* name) {
            const char* v = std::getenv(name);
            return v && *v ? std::string(v) : std::string("not set");
        };
        std::fprintf(stderr, "%s%s.\n", brindale::messages::kNeedsDesktop,
                     brindale::messages::noDisplayReached(value("DISPLAY"), value("WAYLAND_DISPLAY")).c_str());
        std::_Exit(1);
    }
    qtMessages(type, context, message);
}

} // namespace

int main(int argc, char* argv[])
{
    toolkit::qt::prepareProcess();
    if (!toolkit::qt::haveADisplay())
        return 1;

    qtMessages = qInstallMessageHandler(explainAFailedStart);
    startingTheDesktop = true;
    QApplication app(argc, argv);
    startingTheDesktop = false;
    QApplication::setStyle(QString::fromLatin1(toolkit::qt::widgetStyle()));
    QApplication::setWindowIcon(QIcon(QPixmap::fromImage(toolkit::qt::programPicture(QStringLiteral("brindale/brindale.png")))));
    // Lets the desktop match the window to its menu entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.brindale.Brindale"));
    const toolkit::qt::Widgets widgets;

    // A logout or shutdown closes the window as the user would, without asking anything.
    brindale::TForm1* open = nullptr;
    bool ended = false;
    toolkit::onSessionEnd([&open, &ended] {
        ended = true;
        if (open)
            open->closeUnattended();
        QCoreApplication::exit(0);
    });

    const brindale::StateLocation location = brindale::stateLocation();
    if (location.ownFolder)
        brindale::makeStateFolder(location.directory);
    toolkit::SingleInstance instance(brindale::stateFilePath(location.directory) + ".lock");
    if (instance.outcome() == toolkit::SingleInstance::Outcome::Raised)
        return 0;
    if (instance.outcome() == toolkit::SingleInstance::Outcome::Unreachable) {
        toolkit::showError(brindale::messages::kAlreadyOpen);
        return 1;
    }

    // A line edit lays out its empty text in the application's font before its own font
    // reaches it. With the sheet's font standing in while the sheet is made, the start loads no
    // face that the sheet does not show; the dialogs keep the desktop's.
    const QFont desktopFont = QGuiApplication::font();
    QGuiApplication::setFont(toolkit::qt::qtFont(toolkit::sheetFont()));
    brindale::TForm1 form;
    QGuiApplication::setFont(desktopFont);
    open = &form;
    instance.onRaise([&form] {
        QWidget* window = toolkit::qt::widgetOf(form);
        window->showNormal();
        window->raise();
        window->activateWindow();
    });
    toolkit::showMainWindow(form);
    // An error box at start-up runs a loop of its own, and the session may end inside it.
    if (ended)
        return 0;
    return QApplication::exec();
}
