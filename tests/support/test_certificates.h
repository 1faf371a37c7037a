// Certificates for HTTPS tests, made afresh in a temporary folder by the openssl command: a test
// authority, and server certificates for 127.0.0.1 that it signed, that nobody trusted signed,
// that name another host, and that have expired; and an authority that signed none of them, to
// stand in for the system's. No key outlives the test program.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/run_tool.h"
#include "tests/support/test_files.h"

namespace testsupport {

class TestCertificates {
  public:
    // Each server certificate with its key; the key is the same for all of them.
    struct Server {
        std::string certFile;
        std::string keyFile;
    };

    TestCertificates() {
        const std::string ca = folder_.File("ca");
        ok_ = MakeKey(ca + ".key") &&
              Run({"openssl", "req", "-x509", "-key", ca + ".key", "-out", ca + ".pem", "-days",
                   "2", "-subj", "/CN=Test Authority"}) &&
              MakeKey(folder_.File("server.key")) &&
              Run({"openssl", "req", "-new", "-key", folder_.File("server.key"), "-out",
                   folder_.File("server.csr"), "-subj", "/CN=127.0.0.1"}) &&
              Sign("good", "IP:127.0.0.1", "2") && Sign("other", "DNS:other.example", "2") &&
              Sign("expired", "IP:127.0.0.1", "-1") &&
              Run({"openssl", "req", "-x509", "-key", folder_.File("server.key"), "-out",
                   folder_.File("unsigned.pem"), "-days", "2", "-subj", "/CN=127.0.0.1", "-addext",
                   "subjectAltName=IP:127.0.0.1"}) &&
              Run({"openssl", "req", "-x509", "-key", ca + ".key", "-out",
                   folder_.File("system.pem"), "-days", "2", "-subj", "/CN=System Authority"});
    }

    // The set of the test program, made on first use and kept to its end, for a peer that
    // takes its authorities once, when it starts (the web engine).
    static const TestCertificates& Shared() {
        static const TestCertificates shared;
        return shared;
    }

    // Makes the test authority trusted for websites in the user's NSS certificate database
    // ($HOME/.pki/nssdb), where the web engine, as any browser of the desktop, takes the
    // authorities a user added. False when certutil could not.
    bool TrustInUserNssDatabase() const {
        const char* home = std::getenv("HOME");
        if (!ok_ || !home) return false;
        const std::string folder = std::string(home) + "/.pki/nssdb";
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        const std::string db = "sql:" + folder;
        return !error && Run({"certutil", "-N", "-d", db, "--empty-password"}) &&
               Run({"certutil", "-A", "-d", db, "-n", "Test Authority", "-t", "C,,", "-i",
                    CaFile()});
    }

    // False when openssl could not make them all.
    bool ok() const { return ok_; }
    std::string CaFile() const { return folder_.File("ca.pem"); }
    // An authority that signed none of the servers, standing in for the system's list, which
    // costs a sanitized client a third of a second to read for each exchange.
    std::string SystemCaFile() const { return folder_.File("system.pem"); }
    Server Good() const { return Of("good"); }
    Server NotSignedByTheCa() const { return Of("unsigned"); }
    Server ForAnotherName() const { return Of("other"); }
    Server Expired() const { return Of("expired"); }

  private:
    Server Of(const std::string& name) const {
        return {folder_.File(name + ".pem"), folder_.File("server.key")};
    }
    static bool Run(std::vector<std::string> args) { return RunTool(std::move(args)) == 0; }
    static bool MakeKey(const std::string& path) {
        return Run({"openssl", "genpkey", "-algorithm", "EC", "-pkeyopt",
                    "ec_paramgen_curve:prime256v1", "-out", path});
    }
    // A server certificate for the request, signed by the test authority, valid for days days
    // (a negative number: expired).
    bool Sign(const std::string& name, const std::string& altName, const std::string& days) {
        const std::string ext = folder_.File(name + ".ext");
        return WriteBytes(ext, "subjectAltName=" + altName + "\n") &&
               Run({"openssl", "x509", "-req", "-in", folder_.File("server.csr"), "-CA",
                    folder_.File("ca.pem"), "-CAkey", folder_.File("ca.key"), "-CAcreateserial",
                    "-out", folder_.File(name + ".pem"), "-days", days, "-extfile", ext});
    }

    TempFolder folder_;
    bool ok_ = false;
};

}  // namespace testsupport
