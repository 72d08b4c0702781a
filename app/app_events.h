// The events that carry work results to the GUI thread. Workers and the discovery thread only ever queue
// one of these (wxQueueEvent is safe from any thread); nothing but the GUI thread touches a window. Every
// event has the identifier wxID_ANY.
#ifndef SETROVA_APP_APP_EVENTS_H
#define SETROVA_APP_APP_EVENTS_H

#include <wx/event.h>

// A device answered the search: posted to the application on the discovery worker thread. The payload is
// the DeviceRecord, by value (GetPayload<DeviceRecord>()).
wxDECLARE_EVENT(SETROVA_EVT_DEVICE_FOUND, wxThreadEvent);
// A merge appended entry GetInt() to the device table: posted by the application to the main dialog.
wxDECLARE_EVENT(SETROVA_EVT_DEVICE_ADDED, wxThreadEvent);
// A merge replaced entry GetInt() of the device table: posted by the application to the main dialog.
wxDECLARE_EVENT(SETROVA_EVT_DEVICE_UPDATED, wxThreadEvent);
// CThread_WaitForSearchingCamera has slept its duration: posted to the main dialog.
wxDECLARE_EVENT(SETROVA_EVT_SEARCH_WAIT_FINISHED, wxThreadEvent);
// CThread_RestoreCamera has restored the device and waited for its reboot; GetInt() is the result (0
// success).
wxDECLARE_EVENT(SETROVA_EVT_RESTORE_FINISHED, wxThreadEvent);
// CThread_SetupCamera has applied the settings (sent them, waited for the reboot, logged in again and set
// the date and time, the password and the mobile stream); GetInt() is the result (0 success).
wxDECLARE_EVENT(SETROVA_EVT_SETUP_FINISHED, wxThreadEvent);
// CThread_PPPoETest has had the device try a PPPoE account and put the device's own back; GetInt() is the
// result (0: the account works).
wxDECLARE_EVENT(SETROVA_EVT_PPPOE_TEST_FINISHED, wxThreadEvent);
// CThread_DoDDNSClientFunc has run the DDNS page's request with the maker's DDNS service; GetInt() is the
// DDNS client's result (0 success).
wxDECLARE_EVENT(SETROVA_EVT_DDNS_CLIENT_FINISHED, wxThreadEvent);
// CThread_WirelessSiteSurvey has asked the device for the networks it sees and written the reply where it
// was told; GetInt() is the keeper's result.
wxDECLARE_EVENT(SETROVA_EVT_SITE_SURVEY_FINISHED, wxThreadEvent);
// CThread_ConnectTesting has had the device try to join a wireless network; GetInt() is the keeper's result
// (0: it joined).
wxDECLARE_EVENT(SETROVA_EVT_CONNECT_TEST_FINISHED, wxThreadEvent);
// A worker of the firmware upgrade has upgraded its device (or failed to); the handler reads the counts and
// results from the run itself.
wxDECLARE_EVENT(SETROVA_EVT_UPGRADE_DEVICE_FINISHED, wxThreadEvent);

#endif
