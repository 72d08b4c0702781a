// CDdnsRegistrar: the DDNS page's requests to the maker's DDNS service (register the host name, or have
// the key mailed again) on a worker behind the "Register DDNS" progress dialog. The outcome is told when
// the worker reports, and the last registration is kept for the smart setup's check on Next. Created when
// the DDNS page is entered, it lives as long as the page, which is as long as the wizard and its keeper.
#ifndef SETROVA_WIZARD_DDNS_REGISTRAR_H
#define SETROVA_WIZARD_DDNS_REGISTRAR_H

#include <cstdint>
#include <functional>

#include "settings/ddns_request.h"
#include "wizard/setup_page.h"

class CDdnsRegistrar {
  public:
    explicit CDdnsRegistrar(SetupWizardContext& context) : context_(context) {}
    CDdnsRegistrar(const CDdnsRegistrar&) = delete;
    CDdnsRegistrar& operator=(const CDdnsRegistrar&) = delete;

    // Starts `request` and shows the progress dialog; the outcome arrives later, and `followUp` (may be
    // empty) runs with its result after it has been recorded, before it is told. False when the worker
    // could not be started (the user has been told).
    bool Start(const TDDNSClientInfo& request, std::function<void(int32_t)> followUp);

    // Whether a registration has completed for this keeper, its result and the account it sent.
    bool Registered() const { return registered_; }
    int32_t LastRegisterResult() const { return lastRegisterResult_; }
    const TDDNSClientInfo& LastRegistration() const { return lastRegistration_; }

  private:
    void OnFinished(int32_t result, const TDDNSClientInfo& request,
                    const std::function<void(int32_t)>& followUp);

    SetupWizardContext& context_;
    bool registered_ = false;
    int32_t lastRegisterResult_ = 0;
    TDDNSClientInfo lastRegistration_;
};

#endif
