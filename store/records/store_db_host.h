// wivStoreDBHost: what the database layer (store_db.h) needs of the store that owns it: the pool
// that keeps the texts it reads, the index its records carry, and where a failure is told. The
// object store (object_store.h) is the one host; the layer knows it through this interface only.
#pragma once

#include <cstdint>

class quvoStringPool_C;

class wivStoreDBHost {
  public:
    virtual quvoStringPool_C* GetStringPool() const = 0;
    virtual uint8_t GetIndex() const = 0;
    virtual void SetMessage(const char16_t* text) = 0;

  protected:
    ~wivStoreDBHost() = default;
};
