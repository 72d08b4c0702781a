// What the application object takes from outside: the prompter, the network keeper's options, the waits
// of the server keepers it makes, the device-control library's initialisation and the start of the first
// search. The program passes the
// defaults; tests swap in a scripted prompter, a failing initialisation or start, or recording operations.
#ifndef SETROVA_APP_APP_OPTIONS_H
#define SETROVA_APP_APP_OPTIONS_H

#include <wx/string.h>

#include <cstdint>
#include <functional>
#include <string>

#include "devctl/api/server_controller.h"
#include "discovery/search_controller.h"
#include "keeper/network_keeper.h"
#include "keeper/server_keeper.h"

class IUserPrompter;
class IDeviceOperations;
class wxWindow;

// As ServerController_Initial.
using ControllerInitialFunction = decltype(&ServerController_Initial);
// Starts the search the start-up flow created and sends the first request; 0 or the search's code.
using SearchStartFunction = int32_t (*)(CSearchController& search);

struct AppOptions {
    IUserPrompter* prompter = nullptr;       // null: message boxes (CWxPrompter); must outlive the app
    IDeviceOperations* operations = nullptr; // null: the program's own; must outlive the app
    NetworkKeeperOptions keeperOptions;      // the program sets supportIgd to NetenvDetector_SupportIGD
    ServerKeeperWaits serverKeeperWaits;     // the program's own; lab tests shorten them for fast reboots
    ControllerInitialFunction controllerInitial = &ServerController_Initial;
    SearchStartFunction startSearch = [](CSearchController& search) { return search.StartSearch(); };
    uint32_t detectionWaitMs = 2000;   // how long the start-up waits for the network analysis
    std::string instanceLockDirectory; // empty: the runtime directory
    // Asks for the firmware file of an upgrade (empty: cancelled); null: the toolkit's file dialog. Tests
    // name their file here, as they answer questions through the prompter.
    std::function<wxString(wxWindow* parent)> chooseFirmwareFile;
};

#endif
