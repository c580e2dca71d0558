// A picture drawn on the form. Drawn transparent: the colour of its bottom-left pixel shows
// the form through it. A second source at twice the size, with an alpha channel, keeps the
// picture sharp on a screen of two or more device pixels per pixel.
#pragma once

#include "toolkit/control.h"

#include <QPixmap>
#include <QWidget>

namespace toolkit {

class Form;

class Image : public QWidget, public Control {
    Q_OBJECT
public:
    Image(Form* form, const QString& name);
    void setPicture(const QImage& image, const QImage& doubleSize = {});

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap pixmap_;
    QPixmap doubleSize_;
};

} // namespace toolkit
