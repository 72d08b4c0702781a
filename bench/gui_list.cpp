// The main dialog's device list at scale: the program's own application object and main dialog on an X
// server of the benchmark's own, in an empty network namespace, fed N discovered devices as the discovery
// thread feeds them: one queued event per reply, in no particular order, and each device answering each of
// the three requests of one search (the repeats update the device's row). Prints, one figure per line, the
// seconds from the last reply to the list showing every row as it ends up, and the peak resident memory
// (VmHWM).
//   bench_gui_list DEVICES     (run by bench/gui_list.sh; needs root for the namespace)
#include <wx/init.h>
#include <wx/listctrl.h>
#include <wx/log.h>
#include <wx/xrc/xmlres.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/app_options.h"
#include "app/application.h"
#include "app/main_dialog.h"
#include "brand/brand.h"
#include "lab/labkit/lab_env.h"
#include "tests/gui/support/gui_pump.h"
#include "tests/gui/support/private_x_server.h"
#include "tests/support/scoped_temp_dir.h"
#include "tests/support/scripted_prompter.h"

namespace {

// A search sends three requests, and each device answers every one it hears.
constexpr int kRepliesPerDevice = 3;
// Far above the goals (1 s for 1000 devices, 3 s for 5000): a list slower than this is reported as failed.
constexpr int kListBudgetMs = 120000;

void CopyText(const std::string& text, char* out, size_t size) {
    std::snprintf(out, size, "%s", text.c_str());
}

// Device `n` of a LAN of cameras in 10.0.0.0/8, each with its own MAC and one of a few models.
DeviceRecord MakeDevice(uint32_t n) {
    DeviceRecord device = {};
    CopyText(std::string(brand::kBrandTag) + "-Cam-" + std::to_string(n), device.deviceName,
             sizeof device.deviceName);
    const uint8_t mac[6] = {0x02,
                            0x5E,
                            0x7A,
                            static_cast<uint8_t>(n >> 16),
                            static_cast<uint8_t>(n >> 8),
                            static_cast<uint8_t>(n)};
    std::memcpy(device.mac, mac, sizeof mac);
    CopyText("10." + std::to_string((n >> 16) & 0xFF) + "." + std::to_string((n >> 8) & 0xFF) + "." +
                 std::to_string(n & 0xFF),
             device.ipText, sizeof device.ipText);
    CopyText("KX-" + std::to_string(100 + n % 7), device.modelName, sizeof device.modelName);
    device.httpPort = 80;
    return device;
}

// Peak resident memory of this process in megabytes (VmHWM), or -1 when it cannot be read.
double PeakResidentMegabytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::strtod(line.c_str() + 6, nullptr) / 1024.0;
    }
    return -1;
}

// Feeds `count` devices to a fresh main dialog; the seconds from the last reply to the last row shown, or a
// negative value when the list did not show them all within the budget.
double SecondsToListAll(CKX2App& app, uint32_t count) {
    auto* dialog = new CKX2DlgMain(app);
    app.SetEventTarget(dialog);
    dialog->Show();
    PumpEventsFor(200);
    wxListCtrl* list = XRCCTRL(*dialog, "m_listCtrlDevice", wxListCtrl);

    std::vector<uint32_t> order(count);
    for (uint32_t i = 0; i < count; ++i)
        order[i] = i + 1;
    std::shuffle(order.begin(), order.end(), std::mt19937(20261213)); // replies arrive in no order
    for (int reply = 0; reply < kRepliesPerDevice; ++reply) {
        for (uint32_t n : order)
            app.PostDeviceFound(std::make_unique<DeviceRecord>(MakeDevice(n)));
    }
    const auto lastReply = std::chrono::steady_clock::now();

    // Every row is there and no reply or row event waits any more.
    const bool listed = PumpEventsUntil(
        [&] { return list->GetItemCount() == static_cast<int>(count) && !wxTheApp->HasPendingEvents(); },
        kListBudgetMs);
    list->EnsureVisible(count - 1);
    list->Update(); // the last row is painted, not only inserted
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - lastReply).count();

    app.SetEventTarget(nullptr);
    dialog->Destroy();
    PumpEventsFor(50);
    return listed ? seconds : -1;
}

} // namespace

int main(int argc, char** argv) {
    const long devices = argc == 2 ? std::strtol(argv[1], nullptr, 10) : 0;
    if (devices <= 0 || devices > 60000) {
        std::fprintf(stderr, "usage: bench_gui_list DEVICES (1 to 60000)\n");
        return 2;
    }
    std::string error;
    if (!lab::EnterPrivateNetworkNamespace(&error)) {
        std::fprintf(stderr, "bench_gui_list: %s\n", error.c_str());
        return 1;
    }
    PrivateXServer xServer;
    if (!xServer.Start(&error)) {
        std::fprintf(stderr, "bench_gui_list: %s\n", error.c_str());
        return 1;
    }
    // The firewall stand-in, the alias records and the instance lock stay in a folder of the run's own.
    const ScopedTempDir folder("setrova-bench-gui-list");
    setenv("XDG_STATE_HOME", folder.path().c_str(), 1);
    setenv("XDG_RUNTIME_DIR", folder.path().c_str(), 1);
    CScriptedPrompter prompter;
    AppOptions options;
    options.prompter = &prompter;
    options.instanceLockDirectory = folder.path();

    auto* app = new CKX2App(options); // the toolkit owns it from here
    wxApp::SetInstance(app);
    int argcForToolkit = 1;
    if (!wxEntryStart(argcForToolkit, argv)) {
        std::fprintf(stderr, "bench_gui_list: the toolkit did not start on %s\n", xServer.Display().c_str());
        return 1;
    }
    delete wxLog::SetActiveTarget(new wxLogStderr);
    int status = 1;
    if (app->OnInitProgram() == 0) {
        app->DeviceTable().AddBrandTag(brand::kBrandTag);
        const double seconds = SecondsToListAll(*app, static_cast<uint32_t>(devices));
        if (seconds >= 0) {
            std::printf("%ld devices: seconds from the last reply to the last row shown: %.3f\n", devices,
                        seconds);
            std::printf("%ld devices: peak resident memory (VmHWM, MB): %.1f\n", devices,
                        PeakResidentMegabytes());
            status = 0;
        } else {
            std::fprintf(stderr, "bench_gui_list: the list did not show %ld devices within %d s\n", devices,
                         kListBudgetMs / 1000);
        }
    }
    wxEntryCleanup();
    return status;
}
