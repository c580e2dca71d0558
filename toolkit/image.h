// A picture drawn on the form. Drawn transparent: the colour of its bottom-left pixel shows
// the form through it. A second source at twice the size, with an alpha channel, keeps the
// picture sharp on a screen of two or more device pixels per pixel; it is read when first
// painted at such a density, which most screens never ask for.
#pragma once

#include "toolkit/control.h"

#include <QPixmap>
#include <QWidget>

#include <functional>

namespace toolkit {

class Form;

class Image : public QWidget, public Control {
    Q_OBJECT
public:
    Image(Form* form, const QString& name);
    void setPicture(const QImage& image, std::function<QImage()> readDoubleSize = {});

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap pixmap_;
    std::function<QImage()> readDoubleSize_;
    QPixmap doubleSize_;
};

// One of the program's own pictures, read by Qt's built-in reader of its format. Left to guess
// the format, Qt first loads every image plugin installed and asks each whether it can read it.
QImage builtInImage(const QString& path, const char* format);

} // namespace toolkit
