// The setup wizard's long waits as the application makes them: the progress dialog over the wizard and
// the apply worker, whose completion event comes back to the wizard.
#ifndef SETROVA_APP_SETUP_WORKERS_H
#define SETROVA_APP_SETUP_WORKERS_H

#include <functional>
#include <memory>

#include "app/progress_dialog.h"
#include "wizard/setup_page.h"

class CSetupWorkers : public ISetupWorkers {
  public:
    // `prompter` tells a worker that cannot be started; it must outlive this object.
    explicit CSetupWorkers(IUserPrompter& prompter) : prompter_(prompter) {}

    void ShowProgress(wxWindow* owner, const wxString& title, const wxString& message, uint32_t gaugeStep,
                      uint32_t gaugeIntervalMs) override;
    void CloseProgress() override;
    bool StartApply(wxWindow* target, CServerKeeper& keeper, std::function<void(int32_t)> finished) override;
    bool StartPppoeTest(wxWindow* target, CServerKeeper& keeper, const std::string& user, const std::string& password,
                        std::function<void(int32_t)> finished) override;
    bool StartDdnsRequest(wxWindow* target, const TDDNSClientInfo& request,
                          std::function<void(int32_t)> finished) override;
    bool StartSiteSurvey(wxWindow* target, CServerKeeper& keeper, std::string* reply,
                         std::function<void(int32_t)> finished) override;
    bool StartWirelessTest(wxWindow* target, CServerKeeper& keeper, const TWirelessConfig& config,
                           const std::string& pcAddress, std::function<void(int32_t)> finished) override;

  private:
    // Binds `eventType` on `target` once to call whatever `finished` then holds.
    void BindOnce(wxWindow* target, wxEventType eventType, std::function<void(int32_t)>& finished,
                  bool& bound);

    IUserPrompter& prompter_;
    std::unique_ptr<CProgressHolder> progress_;
    std::function<void(int32_t)> applyFinished_;
    bool applyBound_ = false;
    std::function<void(int32_t)> pppoeTestFinished_;
    bool pppoeTestBound_ = false;
    std::function<void(int32_t)> ddnsFinished_;
    bool ddnsBound_ = false;
    std::function<void(int32_t)> surveyFinished_;
    bool surveyBound_ = false;
    std::function<void(int32_t)> wirelessTestFinished_;
    bool wirelessTestBound_ = false;
};

#endif
