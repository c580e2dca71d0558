// A copy of a sheet opened in place of the sheet on screen: taken whole, recalculated and kept;
// or, when the start could not load it to its end, refused with the start's own words and
// nothing of the sheet changed.
#include "tests/sheet/sheet_fixture.h"

#include "calculator/layout_table.h"
#include "calculator/state/state_codec.h"
#include "base/messages.h"

#include <QDir>
#include <QFile>

#include <limits>

namespace brindale {
namespace {

std::vector<std::string> layoutCaptions()
{
    std::vector<std::string> captions;
    for (const LayoutRow& row : kSheetLayout)
        if (row.kind == Kind::Label)
            captions.emplace_back(row.text);
    return captions;
}

// The values of a fresh sheet: Intake 2.5, Days 227, everything else 0.
std::vector<double> freshValues()
{
    std::vector<double> values(51, 0.0);
    values[0] = 2.5;
    values[1] = 227;
    return values;
}

std::string bytesOf(const std::vector<double>& values, const std::vector<std::string>& captions)
{
    const auto image = encodeState(values, captions);
    return std::string(image.begin(), image.end());
}

class CopyOfTheSheet : public test::SheetTest {
protected:
    QString statePath() const { return QDir(scratch.path()).filePath("tempfeed.tmp"); }

    QByteArray kept() const
    {
        QFile f(statePath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Everything the sheet shows that a copy could change.
    std::vector<std::string> shown() const
    {
        std::vector<std::string> all;
        for (TCrossEdit* f : sheet->fields())
            all.push_back(f->name() + "=" + f->Text());
        for (TLabel* l : sheet->labels())
            all.push_back(l->name() + "=" + l->caption());
        return all;
    }

    // What the start says of these bytes as the state file: a sheet started over them.
    QStringList whatTheStartSays(const std::string& bytes)
    {
        sheet.reset();
        QFile f(statePath());
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes.data(), static_cast<qint64>(bytes.size()));
        f.close();
        errors.clear();
        sheet = std::make_unique<TForm1>();
        sheet->show();
        QStringList said = errors;
        errors.clear();
        sheet.reset();
        QFile::remove(statePath());
        QFile::remove(statePath() + ".bad");
        return said;
    }

    // A sheet the user has worked on, kept.
    void startAWorkedSheet()
    {
        sheet = std::make_unique<TForm1>();
        sheet->show();
        toolkit::guarded([&] {
            sheet->a1->SetText("7");
            sheet->a2->SetText("900");
        });
        sheet->Label3->setCaption("Steers");
        sheet->FormClose();
        recalculations = 0;
        countRecalculations();
    }
};

TEST_F(CopyOfTheSheet, AnOpenedCopyTakesThePlaceOfTheSheetRecalculatedAndIsKept)
{
    std::vector<double> values = freshValues();
    values[2] = 100;  // a1
    values[5] = 1200; // a2
    values[8] = 999;  // a4, a result the copy holds from where it was made
    std::vector<std::string> captions = layoutCaptions();
    captions[2] = "Génisses";
    const std::string copy = bytesOf(values, captions);

    startAWorkedSheet();
    const std::vector<std::string> before = shown();
    toolkit::guarded([&] { sheet->checkCopy(copy); });
    EXPECT_EQ(shown(), before) << "a check changes nothing";
    EXPECT_EQ(recalculations, 0);

    ASSERT_TRUE(toolkit::guarded([&] { sheet->openCopy(copy); }));
    EXPECT_EQ(text(sheet->a1), "100");
    EXPECT_EQ(text(sheet->a2), "1200");
    EXPECT_EQ(text(sheet->a4), "340.5") << "the sheet's own result, not the copy's 999";
    EXPECT_EQ(text(sheet->i4), "-340.5");
    EXPECT_EQ(caption(sheet->Label3), QString::fromUtf8("Génisses"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();

    const auto image = sheet->stateImage();
    EXPECT_EQ(kept(), QByteArray(reinterpret_cast<const char*>(image.data()), static_cast<qsizetype>(image.size())))
        << "kept as after any change";
    const std::vector<std::string> opened = shown();
    sheet.reset();
    sheet = std::make_unique<TForm1>();
    sheet->show();
    EXPECT_EQ(shown(), opened) << "the next start finds the copy";
}

TEST_F(CopyOfTheSheet, ACopyTheStartCouldNotLoadChangesNothingAndSaysWhatTheStartWould)
{
    std::vector<double> raising = freshValues();
    raising[5] = std::numeric_limits<double>::signaling_NaN();
    std::vector<double> overflowing = freshValues();
    overflowing[2] = 1E300; // a1: a herd's tons beyond a double once a2 is set
    overflowing[5] = 1E30;
    std::vector<std::string> tenCaptions = layoutCaptions();
    tenCaptions.resize(10);
    const std::string whole = bytesOf(freshValues(), layoutCaptions());
    const struct {
        const char* what;
        std::string bytes;
        const char* said;
    } cases[] = {
        {"a value that cannot be set", bytesOf(raising, layoutCaptions()), messages::kInvalidFloatOperation},
        {"values the sheet cannot work out", bytesOf(overflowing, layoutCaptions()), messages::kFloatOverflow},
        {"too few captions", bytesOf(freshValues(), tenCaptions), "List index out of bounds (10)"},
        {"cut short in the captions", whole.substr(0, 700), nullptr},
        {"cut short in the values", whole.substr(0, 83), "List index out of bounds (0)"},
        {"empty", std::string(), "List index out of bounds (0)"},
        {"not a sheet", std::string("%PDF-1.7\n%\xE2\xE3\xCF\xD3\n1 0 obj\n<< /Type /Catalog >>\nendobj\n"),
         "List index out of bounds (0)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QStringList start = whatTheStartSays(c.bytes);
        ASSERT_EQ(start.size(), 1) << start.join('\n').toStdString();
        if (c.said) {
            EXPECT_EQ(start.front(), qtString(toolkit::errorBoxText(c.said)));
        }

        startAWorkedSheet();
        const std::vector<std::string> before = shown();
        const QByteArray keptBefore = kept();
        EXPECT_FALSE(toolkit::guarded([&] { sheet->openCopy(c.bytes); }));
        EXPECT_EQ(errors, start) << "the start's own words";
        EXPECT_EQ(shown(), before);
        EXPECT_EQ(recalculations, 0) << "not a field of the sheet was written";
        EXPECT_EQ(kept(), keptBefore);
        errors.clear();
    }
}

} // namespace
} // namespace brindale
