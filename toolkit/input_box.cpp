#include "toolkit/input_box.h"

#include "toolkit/implementation.h"

namespace toolkit {

void inputBox(const std::string& caption, const std::string& prompt, const std::string& text,
              std::function<void(const std::string& edited)> accepted)
{
    implementation().inputBox(caption, prompt, text, std::move(accepted));
}

} // namespace toolkit
