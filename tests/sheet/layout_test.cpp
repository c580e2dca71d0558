/*
 * Checks a newly built sheet, first by what its controls report (order, boxes, colours, flags,
 * starting texts) and then by what they paint. The painting tests grab or render a widget into an
 * image and compare pixels, so they also catch a property that is set but not drawn. For fields
 * and note boxes, analyse() reduces the image to a Drawn; inkOf() draws the same text in both
 * weights as a yardstick, so no pixel counts are written down. The logo test instead works out the
 * wanted colour pixel by pixel. One test replaces the fixture's sheet, because the palette has to
 * change before the form is built.
 */
#include "tests/sheet/sheet_fixture.h"

#include "calculator/layout_table.h"

#include <QPainter>

#include <map>

namespace brindale {
namespace {

using test::SheetTest;

QStringList namesOf(const std::vector<TCrossEdit*>& fields)
{
    QStringList names;
    for (auto* f : fields)
        names << qtString(f->name());
    return names;
}

TEST_F(SheetTest, CreatesEveryControlInTableOrder)
{
    EXPECT_EQ(window()->windowTitle(), "Brindale");
    const auto controls = sheet->controls();
    // The total is 53 labels, one picture, 72 fields and four other controls. It is an ASSERT
    // because indexes 53 and 54 are read below.
    ASSERT_EQ(controls.size(), 130u);

    // Fields and labels each keep their creation order; the state file depends on both.
    EXPECT_EQ(namesOf(sheet->fields()).join(' '),
              "Intake Days a1 b1 c1 a2 b2 c2 a3 b3 c3 a4 b4 c4 d4 e1 f1 g1 e2 f2 g2 e3 f3 g3 e4 f4 g4 "
              "h4 j1 k1 l1 j2 k2 l2 j3 k3 l3 j4 k4 l4 m4 i4 o4 p1 p2 p3 p4 q1 q2 q3 q4 r1 r2 r3 r4 "
              "s1 s2 s3 s4 t1 u1 v1 t2 u2 v2 t3 u3 v3 t4 u4 v4 n4");
    // Creation order is not numeric order: Label5 follows Label11 and Label33 follows Label45.
    // Sorting the names would break the check.
    QStringList labels;
    for (auto* l : sheet->labels())
        labels << qtString(l->name());
    EXPECT_EQ(labels.join(' '),
              "Label1 Label2 Label3 Label4 Label6 Label7 Label10 Label11 Label5 Label8 Label9 "
              "Label12 Label13 Label14 Label15 Label16 Label17 Label18 Label19 Label20 Label21 "
              "Label22 Label23 Label24 Label25 Label26 Label27 Label28 Label29 Label30 Label31 "
              "Label32 Label34 Label35 Label36 Label37 Label38 Label39 Label40 Label41 Label42 "
              "Label44 Label45 Label33 Label43 Label46 Label47 Label48 Label49 Label50 Label51 "
              "Label52 Label53");
    // Labels and the picture are enumerated ahead of the windowed controls.
    EXPECT_EQ(controls[53]->name(), "Image1");
    EXPECT_EQ(controls[54]->name(), "Intake");

    for (const LayoutRow& row : kSheetLayout) {
        auto* c = sheet->findControl(row.name);
        ASSERT_NE(c, nullptr) << row.name;
        // An auto-sized control takes its box from its text and font, so only fixed boxes can be
        // compared with the table.
        if (!row.autoSize) {
            EXPECT_EQ(widget(c)->geometry(), QRect(row.left, row.top, row.width, row.height)) << row.name;
        }
    }
}

TEST_F(SheetTest, FieldsStartCanonicalRightAlignedAndInTheirGroups)
{
    int inputs = 0;
    for (TCrossEdit* f : sheet->fields()) {
        const bool input = isInput(f);
        inputs += input;
        // Having a change handler, being enabled and being an input must coincide, field by field;
        // a result with a handler would fail here.
        EXPECT_EQ(static_cast<bool>(f->OnChange), input) << f->name();
        EXPECT_EQ(widget(f)->isEnabled(), input) << f->name();
        const bool focused = f == sheet->focusedControl();
        // The focused field switches to left alignment, so the one holding the focus at the start
        // is the exception.
        EXPECT_EQ(f->CurrentAlignment(), focused ? TAlignment::taLeftJustify : TAlignment::taRightJustify);
        EXPECT_TRUE(f->IsLoaded());
        EXPECT_EQ(f->NoFocusColor(), input ? clSilver : f == sheet->n4 ? clYellow : clWhite);
    }
    EXPECT_EQ(inputs, 40);
    EXPECT_EQ(text(sheet->Intake), "2.50");
    EXPECT_EQ(text(sheet->Days), "227");
    EXPECT_EQ(text(sheet->a3), "0");
    EXPECT_EQ(text(sheet->e1), "0.0");
    EXPECT_EQ(text(sheet->o4), "0.0");
    EXPECT_FALSE(widget(sheet->n4)->isVisible());
    EXPECT_EQ(caption(sheet->Label3), QString(11, '_'));
    EXPECT_EQ(caption(sheet->Label14), QString(17, '_'));
    // The blanks around the text are part of the caption and are compared too.
    EXPECT_EQ(caption(sheet->Label36), " DM  ");
    EXPECT_EQ(noteBox(sheet->Memo2)->toPlainText().split('\n').value(0),
              "Amounts required are based upon feeding a predominantly forage-based diet.  ");
}

TEST_F(SheetTest, ReadOnlyFlagsAndTabStopsFollowTheLayout)
{
    QStringList saved;
    for (TCrossEdit* f : sheet->fields())
        if (!lineEdit(f)->isReadOnly())
            saved << qtString(f->name());
    // More than the 40 inputs, because a result such as a4 is disabled without being read-only.
    // The same 51 is passed to decodeState in the row names test.
    EXPECT_EQ(saved.size(), 51);
    EXPECT_TRUE(saved.contains("p3") && saved.contains("a4") && !saved.contains("a3") && !saved.contains("d4"));
    EXPECT_FALSE(sheet->d4->tabStop);
    EXPECT_FALSE(sheet->p3->tabStop);
    // Read-only and tab stop are independent: a3 is read-only yet a tab stop, while p3 is neither.
    EXPECT_TRUE(sheet->a3->tabStop);
}

// What a rendering shows: its commonest colour is the background; the text colour is the
// colour that lies farthest from it; ink is the glyphs' area, anti-aliased edges counted in part.
struct Drawn {
    QColor background, text;
    double ink = 0;
};

// Sum of the three channel differences, from 0 for equal colours to 765 for black against white;
// alpha is ignored.
int distance(QColor a, QColor b)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

Drawn analyse(const QImage& image)
{
    std::map<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y)];
    Drawn d;
    int most = 0;
    // The map is ordered by colour value and the comparison is strict, so a tie goes to the lower
    // value and the result is repeatable.
    for (auto [rgb, n] : counts)
        if (n > most)
            most = n, d.background = QColor(rgb);
    d.text = d.background;
    for (auto [rgb, n] : counts)
        if (distance(QColor(rgb), d.background) > distance(d.text, d.background))
            d.text = QColor(rgb);
    // At least 1, so that an image of a single colour gives ink 0 instead of dividing by zero.
    const double full = std::max(1, distance(d.text, d.background));
    // On white with black text, full is 765 and a grey (128, 128, 128) pixel lies 381 away, so it
    // adds about 0.5. Being relative, ink can be compared between different colour pairs.
    for (auto [rgb, n] : counts)
        d.ink += n * std::min(1.0, distance(QColor(rgb), d.background) / full);
    return d;
}

