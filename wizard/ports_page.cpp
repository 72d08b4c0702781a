/*
 * Runs the Ports page. Enter shows the router hint that matches the context and builds an engine.
 * The engine binds the HTTP port and, on RTSP-capable devices, the RTSP, RTP and RTCP ports, all
 * skipped under upnpAutoChosen, plus the Auto/Manual radio group. Enter then binds the radio
 * handlers and ties each RTCP box to its RTP box. The radio handlers keep upnpAutoChosen and the
 * manual panel in step with the choice, and Save is the engine's ValidateAndSave.
 */
#include "wizard/ports_page.h"

#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include "keeper/server_keeper.h"
#include "settings/setting_fields.h"
#include "settings/setting_texts.h"
#include "wizard/field_validators.h"

namespace {

const char* const kHttpBox = "m_textCtrlNetwork_UPnP_HTTPPort";
const char* const kRtpVideoBox = "m_textCtrlNetwork_UPnP_RTPVPort";
const char* const kRtcpVideoBox = "m_textCtrlNetwork_UPnP_RTCPVPort";
const char* const kRtpAudioBox = "m_textCtrlNetwork_UPnP_RTPAPort";
const char* const kRtcpAudioBox = "m_textCtrlNetwork_UPnP_RTCPAPort";
const char* const kManualPanel = "m_pnlManualPortMapping";

// The ports after the HTTP port; only devices with RTSP have them.
const std::vector<FieldControl> kRtspControls = {
    {kFieldRtspPort, "m_textCtrlNetwork_UPnP_RTSPPort"},
    {kFieldRtpVideoPort, kRtpVideoBox},
    {kFieldRtcpVideoPort, kRtcpVideoBox},
    {kFieldRtpAudioPort, kRtpAudioBox},
    {kFieldRtcpAudioPort, kRtcpAudioBox},
};

// An RTCP box shows its RTP port + 1 while the RTP port is typed; a text that is no number counts as 0.
void FollowRtpPort(wxTextCtrl& rtp, wxTextCtrl& rtcp) {
    // The handler keeps references to both boxes, so they must live as long as the RTP box's
    // events can fire.
    rtp.Bind(wxEVT_TEXT, [&rtp, &rtcp](wxCommandEvent&) {
        long port = 0;
        // A text that is not a number, including an empty one, gives port 0, so the RTCP box shows
        // "1".
        if (!rtp.GetValue().ToLong(&port))
            port = 0;
        // For example, "5000" gives "5001". ChangeValue does not send wxEVT_TEXT, so the RTCP
        // box's own text handlers are not triggered.
        rtcp.ChangeValue(wxString::Format("%ld", port + 1));
    });
}

} // namespace

void CPortsPage::Enter(wxWindow& panel) {
    ShowRouterHint(panel);
    BuildEngine();
    if (wxWindow* automatic = engine_->FindControl(setting_texts::kUpnpAuto))
        automatic->Bind(wxEVT_RADIOBUTTON, &CPortsPage::OnAutoClicked, this);
    if (wxWindow* manual = engine_->FindControl(setting_texts::kUpnpManual))
        manual->Bind(wxEVT_RADIOBUTTON, &CPortsPage::OnManualClicked, this);
    // Read after BuildEngine has loaded the radio buttons.
    Context().flow->upnpAutoChosen = engine_->IsControlChecked(setting_texts::kUpnpAuto) ? 1 : 0;

    auto* rtpVideo = dynamic_cast<wxTextCtrl*>(engine_->FindControl(kRtpVideoBox));
    auto* rtcpVideo = dynamic_cast<wxTextCtrl*>(engine_->FindControl(kRtcpVideoBox));
    auto* rtpAudio = dynamic_cast<wxTextCtrl*>(engine_->FindControl(kRtpAudioBox));
    auto* rtcpAudio = dynamic_cast<wxTextCtrl*>(engine_->FindControl(kRtcpAudioBox));
    // dynamic_cast gives null when a box is missing or is not a text control, and that pair is
    // then left unlinked.
    if (rtpVideo != nullptr && rtcpVideo != nullptr)
        FollowRtpPort(*rtpVideo, *rtcpVideo);
    if (rtpAudio != nullptr && rtcpAudio != nullptr)
        FollowRtpPort(*rtpAudio, *rtcpAudio);
}

void CPortsPage::ShowRouterHint(wxWindow& panel) {
    const bool forwards = Context().routerForwardsPorts;
    if (wxWindow* supported = panel.FindWindow("m_staticSupportIGDInfo"))
        supported->Show(forwards);
    if (wxWindow* unsupported = panel.FindWindow("m_staticNotSupportIGDInfo"))
        unsupported->Show(!forwards);
    panel.Layout();
}

void CPortsPage::BuildEngine() {
    SetupWizardContext& context = Context();
    // The port bindings and validators hold a pointer to this byte, so choosing Auto skips them
    // without rebinding.
    const unsigned char* skip = &context.flow->upnpAutoChosen;
    engine_ = std::make_unique<WXUIEngine>(context.dialog, *context.prompter);
    WXUIEngine& engine = *engine_;
    engine.SetDataProvider(context.provider);

    std::vector<FieldControl> controls = {{kFieldHttpPort, kHttpBox}};
    const bool rtspPorts = context.keeper->Settings().rtspCapable;
    // Only RTSP-capable devices bind, and get checks for, the RTSP, RTP and RTCP ports.
    if (rtspPorts)
        controls.insert(controls.end(), kRtspControls.begin(), kRtspControls.end());
    for (const FieldControl& control : controls)
        engine.BindControl(control.field, engine.FindControl(control.control), skip);
    // On other devices those boxes stay unbound, so they are disabled to stop values being typed
    // that would never be checked or saved.
    if (!rtspPorts) {
        for (const FieldControl& control : kRtspControls)
            if (wxWindow* box = engine.FindControl(control.control))
                box->Disable();
    }
    // The radio group has no skip flag, so the choice itself is always saved.
    engine.BindRadioGroup(kFieldUpnpPortForwarding,
                          dynamic_cast<wxRadioButton*>(engine.FindControl(setting_texts::kUpnpAuto)),
                          std::string(setting_texts::kUpnpAuto) + "|" + setting_texts::kUpnpManual);

    // Validators are built only for the controls bound above, so a device without RTSP gets no
    // checks on those ports.
    FieldValidators_Add(engine, FieldRules_ForDevice(FieldRules_DeviceOf(*context.keeper)), controls,
                        skip);
    engine.AddRule({setting_texts::kUpnpManual, kManualPanel, kRuleActiveWhenTrue, kRuleShowHide});
    // Loading comes before ApplyRules so that the manual panel's visibility matches the loaded
    // choice.
    engine.LoadAll();
    engine.ApplyRules();
}

// With UPnP port forwarding only field 21 is saved (the port bindings are skipped); with Manual the ports
// are saved first, then field 21 switches the forwarding off.
bool CPortsPage::Save() {
    return engine_->ValidateAndSave() == 0;
}

void CPortsPage::Choose(bool autoChosen) {
    // The two buttons are a group of their own, so the toolkit has unchecked the other one.
    engine_->ApplyRules();
    Context().flow->upnpAutoChosen = autoChosen ? 1 : 0;
}

void CPortsPage::OnAutoClicked(wxCommandEvent&) {
    Choose(true);
}

void CPortsPage::OnManualClicked(wxCommandEvent&) {
    Choose(false);
}
