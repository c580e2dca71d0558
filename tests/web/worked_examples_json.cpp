// Prints the worked examples of the recalculation as JSON, so that the browser tests type the
// same inputs into the page and expect the same figures as the desktop's sheet tests do.
#include "tests/recalculation/worked_examples.h"

#include <cstdio>
#include <string>

namespace {

std::string quoted(const char* text)
{
    std::string out = "\"";
    for (const char* p = text; *p; ++p) {
        if (*p == '"' || *p == '\\')
            out += '\\';
        out += *p;
    }
    return out + '"';
}

std::string entries(const std::vector<brindale::test::Entry>& list)
{
    std::string out = "[";
    for (size_t i = 0; i < list.size(); ++i)
        out += (i ? ", [" : "[") + quoted(list[i].field) + ", " + quoted(list[i].text) + "]";
    return out + "]";
}

} // namespace

int main()
{
    std::printf("[\n");
    const auto& examples = brindale::test::kWorkedExamples;
    for (size_t i = 0; i < examples.size(); ++i)
        std::printf("  {\"what\": %s, \"inputs\": %s, \"shown\": %s}%s\n", quoted(examples[i].what).c_str(),
                    entries(examples[i].inputs).c_str(), entries(examples[i].shown).c_str(),
                    i + 1 < examples.size() ? "," : "");
    std::printf("]\n");
}
