// Shared by the labkit's simulator and server classes: per-run file names in the lab's scratch folder,
// reading the simulators' logs, adding addresses to a lab namespace and waiting for a process to get ready.
// Internal to the labkit.
#ifndef SETROVA_LAB_LABKIT_SIM_FILES_H
#define SETROVA_LAB_LABKIT_SIM_FILES_H

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "lab/labkit/lab_env.h"

namespace lab {
namespace internal {

// A path prefix in the scratch folder, unique for each call ("DIR/KIND-NS-PID-N").
std::string NewScratchBase(const LabEnvironment& lab, const std::string& kind, const std::string& ns);

std::vector<std::string> ReadLines(const std::string& path);
std::string ReadAll(const std::string& path);
bool WriteAll(const std::string& path, const std::string& text);
// The value of `key=` in a log line of blank-separated key=value words ("" when absent).
std::string Field(const std::string& line, const std::string& key);
bool StartsWith(const std::string& line, const char* word);
// Whether some line of the file starts with `word`.
bool HasLineStartingWith(const std::string& path, const char* word);

// Adds each address (as a /32) to the namespace's eth0 unless it is there already. False with a reason.
bool AddAddresses(const LabEnvironment& lab, const std::string& ns, const std::vector<std::string>& addresses,
                  std::string* error);

// The HTTP request lines of a simulator's log (see HttpDeviceSimulator::Request).
std::vector<HttpDeviceSimulator::Request> ReadHttpRequests(const std::string& logPath);
// One value of a parameter list text (name='value' lines); false when the list lacks the name.
bool FindParam(const std::string& params, const std::string& name, std::string* value);

// Whether a TCP connection to address:port succeeds from this process's namespace. The probe connection
// carries no request; servers drop it silently.
bool AcceptsConnections(const std::string& address, uint16_t port);

// Polls `ready` for up to 5 s while the process runs. On failure stops the process and gives a reason
// with the process's output (`outputPath`).
bool WaitUntilReady(LabProcess* process, const std::function<bool()>& ready, const std::string& what,
                    const std::string& outputPath, std::string* error);

// Writes the folder of one setrova-devsim run: its device file ("FOLDER/devices", one line each), the
// fixtures beside it (name, text) and an empty state folder. False with a reason.
bool WriteDevsimFolder(const std::string& folder, const std::vector<std::string>& deviceLines,
                       const std::vector<std::pair<std::string, std::string>>& fixtures, std::string* error);

// Starts `setrova-devsim MODE` in the namespace on the devices, log ("FOLDER/log") and state
// ("FOLDER/state") of a folder WriteDevsimFolder wrote, and waits for its ready line. Null with a reason.
std::unique_ptr<LabProcess> StartDevsim(const LabEnvironment& lab, const std::string& ns, const char* mode,
                                        const std::string& folder, std::string* error);

} // namespace internal
} // namespace lab

#endif