// The ink of a text drawn in a font of the given weight on a plain ground.
double inkOf(const QString& text, QFont font, bool bold, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    // A new QImage has undefined contents, so it must be filled before drawing.
    image.fill(Qt::white);
    font.setBold(bold);
    QPainter p(&image);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(image.rect(), Qt::AlignRight | Qt::AlignVCenter, text);
    p.end();
    return analyse(image).ink;
}

struct GroupCase {
    // A member pointer rather than a field pointer, so a case can be applied to whichever sheet is
    // current.
    TCrossEdit* TForm1::*field;
    const char* group;
    QColor background, text;
    bool bold;
};

TEST_F(SheetTest, EachFieldGroupIsDrawnInItsColoursAndWeight)
{
    // A system text colour that is not black tells the fields that follow it from those that
    // are black by their own setting.
    const QPalette before = QApplication::palette();
    QPalette purple = before;
    const QColor windowText(128, 0, 128);
    purple.setColor(QPalette::WindowText, windowText);
    QApplication::setPalette(purple);
    sheet = std::make_unique<TForm1>();
    // The old palette is back before anything is drawn, so the purple expected below must have
    // been taken up while the form was built.
    QApplication::setPalette(before);

    const GroupCase cases[] = {
        {&TForm1::a1, "input", QColor(192, 192, 192), QColor(0, 0, 255), false},
        {&TForm1::a4, "result", Qt::white, Qt::black, true},
        {&TForm1::i4, "surplus", Qt::white, windowText, true},
        {&TForm1::n4, "hidden copy", QColor(255, 255, 0), windowText, false},
    };
    const QString sample = "888.8";
    for (const GroupCase& c : cases) {
        TCrossEdit* f = sheet.get()->*c.field;
        SCOPED_TRACE(f->name() + ", " + c.group);
        f->storeText(sample.toStdString());
        const Drawn drawn = analyse(widget(f)->grab().toImage());
        EXPECT_LE(distance(drawn.background, c.background), 6) << drawn.background.name().toStdString();
        // Thin anti-aliased strokes may hold no pixel of the full colour, hence the wider
        // tolerance. It still separates black from the purple, which are 256 apart.
        EXPECT_LE(distance(drawn.text, c.text), 60) << drawn.text.name().toStdString();
        const double regular = inkOf(sample, widget(f)->font(), false, widget(f)->size());
        const double bold = inkOf(sample, widget(f)->font(), true, widget(f)->size());
        ASSERT_GT(bold, regular * 1.1) << "the face has no bold to tell";
        // The drawn ink must lie nearer to the expected weight. With regular 100, bold 130 and
        // drawn 112, the distances are 12 and 18, so the field counts as regular.
        EXPECT_LT(std::abs(drawn.ink - (c.bold ? bold : regular)), std::abs(drawn.ink - (c.bold ? regular : bold)))
            << "ink " << drawn.ink << ", regular " << regular << ", bold " << bold;
    }
}

