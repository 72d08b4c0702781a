// A real Digest-auth peer for the device HTTP client: lighttpd with mod_auth and an htdigest user file,
// started in a lab namespace with a configuration written for the run.
#include <sys/stat.h>
#include <unistd.h>

#include "lab/devsim/http_auth.h"
#include "lab/labkit/lab_env.h"
#include "lab/labkit/sim_files.h"

namespace lab {
namespace {

// Digest applies only under /cgi-bin/admin/, with the options' realm; the document root, error log
// and htdigest user file all sit inside `folder`, and the empty-extension mimetype entry serves
// every file as text/plain.
std::string Config(const std::string& folder, const DigestWebServer::Options& options) {
    return "server.document-root = \"" + folder +
           "/www\"\n"
           "server.bind = \"" +
           options.address +
           "\"\n"
           "server.port = " +
           std::to_string(options.port) +
           "\n"
           "server.errorlog = \"" +
           folder +
           "/error.log\"\n"
           "server.modules = (\"mod_auth\", \"mod_authn_file\")\n"
           "mimetype.assign = (\"\" => \"text/plain\")\n"
           "auth.backend = \"htdigest\"\n"
           "auth.backend.htdigest.userfile = \"" +
           folder +
           "/htdigest\"\n"
           "auth.require = (\"/cgi-bin/admin/\" => (\"method\" => \"digest\", \"realm\" => \"" +
           options.realm + "\", \"require\" => \"valid-user\"))\n";
}

} // namespace

std::unique_ptr<DigestWebServer> DigestWebServer::Start(const LabEnvironment& lab, const std::string& ns,
                                                        const Options& options, std::string* error) {
    std::unique_ptr<DigestWebServer> server(new DigestWebServer());
    server->options_ = options;
    // The fixture is read first, so a missing or empty fixture fails before any folder is made.
    server->body_ = internal::ReadAll(FixturePath(options.paramsFixture));
    if (server->body_.empty()) {
        *error = "cannot read the fixture " + options.paramsFixture;
        return nullptr;
    }
    const std::string folder = internal::NewScratchBase(lab, "lighttpd", ns) + ".d";
    const std::string admin = folder + "/www/cgi-bin/admin";
    server->errorLogPath_ = folder + "/error.log";
    // htdigest lines: user:realm:MD5(user:realm:password).
    const std::string digest = options.user + ":" + options.realm + ":" +
                               devsim::Md5Hex(options.user + ":" + options.realm + ":" + options.password) +
                               "\n";
    // The && chain stops at the first failure, so nothing more is created after it; mkdir fails on
    // a folder that already exists, so the base must be new.
    bool written = true;
    // Parents come before children because mkdir creates only one level.
    for (const std::string& dir : {folder, folder + "/www", folder + "/www/cgi-bin", admin})
        written = written && mkdir(dir.c_str(), 0755) == 0;
    // Both parameter paths get the same bytes, so body() matches what either one serves.
    written = written && internal::WriteAll(folder + "/lighttpd.conf", Config(folder, options)) &&
              internal::WriteAll(folder + "/htdigest", digest) &&
              internal::WriteAll(folder + "/www" + kParamPath, server->body_) &&
              internal::WriteAll(folder + "/www" + kParamCachePath, server->body_);
    if (!written) {
        *error = "cannot write the server's files in " + folder;
        return nullptr;
    }
    // The address is added only once every file is written, so a write failure leaves the
    // namespace untouched.
    if (!internal::AddAddresses(lab, ns, {options.address}, error))
        return nullptr;
    const std::string outputPath = folder + "/out";
    // -D keeps lighttpd in the foreground, so the tracked pid is the server itself and stopping
    // the LabProcess stops the server; its output goes to folder/out.
    server->process_ =
        LabProcess::Start(ns, {"lighttpd", "-D", "-f", folder + "/lighttpd.conf"}, outputPath, error);
    if (!server->process_)
        return nullptr;
    // Local copies for the readiness probe, which tests connections to this address and port while
    // WaitUntilReady runs.
    const std::string address = options.address;
    const uint16_t port = options.port;
    if (!internal::WaitUntilReady(
            server->process_.get(), [&] { return internal::AcceptsConnections(address, port); }, "lighttpd in " + ns, outputPath,
            error))
        return nullptr;
    return server;
}

std::string DigestWebServer::ErrorLog() const {
    // Rereads the whole file on every call.
    return internal::ReadAll(errorLogPath_);
}

} // namespace lab
