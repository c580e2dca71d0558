#include "toolkit/control.h"

#include "toolkit/form.h"
#include "toolkit/implementation.h"
#include "toolkit/input.h"

namespace toolkit {

Control::Control(Form& form, std::string name, bool windowed) : form_(form), name_(std::move(name)), windowed_(windowed)
{
    form.addControl(this);
}

Control::~Control() { input::controlGone(*this); }

void Control::attach(std::unique_ptr<ControlPeer> peer) { peer_ = std::move(peer); }

Rect Control::bounds() const { return peer_->bounds(); }

void Control::setBounds(Rect bounds) { peer_->setBounds(bounds); }

void Control::setNarrowPlace(NarrowPlace place) { peer_->setNarrowPlace(place); }

void Control::setWidth(int width)
{
    Rect r = bounds();
    r.width = width;
    setBounds(r);
}

bool Control::visible() const { return peer_->visible(); }

void Control::setVisible(bool on) { peer_->setVisible(on); }

bool Control::enabled() const { return peer_->enabled(); }

void Control::setEnabled(bool on) { peer_->setEnabled(on); }

bool Control::hasFocus() const { return peer_->hasFocus(); }

void Control::setFont(Font font) { peer_->setFont(font); }

void Control::setHint(const std::string& hint) { peer_->setHint(hint); }

void Control::setAccessibleName(const std::string& name) { peer_->setAccessibleName(name); }

void Control::setAccessibleDescription(const std::string& description) { peer_->setAccessibleDescription(description); }

} // namespace toolkit
