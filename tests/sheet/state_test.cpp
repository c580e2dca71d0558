#include "sheet_fixture.h"

#include "layout_table.h"
#include "state_codec.h"

#include <QDir>
#include <QFile>

#include <bit>

namespace brindale {
namespace {

class StateFileOnTheSheet : public test::SheetTest {
protected:
    QString statePath() const { return QDir(scratch.path()).filePath("tempfeed.tmp"); }

    QByteArray saved() const
    {
        QFile f(statePath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    void plant(const std::vector<double>& values, const std::vector<std::string>& captions)
    {
        const auto bytes = encodeState(values, captions);
        QFile f(statePath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    }

    // A second run of the program: a new sheet shown over the same state file.
    void reopen(bool countRuns = false)
    {
        sheet = std::make_unique<TForm1>();
        recalculations = 0;
        if (countRuns)
            countRecalculations();
        sheet->show();
    }

    static std::vector<std::string> layoutCaptions()
    {
        std::vector<std::string> captions;
        for (const LayoutRow& row : kSheetLayout)
            if (row.kind == Kind::Label)
                captions.emplace_back(row.text);
        return captions;
    }
};

TEST_F(StateFileOnTheSheet, AFreshSheetWritesTheExactImage)
{
    sheet->close();
    std::vector<double> values(51, 0.0);
    values[0] = 2.5;
    values[1] = 227;
    const auto expected = encodeState(values, layoutCaptions());
    const QByteArray bytes = saved();
    ASSERT_EQ(bytes.size(), 1274);
    EXPECT_EQ(bytes.left(16).toHex(' '), "00 00 00 00 00 00 04 40 00 00 00 00 00 60 6c 40");
    EXPECT_EQ(bytes, QByteArray(reinterpret_cast<const char*>(expected.data()), static_cast<qsizetype>(expected.size())));
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(StateFileOnTheSheet, TheSheetComesBackAsTheUserLeftIt)
{
    toolkit::guarded([&] {
        sheet->Intake->SetText("2.25");
        sheet->a1->SetText("100");
        sheet->a2->SetText("1200");
        sheet->e1->SetText("200");
        sheet->e2->SetText("1100");
        sheet->e3->SetText("18");
    });
    sheet->Label3->setCaption(QString::fromUtf8("Génisses"));
    sheet->Label41->setCaption("");
    const std::string a4 = sheet->a4->Text();
    const std::string o4 = sheet->o4->Text();
    sheet->close();

    reopen();
    EXPECT_EQ(text(sheet->Intake), "2.25");
    EXPECT_EQ(text(sheet->a1), "100");
    EXPECT_EQ(text(sheet->e1), "200.0");
    EXPECT_EQ(text(sheet->a4), a4);
    EXPECT_EQ(text(sheet->o4), o4);
    EXPECT_EQ(sheet->Label3->caption(), QString::fromUtf8("Génisses"));
    EXPECT_EQ(sheet->Label41->caption(), "");
    EXPECT_EQ(sheet->Label36->caption(), " DM  ");
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// Restoring is a series of program writes: each input whose text changes recalculates then,
// with the values restored so far; a result in the file is overwritten by later runs.
TEST_F(StateFileOnTheSheet, LoadingRecalculatesOncePerChangedInputInFileOrder)
{
    std::vector<double> values(51, 0.0);
    values[0] = 2.5;  // Intake: unchanged, no run
    values[1] = 227;  // Days: unchanged, no run
    values[2] = 100;  // a1
    values[5] = 1200; // a2
    values[8] = 999;  // a4, a result: shown until the next run
    values[11] = 5;   // e1
    plant(values, layoutCaptions());
    reopen(true);
    EXPECT_EQ(recalculations, 3);
    EXPECT_EQ(text(sheet->a4), "340.5") << "the run set off by e1 overwrote the saved 999";
    EXPECT_EQ(text(sheet->e1), "5.0");
}

TEST_F(StateFileOnTheSheet, MissingCaptionsStopTheLoadAfterTheValues)
{
    std::vector<double> values(51, 0.0);
    values[0] = 3;
    values[1] = 100;
    std::vector<std::string> captions = layoutCaptions();
    captions.resize(10);
    captions[2] = "Cows";
    plant(values, captions);
    reopen();
    EXPECT_EQ(errors, QStringList{"List index out of bounds (10)"});
    EXPECT_EQ(text(sheet->Intake), "3.00");
    EXPECT_EQ(text(sheet->Days), "100");
    EXPECT_EQ(sheet->Label3->caption(), "Cows");
    EXPECT_EQ(sheet->Label14->caption(), QString(17, '_')) << "labels from the 11th on keep their captions";
    EXPECT_TRUE(sheet->isVisible()) << "the window opens all the same";
}

TEST_F(StateFileOnTheSheet, AShortValueSectionRestoresItsWholeRecordsOnly)
{
    QFile f(statePath());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    const double intake = 3.5;
    f.write(reinterpret_cast<const char*>(&intake), 8);
    f.write("\x00\x00\x00", 3); // the start of a record that never ends
    f.close();
    reopen();
    EXPECT_EQ(text(sheet->Intake), "3.50");
    EXPECT_EQ(text(sheet->Days), "227") << "no value is made of bytes the file does not hold";
    EXPECT_EQ(errors, QStringList{"List index out of bounds (0)"});
}

TEST_F(StateFileOnTheSheet, AFailedSaveAsksBeforeClosingWithoutSaving)
{
    ASSERT_TRUE(QDir(scratch.path()).mkdir("tempfeed.tmp"));
    QStringList questions;
    bool answer = false;
    toolkit::setQuestionSink([&](const QString& q) {
        questions << q;
        return answer;
    });
    sheet->close();
    EXPECT_EQ(errors, QStringList{"Cannot create file " + statePath() + "."});
    EXPECT_EQ(questions, QStringList{"Close without saving?"});
    EXPECT_TRUE(sheet->isVisible()) << "No keeps the window open";

    answer = true;
    sheet->close();
    EXPECT_FALSE(sheet->isVisible()) << "Yes lets the user out";
    toolkit::setQuestionSink({});
}

} // namespace
} // namespace brindale
