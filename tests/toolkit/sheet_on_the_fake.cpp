// The real sheet on the toolkit's implementation without a window: typed into as a user types,
// worked out, named for a screen reader and its rows renamed, with no platform beneath it.
#include "calculator/Form1.h"
#include "tests/recalculation/worked_examples.h"
#include "tests/toolkit/fake_toolkit.h"
#include "toolkit/error_box.h"

#include <gtest/gtest.h>

#include <memory>

namespace brindale {
namespace {

class SheetOnTheFake : public ::testing::Test {
protected:
    void SetUp() override
    {
        toolkit::setErrorSink([this](const std::string& text) { errors.push_back(text); });
        openSheet();
    }
    void TearDown() override
    {
        sheet.reset();
        toolkit::setErrorSink({});
    }

    // The state file is the state layer's to test: this sheet starts fresh and keeps nothing.
    void openSheet()
    {
        sheet = std::make_unique<TForm1>();
        sheet->OnShow = {};
        sheet->OnClose = {};
        kit.showAndActivate(*sheet);
    }

    TCrossEdit* field(const char* name) { return dynamic_cast<TCrossEdit*>(sheet->findControl(name)); }

    // Entered with its figure selected, typed over (an empty text deletes it), left with Tab.
    void typeInto(const char* name, const std::string& text)
    {
        TCrossEdit* f = field(name);
        ASSERT_NE(f, nullptr) << name;
        sheet->focusControl(f);
        if (text.empty())
            kit.press(*f, vk::Delete);
        kit.type(*f, text);
        kit.tab(*f, true);
    }

    toolkit::test::FakeToolkit kit;
    std::unique_ptr<TForm1> sheet;
    std::vector<std::string> errors;
};

TEST_F(SheetOnTheFake, TypedFiguresAreWorkedOutAsShown)
{
    for (const test::WorkedExample& c : test::kWorkedExamples) {
        SCOPED_TRACE(c.what);
        openSheet();
        for (const test::Entry& in : c.inputs)
            typeInto(in.field, in.text);
        for (const test::Entry& out : c.shown)
            EXPECT_EQ(field(out.field)->Text(), out.text) << out.field;
    }
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(SheetOnTheFake, F2NamesTheRowAndTheRowsFieldsAreCalledByTheNewName)
{
    EXPECT_EQ(kit.accessibleName(*sheet->a2), "Current Head On-Hand, row 1, Avg. Weight");
    kit.answerInput = [](const std::string& shown) -> std::optional<std::string> {
        EXPECT_EQ(shown, std::string(11, '_'));
        return "  Bred   cows ";
    };
    sheet->focusControl(sheet->a2);
    kit.type(*sheet->a2, "7");
    kit.press(*sheet->a2, vk::F2);
    EXPECT_EQ(sheet->Label3->caption(), "  Bred   cows ");
    EXPECT_EQ(kit.accessibleName(*sheet->a2), "Current Head On-Hand, row 1 (Bred cows), Avg. Weight");
    EXPECT_EQ(kit.accessibleName(*sheet->Label3), "Current Head On-Hand, row 1 name: Bred cows");
    EXPECT_EQ(sheet->a2->Text(), "7") << "the field goes on as it was";
    EXPECT_TRUE(sheet->a2->Typing);
}

} // namespace
} // namespace brindale
