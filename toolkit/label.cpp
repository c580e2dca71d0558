#include "toolkit/label.h"

#include "toolkit/accessible_label.h"
#include "toolkit/error_box.h"
#include "toolkit/form.h"

#include <QMouseEvent>
#include <QPainter>

namespace toolkit {

QString withoutAccelerators(const QString& caption)
{
    QString shown;
    shown.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&' && i + 1 < caption.size())
            ++i;
        shown += caption[i];
    }
    return shown;
}

Label::Label(Form* form, const QString& name) : QWidget(form), Control(this, name, false)
{
    useAccessibleLabels();
    color_ = palette().color(QPalette::WindowText);
    form->addControl(this);
}

void Label::setCaption(const QString& caption)
{
    caption_ = caption;
    if (autoSize_)
        fitToCaption();
    update();
    setAccessibleName(withoutAccelerators(caption));
    if (OnCaptionChange)
        OnCaptionChange(this);
}

void Label::setAutoSize(bool on)
{
    autoSize_ = on;
    if (on)
        fitToCaption();
}

void Label::fitToCaption()
{
    const QFontMetrics fm(font());
    // An empty caption keeps the width of one blank, so the label can still be clicked.
    const QString shown = caption_.isEmpty() ? QStringLiteral(" ") : caption_;
    const QSize size = fm.size(Qt::TextShowMnemonic, shown);
    const int right = x() + width();
    const int left = rightJustified_ ? right - size.width() : x();
    setGeometry(left, y(), size.width(), std::max(size.height(), fm.height()));
}

int Label::drawFlags() const
{
    int flags = Qt::TextShowMnemonic | Qt::AlignTop;
    flags |= rightJustified_ ? Qt::AlignRight : Qt::AlignLeft;
    if (wordWrap_)
        flags |= Qt::TextWordWrap;
    return flags;
}

void Label::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setFont(font());
    p.setPen(color_);
    p.drawText(rect(), drawFlags(), caption_);
}

void Label::mousePressEvent(QMouseEvent* event)
{
    pressed_ = event->button() == Qt::LeftButton;
}

void Label::mouseReleaseEvent(QMouseEvent* event)
{
    const bool clicked = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    pressed_ = false;
    if (clicked)
        click();
}

void Label::click()
{
    if (OnClick)
        guarded([&] { OnClick(this); });
}

void Label::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange && autoSize_)
        fitToCaption();
    QWidget::changeEvent(event);
}

} // namespace toolkit
