// The form and field cases that every implementation of the toolkit must pass, run on each
// through its UserActions: a test program instantiates them for its implementation with
//   INSTANTIATE_TEST_SUITE_P(Name, ToolkitCases, ::testing::Values(UserOfAnImplementation{...}));
#pragma once

#include "tests/toolkit/user_actions.h"
#include "toolkit/form.h"

#include <gtest/gtest.h>

#include <memory>

namespace toolkit::test {

class ToolkitCases : public ::testing::TestWithParam<UserOfAnImplementation> {
protected:
    void SetUp() override
    {
        user = GetParam()();
        form = std::make_unique<Form>();
        form->setClientSize({400, 200});
    }
    void TearDown() override
    {
        form.reset();
        user.reset();
    }

    std::unique_ptr<UserActions> user;
    std::unique_ptr<Form> form;
};

} // namespace toolkit::test
