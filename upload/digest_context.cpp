/*
 * Makes and frees OpenSSL digest contexts for the owning pointer DigestContext.
 */
#include "upload/digest_context.h"

#include <openssl/evp.h>

void DigestContextFree::operator()(evp_md_ctx_st* context) const {
    EVP_MD_CTX_free(context);
}

DigestContext NewDigestContext() {
    return DigestContext(EVP_MD_CTX_new());
}
