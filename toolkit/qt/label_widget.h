// A label as a QWidget that draws its caption itself, as plain text with accelerator marks,
// and turns a press and release of the left button on it into a click.
#pragma once

#include "toolkit/qt/control_widget.h"

namespace toolkit::qt {

class LabelWidget : public ControlWidget<QWidget, LabelPeer> {
    Q_OBJECT
public:
    explicit LabelWidget(Label& label);

    Label& label() const { return label_; }

    void showCaption(const std::string& caption) override;
    Size captionSize(const std::string& caption) const override;
    void setRightJustified(bool on) override;
    void setWordWrap(bool on) override;
    void setTextColor(brindale::TColor color) override;

    // Whether the caption, as drawn, lies within the label's box: a fixed-size label cuts what
    // does not.
    bool showsWhole() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    int drawFlags() const;

    Label& label_;
    QString caption_;
    QColor color_;
    bool rightJustified_ = false;
    bool wordWrap_ = false;
    bool pressed_ = false;
};

} // namespace toolkit::qt
