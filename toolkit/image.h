// A picture drawn on the form. Drawn transparent: the colour of its bottom-left pixel shows
// the form through it.
#pragma once

#include "control.h"

#include <QPixmap>
#include <QWidget>

namespace toolkit {

class Form;

class Image : public QWidget, public Control {
    Q_OBJECT
public:
    Image(Form* form, const QString& name);
    void setPicture(const QImage& image);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap pixmap_;
};

} // namespace toolkit
