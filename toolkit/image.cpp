#include "image.h"

#include "form.h"

#include <QBitmap>
#include <QPainter>

namespace toolkit {

Image::Image(Form* form, const QString& name) : QWidget(form), Control(this, name, false)
{
    form->addControl(this);
}

void Image::setPicture(const QImage& image)
{
    pixmap_ = QPixmap::fromImage(image);
    if (!image.isNull()) {
        const QRgb key = image.pixel(0, image.height() - 1);
        pixmap_.setMask(QBitmap::fromImage(image.createMaskFromColor(key, Qt::MaskInColor)));
    }
    update();
}

void Image::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawPixmap(0, 0, pixmap_);
}

} // namespace toolkit
