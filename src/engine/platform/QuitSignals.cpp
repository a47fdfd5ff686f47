// Quit signals: a flag the handler sets and the engine's quit test reads.
#include "engine/platform/QuitSignals.h"

#include <csignal>

namespace engine::QuitSignals {
namespace {

volatile std::sig_atomic_t g_received = 0;

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

void OnSignal(int signal) { g_received = signal; }

}  // namespace

void Catch() {
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESETHAND: the second one of a kind is not caught any more and ends the process.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    for (int s : kSignals) sigaction(s, &action, nullptr);
}

int Received() { return g_received; }

const char* ReceivedName() {
    switch (g_received) {
        case SIGTERM: return "SIGTERM";
        case SIGINT: return "SIGINT";
        case SIGHUP: return "SIGHUP";
        default: return "";
    }
}

void ResetForTests() {
    g_received = 0;
    Catch();
}

}  // namespace engine::QuitSignals
