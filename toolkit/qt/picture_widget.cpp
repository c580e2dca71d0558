#include "toolkit/qt/picture_widget.h"

#include "toolkit/picture.h"

#include <QBitmap>
#include <QImageReader>
#include <QPaintEngine>
#include <QPainter>

#include <utility>

namespace toolkit::qt {

QImage builtInImage(const QString& path, const char* format)
{
    QImageReader reader(path, format);
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

QImage programPicture(const QString& name)
{
    const QByteArray format = name.section(u'.', -1).toLower().toLatin1();
    return builtInImage(QStringLiteral(":/") + name, format.constData());
}

PictureWidget::PictureWidget(Picture& picture) : ControlWidget(picture) {}

void PictureWidget::setPicture(const std::string& name, const std::string& doubleSizeName)
{
    const QImage image = programPicture(qtString(name));
    pixmap_ = QPixmap::fromImage(image);
    if (!image.isNull()) {
        const QRgb key = image.pixel(0, image.height() - 1);
        pixmap_.setMask(QBitmap::fromImage(image.createMaskFromColor(key, Qt::MaskInColor)));
    }
    doubleSizeName_ = qtString(doubleSizeName);
    doubleSize_ = QPixmap();
    update();
}

void PictureWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // The density of what is painted on, not of the widget's screen: rendering into an image
    // or onto a printer may paint at another density than the window.
    const qreal density = p.paintEngine()->paintDevice()->devicePixelRatioF();
    if (density >= 1.5 && !doubleSizeName_.isEmpty()) {
        doubleSize_ = QPixmap::fromImage(programPicture(std::exchange(doubleSizeName_, {})));
        doubleSize_.setDevicePixelRatio(2);
    }
    p.drawPixmap(0, 0, density >= 1.5 && !doubleSize_.isNull() ? doubleSize_ : pixmap_);
}

} // namespace toolkit::qt
