// The desktop's side of a copy carried between the desktop and a browser: the browser tests hold
// the page's copies against the files the desktop program itself writes and reads.
//
//   desktop_copy write SHEET.json FILE   a fresh sheet given the inputs and row names of
//                                        SHEET.json, closed: its tempfeed.tmp copied to FILE
//   desktop_copy read FILE               FILE as tempfeed.tmp at a start: what the error box
//                                        said and the sheet, as JSON (toolkit/qt/inspection.h)
//
// SHEET.json: {"inputs": [["a1", "100"], ...], "names": [["Label3", "Steers"], ...]}, each input
// written as a paste is, in order. Run with QT_QPA_PLATFORM=offscreen; the sheet is kept in a
// scratch folder of its own.
#include "calculator/Form1.h"
#include "toolkit/error_box.h"
#include "toolkit/qt/inspection.h"
#include "toolkit/qt/widgets.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <cstdio>

namespace {

int fail(const QString& why)
{
    std::fprintf(stderr, "desktop_copy: %s\n", qPrintable(why));
    return 1;
}

QJsonObject readJson(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(f.readAll()).object();
}

template <class Control> Control* named(const std::vector<Control*>& all, const QString& name)
{
    for (Control* c : all)
        if (c->name() == name.toStdString())
            return c;
    return nullptr;
}

int write(const QString& described, const QString& out, const QString& kept, QStringList& errors)
{
    const QJsonObject sheet = readJson(described);
    brindale::TForm1 form;
    form.show();
    for (const QJsonValue entry : sheet.value(QStringLiteral("inputs")).toArray()) {
        const QString name = entry.toArray().at(0).toString();
        brindale::TCrossEdit* field = named(form.fields(), name);
        if (!field)
            return fail(QStringLiteral("no field ") + name);
        toolkit::guarded([&] { field->SetText(entry.toArray().at(1).toString().toStdString()); });
    }
    for (const QJsonValue entry : sheet.value(QStringLiteral("names")).toArray()) {
        const QString name = entry.toArray().at(0).toString();
        brindale::TLabel* label = named(form.labels(), name);
        if (!label)
            return fail(QStringLiteral("no label ") + name);
        label->setCaption(entry.toArray().at(1).toString().toStdString());
    }
    form.close();
    if (!errors.isEmpty())
        return fail(errors.join(QLatin1Char('\n')));
    QFile::remove(out);
    if (!QFile::copy(kept, out))
        return fail(QStringLiteral("no file kept at ") + kept);
    return 0;
}

int read(const QString& file, const QString& kept, const QStringList& errors)
{
    if (!QFile::copy(file, kept))
        return fail(QStringLiteral("cannot copy ") + file);
    brindale::TForm1 form;
    form.show();
    QJsonObject out{
        {QStringLiteral("errors"), QJsonArray::fromStringList(errors)},
        {QStringLiteral("sheet"), QJsonDocument::fromJson(toolkit::qt::describeWindows()).object()},
    };
    const QByteArray json = QJsonDocument(out).toJson(QJsonDocument::Compact);
    std::fwrite(json.constData(), 1, static_cast<size_t>(json.size()), stdout);
    std::fputc('\n', stdout);
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    QTemporaryDir scratch;
    qputenv("TEMP", scratch.path().toUtf8());
    QApplication app(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    const toolkit::qt::Widgets widgets;
    QStringList errors;
    toolkit::setErrorSink([&errors](const std::string& text) { errors << QString::fromStdString(text); });
    const QStringList args = QApplication::arguments();
    const QString kept = QDir(scratch.path()).filePath(QStringLiteral("tempfeed.tmp"));
    if (args.size() == 4 && args[1] == QLatin1String("write"))
        return write(args[2], args[3], kept, errors);
    if (args.size() == 3 && args[1] == QLatin1String("read"))
        return read(args[2], kept, errors);
    return fail(QStringLiteral("usage: desktop_copy write SHEET.json FILE | desktop_copy read FILE"));
}
