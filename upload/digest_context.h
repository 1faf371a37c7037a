// The crypto library's running digest, as the digest classes hold it.
#pragma once

#include <memory>

struct evp_md_ctx_st;

struct DigestContextFree {
    void operator()(evp_md_ctx_st* context) const;
};
using DigestContext = std::unique_ptr<evp_md_ctx_st, DigestContextFree>;

// A new context, or null when the library cannot make one.
DigestContext NewDigestContext();
