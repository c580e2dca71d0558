// A fresh sheet on screen with the error box answered by the test.
#pragma once

#include "calculator/Form1.h"
#include "calculator/layout_table.h"
#include "toolkit/error_box.h"
#include "toolkit/qt/color_conversion.h"
#include "toolkit/qt/control_widget.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace brindale::test {

using toolkit::qt::qtColor;
using toolkit::qt::qtString;

// What Qt shows of a control of the sheet, to drive and read it as the user would.
inline QWidget* widget(const toolkit::Control* c) { return toolkit::qt::widgetOf(*c); }
inline QLineEdit* lineEdit(const TCrossEdit* f) { return static_cast<QLineEdit*>(widget(f)); }
inline QPlainTextEdit* noteBox(const TMemo* m) { return static_cast<QPlainTextEdit*>(widget(m)); }
inline QString caption(const TLabel* l) { return qtString(l->caption()); }

class SheetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The state file goes to a scratch directory of the test's own.
        ASSERT_TRUE(scratch.isValid());
        hadTemp = qEnvironmentVariableIsSet("TEMP");
        oldTemp = qgetenv("TEMP");
        qputenv("TEMP", scratch.path().toUtf8());
        toolkit::setErrorSink([this](const std::string& text) { errors << qtString(text); });
        sheet = std::make_unique<TForm1>();
        sheet->show();
        window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
        // The pointer rests on the bare form: over a field it would take the focus.
        QTest::mouseMove(window(), QPoint(2, 2));
    }

    void TearDown() override
    {
        sheet.reset();
        toolkit::setErrorSink({});
        hadTemp ? qputenv("TEMP", oldTemp) : qunsetenv("TEMP");
    }

    // The sheet's window.
    QWidget* window() const { return toolkit::qt::widgetOf(*sheet); }

    // Whether a field is typed into, as the layout says: a test that takes a handler away
    // must not change which fields count as inputs.
    static bool isInput(const TCrossEdit* f)
    {
        for (const LayoutRow& row : kSheetLayout)
            if (f->name() == row.name)
                return row.group == FieldGroup::Input;
        ADD_FAILURE() << "not in the layout: " << f->name();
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

namespace brindale {
using test::caption;
using test::lineEdit;
using test::noteBox;
using test::widget;
using toolkit::qt::qtColor;
using toolkit::qt::qtString;
} // namespace brindale
