#include "input_box.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <QValidator>

#include <algorithm>

namespace toolkit {

namespace {

// A pasted or dropped text keeps only its first line, as in any single-line edit: a line
// break in a row name would become a line of its own in the state file.
class FirstLineOnly : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString& input, int& pos) const override
    {
        qsizetype lineEnd = -1;
        for (qsizetype i = 0; i < input.size() && lineEnd < 0; ++i)
            if (isLineBreak(input[i]))
                lineEnd = i;
        if (lineEnd >= 0) {
            // The text held no break before, so what was just inserted ends at the cursor.
            const qsizetype insertedEnd = std::max<qsizetype>(pos, lineEnd);
            input = input.left(lineEnd) + input.mid(insertedEnd);
            pos = static_cast<int>(lineEnd);
        }
        return Acceptable;
    }

private:
    static bool isLineBreak(QChar c)
    {
        return c == u'\n' || c == u'\r' || c == QChar(0) || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
    }
};

} // namespace

std::optional<QString> inputBox(const QString& caption, const QString& prompt, const QString& text)
{
    QDialog box;
    box.setObjectName(QStringLiteral("InputBox"));
    box.setWindowTitle(caption);
    box.setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                       Qt::WindowCloseButtonHint);
    box.setModal(true);

    auto* label = new QLabel(prompt, &box);
    label->setTextFormat(Qt::PlainText);
    auto* edit = new QLineEdit(text, &box);
    edit->setAccessibleName(prompt);
    label->setBuddy(edit);
    edit->setMaxLength(255);
    edit->setValidator(new FirstLineOnly(edit));
    edit->selectAll();
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &box);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancel"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &box, &QDialog::reject);

    auto* layout = new QVBoxLayout(&box);
    layout->addWidget(label);
    layout->addWidget(edit);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    box.resize(320, box.sizeHint().height());

    box.adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        box.move(screen->geometry().center() - box.rect().center());
    edit->setFocus();

    if (box.exec() != QDialog::Accepted)
        return std::nullopt;
    return edit->text();
}

} // namespace toolkit
