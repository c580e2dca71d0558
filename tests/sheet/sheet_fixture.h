// A fresh sheet on screen with the error box answered by the test.
#pragma once

#include "calculator/Form1.h"
#include "calculator/layout_table.h"
#include "toolkit/error_box.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace brindale::test {

class SheetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The state file goes to a scratch directory of the test's own.
        ASSERT_TRUE(scratch.isValid());
        hadTemp = qEnvironmentVariableIsSet("TEMP");
        oldTemp = qgetenv("TEMP");
        qputenv("TEMP", scratch.path().toUtf8());
        toolkit::setErrorSink([this](const QString& text) { errors << text; });
        sheet = std::make_unique<TForm1>();
        sheet->show();
        sheet->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(sheet.get()));
        // The pointer rests on the bare form: over a field it would take the focus.
        QTest::mouseMove(sheet.get(), QPoint(2, 2));
    }

    void TearDown() override
    {
        sheet.reset();
        toolkit::setErrorSink({});
        hadTemp ? qputenv("TEMP", oldTemp) : qunsetenv("TEMP");
    }

    // Whether a field is typed into, as the layout says: a test that takes a handler away
    // must not change which fields count as inputs.
    static bool isInput(const TCrossEdit* f)
    {
        for (const LayoutRow& row : kSheetLayout)
            if (f->name() == QLatin1String(row.name))
                return row.group == FieldGroup::Input;
        ADD_FAILURE() << "not in the layout: " << f->name().toStdString();
        return false;
    }

    // Counts the recalculations: each one rewrites the sheet in a fixed order, so wrapping
    // the handler of every input is the simplest witness.
    int countRecalculations()
    {
        int* counter = &recalculations;
        for (TCrossEdit* f : sheet->fields())
            if (isInput(f))
                f->OnChange = [this, counter] {
                    ++*counter;
                    sheet->a1Change();
                };
        return recalculations;
    }

    std::string text(TCrossEdit* f) const { return f->Text(); }

    QTemporaryDir scratch;
    bool hadTemp = false;
    QByteArray oldTemp;
    std::unique_ptr<TForm1> sheet;
    QStringList errors;
    int recalculations = 0;
};

} // namespace brindale::test
