/*
 * Wires together the services that live as long as the program. The CKX2AppBase constructor picks
 * the injected or the default prompter and operations and creates the network keeper.
 * OnInitProgram takes the single-instance lock and initialises the socket service and the
 * controller, returning 0 only when all of these succeed. Discovery records cross from the worker
 * thread as queued events and are merged into the device table on the GUI thread. The table's
 * callbacks are then re-posted to the event target as row indexes.
 */
#include "app/application.h"

#include <wx/image.h>
#include <wx/log.h>
#include <wx/xrc/xmlres.h>

#include <cstdio>

#include "app/app_events.h"
#include "app/keeper_operations.h"
#include "app/keeper_services.h"
#include "app/window_pump.h"
#include "app/wx_prompter.h"
#include "base/runtime_paths.h"
#include "netadmin/netadmin_client.h"
#include "prompt/user_prompt.h"
#include "resources/embedded_resources.h"

namespace {

constexpr uint32_t kManagerCount = 16;
// The single-instance guard's name; the lock file carries it.
const char* const kInstanceName = "Setrova ";

// While the GUI thread waits for the socket service, windows keep repainting. A worker waiting for the
// service touches no window.
void RepaintWhileWaiting(void*) {
    KeepWindowsPainted();
}

} // namespace

CKX2AppBase::CKX2AppBase(const AppOptions& options) : options_(options) {
    SetAppName("setrova");
    SetAppDisplayName("Setrova");
    if (!options_.prompter)
        ownPrompter_ = std::make_unique<CWxPrompter>();
    // ownPrompter_ is created only when none was injected, so prompter_ is never null; an injected
    // prompter always wins.
    prompter_ = options_.prompter ? options_.prompter : ownPrompter_.get();
    if (!options_.operations)
        ownOperations_ = std::make_unique<CKeeperOperations>(*this);
    operations_ = options_.operations ? options_.operations : ownOperations_.get();
    // The GUI runs as the user: its network changes go through setrova-netadmin unless it holds the
    // capabilities itself.
    NetworkKeeperOptions keeperOptions = options_.keeperOptions;
    // The front-end client replaces the netadmin only when the options leave it unset.
    if (!keeperOptions.netadmin)
        keeperOptions.netadmin = NetadminClient_ForFrontEnd();
    // A failed creation is kept in keeperCreateResult_ for later code to read, not reported here.
    keeperCreateResult_ = CNetworkKeeper::Create(keeperOptions, &keeper_);
    Bind(SETROVA_EVT_DEVICE_FOUND, &CKX2AppBase::OnDeviceFound, this);
}

CKX2AppBase::~CKX2AppBase() {
    // The search posts to this object: it goes first, with the keeper that holds it.
    keeper_.reset();
    // The controller is released before the socket service it was initialised with, and the
    // instance lock goes last.
    ServerController_Release(&controller_);
    AsyncService_Release(&asyncService_);
    instanceChecker_.reset();
}

