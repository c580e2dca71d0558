#include "toolkit/qt/label_widget.h"

#include "toolkit/error_box.h"
#include "toolkit/input.h"
#include "toolkit/label.h"
#include "toolkit/qt/accessible_label.h"
#include "toolkit/qt/color_conversion.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace toolkit::qt {

LabelWidget::LabelWidget(Label& label) : ControlWidget(label), label_(label)
{
    useAccessibleLabels();
    color_ = palette().color(QPalette::WindowText);
}

void LabelWidget::showCaption(const std::string& caption)
{
    caption_ = qtString(caption);
    update();
}

Size LabelWidget::captionSize(const std::string& caption) const
{
    const QFontMetrics fm(font());
    const QSize size = fm.size(Qt::TextShowMnemonic, qtString(caption));
    return {size.width(), std::max(size.height(), fm.height())};
}

void LabelWidget::setRightJustified(bool on)
{
    rightJustified_ = on;
    update();
}

void LabelWidget::setWordWrap(bool on)
{
    wordWrap_ = on;
    update();
}

void LabelWidget::setTextColor(brindale::TColor color)
{
    color_ = qtColor(color);
    update();
}

int LabelWidget::drawFlags() const
{
    int flags = Qt::TextShowMnemonic | Qt::AlignTop;
    flags |= rightJustified_ ? Qt::AlignRight : Qt::AlignLeft;
    if (wordWrap_)
        flags |= Qt::TextWordWrap;
    return flags;
}

bool LabelWidget::showsWhole() const
{
    return rect().contains(QFontMetrics(font()).boundingRect(rect(), drawFlags(), caption_));
}

void LabelWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setFont(font());
    p.setPen(color_);
    p.drawText(rect(), drawFlags(), caption_);
}

void LabelWidget::mousePressEvent(QMouseEvent* event)
{
    pressed_ = event->button() == Qt::LeftButton;
}

void LabelWidget::mouseReleaseEvent(QMouseEvent* event)
{
    const bool clicked = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    pressed_ = false;
    if (clicked)
        input::clicked(label_);
}

void LabelWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange)
        guarded([&] { label_.fontChanged(); });
    QWidget::changeEvent(event);
}

} // namespace toolkit::qt
