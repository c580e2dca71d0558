#include "input_box.h"

#include "typing_limit.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace toolkit {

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
    // The limit is on typing: a longer name given to the box comes back whole.
    qsizetype shown = text.size();
    QObject::connect(edit, &QLineEdit::textChanged, &box, [&shown](const QString& now) { shown = now.size(); });
    edit->setValidator(new TypingLimit(255, [&shown] { return shown; }, edit));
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
    box.adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        box.move(screen->geometry().center() - box.rect().center());
    edit->setFocus();

    if (box.exec() != QDialog::Accepted)
        return std::nullopt;
    return edit->text();
}

} // namespace toolkit