TEST_F(SheetTest, NoteBoxesHaveTheBackgroundOfATextEntry)
{
    const QColor entry = QApplication::palette().color(QPalette::Base);
    ASSERT_NE(entry, window()->palette().color(QPalette::Window)) << "the palette cannot tell them apart";
    for (TMemo* memo : {sheet->Memo1, sheet->Memo2, sheet->Memo3}) {
        // The text covers less area than the ground, so the commonest colour is the box's
        // background.
        EXPECT_EQ(analyse(widget(memo)->grab().toImage()).background, entry) << memo->name();
        EXPECT_EQ(noteBox(memo)->frameShadow(), QFrame::Sunken);
    }
}

TEST_F(SheetTest, StartsWithTheFocusInIntakeAndNoRecalculation)
{
    countRecalculations();
    EXPECT_EQ(sheet->focusedControl(), sheet->Intake);
    // The whole text is selected, so the first key typed replaces it.
    EXPECT_EQ(lineEdit(sheet->Intake)->selectedText(), "2.50");
    EXPECT_EQ(recalculations, 0);
}

// At one device pixel per pixel the logo is the bitmap itself, its key colour showing the form;
// at two it comes from the double-size drawing, not from the bitmap enlarged.
TEST_F(SheetTest, TheLogoIsDrawnFromASourceOfThePaintedDensity)
{
    const QImage bitmap(QStringLiteral(":/brindale/logo.bmp"));
    const QImage doubleSize =
        QImage(QStringLiteral(":/brindale/logo@2x.png")).convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(bitmap.size(), QSize(153, 47));
    ASSERT_EQ(doubleSize.size(), QSize(306, 94));
    // The bottom left pixel defines the key colour; bitmap pixels equal to it are expected to show
    // the form.
    const QRgb key = bitmap.pixel(0, bitmap.height() - 1);
    const QRgb face = window()->palette().color(QPalette::Window).rgb();

    for (int ratio : {1, 2}) {
        // Sized in device pixels; the ratio set next makes the widget paint in its own logical
        // units, so at 2 it covers the doubled image.
        QImage drawn(widget(sheet->Image1)->size() * ratio, QImage::Format_RGB32);
        drawn.setDevicePixelRatio(ratio);
        drawn.fill(face);
        widget(sheet->Image1)->render(&drawn);
        int compared = 0;
        int differing = 0;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x) {
                QRgb want;
                // Beyond the logo's own size the form must show through, which also proves that
                // the logo is not stretched to the control. Testing this first keeps the pixel
                // reads below in range.
                if (y >= bitmap.height() * ratio || x >= bitmap.width() * ratio) {
                    want = face;
                } else if (ratio == 1) {
                    want = bitmap.pixel(x, y) == key ? face : bitmap.pixel(x, y);
                } else {
                    const QRgb source = doubleSize.pixel(x, y);
                    if (qAlpha(source) != 0 && qAlpha(source) != 255)
                        continue; // an edge blended with the form
                    want = qAlpha(source) == 0 ? face : source;
                }
                ++compared;
                // The mask drops alpha, leaving only the colour to compare.
                differing += (drawn.pixel(x, y) & 0xFFFFFF) != (want & 0xFFFFFF);
            }
        // Skipped edge pixels are not counted, so this keeps a zero difference from resting on too
        // few comparisons.
        EXPECT_GT(compared, drawn.width() * drawn.height() / 2) << "ratio " << ratio;
        EXPECT_EQ(differing, 0) << "ratio " << ratio;
    }
}

} // namespace
} // namespace brindale
