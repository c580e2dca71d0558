#include "toolkit/qt/widget_printer.h"

#include "base/messages.h"
#include "toolkit/qt/print_module.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLibrary>

#include <stdexcept>

namespace toolkit::qt {

namespace {

// Beside the program in a build tree and on Windows; installed, in the program's own folder of
// libraries, which BRINDALE_PRINT_MODULE_DIR names from the program's folder.
QStringList placesOfThePrintModule()
{
    const QDir programs(QCoreApplication::applicationDirPath());
    const QString installed = QStringLiteral(BRINDALE_PRINT_MODULE_DIR "/" BRINDALE_PRINT_MODULE);
    QStringList places{programs.filePath(QStringLiteral(BRINDALE_PRINT_MODULE)),
                       QDir::cleanPath(programs.filePath(installed))};
    places.removeDuplicates(); // on Windows both are beside the program
    return places;
}

PrintFormImageEntry loadThePrintModule()
{
    QStringList reasons;
    for (const QString& file : placesOfThePrintModule()) {
        if (!QFile::exists(file))
            continue;
        // Kept loaded for the rest of the run: a second Print costs no load.
        QLibrary module(file);
        if (module.load())
            if (auto entry = reinterpret_cast<PrintFormImageEntry>(module.resolve(kPrintFormImageEntry)))
                return entry;
        reasons << module.errorString();
    }
    if (reasons.isEmpty())
        reasons << QStringLiteral("not in %1").arg(placesOfThePrintModule().join(QStringLiteral(", ")));
    qWarning("Brindale's print module: %s", qPrintable(reasons.join(QStringLiteral("; "))));
    return nullptr;
}

} // namespace

void printFormImage(QWidget* form)
{
    // Loaded once it has loaded; after a failure the next Print tries again.
    static PrintFormImageEntry print = nullptr;
    if (!print)
        print = loadThePrintModule();
    if (!print)
        throw std::runtime_error(brindale::messages::kPrinterNotValid);
    if (const char* reason = print(form))
        throw std::runtime_error(reason);
}

} // namespace toolkit::qt
