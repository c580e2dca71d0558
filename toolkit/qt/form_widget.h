// A form as a top-level QWidget. Qt tells a control that it got the focus and then the
// application that the focus changed: the form's bookkeeping runs then, after the control's
// own handling, for every control of the form in one place.
#pragma once

#include "toolkit/implementation.h"

#include <QWidget>

#include <optional>

namespace toolkit::qt {

class FormWidget : public QWidget, public FormPeer {
    Q_OBJECT
public:
    explicit FormWidget(Form& form);
    ~FormWidget() override;

    Form& form() const { return form_; }

    void setCaption(const std::string& caption) override;
    void setPosition(int left, int top) override { move(left, top); }
    void setClientSize(Size size) override { resize(size.width, size.height); }
    Size clientSize() const override { return {width(), height()}; }
    void setFont(Font font) override;
    // What setFont gave it; Qt's own font until then.
    const std::optional<Font>& sheetFont() const { return font_; }
    void show() override { QWidget::show(); }
    bool showing() const override { return isVisible(); }
    void close() override { QWidget::close(); }

protected:
    bool focusNextPrevChild(bool next) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    Form& form_;
    std::optional<Font> font_;
    QMetaObject::Connection focusWatch_;
};

} // namespace toolkit::qt
