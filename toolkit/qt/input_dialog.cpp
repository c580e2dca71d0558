#include "toolkit/qt/input_dialog.h"

#include "toolkit/qt/modal.h"
#include "toolkit/qt/typing_limit.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace toolkit::qt {

namespace {

constexpr int kMaxTypedLength = 255; // characters a user can type into the box

// A pasted or dropped text keeps only its first line, as in any single-line edit: a line
// break in a row name would become a line of its own in the state file. What is left of it is
// then held to the typing limit.
class FirstLineOnly : public TypingLimit {
public:
    using TypingLimit::TypingLimit;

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
        return TypingLimit::validate(input, pos);
    }

private:
    static bool isLineBreak(QChar c)
    {
        return c == u'\n' || c == u'\r' || c == QChar(0) || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
    }
};

} // namespace

void inputBox(const QString& caption, const QString& prompt, const QString& text,
              std::function<void(const QString& edited)> accepted)
{
    auto* box = new QDialog;
    box->setObjectName(QStringLiteral("InputBox"));
    box->setWindowTitle(caption);
    box->setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                        Qt::WindowCloseButtonHint);
    box->setModal(true);

    auto* label = new QLabel(prompt, box);
    label->setTextFormat(Qt::PlainText);
    auto* edit = new QLineEdit(text, box);
    edit->setAccessibleName(prompt);
    label->setBuddy(edit);
    // The limit is on typing: a longer name given to the box comes back whole.
    auto shown = std::make_shared<qsizetype>(text.size());
    QObject::connect(edit, &QLineEdit::textChanged, box, [shown](const QString& now) { *shown = now.size(); });
    edit->setValidator(new FirstLineOnly(kMaxTypedLength, [shown] { return *shown; }, edit));
    edit->selectAll();
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, box);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancel"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, box, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, box, &QDialog::reject);

    auto* layout = new QVBoxLayout(box);
    layout->addWidget(label);
    layout->addWidget(edit);
    layout->addWidget(buttons);
    // The window manager's title bar holds the title, in a bold face of its own, beside an
    // icon and a few buttons: seven title heights leave room for them.
    QFont titleFont = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    titleFont.setBold(true);
    const QFontMetrics title(titleFont);
    const QMargins margins = layout->contentsMargins();
    edit->setMinimumWidth(std::max(title.horizontalAdvance(caption) + 7 * title.height(),
                                   label->sizeHint().width()) -
                          margins.left() - margins.right());
    layout->setSizeConstraint(QLayout::SetFixedSize);
    box->adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        box->move(screen->geometry().center() - box->rect().center());
    edit->setFocus();
    // Where the box is made active before its edit is shown (in a browser), the platform hands
    // the focus to its first button: the edit takes it back as soon as the box is up.
    QTimer::singleShot(0, edit, [edit] { edit->setFocus(Qt::ActiveWindowFocusReason); });

    runModal(box, [edit, accepted = std::move(accepted)](int result) {
        if (result == QDialog::Accepted && accepted)
            accepted(edit->text());
    });
}

} // namespace toolkit::qt
