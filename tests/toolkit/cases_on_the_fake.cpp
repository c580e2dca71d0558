// The form and field cases on the toolkit's implementation without a window.
#include "tests/toolkit/fake_toolkit.h"
#include "tests/toolkit/toolkit_cases.h"

namespace toolkit::test {

INSTANTIATE_TEST_SUITE_P(Fake, ToolkitCases, ::testing::Values(UserOfAnImplementation([] {
                             return std::unique_ptr<UserActions>(std::make_unique<FakeToolkit>());
                         })));

} // namespace toolkit::test
