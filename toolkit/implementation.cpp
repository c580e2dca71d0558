#include "toolkit/implementation.h"

#include <cstdio>
#include <cstdlib>

namespace toolkit {

namespace {
Implementation* inUse = nullptr;
} // namespace

Implementation::Implementation() : before_(inUse) { inUse = this; }

Implementation::~Implementation()
{
    if (inUse == this)
        inUse = before_;
}

Implementation& implementation()
{
    if (!inUse) {
        std::fputs("brindale: no toolkit implementation is in use\n", stderr);
        std::abort();
    }
    return *inUse;
}

} // namespace toolkit
