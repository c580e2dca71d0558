// A line of plain text drawn on the form. "&" marks the next character as an accelerator (it
// is underlined and the "&" hidden; "&&" shows one "&"); a caption is never read as markup.
//
// A fixed-size label keeps its box and cuts off what does not fit; an auto-sized one takes
// the width of its caption, keeping its right edge when right-justified and its left edge
// otherwise.
//
// Assistive technology reads a label as static text named by its caption as shown (without
// the accelerator marks), unless the form gives it a fuller name; a label that acts on a click
// offers the click as its "Press" action (accessible_label.h).
#pragma once

#include "toolkit/control.h"

#include <QWidget>

#include <functional>

namespace toolkit {

class Form;

class Label : public QWidget, public Control {
    Q_OBJECT
public:
    Label(Form* form, const QString& name);

    const QString& caption() const { return caption_; }
    void setCaption(const QString& caption);

    void setRightJustified(bool on) { rightJustified_ = on; update(); }
    void setAutoSize(bool on);
    void setWordWrap(bool on) { wordWrap_ = on; update(); }
    void setTextColor(const QColor& color) { color_ = color; update(); }

    std::function<void(Label*)> OnClick;
    // What a click does, in words: the description of the "Press" action.
    QString clickDescription;
    // Whether a click does anything: a handler is set and the label can be clicked.
    bool clickable() const { return OnClick && isEnabled() && isVisible(); }
    // Does what a click does; an error on the way is shown in the error box.
    void click();
    // Runs after every new caption, so that whatever is named after the label follows it.
    std::function<void(Label*)> OnCaptionChange;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void fitToCaption();
    int drawFlags() const;

    QString caption_;
    QColor color_;
    bool rightJustified_ = false;
    bool autoSize_ = false;
    bool wordWrap_ = false;
    bool pressed_ = false;
};

// A caption as it is shown: each "&" that marks an accelerator dropped, "&&" read as "&".
QString withoutAccelerators(const QString& caption);

} // namespace toolkit