int32_t CKX2AppBase::OnInitProgram() {
    const std::string lockDirectory = options_.instanceLockDirectory.empty() ? platform::RuntimeDirectory()
                                                                             : options_.instanceLockDirectory;
    instanceChecker_ = std::make_unique<wxSingleInstanceChecker>();
    bool lockCreated = false;
    {
        // The toolkit would queue its own log box about the lock file; the message below says it instead.
        const wxLogNull quiet;
        lockCreated = instanceChecker_->Create(kInstanceName, wxString::FromUTF8(lockDirectory));
    }
    if (!lockCreated) {
        // Without the lock nobody can tell whether another copy runs: that is not "already running".
        prompter_->Show(PromptError(
            N_("Error"), wxString::Format(_("Setrova cannot start: it cannot create its lock file in %s."),
                                          wxString::FromUTF8(lockDirectory))
                             .utf8_string()));
        return -1;
    }
    if (instanceChecker_->IsAnotherRunning()) {
        prompter_->Show(PromptError(N_("Error"), N_("Setrova is already running.")));
        return -1;
    }

    bool failed = false;
    // Each resource is initialised only while still null, so a repeated call reuses what an
    // earlier call made; those already made stay for the destructor to release.
    if (!asyncService_) {
        failed = AsyncService_Initial(&asyncService_, 1) != 0;
        if (!failed)
            AsyncService_SetWaitPump(asyncService_, RepaintWhileWaiting, nullptr);
    }
    if (!failed && !controller_) {
        ServerInterfaceVersion version = {};
        ServerController_InitVersionInfo(&version);
        const int32_t result =
            options_.controllerInitial(&controller_, asyncService_, kManagerCount, 0, &version);
        if (result != 0) {
            // The code is printed in hex on stderr; the user only sees the generic fatal message
            // below.
            std::fprintf(stderr, "ServerController_Initial failed: %x\n", static_cast<unsigned>(result));
            failed = true;
        }
    }
    if (failed) {
        prompter_->Show(PromptError(N_("Error"), N_("Fatal error! Please contact your administrator!")));
        return -1;
    }
    return 0;
}

ServerKeeperServices CKX2AppBase::KeeperServices() const {
    return GuiServerKeeperServices(*prompter_, keeper_.get(), options_.serverKeeperWaits);
}

CSearchController* CKX2AppBase::SearchController() const {
    return keeper_ ? &keeper_->SearchController() : nullptr;
}

void CKX2AppBase::PostDeviceFound(std::unique_ptr<DeviceRecord> record) {
    auto* event = new wxThreadEvent(SETROVA_EVT_DEVICE_FOUND);
    // The payload holds a copy of the record, so the GUI thread owns its own value and the
    // unique_ptr frees the original when this returns.
    event->SetPayload(*record);
    wxQueueEvent(this, event);
}

void CKX2AppBase::OnDeviceFound(wxThreadEvent& event) {
    // Merge runs on the GUI thread, and the table was constructed with this object as its
    // listener; that is how OnDeviceAdded and OnDeviceUpdated receive their indexes.
    deviceTable_.Merge(event.GetPayload<DeviceRecord>());
}

void CKX2AppBase::OnDeviceAdded(size_t index) {
    PostRowEvent(SETROVA_EVT_DEVICE_ADDED, index);
}

void CKX2AppBase::OnDeviceUpdated(size_t index) {
    PostRowEvent(SETROVA_EVT_DEVICE_UPDATED, index);
}

void CKX2AppBase::PostRowEvent(wxEventType type, size_t index) {
    // Row events are dropped while no target is set, but the table still holds the merged entry.
    if (!eventTarget_)
        return;
    auto* event = new wxThreadEvent(type);
    event->SetInt(static_cast<int>(index));
    wxQueueEvent(eventTarget_, event);
}

void CKX2AppBase::ReadNetworkState() {
    if (!keeper_)
        return;
    networkType_ = keeper_->NetworkType();
    upnpPortForwarding_ = keeper_->IgdSupported();
    networkInfo_ = keeper_->Information();
}

CKX2App::CKX2App(const AppOptions& options) : CKX2AppBase(options) {}

CKX2App::~CKX2App() = default;

int32_t CKX2App::OnInitProgram() {
    const int32_t result = CKX2AppBase::OnInitProgram();
    if (result != 0)
        return result;
    wxInitAllImageHandlers();
    wxXmlResource::Get()->InitAllHandlers();
    if (!EmbeddedResources_Register()) {
        Prompter().Show(PromptError(N_("Error"), N_("Fatal error! Please contact your administrator!")));
        return -1;
    }
    titleFont_ = std::make_unique<wxFont>(12, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD);
    textFont_ = std::make_unique<wxFont>(10, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD);
    return 0;
}

bool CKX2App::CallOnInit() {
    // A failed initialisation gives exit status 1 without running the flow. Returning false makes
    // the toolkit skip its event loop and exit.
    exitStatus_ = OnInitProgram() == 0 ? RunMainFlow() : 1;
    return false;
}
