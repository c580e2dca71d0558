#include "toolkit/image.h"

#include "toolkit/form.h"

#include <QBitmap>
#include <QImageReader>
#include <QPaintEngine>
#include <QPainter>

#include <utility>

namespace toolkit {

Image::Image(Form* form, const QString& name) : QWidget(form), Control(this, name, false)
{
    form->addControl(this);
}

void Image::setPicture(const QImage& image, std::function<QImage()> readDoubleSize)
{
    pixmap_ = QPixmap::fromImage(image);
    if (!image.isNull()) {
        const QRgb key = image.pixel(0, image.height() - 1);
        pixmap_.setMask(QBitmap::fromImage(image.createMaskFromColor(key, Qt::MaskInColor)));
    }
    readDoubleSize_ = std::move(readDoubleSize);
    doubleSize_ = QPixmap();
    update();
}

void Image::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // The density of what is painted on, not of the widget's screen: rendering into an image
    // or onto a printer may paint at another density than the window.
    const qreal density = p.paintEngine()->paintDevice()->devicePixelRatioF();
    if (density >= 1.5 && readDoubleSize_) {
        doubleSize_ = QPixmap::fromImage(std::exchange(readDoubleSize_, {})());
        doubleSize_.setDevicePixelRatio(2);
    }
    p.drawPixmap(0, 0, density >= 1.5 && !doubleSize_.isNull() ? doubleSize_ : pixmap_);
}

QImage builtInImage(const QString& path, const char* format)
{
    QImageReader reader(path, format);
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

} // namespace toolkit
