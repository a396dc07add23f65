#include "engine/app/ProcessSetUp.h"

#include <gtest/gtest.h>

namespace {

// The memory tests measure pictures as the programs hold them, so the process starts as theirs do.
class ProcessSetUpEnvironment : public ::testing::Environment {
public:
    void SetUp() override { engine::ProcessSetUp::atProgramStart(); }
};

const ::testing::Environment* const processSetUp =
    ::testing::AddGlobalTestEnvironment(new ProcessSetUpEnvironment);

} // namespace
