// A throw-away certificate authority and a loopback server certificate, made with OpenSSL per test run.
#pragma once

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

// Builds a two-certificate chain with OpenSSL and leaves it on disk as PEM. MakeTestPki generates
// both keys, then calls MakeCert for the self-signed CA and after that for the server, whose
// certificate needs the CA's name and key. WriteFile stores the results, and the caller gets only
// their paths. The CA's private key is not written, so nothing more can be signed by this CA once
// the function returns.
struct TestPki {
    std::filesystem::path caFile, certFile, keyFile;
};

namespace testpki {

using Key = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using Cert = std::unique_ptr<X509, decltype(&X509_free)>;

// The context names both certificates because some values are computed rather than read: "hash" is
// taken from the subject's public key and "keyid" from the issuer's key identifier. A value
// OpenSSL cannot parse gives null and throws.
inline void AddExtension(X509* cert, X509* issuer, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    if (ext == nullptr) throw std::runtime_error("bad certificate extension");
    // X509_add_ext stores its own copy, appended because of the -1, so the local extension still
    // has to be freed.
    X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
}

// A null issuer selects a self-signed CA; otherwise the result is a server certificate signed with
// issuerKey. Serials must differ under one issuer, hence 1 and 2 in MakeTestPki.
inline Cert MakeCert(EVP_PKEY* key, const char* commonName, X509* issuer, EVP_PKEY* issuerKey, long serial) {
    Cert cert(X509_new(), &X509_free);
    // The field counts from zero, so 2 means X.509 version 3, the version that allows extensions.
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), serial);
    // Starting an hour in the past tolerates a peer whose clock runs slightly behind.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 7 * 24 * 3600);
    // The key has to be in place before the extensions, since the CA's "hash" identifier is
    // computed from it.
    X509_set_pubkey(cert.get(), key);
    X509_NAME_add_entry_by_txt(X509_get_subject_name(cert.get()), "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
    X509* signer = issuer != nullptr ? issuer : cert.get();
    X509_set_issuer_name(cert.get(), X509_get_subject_name(signer));
    if (issuer == nullptr) {
        AddExtension(cert.get(), signer, NID_basic_constraints, "critical,CA:TRUE");
        AddExtension(cert.get(), signer, NID_key_usage, "critical,keyCertSign,cRLSign");
        AddExtension(cert.get(), signer, NID_subject_key_identifier, "hash");
    } else {
        AddExtension(cert.get(), signer, NID_basic_constraints, "critical,CA:FALSE");
        AddExtension(cert.get(), signer, NID_key_usage, "critical,digitalSignature,keyEncipherment");
        AddExtension(cert.get(), signer, NID_ext_key_usage, "serverAuth");
        // A client connecting by address matches the IP entry, one connecting by name the DNS
        // entry.
        AddExtension(cert.get(), signer, NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost");
        AddExtension(cert.get(), signer, NID_authority_key_identifier, "keyid");
    }
    // Signing comes last because the signature covers every field set above.
    if (X509_sign(cert.get(), issuerKey != nullptr ? issuerKey : key, EVP_sha256()) == 0)
        throw std::runtime_error("signing failed");
    return cert;
}

template <class Write>
void WriteFile(const std::filesystem::path& path, Write write) {
    FILE* f = std::fopen(path.c_str(), "w");
    if (f == nullptr) throw std::runtime_error("cannot write " + path.string());
    // The result is held until the file is closed, so a failed write throws without leaking the
    // handle.
    const bool ok = write(f);
    std::fclose(f);
    if (!ok) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace testpki

// Writes ca.pem, server.pem and server.key into `dir`.
inline TestPki MakeTestPki(const std::filesystem::path& dir) {
    using namespace testpki;
    Key caKey(EVP_EC_gen("P-256"), &EVP_PKEY_free);
    Key serverKey(EVP_EC_gen("P-256"), &EVP_PKEY_free);
    if (!caKey || !serverKey) throw std::runtime_error("key generation failed");
    Cert ca = MakeCert(caKey.get(), "Glide Marble Test CA", nullptr, nullptr, 1);
    Cert server = MakeCert(serverKey.get(), "127.0.0.1", ca.get(), caKey.get(), 2);
    TestPki pki{dir / "ca.pem", dir / "server.pem", dir / "server.key"};
    WriteFile(pki.caFile, [&](FILE* f) { return PEM_write_X509(f, ca.get()) == 1; });
    WriteFile(pki.certFile, [&](FILE* f) { return PEM_write_X509(f, server.get()) == 1; });
    // A null cipher writes the key unencrypted, so it loads without a passphrase.
    WriteFile(pki.keyFile, [&](FILE* f) {
        return PEM_write_PrivateKey(f, serverKey.get(), nullptr, nullptr, 0, nullptr, nullptr) == 1;
    });
    return pki;
}
