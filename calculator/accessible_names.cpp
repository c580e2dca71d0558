// What assistive technology hears: every field named by the block, row and column it stands
// in, read from the sheet's own labels; the description labels, the notes and the Print
// button named too. A row renamed by the user renames its fields and its label.
#include "calculator/Form1.h"

#include "calculator/layout_table.h"
#include "base/messages.h"

#include <algorithm>

namespace brindale {

namespace {

// A caption as a part of a name: no accelerator marks, no run of blanks, no trailing colon
// or arrow ("Current Head On-Hand  ->" reads "Current Head On-Hand").
QString namePart(const TLabel* label)
{
    if (!label)
        return {};
    QString text = toolkit::withoutAccelerators(label->caption()).simplified();
    for (const QString& tail : {QStringLiteral("->"), QStringLiteral(":")})
        if (text.endsWith(tail))
            text = text.chopped(tail.size()).trimmed();
    return text;
}

// The name the user has given a row, empty while it still shows the underscores.
QString rowName(const TLabel* label)
{
    const QString name = namePart(label);
    const bool unnamed = std::all_of(name.begin(), name.end(), [](QChar c) { return c == u'_'; });
    return unnamed ? QString() : name;
}

QString numberedRow(const FieldNaming& n, const TLabel* row)
{
    QString text = QStringLiteral("row %1").arg(n.rowNumber);
    if (const QString name = rowName(row); !name.isEmpty())
        text += QStringLiteral(" (%1)").arg(name);
    return text;
}

QString decimalsText(int decimals)
{
    if (decimals == 0)
        return QStringLiteral("whole number");
    return decimals == 1 ? QStringLiteral("1 decimal") : QStringLiteral("%1 decimals").arg(decimals);
}

} // namespace

void TForm1::nameForAssistiveTechnology(const TLabel* changed)
{
    const auto label = [this](TLabel* TForm1::*member) { return member ? this->*member : nullptr; };
    for (const FieldNaming& n : kFieldNaming) {
        TLabel* block = label(n.block);
        TLabel* row = label(n.row);
        TLabel* column = label(n.column);
        TLabel* below = label(n.columnBelow);
        if (changed && changed != block && changed != row && changed != column && changed != below)
            continue;

        const QString blockPart = namePart(block);
        QStringList parts;
        if (!blockPart.isEmpty())
            parts << blockPart;
        parts << (n.rowNumber > 0 ? numberedRow(n, row) : namePart(row));
        const QString columnPart = QStringList{namePart(column), namePart(below)}.join(u' ').trimmed();
        if (!columnPart.isEmpty())
            parts << columnPart;
        parts.removeAll(QString());

        TCrossEdit* field = this->*n.field;
        field->setAccessibleName(parts.join(QStringLiteral(", ")));
        // A description label reads as the name of its row: "Current Head On-Hand, row 1 name:
        // Heifers" (or "none"); its own caption alone would be a line of underscores.
        if (n.rowNumber > 0 && (!changed || changed == row || changed == block)) {
            const QString name = rowName(row);
            row->setAccessibleName(QStringLiteral("%1, row %2 name: %3")
                                       .arg(blockPart)
                                       .arg(n.rowNumber)
                                       .arg(name.isEmpty() ? QStringLiteral("none") : name));
        }
    }
}

void TForm1::describeForAssistiveTechnology()
{
    for (const FieldNaming& n : kFieldNaming) {
        TCrossEdit* field = this->*n.field;
        QString description = field->OnChange ? QStringLiteral("Input, %1").arg(decimalsText(field->Decimals))
                                              : QStringLiteral("Read-only result, %1").arg(decimalsText(field->Decimals));
        if (field->OnChange && n.rowNumber > 0)
            description += QStringLiteral("; F2 names the row");
        field->setAccessibleDescription(description);
        if (n.rowNumber > 0)
            (this->*n.row)->setAccessibleDescription(QString::fromUtf8(messages::kDescriptionHint));
    }
    // A label that acts on a click offers the click as "Press"; this says what it does.
    for (const LayoutRow& row : kSheetLayout) {
        if (row.click == Click::RenameRow)
            (this->*row.label)->clickDescription =
                QStringLiteral("Asks for a new name of the row; F2 in the row's fields does the same");
        else if (row.click == Click::Recalculate)
            (this->*row.label)->clickDescription = QStringLiteral("Recalculates the sheet");
    }
    for (const NoteText& note : kNoteTexts)
        (this->*note.memo)->setAccessibleName(QString::fromUtf8(note.title));
    Button1->setAccessibleDescription(QStringLiteral("Prints the window on the default printer"));

    nameForAssistiveTechnology(nullptr);
    for (TLabel* l : labels())
        l->OnCaptionChange = [this](TLabel* changed) { nameForAssistiveTechnology(changed); };
}

} // namespace brindale
