// A picture as a QWidget that draws one of the program's own pictures through a mask of its
// bottom-left pixel's colour, and the double-size one where it paints at twice the density.
#pragma once

#include "toolkit/qt/control_widget.h"

#include <QPixmap>

namespace toolkit::qt {

class PictureWidget : public ControlWidget<QWidget, PicturePeer> {
    Q_OBJECT
public:
    explicit PictureWidget(Picture& picture);

    void setPicture(const std::string& name, const std::string& doubleSizeName) override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap pixmap_;
    QString doubleSizeName_;
    QPixmap doubleSize_;
};

// One of the program's own pictures, read by Qt's built-in reader of its format. Left to guess
// the format, Qt first loads every image plugin installed and asks each whether it can read it.
QImage builtInImage(const QString& path, const char* format);

// One of the program's pictures by its name among them: its resource, read by the reader of
// the format its name ends in.
QImage programPicture(const QString& name);

} // namespace toolkit::qt
