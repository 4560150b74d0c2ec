// Test entry point: tests print only warnings and errors, so failures stand out.
#include <gtest/gtest.h>

#include "engine/services/Log.hpp"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    Engine::Log::SetPrintLevel(Engine::LogLevel::Error);
    return RUN_ALL_TESTS();
}
