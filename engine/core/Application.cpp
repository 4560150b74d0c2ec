/*
 * Keeps the frame rate target and the quit request in process-wide atomics, so threads can read
 * and set them without a lock; version and product name are looked up in the project content on
 * each call.
 */
#include "engine/core/Application.hpp"

#include <atomic>

#include "engine/content/Content.hpp"

namespace Engine {
namespace {
std::atomic<int> g_targetFrameRate{-1};
std::atomic<bool> g_quit{false};
}  // namespace

int Application::TargetFrameRate() { return g_targetFrameRate.load(); }
void Application::SetTargetFrameRate(int fps) { g_targetFrameRate.store(fps); }
std::string Application::Version() { return Content::ProjectString("version", "0.0.0"); }
std::string Application::ProductName() { return Content::ProjectString("productName", "Orvane Arm Runner"); }
void Application::Quit() { g_quit.store(true); }
bool Application::QuitRequested() { return g_quit.load(); }
void Application::ResetQuit() { g_quit.store(false); }

}  // namespace Engine
